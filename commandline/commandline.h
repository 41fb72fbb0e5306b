#pragma once

#include <string>
#include <vector>

namespace hueforge {

// The program's arguments after its name, as UTF-8 text. On Windows they are read as UTF-16
// from the process's command line, so any file name arrives whole whatever the code page.
std::vector<std::string> CommandLineArguments(int argc, char **argv);

// Sets up the standard output and error streams for the tools' output. On Windows both are
// switched to binary mode, so lines end in "\n" alone as on Linux and the bytes written are
// UTF-8; a console is set to show UTF-8 while the program runs.
void PrepareStandardStreams();

} // namespace hueforge
