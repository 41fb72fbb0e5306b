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

} // namespace hueforge
