#pragma once

#include "filestamp.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hueforge {

// Names compared the way Windows compares file names: letters without regard to case.
// Texture names in a model are 8-bit text, each byte a Latin-1 character; names on disk and in
// hand-written cfg files are UTF-8 where their bytes are valid UTF-8, else Latin-1 too.

// The characters of 8-bit text, each byte a Latin-1 character.
std::u32string Latin1Characters(std::string_view text);

// The characters of UTF-8 text, or of Latin-1 text where the bytes are not valid UTF-8.
std::u32string TextCharacters(std::string_view text);

// Characters as UTF-8 text.
std::string Utf8Text(std::u32string_view characters);

// The characters with ASCII and Latin-1 capitals made small, for comparing names.
std::u32string FoldCase(std::u32string characters);

// A path as UTF-8 text, for messages and documents.
std::string PathUtf8(const std::filesystem::path &path);

// Finds entries of folders by name without regard to case; each folder is listed once and
// kept, so many names are found cheaply. On Windows, where the file system already ignores
// case, this finds the same entries the system would. One object is used by one thread at a
// time.
class FolderNames {
public:
    enum class Kind { File, Folder };

    // The entry of that kind in `folder` whose name is `name` (characters) without regard to
    // case; an entry named exactly so comes first. None when the folder cannot be read.
    std::optional<std::filesystem::path> Find(const std::filesystem::path &folder,
                                              std::u32string_view name, Kind kind);

    // Has each kept listing compared with its folder on disk at its next use (once until the
    // next call), and listed again when the folder's time of change differs.
    void CheckAgain();

    // How many times a folder was listed; what depends only on listings already read is
    // still right while this stays the same.
    std::uint64_t ListingsRead() const { return listingsRead_; }

private:
    struct Entry {
        std::u32string Characters;
        std::filesystem::path Path;
        bool IsFolder = false;
    };
    struct Listing {
        KeptStamp Kept;
        std::vector<Entry> Entries;
    };
    const std::vector<Entry> &Entries(const std::filesystem::path &folder);

    std::map<std::filesystem::path, Listing> listings_;
    unsigned round_ = 1;
    std::uint64_t listingsRead_ = 0;
};

} // namespace hueforge
