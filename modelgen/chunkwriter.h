#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hueforge::sample {

// Appends little-endian values and chunks to a model's bytes.
class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void Tag(const char (&tag)[5])
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(tag[i]));
    }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
    void U16(std::uint16_t v)
    {
        bytes.push_back(std::uint8_t(v));
        bytes.push_back(std::uint8_t(v >> 8));
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Raw(const void *data, std::size_t size)
    {
        const auto *p = static_cast<const std::uint8_t *>(data);
        bytes.insert(bytes.end(), p, p + size);
    }

    // Starts a chunk; returns the position of its size field for EndChunk.
    std::size_t BeginChunk(const char (&tag)[5])
    {
        Tag(tag);
        U32(0);
        return bytes.size() - 4;
    }
    void EndChunk(std::size_t sizeAt)
    {
        if (bytes.size() % 2)
            bytes.push_back(0); // chunks keep an even length
        const auto size = std::uint32_t(bytes.size() - sizeAt - 4);
        for (int i = 0; i < 4; ++i)
            bytes[sizeAt + std::size_t(i)] = std::uint8_t(size >> (8 * i));
    }
};

} // namespace hueforge::sample
