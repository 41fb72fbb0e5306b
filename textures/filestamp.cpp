/*
 * Reads a path's change time and size into a FileStamp, and decides per round whether a kept copy
 * must be read again.
 */
#include "filestamp.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace hueforge {

FileStamp StampOf(const std::filesystem::path &path)
{
    FileStamp stamp;
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A path that cannot be examined gives the all-default stamp; a path that stays so compares
    // unchanged.
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return {};
    stamp.Exists = true;
    // The two halves of the FILETIME are joined into one 64-bit count; a folder keeps Size 0.
    stamp.Time = std::int64_t(std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 |
                              data.ftLastWriteTime.dwLowDateTime);
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        stamp.Size = std::uintmax_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
#else
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error)
        return {};
    stamp.Exists = true;
    stamp.Time = std::int64_t(time.time_since_epoch().count());
    // A folder has no size here: file_size fails for it.
    stamp.Size = std::filesystem::file_size(path, error);
    if (error)
        stamp.Size = 0;
#endif
    return stamp;
}

bool KeptStamp::NeedsReading(const std::filesystem::path &path, unsigned round)
{
    if (Checked == round)
        return false;
    const FileStamp now = StampOf(path);
    // Checked 0 means never read, so the first call always reads. A second call in the same round
    // returns false without asking the disk.
    const bool unchanged = Checked != 0 && now == Stamp;
    Checked = round;
    Stamp = now;
    return !unchanged;
}

} // namespace hueforge
