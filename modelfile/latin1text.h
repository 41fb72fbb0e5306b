#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hueforge {

// Texture names are 8-bit text in ISO 8859-1 (Latin-1): each byte is the Unicode character of
// the same number. So every name converts to UTF-8 and back without loss, and the programs
// show and read names by this one rule.

// The Latin-1 bytes as UTF-8 text.
std::string Latin1ToUtf8(std::string_view latin1);

// UTF-8 text as Latin-1 bytes; none when the text is not valid UTF-8 or holds a character
// beyond U+00FF, which no texture name can hold.
std::optional<std::string> Utf8ToLatin1(std::string_view utf8);

// Whether two Latin-1 texts are equal when letters are compared without regard to case: the
// ASCII letters and the Latin-1 letters from "À" to "Þ" with their small forms ("×" and "÷"
// are no letters). "ß", "ÿ" and "µ" have no capital within Latin-1 and equal only themselves.
// The one rule for every name compared without regard to case: field names, cfg keys and
// sections, folder and texture names.
bool Latin1EqualsIgnoringCase(std::string_view a, std::string_view b);

// The same for text as characters: letters beyond Latin-1 equal only themselves.
bool Latin1EqualsIgnoringCase(std::u32string_view a, std::u32string_view b);

// The small form of an ASCII or Latin-1 capital; any other character as it is.
constexpr char32_t Latin1SmallLetter(char32_t c)
{
    const bool capital = (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    return capital ? c + 0x20 : c;
}

} // namespace hueforge
