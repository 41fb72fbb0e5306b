#pragma once

#include "materialedit.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace hueforge {

// What a tool's command line holds besides its options, in the order given.
struct ToolOperands {
    std::vector<std::string> BeforeEnd; // before "--"
    std::vector<std::string> AfterEnd;  // after "--": taken as they are, never as options

    std::vector<std::string> All() const;
};

// Sets up a tool's parser before its options are added: the tool prints its own usage, so
// the parser adds no help of its own; "/" starts no option on Windows either, as it starts an
// absolute path there; an option given again takes its last value.
void PrepareToolParser(CLI::App &parser);

// Reads the arguments after the program name with the parser's options. Fails with the
// reason: an unknown option named as given, or an option without its value ("--select needs
// " and the option's description).
Parsed<ToolOperands> ParseToolArguments(CLI::App &parser,
                                        const std::vector<std::string> &arguments);

} // namespace hueforge
