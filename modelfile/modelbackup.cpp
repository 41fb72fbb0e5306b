#include "modelbackup.h"

#include "fileaccess.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace hueforge {

std::filesystem::path BackupPath(const std::filesystem::path &model)
{
    std::filesystem::path backup = model;
    backup += ".bak";
    return backup;
}

std::optional<std::string> EnsureBackup(const std::filesystem::path &model)
{
    namespace fs = std::filesystem;
    const fs::path backup = BackupPath(model);
    const auto failure = [&](const std::string &why) {
        return "Could not make the backup copy " + backup.filename().string() + ": " + why;
    };

    std::error_code error;
    const fs::file_status existing = fs::symlink_status(backup, error);
    if (fs::exists(existing))
        return std::nullopt; // a backup from an earlier save, or something the user put there
    if (error && existing.type() != fs::file_type::not_found)
        return failure(error.message());

    // Created exclusively, so a backup that appears meanwhile is not overwritten either.
    if (!fs::copy_file(model, backup, fs::copy_options::none, error)) {
        if (error == std::errc::file_exists)
            return std::nullopt;
        const std::string why = error.message();
        fs::remove(backup, error); // what a failed copy left behind is no backup
        return failure(why);
    }
    // Flushing needs write access on Windows only; elsewhere the copy is opened for reading.
#ifdef _WIN32
    const char *mode = "r+b";
#else
    const char *mode = "rb";
#endif
    errno = 0;
    FileHandle copy = OpenFile(backup, mode);
    bool flushed = copy && FlushToDisk(copy.get());
    int flushError = errno;
    if (copy && std::fclose(copy.release()) != 0 && flushed) {
        flushed = false;
        flushError = errno;
    }
    if (!flushed) {
        fs::remove(backup, error);
        return failure(flushError ? std::strerror(flushError) : "it could not be flushed");
    }
    return std::nullopt;
}

} // namespace hueforge
