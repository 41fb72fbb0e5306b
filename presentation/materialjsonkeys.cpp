/*
 * Shared by the export and the reading of edits documents: lower-case hex of record bytes, hex of
 * a MAT3 entry's trailing bytes, and the blend or alpha-test item name behind each derived name
 * key.
 */
#include "materialjsonkeys.h"

#include "materialrecord.h"

namespace hueforge::materialjson {

std::string HexText(std::span<const std::uint8_t> bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        // High nibble first, so 0x3A becomes "3a".
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0xF];
    }
    return hex;
}

std::string TrailingHex(const MaterialEntry &entry)
{
    // Only the first TrailingByteCount(entry.Chunk) of the stored trailing bytes are written.
    return HexText(std::span(entry.TrailingBytes).first(TrailingByteCount(entry.Chunk)));
}

std::optional<std::string_view> ChooserName(const MaterialRecord &record, std::string_view key)
{
    if (key == DerivedNameKeys[0])
        return BlendFactorName(record.SourceBlend());
    if (key == DerivedNameKeys[1])
        return BlendFactorName(record.DestinationBlend());
    // Any key that is neither of the first two, including an unknown one, gives the alpha-test
    // function's name.
    return AlphaCompareName(record.AlphaTestFunction());
}

} // namespace hueforge::materialjson
