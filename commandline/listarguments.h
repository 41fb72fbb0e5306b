#pragma once

#include "materialedit.h"

#include <optional>
#include <string>
#include <vector>

namespace hueforge {

// What hueforge-list was asked to do.
struct ListArguments {
    int Show = 0;   // the colour shown: 0 Diffuse, 1 Specular, 2 Specularity
    int Filter = 1; // the file dialog's filter, 1 to 3
    bool Textures = false;
    bool Json = false;
    bool Help = false;
    bool Version = false;
    std::string File;
    std::optional<std::string> Livery;
    std::string Simulator;
};

// Reads the arguments after the program name: one file, --livery and --simulator only with
// --json, never --json with --textures. With --help or --version no file is needed.
Parsed<ListArguments> ParseListArguments(const std::vector<std::string> &arguments);

} // namespace hueforge
