/*
 * Row-level edits of the material table, plus the row tooltip. RevertMaterial and
 * PasteMaterialValues change a row's record and then call FillDisplayCopies, so the entry's
 * working copies match the record. They also set or clear the modified mark. MaterialRowToolTip
 * reads the record and the texture name table without changing them.
 */
#include "materialrowedits.h"

#include "latin1text.h"
#include "materialedit.h"

#include <algorithm>

namespace hueforge {
namespace {

bool IsRow(const MaterialTable &materials, int row)
{
    // The row must be below both the scanned count and the table's MaxMaterials capacity.
    return row >= 0 && row < materials.MaterialCount && row < MaxMaterials;
}

bool IsTextureIndexByte(std::size_t offset)
{
    // Covers every byte from the start of DiffuseTexture through the last byte of the 4-byte
    // FresnelTexture field.
    return offset >= RecordOffset::DiffuseTexture &&
           offset < RecordOffset::FresnelTexture + sizeof(std::int32_t);
}

} // namespace

bool RevertMaterial(MaterialTable &materials, int row)
{
    // An unmodified row is left alone, so the caller can tell from false that nothing changed.
    if (!IsRow(materials, row) || materials.Entries[std::size_t(row)].Modified == 0)
        return false;
    const auto index = std::size_t(row);
    // Restores the record from the copy kept at scan time.
    materials.Records[index] = materials.ScannedRecords[index];
    FillDisplayCopies(materials.Entries[index], materials.Records[index]);
    materials.Entries[index].Modified = 0;
    return true;
}

bool PasteMaterialValues(const MaterialRecord &copied, MaterialTable &materials, int row)
{
    if (!IsRow(materials, row))
        return false;
    const auto index = std::size_t(row);
    MaterialRecord &record = materials.Records[index];
    // Copies byte by byte, so the row keeps its own texture indices and takes every other byte
    // from the copied record.
    for (std::size_t offset = 0; offset < MaterialRecordSize; ++offset)
        if (!IsTextureIndexByte(offset))
            record.Bytes[offset] = copied.Bytes[offset];
    FillDisplayCopies(materials.Entries[index], record);
    // Marked modified even when the pasted bytes equal the row's own.
    materials.Entries[index].Modified = 1;
    return true;
}

std::string MaterialRowToolTip(std::string_view line, MaterialChunk chunk,
                               const MaterialRecord &record, const TextureNameTable &textures)
{
    std::string tip(line);
    tip += chunk == MaterialChunk::Mat3 ? "\nPrepar3D material record" : "\nFSX material record";
    bool anyTexture = false;
    for (int s = 0; s < TextureSlotCount; ++s) {
        const auto slot = TextureSlot(s);
        // Uses HasTexture to decide whether a slot uses a texture at all.
        if (!HasTexture(record, slot))
            continue;
        anyTexture = true;
        tip += '\n';
        tip += TextureSlotName(slot);
        tip += ": ";
        if (const auto name = SlotTextureName(record, slot, textures))
            tip += Latin1ToUtf8(*name);
        else
            tip += "texture " + std::to_string(TextureIndex(record, slot)) +
                   ", not in the texture list";
    }
    if (!anyTexture)
        tip += "\nNo textures";
    return tip;
}

} // namespace hueforge
