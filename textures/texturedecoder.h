#pragma once

#include <cstdint>
#include <functional>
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
    Cancelled, // stopped because it was no longer wanted
};

// The most memory a decoded picture may take, in every format: 256 MiB, 8192 x 8192 pixels
// (the same as Qt's image reader allows). Larger pictures are refused from their header,
// before anything is allocated for them.
inline constexpr std::uint64_t LargestPictureBytes = std::uint64_t(256) << 20;

// Asked between rows of DXT blocks and of pixels while a texture decodes; true stops it.
using DecodeCancelled = std::function<bool()>;

// A texture's base level as 8-bit RGBA, 4 bytes a pixel, rows from the top of the picture as
// its painter sees it.
struct DecodedTexture {
    TextureDecodeStatus Status = TextureDecodeStatus::Failed;
    TextureDescription Description; // as far as the header could be read
    std::vector<std::uint8_t> Rgba;
    std::string Error;         // when Failed: what is wrong, and where
    std::uint64_t DataEnd = 0; // of InspectTexture: the byte where the base level ends
};

// Decodes a texture file's bytes. The format is told by the first bytes, never by the file's
// name: DDS (DXT1, DXT3, DXT5, uncompressed RGB with or without alpha, 8-bit palette; of a
// cube map its first face), and the simulator's bitmap with an "FS70" block holding DXT blocks
// or 32-bit pixels where its header's data offset says. Blocks are decoded in stored order and
// the picture is then turned upside down, which is how the simulator's textures are stored
// (a bitmap with a negative height is stored top-down and stays as it is). Bytes after the
// base level are not needed; a file too short for it fails with the byte where its data ends.
DecodedTexture DecodeTexture(std::span<const std::uint8_t> bytes,
                             const DecodeCancelled &cancelled = {});

// Reads only the header at the start of a file of `fileLength` bytes (the DDS header and
// palette fit in the first TextureHeaderBytes): Failed when the header alone refuses the file,
// PlainBitmap, or Decoded without pixels, its DataEnd saying how much of the file decoding
// needs.
inline constexpr std::size_t TextureHeaderBytes = 128 + 1024;
DecodedTexture InspectTexture(std::span<const std::uint8_t> header, std::uint64_t fileLength);

} // namespace hueforge
