#pragma once

// Small X11 helpers shared by the smoke test's window closer and the start-up benchmark.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <string_view>

namespace hueforge::testing {

// Whether the window's title is exactly caption.
inline bool WindowHasCaption(Display *display, Window window, std::string_view caption)
{
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value)
        return false;
    const bool same = caption == reinterpret_cast<const char *>(property.value);
    XFree(property.value);
    return same;
}

// Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
inline void RequestWindowClose(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

} // namespace hueforge::testing
