/*
 * On Windows, points standard output or error at the parent process's console when that stream
 * leads nowhere, and leaves connected streams as they are; on other platforms it does nothing.
 */
#include "parentconsole.h"

#ifdef _WIN32
#include <cstdint>
#include <cstdio>
#include <io.h>
#include <windows.h>
#endif

namespace hueforge {

#ifdef _WIN32
namespace {

// Whether the stream leads somewhere: a console, a file or a pipe.
bool Connected(FILE *stream)
{
    const int descriptor = _fileno(stream);
    if (descriptor < 0)
        return false;
    const std::intptr_t handle = _get_osfhandle(descriptor);
    return handle != -1 && handle != -2 &&
           GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_UNKNOWN;
}

} // namespace

void AttachParentConsole()
{
    const bool output = Connected(stdout);
    const bool error = Connected(stderr);
    // There is nothing to redirect when both streams are connected, and without a parent console
    // AttachConsole fails and both streams stay as they were.
    if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!output)
        std::freopen("CONOUT$", "w", stdout);
    if (!error)
        std::freopen("CONOUT$", "w", stderr);
}

#else

void AttachParentConsole() {}

#endif

} // namespace hueforge
