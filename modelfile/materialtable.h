#pragma once

#include "materialrecord.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace hueforge {

inline constexpr int MaxMaterials = 1024;
inline constexpr int MaxTextureNames = 1024;
inline constexpr int TextureNameSize = 64;

// The chunk a material record was read from. A "MATE" record is the 120-byte record alone;
// a "MAT3" record (Prepar3D models) is 124 bytes: the same 120, then 4 bytes of its own.
enum class MaterialChunk : std::uint8_t { Mate, Mat3 };
inline constexpr std::size_t Mat3RecordSize = 124;
inline constexpr std::size_t MaxTrailingBytes = Mat3RecordSize - MaterialRecordSize;

std::string_view MaterialChunkTag(MaterialChunk chunk);
// Bytes a record of that chunk takes in the file, and those after its 120 (0 or 4).
std::size_t ChunkRecordSize(MaterialChunk chunk);
std::size_t TrailingByteCount(MaterialChunk chunk);

struct MaterialEntry {
    std::int32_t FileOffset = 0;
    std::int32_t Modified = 0;
    std::int32_t BlockNumber = 0;
    // Working copies of both colours, channel-major: element 2c + k is channel c of
    // colour k (0 diffuse, 1 specular).
    std::array<float, 8> DisplayColours{};
    float DisplaySpecularPower = 0.0f;
    MaterialChunk Chunk = MaterialChunk::Mate;
    // The bytes after the 120 of a "MAT3" record, as scanned; they are never written.
    std::array<std::uint8_t, MaxTrailingBytes> TrailingBytes{};
};

// Element of DisplayColours holding channel c of colour k.
constexpr std::size_t DisplayColourIndex(ColourChannel c, int colour)
{
    return 2 * std::size_t(c) + std::size_t(colour);
}

// Copies a record's colours and specular power into the entry's working copies.
void FillDisplayCopies(MaterialEntry &entry, const MaterialRecord &record);

// Every material of one scan. Rows at and beyond MaterialCount are stale and never read.
struct MaterialTable {
    int MaterialCount = 0;
    std::array<MaterialEntry, MaxMaterials> Entries{};
    std::array<MaterialRecord, MaxMaterials> Records{};
    // The bytes each row held in the file when it was scanned; a save checks the file
    // still holds them before it writes anything.
    std::array<MaterialRecord, MaxMaterials> ScannedRecords{};
    // Length of the file the last complete scan read; -1 when no scan completed.
    std::int64_t ScannedFileSize = -1;
};

// True while any row of the table waits to be saved.
bool AnyMaterialModified(const MaterialTable &materials);

// The names of the last texture chunk read, 64 NUL-padded bytes each.
struct TextureNameTable {
    int TextureCount = 0;
    std::array<std::array<char, TextureNameSize>, MaxTextureNames> Names{};

    // The slot's bytes up to its first NUL, or all 64 when it has none.
    std::string_view Name(int index) const;
};

} // namespace hueforge
