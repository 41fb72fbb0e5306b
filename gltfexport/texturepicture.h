#pragma once

#include "texturelookup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hueforge {

// A texture's largest level as 8-bit RGBA, rows from the top, or why there is none.
struct TexturePicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
    std::string Error; // "missing; looked in ...", "not an image", ...

    bool Ok() const { return Error.empty(); }
};

// Finds a texture name's file as the editor does and decodes it: DDS and the simulator's
// FS70 bitmaps by the texture decoder, plain bitmaps by stb_image.
TexturePicture LoadTexturePicture(TextureFinder &finder, std::string_view latin1Name);

// The picture as a PNG file's bytes (through stb_image_write); empty if it cannot be encoded.
std::vector<std::uint8_t> EncodePng(const TexturePicture &picture);

} // namespace hueforge
