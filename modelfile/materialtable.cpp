/*
 * Helpers over the material table: tags and sizes for the two record layouts, copying a record's
 * colours into an entry's working copies, trimming padded texture names and detecting pending
 * edits.
 */
#include "materialtable.h"

#include <algorithm>
#include <cstring>

namespace hueforge {

std::string_view MaterialChunkTag(MaterialChunk chunk)
{
    return chunk == MaterialChunk::Mat3 ? "MAT3" : "MATE";
}

std::size_t ChunkRecordSize(MaterialChunk chunk)
{
    return chunk == MaterialChunk::Mat3 ? Mat3RecordSize : MaterialRecordSize;
}

std::size_t TrailingByteCount(MaterialChunk chunk)
{
    // Subtracting the common 120 bytes gives 124 - 120 = 4 for "MAT3" and 0 for "MATE".
    return ChunkRecordSize(chunk) - MaterialRecordSize;
}

void FillDisplayCopies(MaterialEntry &entry, const MaterialRecord &record)
{
    for (int c = 0; c < 4; ++c) {
        const auto channel = ColourChannel(c);
        entry.DisplayColours[DisplayColourIndex(channel, 0)] = record.DiffuseColor(channel);
        entry.DisplayColours[DisplayColourIndex(channel, 1)] = record.SpecularColor(channel);
    }
    entry.DisplaySpecularPower = record.SpecularPower();
}

std::string_view TextureNameTable::Name(int index) const
{
    // at() throws for an index outside 0..1023. TextureCount is not consulted, so a stale name
    // past it can be returned.
    const auto &slot = Names.at(std::size_t(index));
    const void *nul = std::memchr(slot.data(), 0, slot.size());
    const auto length =
        nul ? std::size_t(static_cast<const char *>(nul) - slot.data()) : slot.size();
    return {slot.data(), length};
}

bool AnyMaterialModified(const MaterialTable &materials)
{
    // Clamping keeps a negative or oversized count from running past the 1024 entries.
    const int count = std::clamp(materials.MaterialCount, 0, MaxMaterials);
    return std::any_of(materials.Entries.begin(), materials.Entries.begin() + count,
                       [](const MaterialEntry &entry) { return entry.Modified != 0; });
}

} // namespace hueforge
