#pragma once

#include "materialpatch.h"
#include "writtenrecords.h"

#include <filesystem>
#include <string>

namespace hueforge {

enum class SaveStatus {
    Saved,         // every patch was written and the file closed cleanly
    NotOpened,     // the file could not be opened for update; nothing was written
    ChangedOnDisk, // the file no longer holds what the last scan read; nothing was written
    WriteFailed,   // the backup, positioning, writing, flushing or closing failed
};

struct SaveResult {
    SaveStatus Status = SaveStatus::Saved;
    std::string Reason; // empty when saved; otherwise a sentence for the user
};

// Faults a test can make a save meet, as a full disk or a failing device would.
struct SaveFaults {
    int FailingWrite = 0; // the record write, counted from 1, that fails; 0 for none
    bool FailFlush = false;
};

struct SaveOptions {
    // Copy the file to its backup path before the first byte is written, unless a backup
    // is already there.
    bool Backup = true;
    SaveFaults Faults;
    // What earlier saves wrote since the file was scanned, accepted on disk; this save adds
    // every record it writes or tries to write. None: only the scanned and the new records.
    WrittenRecords *Written = nullptr;
};

// Writes the new record of every patch over the 120 bytes it was read from, in ascending row
// order, and flushes the file to the disk. The file is opened for update ("r+b"): it is
// never created nor truncated, and its length never changes. Before anything is written, the
// file's length must be the scanned one and each patched row must hold the bytes the scan
// read, exactly its new record, or one that options.Written holds for it (left by an earlier
// save that failed part way, so that the save can be retried). The 4 bytes that follow a
// "MAT3" record are never written and must still be as scanned.
SaveResult WriteMaterialPatches(const std::filesystem::path &path, const ModelPatches &patches,
                                const SaveOptions &options = {});

// The checks WriteMaterialPatches makes before its first write, and nothing else: the file
// opens for update and holds what the save accepts. Writes nothing and makes no backup.
SaveResult CheckMaterialPatches(const std::filesystem::path &path, const ModelPatches &patches,
                                const SaveOptions &options = {});

} // namespace hueforge
