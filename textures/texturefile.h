#pragma once

#include "texturedecoder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hueforge {

// A texture file's bytes, or why they could not be read.
struct TextureFileBytes {
    std::vector<std::uint8_t> Bytes;
    std::string Error;
};
TextureFileBytes ReadTextureFile(const std::filesystem::path &path);

struct DecodedTextureFile {
    DecodedTexture Texture;
    // A plain bitmap's whole file, for the caller's image reader; empty for other formats.
    std::vector<std::uint8_t> PlainBitmap;
    // Why the file itself could not be read ("cannot be opened: ..."); empty when it was.
    std::string ReadError;
};

// Reads and decodes a texture file, holding no more of it than needed: the header first (a
// picture over LargestPictureBytes is refused before the rest is read), then only the bytes
// of the base level, freed once they are decoded. `cancelled` is asked between parts of the
// reading as well as while decoding.
DecodedTextureFile DecodeTextureFile(const std::filesystem::path &path,
                                     const DecodeCancelled &cancelled = {});

} // namespace hueforge
