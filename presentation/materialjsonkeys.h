#pragma once

#include "materialtable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the export documents and the reading of edits documents share: the keys shown for
// reading only and how record bytes are written.
namespace hueforge::materialjson {

inline constexpr std::string_view DerivedNameKeys[] = {"SourceBlendName", "DestinationBlendName",
                                                       "AlphaTestFunctionName"};
inline constexpr std::string_view TexturesKey = "Textures";
inline constexpr std::string_view ChunkKey = "Chunk";
inline constexpr std::string_view ExtraKey = "Extra";
// The flag words by name: the identifiers of the set bits and the emissive mode.
inline constexpr std::string_view FlagsKey = "Flags";
inline constexpr std::string_view EmissiveModeKey = "EmissiveMode";

// Lower-case hex digits, two per byte.
std::string HexText(std::span<const std::uint8_t> bytes);

// The "Extra" of a "MAT3" material: the bytes after its record.
std::string TrailingHex(const MaterialEntry &entry);

// The item name a derived name key shows for the record's chooser value; none for a value
// without a name.
std::optional<std::string_view> ChooserName(const MaterialRecord &record, std::string_view key);

} // namespace hueforge::materialjson
