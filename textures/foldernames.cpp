/*
 * Converts names between bytes, characters and UTF-8, and finds folder entries by name without
 * regard to case. Entries lists a folder once per round through its KeptStamp, turning each file
 * name into characters and sorting them. Find walks that list and prefers an exact match to one
 * that differs only in case. CheckAgain advances the round and drops every listing once more than
 * 1024 are kept.
 */
#include "foldernames.h"

#include "latin1text.h"

#include <algorithm>
#include <cstdint>

namespace hueforge {
namespace {

// The character of a valid UTF-8 sequence at text[at], advancing `at`; none for a byte that
// starts no valid sequence (overlong forms and surrogates included).
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t &at)
{
    const auto lead = std::uint8_t(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    // Lead bytes C0, C1 and F5 to FF start no valid sequence; continuation bytes 80 to BF also
    // fall to the else branch and are refused.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // `at` is below the size here, so this subtraction cannot wrap.
    if (text.size() - at < std::size_t(length))
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const auto next = std::uint8_t(text[at + std::size_t(i)]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Example: C3 A9 gives 3 << 6 | 0x29 = 0xE9, while E0 80 80 gives 0, below 0x800, and is
    // refused as overlong.
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    at += std::size_t(length);
    return value;
}

std::u32string NameCharacters(const std::filesystem::path &name)
{
    try {
        const std::u8string text = name.u8string();
        return TextCharacters(
            std::string_view(reinterpret_cast<const char *>(text.data()), text.size()));
    } catch (const std::exception &) {
        return {}; // a name the system cannot show as text matches nothing
    }
}

} // namespace

std::u32string Latin1Characters(std::string_view text)
{
    std::u32string characters;
    characters.reserve(text.size());
    for (const char byte : text)
        characters.push_back(char32_t(std::uint8_t(byte)));
    return characters;
}

std::u32string TextCharacters(std::string_view text)
{
    std::u32string characters;
    characters.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto next = NextUtf8(text, at);
        // One invalid byte makes the whole text Latin-1, not only that byte: "caf" followed by a
        // lone E9 reads as four Latin-1 characters.
        if (!next)
            return Latin1Characters(text);
        characters.push_back(*next);
    }
    return characters;
}

std::string Utf8Text(std::u32string_view characters)
{
    std::string text;
    text.reserve(characters.size());
    // Example: 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
    for (const char32_t c : characters) {
        if (c < 0x80) {
            text += char(c);
        } else if (c < 0x800) {
            text += char(0xC0 | (c >> 6));
            text += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += char(0xE0 | (c >> 12));
            text += char(0x80 | ((c >> 6) & 0x3F));
            text += char(0x80 | (c & 0x3F));
        } else {
            text += char(0xF0 | (c >> 18));
            text += char(0x80 | ((c >> 12) & 0x3F));
            text += char(0x80 | ((c >> 6) & 0x3F));
            text += char(0x80 | (c & 0x3F));
        }
    }
    return text;
}

std::u32string FoldCase(std::u32string characters)
{
    std::transform(characters.begin(), characters.end(), characters.begin(), Latin1SmallLetter);
    return characters;
}

std::string PathUtf8(const std::filesystem::path &path)
{
    try {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (const std::exception &) {
        // A path whose name cannot be converted falls back to its native narrow form.
        return path.string();
    }
}

const std::vector<FolderNames::Entry> &FolderNames::Entries(const std::filesystem::path &folder)
{
    Listing &listing = listings_[folder];
    // When the listing is not due this round, the kept entries are returned as they are.
    if (!listing.Kept.NeedsReading(folder, round_))
        return listing.Entries;
    listing.Entries.clear();
    ++listingsRead_;
    std::error_code error;
    // An error opening or advancing the iterator ends the listing with what was gathered so far; a
    // folder that cannot be read lists as empty.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        Entry entry;
        entry.Path = it->path();
        entry.Characters = NameCharacters(entry.Path.filename());
        // Names that NameCharacters could not convert come back empty and are left out, so they
        // are never found.
        if (entry.Characters.empty())
            continue;
        std::error_code kindError;
        // When the kind cannot be learned, is_directory returns false with the error code set, and
        // the entry counts as a file.
        entry.IsFolder = it->is_directory(kindError);
        listing.Entries.push_back(std::move(entry));
    }
    // Listing order differs between systems; a fixed order keeps the choice among names that
    // differ only in case the same everywhere.
    std::sort(listing.Entries.begin(), listing.Entries.end(),
              [](const Entry &a, const Entry &b) { return a.Characters < b.Characters; });
    return listing.Entries;
}

void FolderNames::CheckAgain()
{
    // Listings of folders no longer looked at are dropped now and then, so a long session
    // that visits many add-ons keeps a bounded number.
    constexpr std::size_t MostListingsKept = 1024;
    if (listings_.size() > MostListingsKept)
        listings_.clear();
    if (++round_ == 0)
        round_ = 1;
}

std::optional<std::filesystem::path> FolderNames::Find(const std::filesystem::path &folder,
                                                       std::u32string_view name, Kind kind)
{
    const Entry *found = nullptr;
    for (const Entry &entry : Entries(folder)) {
        // Only entries of the asked kind whose names match without regard to case count. Sorting
        // makes the fallback the one with the smallest characters among them.
        if (!Latin1EqualsIgnoringCase(entry.Characters, name) ||
            entry.IsFolder != (kind == Kind::Folder))
            continue;
        // An exact match wins at once, even when a case variant sorted before it.
        if (entry.Characters == name)
            return entry.Path;
        if (!found)
            found = &entry;
    }
    if (!found)
        return std::nullopt;
    return found->Path;
}

} // namespace hueforge
