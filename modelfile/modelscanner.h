#pragma once

#include "mappedfilereader.h"
#include "materialtable.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace hueforge {

inline constexpr std::string_view ScanErrorMessage = "Sorry. Having a problem reading this MDL";

// What a scan needs of whoever shows its results: the window, the command-line lister
// or a test.
class ScanHost {
public:
    virtual ~ScanHost() = default;
    virtual void ClearMaterialList() = 0;
    virtual void ClearTextureList() = 0;
    virtual void AppendTextureName(std::string_view name) = 0;
    virtual void RefreshMaterialList() = 0;
    virtual void SetSaveEnabled(bool enabled) = 0;
    virtual void ShowScanError(std::string_view message) = 0;
};

// A host that shows nothing: for scans whose outcome is all that matters.
class SilentScanHost : public ScanHost {
public:
    void ClearMaterialList() override {}
    void ClearTextureList() override {}
    void AppendTextureName(std::string_view) override {}
    void RefreshMaterialList() override {}
    void SetSaveEnabled(bool) override {}
    void ShowScanError(std::string_view) override {}
};

enum class ScanOutcome {
    Scanned,   // the whole file was read; the lists were refreshed and saving disabled
    NotOpened, // the file could not be opened; both lists were cleared, nothing else
    Failed,    // the scan stopped part way; the host was shown ScanErrorMessage
};

// How a scan ended, and why when it did not read the whole file. It reads as its outcome
// wherever only the outcome matters.
struct ScanResult {
    ScanOutcome Outcome = ScanOutcome::Scanned;
    // Why the file was not opened (the system's reason) or why the scan stopped ("more than
    // 1024 materials", "while showing the results: ..."); empty when scanned.
    std::string Reason;

    operator ScanOutcome() const { return Outcome; }
};

// Reads the file once, byte by byte, picking out every "TEXT", "MATE" and "MAT3" chunk into
// the tables. Rows and names read before a failure stay in the tables. A file that shrinks
// while it is mapped is read again from its start, after the lists are cleared again. An
// error the host raises while the scan runs ends it as a failure, with that reason.
ScanResult ScanModelFile(const std::filesystem::path &path, MaterialTable &materials,
                         TextureNameTable &textures, ScanHost &host);

// The same scan over bytes already in memory.
ScanResult ScanModelBytes(std::span<const std::uint8_t> bytes, MaterialTable &materials,
                          TextureNameTable &textures, ScanHost &host);

// How a file scan reads the file: through mapped windows where the system can map it (the
// default), or copied through a buffer. Tests and benchmarks may pick. Returns false,
// changing nothing, where mapping is not available.
enum class FileReading { Mapped, Buffered };
// Bytes read at once from a file that is not mapped.
inline constexpr std::size_t ReadBlockBytes = 256u << 10;
bool UseFileReading(FileReading reading, std::size_t windowBytes = DefaultWindowBytes);

} // namespace hueforge
