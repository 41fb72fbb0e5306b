#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hueforge {

// One "[name]" section of a hand-written cfg file with its "key=value" lines in file order.
struct CfgSection {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Entries;

    // The value of the first key of that name, compared without regard to case.
    std::optional<std::string_view> Value(std::string_view key) const;
};

// A cfg file as the simulator reads it: section and key names in any case, blanks and tabs
// around "=", comments after ";" or "//" (outside quotes), values in quotes or not. Text is
// 8-bit or UTF-8 and keeps its bytes as written; UTF-16 with a byte-order mark (LE or BE) is
// read as UTF-8.
struct CfgFile {
    std::vector<CfgSection> Sections;

    // The first section of that name, compared without regard to case; null when none.
    const CfgSection *Section(std::string_view name) const;
};

CfgFile ParseCfgText(std::string_view text);

// Reads and parses a cfg file; none when it cannot be read.
std::optional<CfgFile> ReadCfgFile(const std::filesystem::path &path);

} // namespace hueforge
