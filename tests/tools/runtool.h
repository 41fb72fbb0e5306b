#pragma once

#include "testfiles.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace hueforge::testing {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file the tests use: where the environment variable `name` says, when it is set (a run as
// another user hands over copies that user may reach), else where the build put it.
inline std::string TestFile(const char *name, const char *built)
{
    const char *given = std::getenv(name);
    return given && *given ? given : built;
}

inline std::string ListerPath()
{
    return TestFile("HUEFORGE_LIST_PATH", HUEFORGE_LIST_PATH);
}
inline std::string EditorToolPath()
{
    return TestFile("HUEFORGE_EDIT_PATH", HUEFORGE_EDIT_PATH);
}
inline std::string GeneratorPath()
{
    return TestFile("HUEFORGE_MDLGEN_PATH", HUEFORGE_MDLGEN_PATH);
}
inline std::string SamplePath()
{
    return TestFile("HUEFORGE_SAMPLE_PATH", HUEFORGE_SAMPLE_PATH);
}
inline std::string Prepar3DSamplePath()
{
    return TestFile("HUEFORGE_P3D_SAMPLE_PATH", HUEFORGE_P3D_SAMPLE_PATH);
}

inline std::string ReadAndRemove(const std::filesystem::path &file)
{
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return text.str();
}

#ifdef _WIN32

inline std::wstring Wide(const std::string &utf8)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), size);
    return wide;
}

// Runs a tool as a Windows script would: `arguments` is the rest of a command line, read by
// the tool as UTF-16. Keeps its output and error streams byte for byte.
inline ToolRun RunTool(const std::string &program, const std::string &arguments)
{
    ToolRun run;
    std::wstring commandLine = Wide("\"" + program + "\" " + arguments);
    const auto errors = std::filesystem::temp_directory_path() /
                        ("hueforge-tool-stderr-" + std::to_string(GetCurrentProcessId()));

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr;
    if (!CreatePipe(&outRead, &outWrite, &inherited, 0))
        return run;
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE errWrite = CreateFileW(errors.c_str(), GENERIC_WRITE, shareAll, &inherited,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, shareAll, &inherited, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    const bool started = errWrite != INVALID_HANDLE_VALUE && input != INVALID_HANDLE_VALUE &&
                         CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    CloseHandle(outWrite);
    if (errWrite != INVALID_HANDLE_VALUE)
        CloseHandle(errWrite);
    if (input != INVALID_HANDLE_VALUE)
        CloseHandle(input);
    if (started) {
        std::array<char, 4096> buffer;
        DWORD got = 0;
        while (ReadFile(outRead, buffer.data(), DWORD(buffer.size()), &got, nullptr) && got > 0)
            run.out.append(buffer.data(), got);
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD exitCode = 0;
        if (GetExitCodeProcess(process.hProcess, &exitCode))
            run.exitCode = int(exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(outRead);
    run.err = ReadAndRemove(errors);
    return run;
}

// A path quoted for a Windows command line.
inline std::string Quoted(const std::filesystem::path &path)
{
    return "\"" + Utf8(path) + "\"";
}

#else

// Runs a tool through the shell as a script would, keeping its output and error streams.
inline ToolRun RunTool(const std::string &program, const std::string &arguments)
{
    const auto errors = std::filesystem::temp_directory_path() /
                        ("hueforge-tool-stderr-" + std::to_string(::getpid()));
    const std::string command = "'" + program + "' " + arguments + " 2>'" + errors.string() + "'";
    ToolRun run;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    std::size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), got);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadAndRemove(errors);
    return run;
}

// A path quoted for the shell.
inline std::string Quoted(const std::filesystem::path &path)
{
    return "'" + Utf8(path) + "'";
}

#endif

} // namespace hueforge::testing
