#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace hueforge::testing {

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a tool through the shell as a script would, keeping its output and error streams.
inline ToolRun RunTool(const std::string &program, const std::string &arguments)
{
    const auto errors = std::filesystem::temp_directory_path() /
                        ("hueforge-tool-stderr-" + std::to_string(::getpid()));
    const std::string command = program + " " + arguments + " 2>'" + errors.string() + "'";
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
    std::ostringstream err;
    err << std::ifstream(errors).rdbuf();
    run.err = err.str();
    std::filesystem::remove(errors);
    return run;
}

inline std::string Quoted(const std::filesystem::path &path)
{
    return "'" + path.string() + "'";
}

} // namespace hueforge::testing
