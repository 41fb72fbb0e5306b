#include "filestamp.h"

namespace hueforge {

FileStamp StampOf(const std::filesystem::path &path)
{
    std::error_code error;
    FileStamp stamp;
    stamp.Time = std::filesystem::last_write_time(path, error);
    if (error)
        return {};
    stamp.Exists = true;
    // A folder has no size here: file_size fails for it.
    stamp.Size = std::filesystem::file_size(path, error);
    if (error)
        stamp.Size = 0;
    return stamp;
}

bool KeptStamp::NeedsReading(const std::filesystem::path &path, unsigned round)
{
    if (Checked == round)
        return false;
    const FileStamp now = StampOf(path);
    const bool unchanged = Checked != 0 && now == Stamp;
    Checked = round;
    Stamp = now;
    return !unchanged;
}

} // namespace hueforge
