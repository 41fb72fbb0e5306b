/*
 * Opens model files and keeps a readable reason for each failure, and wraps the platform's 64-bit
 * seek, length and sync calls. OpenFile clears the thread's last reason, refuses an empty path or
 * an existing path that is not a regular file, and then calls the platform opener.
 * OpenFailureReason reads the reason afterwards on the same thread.
 */
#include "modelfile.h"

#include <cerrno>
#include <cstring>
#include <string>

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
#include <unistd.h>
#endif

namespace hueforge {
namespace {

// Each thread has its own copy, so concurrent opens keep separate reasons; it is empty after a
// successful open.
thread_local std::string lastOpenFailure;

#ifdef _WIN32
FileHandle OpenNative(const std::filesystem::path &path, const char *mode)
{
    const std::string narrow(mode);
    // The mode is plain ASCII, so widening each char gives the wide mode that _wfsopen takes.
    const std::wstring wideMode(narrow.begin(), narrow.end());
    // Any of w, a or + means the file is opened for writing.
    const bool writes = narrow.find_first_of("wa+") != std::string::npos;
    // Windows refuses to write a read-only file to every user; say so in plain words.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (writes && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        lastOpenFailure = "The file is read-only";
        return nullptr;
    }
    // It is cleared so that a code left by an earlier call is not read as this open's sharing
    // failure.
    _doserrno = 0;
    // A writer denies other writers, and a reader shares with everyone.
    FileHandle file(_wfsopen(path.c_str(), wideMode.c_str(), writes ? _SH_DENYWR : _SH_DENYNO));
    if (!file && (_doserrno == ERROR_SHARING_VIOLATION || _doserrno == ERROR_LOCK_VIOLATION))
        lastOpenFailure = "Another program has the file open and does not allow writing";
    return file;
}
#else
FileHandle OpenNative(const std::filesystem::path &path, const char *mode)
{
    // Here the path's native form is a narrow string, and errno carries any failure reason.
    return FileHandle(std::fopen(path.c_str(), mode));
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
    // Only plain files: a folder, or a device that never ends such as /dev/zero, is no
    // model and would stall the scan.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A path that does not exist passes this check, so modes that create the file still work.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        lastOpenFailure = "It is not a plain file";
        return nullptr;
    }
    // It is cleared so that a nonzero value after a failed open belongs to that open.
    errno = 0;
    FileHandle file = OpenNative(path, mode);
    // A reason already set by the Windows opener takes precedence over errno.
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
    return fdatasync(fileno(file)) == 0;
#endif
}

// This leaves the file position at the end, so a caller that reads afterwards must seek back. It
// returns -1 when the seek fails.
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

std::string OpenFailureReason()
{
    return lastOpenFailure;
}

} // namespace hueforge
