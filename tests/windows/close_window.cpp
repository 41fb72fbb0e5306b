// Finds the shown top-level window with the given caption, checks its client size and,
// when given, the position of its frame's top-left corner, then asks it to close as its
// close button does (WM_CLOSE) and waits until it is gone. The Windows twin of the smoke
// test's X11 window closer. Exit status: 0 closed, 1 not found, 3 another size,
// 4 still there after ten seconds, 5 another position.
// The position is the frame as Windows 10 and later show it, the one a Qt window's pos()
// means: the window rectangle without the invisible resize borders left, right and below.
// Usage: close_window CAPTION WIDTH HEIGHT [LEFT TOP] ("-" for WIDTH and HEIGHT: any size)
#include <windows.h>
// After windows.h, which it needs:
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <shellapi.h>
#include <string>
#include <thread>

namespace {

struct Search {
    const wchar_t *caption;
    HWND found = nullptr;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM parameter)
{
    auto &search = *reinterpret_cast<Search *>(parameter);
    wchar_t text[512];
    if (IsWindowVisible(window) && GetWindowTextW(window, text, 512) > 0 &&
        std::wcscmp(text, search.caption) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindShownWindow(const wchar_t *caption)
{
    Search search{caption};
    EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace

int main()
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || (count != 4 && count != 6)) {
        std::fprintf(stderr, "usage: close_window CAPTION WIDTH HEIGHT [LEFT TOP]\n");
        return 64;
    }
    const wchar_t *caption = arguments[1];

    // The program needs a moment to start, more so under Wine; give up after a minute.
    HWND window = nullptr;
    for (int attempt = 0; attempt < 600 && !window; ++attempt) {
        window = FindShownWindow(caption);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!window) {
        std::fprintf(stderr, "close_window: no window captioned \"%ls\"\n", caption);
        return 1;
    }
    // Let it settle where it was put before it is measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    RECT client{}, frame{};
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    const int invisibleBorder =
        GetSystemMetrics(SM_CXSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
    const long left = frame.left + invisibleBorder;
    std::printf("found \"%ls\" %ldx%ld at %ld,%ld\n", caption, client.right, client.bottom, left,
                frame.top);
    int status = 0;
    const bool anySize = std::wcscmp(arguments[2], L"-") == 0;
    if (!anySize && (client.right != std::wcstol(arguments[2], nullptr, 10) ||
                     client.bottom != std::wcstol(arguments[3], nullptr, 10)))
        status = 3;
    if (count == 6 && (left != std::wcstol(arguments[4], nullptr, 10) ||
                       frame.top != std::wcstol(arguments[5], nullptr, 10)))
        status = 5;

    PostMessageW(window, WM_CLOSE, 0, 0);
    bool closed = false;
    for (int attempt = 0; attempt < 100 && !closed; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        closed = !IsWindow(window) || !IsWindowVisible(window);
    }
    if (!closed) {
        std::fprintf(stderr, "close_window: \"%ls\" did not close\n", caption);
        return 4;
    }
    return status;
}
