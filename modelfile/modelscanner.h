#pragma once

#include "mappedfilereader.h"
#include "materialtable.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace hueforge {

inline constexpr std::string_view ScanErrorMessage = "Sorry. Having a problem reading this MDL";

enum class ScanOutcome {
    Scanned,   // the whole file was read
    NotOpened, // the file could not be opened; both tables are empty
    Failed,    // the scan stopped part way; whoever shows it shows ScanErrorMessage
};

// How a scan ended, and why when it did not read the whole file. It reads as its outcome
// wherever only the outcome matters.
struct ScanResult {
    ScanOutcome Outcome = ScanOutcome::Scanned;
    // Why the file was not opened (the system's reason) or why the scan stopped ("more than
    // 1024 materials", "cannot read the file: ..."); empty when scanned.
    std::string Reason;

    operator ScanOutcome() const { return Outcome; }
};

// Reads the file once, byte by byte, picking out every "TEXT", "MATE" and "MAT3" chunk into
// the tables, which it empties first. Rows and names read before a failure stay in the
// tables. A file that shrinks while it is mapped is read again from its start, into emptied
// tables.
ScanResult ScanModelFile(const std::filesystem::path &path, MaterialTable &materials,
                         TextureNameTable &textures);

// The same scan over bytes already in memory.
ScanResult ScanModelBytes(std::span<const std::uint8_t> bytes, MaterialTable &materials,
                          TextureNameTable &textures);

// Runs `change` once, when a scan has read the names of a texture chunk, so a test can
// change the file while it is read, as another program might.
void ChangeFileDuringNextScan(std::function<void()> change);

// How a file scan reads the file: through mapped windows where the system can map it (the
// default), or copied through a buffer. Tests and benchmarks may pick. Returns false,
// changing nothing, where mapping is not available.
enum class FileReading { Mapped, Buffered };
// Bytes read at once from a file that is not mapped.
inline constexpr std::size_t ReadBlockBytes = 256u << 10;
bool UseFileReading(FileReading reading, std::size_t windowBytes = DefaultWindowBytes);

} // namespace hueforge
