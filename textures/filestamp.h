#pragma once

#include <cstdint>
#include <filesystem>

namespace hueforge {

// What tells a file or folder changed on disk without reading it: its time of change and, for
// a file, its size. A folder's time changes when entries are added, removed or renamed.
struct FileStamp {
    bool Exists = false;
    std::int64_t Time = 0; // in the finest unit the system keeps (the Windows runtime's
                           // std::filesystem keeps whole seconds, Windows itself 100 ns)
    std::uintmax_t Size = 0;

    bool operator==(const FileStamp &) const = default;
};

FileStamp StampOf(const std::filesystem::path &path);

// A kept copy of what a file or folder held: when it was last compared with the disk and what
// that saw. Reads are counted in rounds; the disk is asked at most once per round.
struct KeptStamp {
    FileStamp Stamp;
    unsigned Checked = 0; // the round it was last compared in; 0 before it is first read

    // Whether the copy must be read (again) in this round. It is stamped before it is read, so
    // a change made while it is read shows at the next round.
    bool NeedsReading(const std::filesystem::path &path, unsigned round);
};

} // namespace hueforge
