// Scans arbitrary bytes from memory and from a file, checks both agree, then marks a row
// modified and saves it back: the file must keep its length and every byte outside the row's
// 120 bytes (also the 4 after a "MAT3" record).
#include "materialwriter.h"
#include "modelscanner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Copies each name so that the two tables can be compared as plain vectors.
std::vector<std::string> Names(const hueforge::TextureNameTable &textures)
{
    std::vector<std::string> names;
    for (int i = 0; i < textures.TextureCount; ++i)
        names.emplace_back(textures.Name(i));
    return names;
}

// The process id gives each fuzzing process its own file, so parallel runs do not overwrite each
// other.
const std::filesystem::path &ScratchFile()
{
    static const auto path = std::filesystem::temp_directory_path() /
                             ("hueforge-fuzz-" + std::to_string(::getpid()) + ".mdl");
    return path;
}

std::vector<std::uint8_t> ReadBack(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    // An unreadable file gives an empty vector, which then fails the length check.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tables are allocated once, reused for every input and never deleted.
auto *const memoryMaterials = new hueforge::MaterialTable;
auto *const fileMaterials = new hueforge::MaterialTable;
auto *const memoryTextures = new hueforge::TextureNameTable;
auto *const fileTextures = new hueforge::TextureNameTable;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto fromMemory =
        hueforge::ScanModelBytes({data, size}, *memoryMaterials, *memoryTextures);

    // The temporary stream closes at the end of this statement, so the bytes are written before
    // ScanModelFile opens the file.
    std::ofstream(ScratchFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
    const auto fromFile = hueforge::ScanModelFile(ScratchFile(), *fileMaterials, *fileTextures);

    // Both scans must agree on the outcome, the material count and every texture name in order.
    if (fromMemory != fromFile || memoryMaterials->MaterialCount != fileMaterials->MaterialCount ||
        Names(*memoryTextures) != Names(*fileTextures))
        std::abort();
    for (int i = 0; i < fileMaterials->MaterialCount; ++i) {
        const auto &a = memoryMaterials->Entries[std::size_t(i)];
        const auto &b = fileMaterials->Entries[std::size_t(i)];
        if (a.FileOffset != b.FileOffset || a.BlockNumber != b.BlockNumber || a.Chunk != b.Chunk ||
            a.TrailingBytes != b.TrailingBytes ||
            memoryMaterials->Records[std::size_t(i)] != fileMaterials->Records[std::size_t(i)])
            std::abort();
        // Each record, at its chunk's size, must lie wholly inside the input.
        if (b.FileOffset < 0 ||
            std::size_t(b.FileOffset) + hueforge::ChunkRecordSize(b.Chunk) > size)
            std::abort();
    }
    // Only a full scan with at least one material goes on to the save check.
    if (fromFile != hueforge::ScanOutcome::Scanned || fileMaterials->MaterialCount == 0)
        return 0;

    // Save one changed row back and check nothing else moved.
    const std::size_t row = size % std::size_t(fileMaterials->MaterialCount);
    auto &record = fileMaterials->Records[row];
    // XOR with a nonzero constant always changes the byte.
    record.Bytes[size % hueforge::MaterialRecordSize] ^= 0x5A;
    // The row is flagged as modified before the pending patches are gathered.
    fileMaterials->Entries[row].Modified = 1;
    if (hueforge::WriteMaterialPatches(ScratchFile(), hueforge::PendingPatches(*fileMaterials))
            .Status != hueforge::SaveStatus::Saved)
        std::abort();

    const auto written = ReadBack(ScratchFile());
    if (written.size() != size)
        std::abort();
    const auto offset = std::size_t(fileMaterials->Entries[row].FileOffset);
    for (std::size_t i = 0; i < size; ++i) {
        // Inside the row's record the output must equal the changed bytes, and everywhere else it
        // must equal the input.
        const bool inRow = i >= offset && i < offset + hueforge::MaterialRecordSize;
        const std::uint8_t expected = inRow ? record.Bytes[i - offset] : data[i];
        if (written[i] != expected)
            std::abort();
    }
    return 0;
}
