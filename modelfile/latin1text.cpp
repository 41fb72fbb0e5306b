/*
 * Converts texture names between Latin-1 bytes and UTF-8 and compares Latin-1 text without regard
 * to case. Both conversions walk their input once, and both comparison overloads use the letter
 * rule of Latin1SmallLetter.
 */
#include "latin1text.h"

#include <algorithm>
#include <cstdint>

namespace hueforge {
std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size() + 8);
    for (const char c : latin1) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            // A byte from 0x80 up becomes a lead byte C2 or C3 holding its top two bits, then a
            // byte holding its low six: 0xE9 gives C3 A9.
            utf8 += char(0xC0 | (byte >> 6));
            utf8 += char(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::optional<std::string> Utf8ToLatin1(std::string_view utf8)
{
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(utf8[i]);
        if (byte < 0x80) {
            latin1 += char(byte);
            continue;
        }
        // U+0080 to U+00FF take exactly the two bytes C2 or C3, then 80 to BF; any other
        // sequence is either invalid or a character beyond Latin-1.
        if ((byte != 0xC2 && byte != 0xC3) || i + 1 == utf8.size())
            return std::nullopt;
        const auto next = static_cast<std::uint8_t>(utf8[++i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // The lead's low two bits are the character's top two: C3 A9 gives 0xC0 | 0x29 = 0xE9.
        latin1 += char(((byte & 0x03) << 6) | (next & 0x3F));
    }
    return latin1;
}

bool Latin1EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // With both ends given, texts of different lengths compare unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return Latin1SmallLetter(static_cast<std::uint8_t>(x)) ==
               Latin1SmallLetter(static_cast<std::uint8_t>(y));
    });
}

bool Latin1EqualsIgnoringCase(std::u32string_view a, std::u32string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char32_t x, char32_t y) {
        return Latin1SmallLetter(x) == Latin1SmallLetter(y);
    });
}

} // namespace hueforge
