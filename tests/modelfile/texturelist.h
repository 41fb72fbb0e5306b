#pragma once

#include "materialtable.h"

#include <string>
#include <vector>

namespace hueforge::testing {

// The texture names a scan read, as the window lists them.
inline std::vector<std::string> TextureList(const TextureNameTable &textures)
{
    std::vector<std::string> names;
    for (int i = 0; i < textures.TextureCount; ++i)
        names.emplace_back(textures.Name(i));
    return names;
}

} // namespace hueforge::testing
