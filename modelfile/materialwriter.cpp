#include "materialwriter.h"

#include "modelbackup.h"
#include "fileaccess.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace hueforge {
namespace {

std::string WithSystemReason(const std::string &what, int error)
{
    return error ? what + ": " + std::strerror(error) : what;
}

SaveResult Failure(SaveStatus status, std::string reason)
{
    return {status, std::move(reason)};
}

std::string RowText(int row, std::int32_t offset)
{
    char text[64];
    std::snprintf(text, sizeof text, "material %d at offset %08X", row + 1, unsigned(offset));
    return text;
}

// Checks that the open file is still the one the table was scanned from.
SaveResult VerifyUnchanged(std::FILE *file, const MaterialTable &materials,
                           const WrittenRecords *written)
{
    if (!AnyMaterialModified(materials))
        return {}; // nothing will be written

    const std::int64_t length = FileLength(file);
    if (length < 0)
        return Failure(SaveStatus::WriteFailed,
                       WithSystemReason("Could not read the length of the file", errno));
    if (materials.ScannedFileSize < 0 || length != materials.ScannedFileSize)
        return Failure(SaveStatus::ChangedOnDisk,
                       "The file has changed on disk since it was read (its length differs). "
                       "Nothing was written; rescan it and make the changes again.");

    for (int row = 0; row < materials.MaterialCount; ++row) {
        const MaterialEntry &entry = materials.Entries[std::size_t(row)];
        if (!entry.Modified)
            continue;
        const std::size_t trailing = TrailingByteCount(entry.Chunk);
        if (entry.FileOffset < 0 ||
            std::int64_t(entry.FileOffset) + std::int64_t(ChunkRecordSize(entry.Chunk)) > length)
            return Failure(SaveStatus::ChangedOnDisk,
                           "The record of " + RowText(row, entry.FileOffset) +
                               " lies past the end of the file. Nothing was written.");
        MaterialRecord onDisk;
        std::array<std::uint8_t, MaxTrailingBytes> trailingOnDisk{};
        if (!SeekFile(file, entry.FileOffset) ||
            std::fread(onDisk.Bytes.data(), 1, MaterialRecordSize, file) != MaterialRecordSize ||
            std::fread(trailingOnDisk.data(), 1, trailing, file) != trailing)
            return Failure(
                SaveStatus::WriteFailed,
                WithSystemReason("Could not read " + RowText(row, entry.FileOffset), errno));
        // The bytes after a "MAT3" record's 120 are never written, so they must be as scanned.
        if ((onDisk != materials.ScannedRecords[std::size_t(row)] &&
             onDisk != materials.Records[std::size_t(row)] &&
             !(written && written->Contains(row, onDisk))) ||
            !std::equal(trailingOnDisk.begin(), trailingOnDisk.begin() + trailing,
                        entry.TrailingBytes.begin()))
            return Failure(SaveStatus::ChangedOnDisk,
                           "The file has changed on disk since it was read (" +
                               RowText(row, entry.FileOffset) +
                               " differs). Nothing was written; rescan it and make the "
                               "changes again.");
    }
    return {};
}

// Opens the file for update and checks it, as a save does before its first write.
SaveResult OpenAndVerify(const std::filesystem::path &path, const MaterialTable &materials,
                         const SaveOptions &options, FileHandle &file)
{
    file = OpenFile(path, "r+b");
    if (!file)
        return Failure(SaveStatus::NotOpened,
                       "Could not open the file for writing: " + OpenFailureReason());
    return VerifyUnchanged(file.get(), materials, options.Written);
}

} // namespace

SaveResult CheckModifiedMaterials(const std::filesystem::path &path, const MaterialTable &materials,
                                  const SaveOptions &options)
{
    FileHandle file;
    return OpenAndVerify(path, materials, options, file);
}

SaveResult WriteModifiedMaterials(const std::filesystem::path &path, const MaterialTable &materials,
                                  const SaveOptions &options)
{
    FileHandle file;
    if (SaveResult check = OpenAndVerify(path, materials, options, file);
        check.Status != SaveStatus::Saved)
        return check;

    if (options.Backup && AnyMaterialModified(materials)) {
        if (auto reason = EnsureBackup(path))
            return Failure(SaveStatus::WriteFailed, *reason + ". Nothing was written.");
    }

    int writes = 0;
    for (int row = 0; row < materials.MaterialCount; ++row) {
        const MaterialEntry &entry = materials.Entries[std::size_t(row)];
        if (!entry.Modified)
            continue;
        errno = 0;
        const auto &bytes = materials.Records[std::size_t(row)].Bytes;
        if (options.Written)
            options.Written->Add(row, materials.Records[std::size_t(row)]);
        const bool injected = ++writes == options.Faults.FailingWrite;
        if (injected)
            errno = ENOSPC;
        if (injected || !SeekFile(file.get(), entry.FileOffset) ||
            std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
            return Failure(
                SaveStatus::WriteFailed,
                WithSystemReason("Could not write " + RowText(row, entry.FileOffset), errno));
    }

    errno = 0;
    if (options.Faults.FailFlush)
        errno = EIO;
    if (options.Faults.FailFlush || !FlushToDisk(file.get()))
        return Failure(SaveStatus::WriteFailed,
                       WithSystemReason("Could not write the file to the disk", errno));
    if (std::fclose(file.release()) != 0)
        return Failure(SaveStatus::WriteFailed,
                       WithSystemReason("Could not close the file", errno));
    return {};
}

} // namespace hueforge
