// Finds the top-level window with the given caption on the X display, checks its size
// and asks it to close as a window manager's close button does (WM_DELETE_WINDOW), then
// waits until it is gone. Exit status: 0 closed, 1 not found, 2 no display, 3 another size,
// 4 still there after ten seconds.
// Usage: close_window CAPTION WIDTH HEIGHT ("-" for WIDTH and HEIGHT skips the size check)
#include "x11window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

Window FindWindow(Display *display, Window parent, const std::string &caption)
{
    Window root = 0, parentReturn = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentReturn, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (hueforge::testing::WindowHasCaption(display, children[i], caption) &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
        else
            found = FindWindow(display, children[i], caption);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: close_window CAPTION WIDTH HEIGHT\n");
        return 64;
    }
    const std::string caption = argv[1];
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close_window: no X display\n");
        return 2;
    }
    // Windows come and go while the tree is walked; one that is gone is no error.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });

    // The program needs a moment to start; give up after thirty seconds.
    Window window = 0;
    for (int attempt = 0; attempt < 300 && !window; ++attempt) {
        window = FindWindow(display, DefaultRootWindow(display), caption);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!window) {
        std::fprintf(stderr, "close_window: no window captioned \"%s\"\n", caption.c_str());
        return 1;
    }

    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    std::printf("found \"%s\" %dx%d\n", caption.c_str(), attributes.width, attributes.height);
    const bool anySize = std::strcmp(argv[2], "-") == 0 && std::strcmp(argv[3], "-") == 0;
    const bool sizeMatches =
        attributes.width == std::atoi(argv[2]) && attributes.height == std::atoi(argv[3]);
    const int status = anySize || sizeMatches ? 0 : 3;

    // Done only once the window is gone: a window asked to close while a dialog it opened is
    // still closing would ignore the request.
    hueforge::testing::RequestWindowClose(display, window);
    bool closed = false;
    for (int attempt = 0; attempt < 100 && !closed; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        closed = FindWindow(display, DefaultRootWindow(display), caption) != window;
    }
    XCloseDisplay(display);
    if (!closed) {
        std::fprintf(stderr, "close_window: \"%s\" did not close\n", caption.c_str());
        return 4;
    }
    return status;
}
