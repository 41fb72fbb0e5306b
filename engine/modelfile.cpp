#include "modelfile.h"

#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace hueforge {

FileHandle OpenFile(const std::filesystem::path &path, const char *mode)
{
    // Only plain files: a folder, or a device that never ends such as /dev/zero, is no
    // model and would stall the scan.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (path.empty() ||
        (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)))
        return nullptr;
#ifdef _WIN32
    const std::string narrow(mode);
    const std::wstring wideMode(narrow.begin(), narrow.end());
    return FileHandle(_wfopen(path.c_str(), wideMode.c_str()));
#else
    return FileHandle(std::fopen(path.c_str(), mode));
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

} // namespace hueforge
