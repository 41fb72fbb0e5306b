#pragma once

// Texture files made at test time: DDS and FS70 bitmap headers around pixels and around DXT
// blocks that libsquish encodes. Users link Hueforge::squish.

#include "testfiles.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <squish.h>
#include <string_view>

namespace hueforge::testing {

// A picture as its painter sees it: 8-bit RGBA, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    Bytes pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(std::size_t(4 * w * h), 0) {}
    std::uint8_t *at(int x, int y) { return pixels.data() + 4 * (std::size_t(y) * width + x); }
    const std::uint8_t *at(int x, int y) const
    {
        return pixels.data() + 4 * (std::size_t(y) * width + x);
    }
    void set(int x, int y, std::uint32_t rgba)
    {
        for (int c = 0; c < 4; ++c)
            at(x, y)[c] = std::uint8_t(rgba >> (24 - 8 * c));
    }

    // The rows in the order the simulator stores them: the bottom row first.
    Bytes StoredRows() const
    {
        Bytes stored;
        stored.reserve(pixels.size());
        for (int y = height - 1; y >= 0; --y)
            stored.insert(stored.end(), at(0, y), at(0, y) + 4 * width);
        return stored;
    }
};

// A picture whose every 4 x 4 block holds at most two colours, each channel 0 or 255, so DXT
// blocks hold it exactly. With `alpha`, some pixels are transparent (black in DXT1, whose
// transparent pixels are black). Different in every row and column, so any turn shows.
inline RgbaImage ExactDxtImage(int width, int height, bool alpha, bool blackWhenClear,
                               std::uint32_t seed = 7)
{
    std::mt19937 random(seed);
    RgbaImage image(width, height);
    for (int by = 0; by < height; by += 4)
        for (int bx = 0; bx < width; bx += 4) {
            std::uint32_t colours[2];
            for (auto &colour : colours) {
                colour = 0xFF;
                for (int c = 0; c < 3; ++c)
                    colour |= (random() & 1 ? 0xFFu : 0u) << (24 - 8 * c);
                if (alpha && random() % 3 == 0)
                    colour = blackWhenClear ? 0 : colour & 0xFFFFFF00u;
            }
            const unsigned pattern = random();
            // Blocks start at the first stored row, the bottom of the picture.
            for (int y = by; y < std::min(by + 4, height); ++y)
                for (int x = bx; x < std::min(bx + 4, width); ++x)
                    image.set(x, height - 1 - y,
                              colours[(pattern >> ((y - by) * 4 + (x - bx))) & 1]);
        }
    return image;
}

// Any picture: noise, for layouts where the decoded pixels are compared with libsquish's own.
inline RgbaImage NoiseImage(int width, int height, std::uint32_t seed = 11)
{
    std::mt19937 random(seed);
    RgbaImage image(width, height);
    for (auto &byte : image.pixels)
        byte = std::uint8_t(random());
    return image;
}

inline void PutU32(Bytes &bytes, std::size_t at, std::uint32_t value)
{
    if (bytes.size() < at + 4)
        bytes.resize(at + 4);
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

inline void PutText(Bytes &bytes, std::size_t at, std::string_view text)
{
    if (bytes.size() < at + text.size())
        bytes.resize(at + text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(at));
}

inline std::uint32_t FourCC(std::string_view code)
{
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
           std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

// The DXT blocks of the picture as the simulator stores it (bottom row first). The cluster
// fit keeps blocks of two colours exact; the range fit is faster, for large pictures.
inline Bytes DxtBlocks(const RgbaImage &image, int squishKind, int fit = squish::kColourClusterFit)
{
    Bytes blocks(
        std::size_t(squish::GetStorageRequirements(image.width, image.height, squishKind)));
    const Bytes stored = image.StoredRows();
    squish::CompressImage(stored.data(), image.width, image.height, blocks.data(),
                          squishKind | fit);
    return blocks;
}

inline std::string_view DxtName(int squishKind)
{
    return squishKind == squish::kDxt1 ? "DXT1" : squishKind == squish::kDxt3 ? "DXT3" : "DXT5";
}

struct DdsPixelFormat {
    std::uint32_t flags = 0;
    std::uint32_t fourCC = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t masks[4] = {}; // red, green, blue, alpha
};

// The 128 bytes before a DDS file's data.
inline Bytes DdsHeader(int width, int height, const DdsPixelFormat &format, int mipCount = 0,
                       std::uint32_t caps2 = 0)
{
    Bytes header(128, 0);
    PutText(header, 0, "DDS ");
    PutU32(header, 4, 124);
    PutU32(header, 8, 0x1007 | (mipCount ? 0x20000u : 0u));
    PutU32(header, 12, std::uint32_t(height));
    PutU32(header, 16, std::uint32_t(width));
    PutU32(header, 28, std::uint32_t(mipCount));
    PutU32(header, 76, 32);
    PutU32(header, 80, format.flags);
    PutU32(header, 84, format.fourCC);
    PutU32(header, 88, format.bitCount);
    for (std::size_t i = 0; i < 4; ++i)
        PutU32(header, 92 + 4 * i, format.masks[i]);
    PutU32(header, 108, 0x1000 | (caps2 ? 0x8u : 0u));
    PutU32(header, 112, caps2);
    return header;
}

inline Bytes Joined(Bytes first, const Bytes &second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline Bytes DxtDds(const RgbaImage &image, int squishKind)
{
    return Joined(DdsHeader(image.width, image.height, {0x4, FourCC(DxtName(squishKind)), 0, {}}),
                  DxtBlocks(image, squishKind));
}

// Stored rows as bytes B, G, R, A: the A8R8G8B8 layout.
inline Bytes Bgra(const RgbaImage &image)
{
    Bytes bytes = image.StoredRows();
    for (std::size_t i = 0; i < bytes.size(); i += 4)
        std::swap(bytes[i], bytes[i + 2]);
    return bytes;
}

inline Bytes A8R8G8B8Dds(const RgbaImage &image)
{
    return Joined(DdsHeader(image.width, image.height,
                            {0x41, 0, 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}}),
                  Bgra(image));
}

// The simulator's bitmap: a 54-byte BMP header with a positive height, the FS70 block and the
// base level from byte 74. `bitCount` 16 with a DXT FourCC, or 32 with compression 0.
inline Bytes Fs70Header(int width, int height, int bitCount, std::uint32_t compression,
                        int mipLevels = 1)
{
    Bytes header(74, 0);
    PutText(header, 0, "BM");
    PutU32(header, 10, 74);
    PutU32(header, 14, 40);
    PutU32(header, 18, std::uint32_t(width));
    PutU32(header, 22, std::uint32_t(height));
    header[26] = 1;
    header[28] = std::uint8_t(bitCount);
    PutU32(header, 30, compression);
    PutText(header, 54, "FS70");
    PutU32(header, 58, 20);
    header[68] = std::uint8_t(mipLevels - 1);
    return header;
}

inline Bytes DxtFs70Bitmap(const RgbaImage &image, int squishKind)
{
    Bytes file = Joined(Fs70Header(image.width, image.height, 16, FourCC(DxtName(squishKind))),
                        DxtBlocks(image, squishKind));
    PutU32(file, 2, std::uint32_t(file.size()));
    return file;
}

inline Bytes Bgra32Fs70Bitmap(const RgbaImage &image)
{
    return Joined(Fs70Header(image.width, image.height, 32, 0), Bgra(image));
}

// An 8-bit palette DDS: entries red, green, blue, alpha; `indices` in stored order.
inline Bytes PaletteDds(int width, int height, const Bytes &palette, const Bytes &indices)
{
    return Joined(Joined(DdsHeader(width, height, {0x20, 0, 8, {}}), palette), indices);
}

} // namespace hueforge::testing
