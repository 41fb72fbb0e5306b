#pragma once

#ifdef _WIN32
#include <filesystem>
#include <string>
#include <system_error>
#include <windows.h>

namespace hueforge::testing {

// A folder of fake libraries that leads the program's PATH while this lives, so Windows finds
// them by their bare names. Its name is in two scripts, so a path the code page cannot hold
// is used. The libraries are copies of those the build made beside the tests: one with a
// version resource per version ("library-1.5.0.12.dll") and "library-none.dll" without.
class LibraryFolderOnPath {
public:
    LibraryFolderOnPath()
    {
        folder_ = std::filesystem::temp_directory_path() / u8"hueforge Łódź Москва ";
        folder_ += std::to_string(GetCurrentProcessId());
        std::filesystem::create_directories(folder_);
        const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
        savedPath_.resize(size);
        GetEnvironmentVariableW(L"PATH", savedPath_.data(), size);
        savedPath_.resize(size ? size - 1 : 0);
        SetEnvironmentVariableW(L"PATH", (folder_.wstring() + L";" + savedPath_).c_str());
    }
    ~LibraryFolderOnPath()
    {
        SetEnvironmentVariableW(L"PATH", savedPath_.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    LibraryFolderOnPath(const LibraryFolderOnPath &) = delete;
    LibraryFolderOnPath &operator=(const LibraryFolderOnPath &) = delete;

    // Copies the build's library of that version ("none": without a version resource) here
    // under the given name.
    void Add(const std::string &name, const std::string &version) const
    {
        std::filesystem::copy_file(Built(version), folder_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The build's library of that version, where the build made it.
    static std::filesystem::path Built(const std::string &version)
    {
        return std::filesystem::path(HUEFORGE_TEST_LIBRARIES) / ("library-" + version + ".dll");
    }

    const std::filesystem::path &Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::wstring savedPath_;
};

} // namespace hueforge::testing
#endif
