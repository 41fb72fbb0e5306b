// Start of the editor to its main window shown: from starting the program to the X server
// mapping the window, then the window is closed as a user would close it. Needs an X
// display (tools/dev.sh bench runs it under xvfb-run).
#include "x11window.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr const char *Caption = "Hueforge FSX Format";

// The next main window mapped on the display, or 0 after a timeout.
Window WaitForMainWindow(Display *display, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify &&
                hueforge::testing::WindowHasCaption(display, event.xmap.window, Caption))
                return event.xmap.window;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 100);
    }
    return 0;
}

void StartToFirstWindow(benchmark::State &state)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    // Settings of its own, so the window opens where a first start puts it.
    char config[] = "/tmp/hueforge-bench-XXXXXX";
    if (!mkdtemp(config)) {
        state.SkipWithError("cannot make a settings folder");
        return;
    }
    setenv("XDG_CONFIG_HOME", config, 1);
    unsetenv("QT_QPA_PLATFORM");

    char *arguments[] = {const_cast<char *>(HUEFORGE_EDITOR), nullptr};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t editor = 0;
        if (posix_spawn(&editor, HUEFORGE_EDITOR, nullptr, nullptr, arguments, environ) != 0) {
            state.SkipWithError("cannot start the editor");
            break;
        }
        const Window window = WaitForMainWindow(display, std::chrono::seconds(30));
        const auto shown = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        if (window)
            hueforge::testing::RequestWindowClose(display, window);
        else
            kill(editor, SIGTERM);
        int status = 0;
        while (waitpid(editor, &status, 0) < 0 && errno == EINTR) {
        }
        if (!window) {
            state.SkipWithError("the main window was not shown");
            break;
        }
    }
    XCloseDisplay(display);
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
}

BENCHMARK(StartToFirstWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
