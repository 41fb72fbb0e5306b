/*
 * Opens files by native path and keeps, per thread, a user-facing reason when an open fails.
 * OpenFile clears that reason and calls the platform's OpenNative, which may set a specific phrase
 * or leave only errno. Only when nothing specific was set is errno turned into text, and
 * OpenFailureReason reads it back on the same thread. The other helpers give 64-bit seek and
 * length, a flush that reaches the disk, and UTF-8 text to path conversion.
 */
#include "fileaccess.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <share.h>
#include <stdlib.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hueforge {
namespace {

// Thread-local so that an open on another thread cannot overwrite the reason before this thread
// reads it.
thread_local std::string lastOpenFailure;

constexpr const char *NotAPlainFile = "It is not a plain file";

#ifdef _WIN32
FileHandle OpenNative(const std::filesystem::path &path, const char *mode)
{
    // fopen modes are ASCII, so widening each char yields the wide mode _wfsopen needs.
    const std::string narrow(mode);
    const std::wstring wideMode(narrow.begin(), narrow.end());
    // Any 'w', 'a' or '+' means writing. Such a file is opened with _SH_DENYWR, which lets others
    // read it but not write it.
    const bool writes = narrow.find_first_of("wa+") != std::string::npos;
    // Windows refuses to open a folder, and to write a read-only file to every user; say so
    // in plain words.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        lastOpenFailure = "It is a folder";
        return nullptr;
    }
    if (writes && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        lastOpenFailure = "The file is read-only";
        return nullptr;
    }
    // Cleared so that a sharing or lock violation is told apart from a value left by an earlier
    // call.
    _doserrno = 0;
    FileHandle file(_wfsopen(path.c_str(), wideMode.c_str(), writes ? _SH_DENYWR : _SH_DENYNO));
    if (!file && (_doserrno == ERROR_SHARING_VIOLATION || _doserrno == ERROR_LOCK_VIOLATION))
        lastOpenFailure = "Another program has the file open and does not allow writing";
    // What was opened is checked, not the name: something else may stand there by now.
    if (file && GetFileType(HANDLE(_get_osfhandle(_fileno(file.get())))) != FILE_TYPE_DISK) {
        // Returning null here destroys `file` and so closes what was opened, e.g. a console or a
        // pipe.
        lastOpenFailure = NotAPlainFile;
        return nullptr;
    }
    return file;
}
#else
// Maps the mode's first letter and any '+' to open flags. For example, "r+b" gives O_RDWR, "wb"
// gives O_WRONLY|O_CREAT|O_TRUNC, and an empty mode reads.
int OpenFlags(std::string_view mode)
{
    const bool both = mode.find('+') != std::string_view::npos;
    switch (mode.empty() ? 'r' : mode.front()) {
    case 'w':
        return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
        return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
        return both ? O_RDWR : O_RDONLY;
    }
}

FileHandle OpenNative(const std::filesystem::path &path, const char *mode)
{
    // Opened without waiting, and checked once open: a FIFO or a device that took the file's
    // place would otherwise block the open itself, or a scan that never ends.
    const int descriptor =
        open(path.c_str(), OpenFlags(mode) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor < 0)
        return nullptr;
    struct stat status {};
    std::FILE *file = nullptr;
    // Only a regular file becomes a stream. Non-blocking mode is cleared first so later reads wait
    // normally, and fdopen gets the same mode the flags came from.
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const int flags = fcntl(descriptor, F_GETFL);
        if (flags != -1 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0)
            file = fdopen(descriptor, mode);
    } else if (S_ISDIR(status.st_mode)) {
        errno = EISDIR; // as an open for writing says
    } else if (status.st_mode != 0) {
        // st_mode stays 0 when fstat failed, and then errno from fstat explains the failure
        // instead of this phrase.
        lastOpenFailure = NotAPlainFile;
    }
    // close may change errno, so it is saved and restored; OpenFile then reports the cause of the
    // failed open, not of the close.
    if (!file) {
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return FileHandle(file);
}
#endif

} // namespace

FileHandle OpenFile(const std::filesystem::path &path, const char *mode)
{
    lastOpenFailure.clear();
    if (path.empty()) {
        lastOpenFailure = "No file was given";
        return nullptr;
    }
    // Cleared so that an open failing without setting errno reads "The system gave no reason".
    errno = 0;
    FileHandle file = OpenNative(path, mode);
    if (!file && lastOpenFailure.empty())
        lastOpenFailure = errno ? std::strerror(errno) : "The system gave no reason";
    return file;
}

bool SeekFile(std::FILE *file, std::int64_t offset)
{
#ifdef _WIN32
    return _fseeki64(file, offset, SEEK_SET) == 0;
#else
    return fseeko(file, off_t(offset), SEEK_SET) == 0;
#endif
}

bool FlushToDisk(std::FILE *file)
{
    if (std::fflush(file) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#elif defined(__APPLE__)
    return fsync(fileno(file)) == 0;
#else
    // fdatasync writes the data and only the metadata needed to read it back, which is enough
    // here.
    return fdatasync(fileno(file)) == 0;
#endif
}

// Seeking to the end and reading the position gives the length, e.g. 0 for an empty file.
std::int64_t FileLength(std::FILE *file)
{
#ifdef _WIN32
    if (_fseeki64(file, 0, SEEK_END) != 0)
        return -1;
    return _ftelli64(file);
#else
    if (fseeko(file, 0, SEEK_END) != 0)
        return -1;
    return ftello(file);
#endif
}

std::filesystem::path PathFromUtf8(std::string_view text)
{
#ifdef _WIN32
    // The bytes are viewed as char8_t so the path decodes them as UTF-8 into UTF-16 instead of
    // using the code page.
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t *>(text.data()), text.size()));
#else
    return std::filesystem::path(std::string(text));
#endif
}

std::string OpenFailureReason()
{
    return lastOpenFailure;
}

} // namespace hueforge
