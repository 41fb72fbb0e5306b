#pragma once

#include "materialedit.h"

#include <optional>
#include <string>
#include <vector>

namespace hueforge {

// What hueforge-mdlgen was asked to write.
struct GeneratorArguments {
    std::string Output;
    std::optional<int> SizeMiB; // none for the sample model
    bool Prepar3D = false;
    bool Meshes = false; // a mesh for every material
};

// The largest model hueforge-mdlgen writes; it is built in memory before it is written.
inline constexpr int MaxGeneratedSizeMiB = 1024;

// Reads the arguments after the program name: OUTPUT, then SIZE_MIB if given, a whole number
// from 1 to MaxGeneratedSizeMiB; --p3d and --meshes anywhere.
Parsed<GeneratorArguments> ParseGeneratorArguments(const std::vector<std::string> &arguments);

} // namespace hueforge
