#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace hueforge {

// What a texture file holds, as its header says.
struct TextureDescription {
    std::string Format; // "DDS DXT5", "DDS A8R8G8B8", "DDS 8-bit palette", "BMP DXT1 (FS70)", ...
    int Width = 0;
    int Height = 0;
    int MipLevels = 1; // as the file declares them, at least 1
    bool CubeMap = false;
};

enum class TextureDecodeStatus {
    Decoded,
    PlainBitmap, // an ordinary Windows bitmap: the caller's image reader decodes it
    Failed,
};

// A texture's base level as 8-bit RGBA, 4 bytes a pixel, rows from the top of the picture as
// its painter sees it.
struct DecodedTexture {
    TextureDecodeStatus Status = TextureDecodeStatus::Failed;
    TextureDescription Description; // as far as the header could be read
    std::vector<std::uint8_t> Rgba;
    std::string Error; // when Failed: what is wrong, and where
};

// Decodes a texture file's bytes. The format is told by the first bytes, never by the file's
// name: DDS (DXT1, DXT3, DXT5, uncompressed RGB with or without alpha, 8-bit palette; of a
// cube map its first face), and the simulator's bitmap with an "FS70" block holding DXT blocks
// or 32-bit pixels. Blocks are decoded in stored order and the picture is then turned upside
// down, which is how the simulator's textures are stored. Bytes after the base level are not
// needed; a file too short for it fails with the byte where its data ends.
DecodedTexture DecodeTexture(std::span<const std::uint8_t> bytes);

// A texture file's bytes, or why they could not be read.
struct TextureFileBytes {
    std::vector<std::uint8_t> Bytes;
    std::string Error;
};
TextureFileBytes ReadTextureFile(const std::filesystem::path &path);

} // namespace hueforge
