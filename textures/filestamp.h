#pragma once

#include <cstdint>
#include <filesystem>

namespace hueforge {

// What tells a file or folder changed on disk without reading it: its time of change and, for
// a file, its size. A folder's time changes when entries are added, removed or renamed.
struct FileStamp {
    bool Exists = false;
    std::filesystem::file_time_type Time{};
    std::uintmax_t Size = 0;

    bool operator==(const FileStamp &) const = default;
};

FileStamp StampOf(const std::filesystem::path &path);

} // namespace hueforge
