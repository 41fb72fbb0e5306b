#pragma once

#include "materialtable.h"

#include <array>
#include <cstdint>
#include <vector>

namespace hueforge {

// A new record for one row of a scan, with what the scan read there: where the record lies,
// its bytes then and, for a "MAT3" record, the 4 bytes after it, which are never written.
struct MaterialPatch {
    int Row = 0;
    std::int32_t FileOffset = 0;
    int Block = 0;
    MaterialRecord Before, After;
    MaterialChunk Chunk = MaterialChunk::Mate;
    std::array<std::uint8_t, MaxTrailingBytes> TrailingBytes{};
};

// The records waiting to be written over one scanned file.
struct ModelPatches {
    std::int64_t FileSize = -1;           // the scanned length; -1 when no scan completed
    std::vector<MaterialPatch> Materials; // in row order, so by ascending offset
};

// The rows of the table marked modified or whose record differs from the bytes the scan read.
ModelPatches PendingPatches(const MaterialTable &materials);

} // namespace hueforge
