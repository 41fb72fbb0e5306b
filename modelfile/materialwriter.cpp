/*
 * Writes pending material records back over a model file in place, after proving the file is the
 * one the patches were made from. OpenAndVerify opens the file for update and runs
 * VerifyUnchanged; both the check-only call and the real save use it, so both accept the same
 * files. The save then makes a backup, writes each record's 120 bytes at its offset, flushes and
 * closes. Test faults can be injected at a chosen write or at the flush.
 */
#include "materialwriter.h"

#include "fileaccess.h"
#include "modelbackup.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace hueforge {
namespace {

std::string WithSystemReason(const std::string &what, int error)
{
    // An errno of 0 carries no system reason, so the message is left as it is.
    return error ? what + ": " + std::strerror(error) : what;
}

SaveResult Failure(SaveStatus status, std::string reason)
{
    return {status, std::move(reason)};
}

std::string RowText(int row, std::int32_t offset)
{
    char text[64];
    // Rows are shown counted from 1 and offsets as 8 hex digits, so row 0 at 0x1A4 prints
    // "material 1 at offset 000001A4".
    std::snprintf(text, sizeof text, "material %d at offset %08X", row + 1, unsigned(offset));
    return text;
}

// Checks that the open file is still the one the patches were made for.
SaveResult VerifyUnchanged(std::FILE *file, const ModelPatches &patches,
                           const WrittenRecords *written)
{
    // With no patches the length check is skipped as well, so a save with nothing to write
    // succeeds even on a changed file.
    if (patches.Materials.empty())
        return {}; // nothing will be written

    const std::int64_t length = FileLength(file);
    if (length < 0)
        return Failure(SaveStatus::WriteFailed,
                       WithSystemReason("Could not read the length of the file", errno));
    // A FileSize of -1 (no completed scan) never matches, so nothing is written without a full
    // scan.
    if (patches.FileSize < 0 || length != patches.FileSize)
        return Failure(SaveStatus::ChangedOnDisk,
                       "The file has changed on disk since it was read (its length differs). "
                       "Nothing was written; rescan it and make the changes again.");

    for (const MaterialPatch &patch : patches.Materials) {
        const std::size_t trailing = TrailingByteCount(patch.Chunk);
        // The sum is taken in 64 bits, so an offset near INT32_MAX plus 124 cannot overflow. A
        // "MAT3" record needs all 124 of its bytes inside the file.
        if (patch.FileOffset < 0 ||
            std::int64_t(patch.FileOffset) + std::int64_t(ChunkRecordSize(patch.Chunk)) > length)
            return Failure(SaveStatus::ChangedOnDisk,
                           "The record of " + RowText(patch.Row, patch.FileOffset) +
                               " lies past the end of the file. Nothing was written.");
        MaterialRecord onDisk;
        // Zero-filled; the comparison below covers only the first `trailing` bytes actually read.
        std::array<std::uint8_t, MaxTrailingBytes> trailingOnDisk{};
        // trailing is 0 for "MATE", so the second read asks for nothing, returns 0 and passes.
        if (!SeekFile(file, patch.FileOffset) ||
            std::fread(onDisk.Bytes.data(), 1, MaterialRecordSize, file) != MaterialRecordSize ||
            std::fread(trailingOnDisk.data(), 1, trailing, file) != trailing)
            return Failure(
                SaveStatus::WriteFailed,
                WithSystemReason("Could not read " + RowText(patch.Row, patch.FileOffset), errno));
        // The bytes after a "MAT3" record's 120 are never written, so they must be as scanned.
        if ((onDisk != patch.Before && onDisk != patch.After &&
             !(written && written->Contains(patch.Row, onDisk))) ||
            !std::equal(trailingOnDisk.begin(), trailingOnDisk.begin() + trailing,
                        patch.TrailingBytes.begin()))
            return Failure(SaveStatus::ChangedOnDisk,
                           "The file has changed on disk since it was read (" +
                               RowText(patch.Row, patch.FileOffset) +
                               " differs). Nothing was written; rescan it and make the "
                               "changes again.");
    }
    return {};
}

// Opens the file for update and checks it, as a save does before its first write.
SaveResult OpenAndVerify(const std::filesystem::path &path, const ModelPatches &patches,
                         const SaveOptions &options, FileHandle &file)
{
    file = OpenFile(path, "r+b");
    if (!file)
        return Failure(SaveStatus::NotOpened,
                       "Could not open the file for writing: " + OpenFailureReason());
    // The opened handle is handed back through `file` even when the check fails, and it closes
    // with the caller's FileHandle.
    return VerifyUnchanged(file.get(), patches, options.Written);
}

} // namespace

SaveResult CheckMaterialPatches(const std::filesystem::path &path, const ModelPatches &patches,
                                const SaveOptions &options)
{
    FileHandle file;
    return OpenAndVerify(path, patches, options, file);
}

SaveResult WriteMaterialPatches(const std::filesystem::path &path, const ModelPatches &patches,
                                const SaveOptions &options)
{
    FileHandle file;
    if (SaveResult check = OpenAndVerify(path, patches, options, file);
        check.Status != SaveStatus::Saved)
        return check;

    // The backup is taken only after verification, so a file changed on disk is never copied as
    // the backup.
    if (options.Backup && !patches.Materials.empty()) {
        if (auto reason = EnsureBackup(path))
            return Failure(SaveStatus::WriteFailed, *reason + ". Nothing was written.");
    }

    int writes = 0;
    for (const MaterialPatch &patch : patches.Materials) {
        errno = 0;
        const auto &bytes = patch.After.Bytes;
        // The record is added before the write is tried, so a write that fails part way still
        // counts as accepted content when the save is retried.
        if (options.Written)
            options.Written->Add(patch.Row, patch.After);
        // With FailingWrite 2, the first record is written and the second fails with ENOSPC before
        // any seek. This leaves a half-saved file for the retry path to meet.
        const bool injected = ++writes == options.Faults.FailingWrite;
        if (injected)
            errno = ENOSPC;
        if (injected || !SeekFile(file.get(), patch.FileOffset) ||
            std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
            return Failure(
                SaveStatus::WriteFailed,
                WithSystemReason("Could not write " + RowText(patch.Row, patch.FileOffset), errno));
    }
    // Cleared so that a leftover errno from the writes does not become the flush failure's reason.
    errno = 0;
    if (options.Faults.FailFlush)
        errno = EIO;
    if (options.Faults.FailFlush || !FlushToDisk(file.get()))
        return Failure(SaveStatus::WriteFailed,
                       WithSystemReason("Could not write the file to the disk", errno));
    // release() hands the stream to fclose, so the handle does not close it a second time. A
    // failing close fails the save even though every record was written.
    if (std::fclose(file.release()) != 0)
        return Failure(SaveStatus::WriteFailed,
                       WithSystemReason("Could not close the file", errno));
    return {};
}

} // namespace hueforge
