#pragma once

#include "materialedit.h"

#include <optional>
#include <string>
#include <vector>

namespace hueforge {

// What hueforge-texture was asked to do.
struct TextureArguments {
    std::string Model;
    std::string Texture; // a name of the model's texture or its number in the list
    std::string Output;  // the PNG file; "-" for the standard output
    std::optional<std::string> Livery;
    std::string Simulator;
    bool Help = false;
    bool Version = false;
};

// Reads the arguments after the program name: -o OUT.png, then MODEL and TEXTURE, and the
// options anywhere among them. With --help or --version nothing else is needed.
Parsed<TextureArguments> ParseTextureArguments(const std::vector<std::string> &arguments);

} // namespace hueforge
