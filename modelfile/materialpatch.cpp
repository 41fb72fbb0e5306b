/*
 * Lists the material records with pending edits. Each pairs the record as scanned with its current
 * contents, its row and its place in the file.
 */
#include "materialpatch.h"

#include <algorithm>

namespace hueforge {

ModelPatches PendingPatches(const MaterialTable &materials)
{
    ModelPatches patches;
    patches.FileSize = materials.ScannedFileSize;
    // Clamped to 0 through MaxMaterials, so a negative count gives no rows.
    const int count = std::clamp(materials.MaterialCount, 0, MaxMaterials);
    for (int row = 0; row < count; ++row) {
        const auto i = std::size_t(row);
        const MaterialEntry &entry = materials.Entries[i];
        if (entry.Modified != 0 || materials.Records[i] != materials.ScannedRecords[i])
            patches.Materials.push_back({row, entry.FileOffset, entry.BlockNumber,
                                         materials.ScannedRecords[i], materials.Records[i],
                                         entry.Chunk, entry.TrailingBytes});
    }
    return patches;
}

} // namespace hueforge
