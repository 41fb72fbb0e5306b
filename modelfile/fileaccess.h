#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace hueforge {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A file name given as UTF-8 text (a tool's argument, a name from a cfg file or an export). On
// Windows it becomes UTF-16; on Linux its bytes are the name as they are, valid UTF-8 or not.
std::filesystem::path PathFromUtf8(std::string_view text);

// Opens a plain file with an fopen mode; the path is passed natively, so any file name
// works on Windows as well. Returns null when the file cannot be opened or what was opened
// is not a plain file (a folder, a device, a pipe); the open never waits for a pipe or a
// device. On Windows a file opened for writing is shared for reading only, so no other
// program writes it meanwhile.
FileHandle OpenFile(const std::filesystem::path &path, const char *mode);

// Writes the stream's buffer and has the system put the file's data on the disk. Returns
// false, with errno set, when either step fails.
bool FlushToDisk(std::FILE *file);

// Moves to a byte offset from the start of the file, past 2 GiB as well; false on failure.
bool SeekFile(std::FILE *file, std::int64_t offset);

// The file's length in bytes (the position is left at its end); -1 on failure.
std::int64_t FileLength(std::FILE *file);

// Why the last OpenFile of this thread returned null, as a phrase for the user
// ("Permission denied", "Another program has the file open and does not allow writing").
std::string OpenFailureReason();

} // namespace hueforge
