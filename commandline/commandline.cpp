/*
 * On Windows, reads the arguments from the process's UTF-16 command line and converts each to
 * UTF-8, then switches stdout and stderr to binary and the console output code page to UTF-8,
 * putting the old code page back at exit. Elsewhere the arguments are argv after the program name,
 * and the streams are left as they are.
 */
#include "commandline.h"

#ifdef _WIN32
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <windows.h>
// After windows.h, which it needs:
#include <shellapi.h>
#endif

namespace hueforge {

#ifdef _WIN32
namespace {

// The first call, with no buffer and length -1, returns the size needed including the terminating
// NUL, so a size of 0 (failure) or 1 (empty text) gives an empty string.
std::string Utf8FromWide(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string utf8(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back(); // the terminating NUL
    return utf8;
}

// Stays 0 unless PrepareStandardStreams changed the code page and registered the restore.
UINT savedConsoleOutputCodePage = 0;

void RestoreConsoleOutputCodePage()
{
    SetConsoleOutputCP(savedConsoleOutputCodePage);
}

} // namespace

std::vector<std::string> CommandLineArguments(int, char **)
{
    int count = 0;
    // LocalFree releases the array that CommandLineToArgvW allocates; a null result leaves the
    // loop below with nothing to add.
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    std::vector<std::string> arguments;
    // Index 0 is the program name, skipped as the other platform's version does.
    for (int i = 1; wide && i < count; ++i)
        arguments.push_back(Utf8FromWide(wide.get()[i]));
    return arguments;
}

void PrepareStandardStreams()
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const UINT codePage = GetConsoleOutputCP();
    // The old page is saved and the atexit restore registered only when the switch succeeded, so
    // the restore never sets page 0.
    if (codePage != 0 && codePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        savedConsoleOutputCodePage = codePage;
        std::atexit(RestoreConsoleOutputCodePage);
    }
}

#else

std::vector<std::string> CommandLineArguments(int argc, char **argv)
{
    // With argc 3 this copies argv[1] and argv[2]; with argc 0 the range is empty.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void PrepareStandardStreams() {}

#endif

} // namespace hueforge
