#pragma once

#include "materialrecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hueforge {

// The two flag words of a material record: Flags1 at offset 0, Flags2 at offset 4.
enum class FlagWord { Flags1 = 1, Flags2 = 2 };

// Where a flag is shown among the others.
enum class FlagGroup {
    Textures,
    ZBuffer,
    Bloom,
    Shadow,
    EnvironmentAndFresnel,
    Precipitation,
    Alpha,
    DetailBlend,
    Other,
};

// One named bit: the identifier the tools read and write, a label for the window and what it
// means, for a tooltip.
struct MaterialFlag {
    std::string_view Identifier;
    FlagWord Word;
    std::uint32_t Mask;
    std::string_view Label;
    std::string_view Meaning;
    FlagGroup Group;
};

// Every named bit but the emissive mode's, Flags1 then Flags2, lowest bit first.
std::span<const MaterialFlag> MaterialFlags();

// The flag of that identifier, without regard to case; null for none.
const MaterialFlag *FindMaterialFlag(std::string_view identifier);

std::uint32_t FlagWordValue(const MaterialRecord &record, FlagWord word);
void SetFlagWordValue(MaterialRecord &record, FlagWord word, std::uint32_t value);
bool HasFlag(const MaterialRecord &record, const MaterialFlag &flag);
void SetFlag(MaterialRecord &record, const MaterialFlag &flag, bool on);

// How emissive textures are blended: one setting spread over both words. Exactly one of the
// mode bits is set, or none (AdditiveNightOnly); two or more are Mixed, which is kept as it is
// until a mode is chosen.
enum class EmissiveMode {
    AdditiveNightOnly,
    Blend,
    AdditiveNightOnlyUserControlled,
    BlendUserControlled,
    MultiplyBlend,
    MultiplyBlendUserControlled,
    Additive,
    AdditiveUserControlled,
    Mixed,
};

struct EmissiveModeInfo {
    EmissiveMode Mode;
    std::string_view Identifier;
    std::string_view Label;
    FlagWord Word;
    std::uint32_t Mask; // 0 for AdditiveNightOnly, which sets no bit
};

// The name the tools give the setting.
inline constexpr std::string_view EmissiveModeKeyword = "EmissiveMode";

// The eight modes a user can choose, in the order above; Mixed is not among them.
std::span<const EmissiveModeInfo> EmissiveModes();
const EmissiveModeInfo &EmissiveModeDetails(EmissiveMode mode);            // Mixed included
std::optional<EmissiveMode> FindEmissiveMode(std::string_view identifier); // without regard to case
EmissiveMode EmissiveModeOf(const MaterialRecord &record);
// Clears every mode bit and sets the mode's own; Mixed changes nothing.
void SetEmissiveMode(MaterialRecord &record, EmissiveMode mode);
// Whether the bit belongs to the emissive mode.
bool IsEmissiveModeBit(FlagWord word, std::uint32_t mask);

// A set bit that has no name: "Flags1Bit25" for the tools, "bit 25 of Flags 1" for the window.
struct UnnamedBit {
    FlagWord Word;
    int Bit;
};
std::vector<UnnamedBit> UnnamedSetBits(const MaterialRecord &record);
std::string UnnamedBitIdentifier(UnnamedBit bit);
std::string UnnamedBitLabel(UnnamedBit bit);
// The bit an identifier such as "Flags2Bit9" names; none for any other text or a named bit.
std::optional<UnnamedBit> FindUnnamedBit(std::string_view identifier);

// The identifier of one bit that is not the emissive mode's: its flag's, or "Flags1Bit25".
std::string BitIdentifier(FlagWord word, int bit);

// The identifiers of the record's set bits, Flags1 then Flags2, lowest bit first, the emissive
// mode's bits excepted, an unnamed bit as "Flags1Bit25".
std::vector<std::string> SetFlagIdentifiers(const MaterialRecord &record);

} // namespace hueforge
