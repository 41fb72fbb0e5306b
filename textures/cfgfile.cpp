/*
 * Parses hand-written cfg text into sections of key/value pairs, and reads that text from disk.
 * ParseCfgText first turns UTF-16 with a byte-order mark into UTF-8 and drops a UTF-8 mark. It
 * then splits lines at CR or LF, strips comments and blanks, and sorts the lines into sections.
 * Lookups by section and by key compare names without regard to case and return the first match.
 */
#include "cfgfile.h"

#include "fileaccess.h"
#include "foldernames.h"
#include "latin1text.h"

#include <cstdint>

namespace hueforge {
namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::size_t LargestCfgFile = 4u << 20;

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    // Example: "  a b\t" gives "a b"; a line of blanks only gives an empty view.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The line up to a ";" or "//" that stands outside quotes.
std::string_view WithoutComment(std::string_view line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Each quote opens or closes quoting, so a ";" inside quotes stays; an unclosed quote
        // keeps the rest of the line.
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && (line[i] == ';' || line.substr(i).starts_with("//")))
            return line.substr(0, i);
    }
    return line;
}

// UTF-16 text after its byte-order mark as UTF-8; a lone surrogate reads as U+FFFD.
std::string Utf16AsUtf8(std::string_view bytes, bool bigEndian)
{
    const auto unit = [&](std::size_t at) {
        const auto first = std::uint8_t(bytes[at]), second = std::uint8_t(bytes[at + 1]);
        return char32_t(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::u32string characters;
    characters.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        // A high surrogate followed by a low one joins into one character: D83D DE00 gives
        // 0x1F600. An odd final byte is dropped by the loop bound.
        if (c >= 0xD800 && c <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        characters.push_back(c);
    }
    return Utf8Text(characters);
}

std::string_view Unquoted(std::string_view value)
{
    // A closing quote is stripped only together with a leading one: "\"x\"" gives x, while "x\""
    // stays as written.
    if (value.starts_with('"')) {
        value.remove_prefix(1);
        if (value.ends_with('"'))
            value.remove_suffix(1);
    }
    return value;
}

} // namespace

std::optional<std::string_view> CfgSection::Value(std::string_view key) const
{
    for (const auto &[name, value] : Entries)
        if (Latin1EqualsIgnoringCase(name, key))
            return std::string_view(value);
    return std::nullopt;
}

const CfgSection *CfgFile::Section(std::string_view name) const
{
    for (const CfgSection &section : Sections)
        if (Latin1EqualsIgnoringCase(section.Name, name))
            return &section;
    return nullptr;
}

CfgFile ParseCfgText(std::string_view text)
{
    // Notepad's "Unicode" is UTF-16 with a byte-order mark.
    std::string decoded;
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        // A "\xFE\xFF" mark means big-endian, and the two mark bytes are skipped. `decoded` holds
        // the text that `text` now views, so it must live until parsing ends.
        decoded = Utf16AsUtf8(text.substr(2), text.starts_with("\xFE"));
        text = decoded;
    }
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    CfgFile cfg;
    while (!text.empty()) {
        // CR and LF each end a line, so CRLF yields an extra empty line, which is then skipped.
        const auto end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        line = Trim(WithoutComment(line));
        if (line.starts_with('[')) {
            const auto close = line.find(']');
            // With no "]" the name is the rest of the line; anything after "]" is ignored.
            cfg.Sections.push_back({std::string(Trim(line.substr(1, close - 1))), {}});
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        if (cfg.Sections.empty())
            cfg.Sections.emplace_back(); // keys before the first section
        cfg.Sections.back().Entries.emplace_back(
            std::string(Trim(line.substr(0, equals))),
            std::string(Unquoted(Trim(line.substr(equals + 1)))));
    }
    return cfg;
}

std::optional<CfgFile> ReadCfgFile(const std::filesystem::path &path)
{
    const FileHandle file = OpenFile(path, "rb");
    if (!file)
        return std::nullopt;
    std::string text;
    char block[16384];
    // Blocks are read until a short read or until 4 MiB are held; only that much of a longer file
    // is parsed.
    while (text.size() < LargestCfgFile) {
        const std::size_t got = std::fread(block, 1, sizeof block, file.get());
        text.append(block, got);
        if (got < sizeof block)
            break;
    }
    if (std::ferror(file.get()))
        return std::nullopt;
    return ParseCfgText(text);
}

} // namespace hueforge
