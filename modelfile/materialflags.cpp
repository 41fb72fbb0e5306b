/*
 * Names the bits of a material record's two flag words and reads and writes them. Ordinary flags
 * come from one table, and the emissive blend mode comes from a second table whose bits are spread
 * over both words. Any other set bit gets a generated identifier such as "Flags1Bit25". Every
 * lookup by identifier ignores case. IsNamedBit joins both tables, so only bits in neither count
 * as unnamed, and SetFlagIdentifiers skips the mode's bits.
 */
#include "materialflags.h"

#include "latin1text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace hueforge {
namespace {

using enum FlagWord;
using enum FlagGroup;

// Flags1 then Flags2, lowest bit first. Bit 0x00800000 of Flags1 and bits 0x0010 to 0x0200 of
// Flags2 are missing because Modes holds them. A set Flags1 bit 0x02000000 is in neither table and
// shows as unnamed bit 25.
constexpr std::array<MaterialFlag, 37> Flags{{
    {"Specular", Flags1, 0x00000001, "Specular lighting", "The material has specular lighting.",
     Other},
    {"HasDiffuseTexture", Flags1, 0x00000002, "Diffuse texture",
     "The material has a diffuse texture.", Textures},
    {"HasBumpTexture", Flags1, 0x00000004, "Bump texture", "The material has a bump texture.",
     Textures},
    {"HasSpecularTexture", Flags1, 0x00000008, "Specular texture",
     "The material has a specular texture.", Textures},
    {"HasDetailTexture", Flags1, 0x00000010, "Detail texture", "The material has a detail texture.",
     Textures},
    {"HasReflectionTexture", Flags1, 0x00000020, "Reflection texture",
     "The material has a reflection texture.", Textures},
    {"GlobalEnvironmentMap", Flags1, 0x00000040, "Global environment map",
     "Uses the global environment map as reflection.", EnvironmentAndFresnel},
    {"HasEmissiveTexture", Flags1, 0x00000080, "Emissive texture",
     "The material has an emissive (night) texture.", Textures},
    {"FresnelReflection", Flags1, 0x00000100, "Fresnel on reflection",
     "The fresnel ramp applies to reflection.", EnvironmentAndFresnel},
    {"FresnelDiffuse", Flags1, 0x00000200, "Fresnel on diffuse",
     "The fresnel ramp applies to diffuse.", EnvironmentAndFresnel},
    {"FresnelSpecular", Flags1, 0x00000400, "Fresnel on specular",
     "The fresnel ramp applies to specular.", EnvironmentAndFresnel},
    {"PrecipitationUseOffset", Flags1, 0x00000800, "Use precipitation offset",
     "Applies the precipitation offset.", Precipitation},
    {"Precipitation", Flags1, 0x00001000, "Precipitation", "Takes precipitation into account.",
     Precipitation},
    {"BlendEnvByInverseDiffuseAlpha", Flags1, 0x00002000, "Environment by inverse diffuse alpha",
     "Blends the environment by the inverse of the diffuse alpha.", EnvironmentAndFresnel},
    {"BlendEnvBySpecularMapAlpha", Flags1, 0x00004000, "Environment by specular map alpha",
     "Blends the environment by the specular map's alpha.", EnvironmentAndFresnel},
    {"AssumeVerticalNormal", Flags1, 0x00008000, "Assume vertical normal",
     "Assumes a vertical normal.", Other},
    {"ZWriteAlpha", Flags1, 0x00010000, "Z write by alpha", "Writes the Z buffer by alpha.",
     ZBuffer},
    {"NoZWrite", Flags1, 0x00020000, "No Z write", "Does not write the Z buffer.", ZBuffer},
    {"BloomByCopying", Flags1, 0x00040000, "Bloom by copying", "Blooms by copying.", Bloom},
    {"BloomModulatingByAlpha", Flags1, 0x00080000, "Bloom modulated by alpha",
     "Bloom is modulated by alpha.", Bloom},
    {"VolumeShadow", Flags1, 0x00100000, "Volume shadow", "Casts a volume shadow.", Shadow},
    {"NoShadow", Flags1, 0x00200000, "No shadow", "Casts no shadow.", Shadow},
    {"ZTestAlpha", Flags1, 0x00400000, "Z test by alpha", "Tests the Z buffer by alpha.", ZBuffer},
    {"FinalAlphaAtRenderTime", Flags1, 0x01000000, "Final alpha at render time",
     "Sets the final alpha value at render time.", Alpha},
    {"SkinnedMesh", Flags1, 0x04000000, "Skinned mesh", "The mesh is skinned.", Other},
    {"AllowBloom", Flags1, 0x08000000, "Allow bloom", "Allows bloom.", Bloom},
    {"AllowEmissiveBloom", Flags1, 0x10000000, "Allow emissive bloom", "Allows emissive bloom.",
     Bloom},
    {"BlendDiffuseByDiffuseAlpha", Flags1, 0x20000000, "Diffuse by diffuse alpha",
     "Blends diffuse by the diffuse alpha.", Alpha},
    {"BlendDiffuseByInverseSpecularMapAlpha", Flags1, 0x40000000,
     "Diffuse by inverse specular map alpha",
     "Blends diffuse by the inverse of the specular map's alpha.", Alpha},
    {"PrelitVertices", Flags1, 0x80000000, "Prelit vertices", "The vertices are prelit.", Other},
    {"BlendConstant", Flags2, 0x0001, "Blend constant", "Blends by a constant.", Alpha},
    {"ForceTextureWrap", Flags2, 0x0002, "Force texture wrap", "Forces texture address wrap.",
     Other},
    {"ForceTextureClamp", Flags2, 0x0004, "Force texture clamp", "Forces texture address clamp.",
     Other},
    {"DoubleSided", Flags2, 0x0008, "Double sided", "Both sides of each face are drawn.", Other},
    {"DetailMultiply", Flags2, 0x1000, "Detail: multiply", "Detail blend: multiply (Prepar3D).",
     DetailBlend},
    {"DetailBlend", Flags2, 0x2000, "Detail: blend", "Detail blend: blend (Prepar3D).",
     DetailBlend},
    {"DetailAlphaAsMask", Flags2, 0x4000, "Detail alpha as mask",
     "The detail alpha is the blend mask (Prepar3D).", DetailBlend},
}};

// EmissiveModeDetails indexes this table by the EmissiveMode value, so its order must match the
// enum's. Mixed is last, so the first eight entries are the modes a user can choose.
// AdditiveNightOnly and Mixed have mask 0 and stand for no bit.
constexpr std::array<EmissiveModeInfo, 9> Modes{{
    {EmissiveMode::AdditiveNightOnly, "AdditiveNightOnly", "Additive, night only", Flags1, 0},
    {EmissiveMode::Blend, "Blend", "Blend", Flags1, 0x00800000},
    {EmissiveMode::AdditiveNightOnlyUserControlled, "AdditiveNightOnlyUserControlled",
     "Additive, night only, user controlled", Flags2, 0x0010},
    {EmissiveMode::BlendUserControlled, "BlendUserControlled", "Blend, user controlled", Flags2,
     0x0020},
    {EmissiveMode::MultiplyBlend, "MultiplyBlend", "Multiply blend", Flags2, 0x0040},
    {EmissiveMode::MultiplyBlendUserControlled, "MultiplyBlendUserControlled",
     "Multiply blend, user controlled", Flags2, 0x0080},
    {EmissiveMode::Additive, "Additive", "Additive", Flags2, 0x0100},
    {EmissiveMode::AdditiveUserControlled, "AdditiveUserControlled", "Additive, user controlled",
     Flags2, 0x0200},
    {EmissiveMode::Mixed, "Mixed", "Mixed", Flags1, 0},
}};

constexpr std::string_view WordName(FlagWord word)
{
    return word == Flags1 ? "Flags1" : "Flags2";
}

bool IsNamedBit(FlagWord word, std::uint32_t mask)
{
    // A bit is named when either table claims it, so no bit gets both a name and a generated
    // identifier.
    return IsEmissiveModeBit(word, mask) || std::ranges::any_of(Flags, [&](const MaterialFlag &f) {
               return f.Word == word && f.Mask == mask;
           });
}

} // namespace

std::span<const MaterialFlag> MaterialFlags()
{
    return Flags;
}

const MaterialFlag *FindMaterialFlag(std::string_view identifier)
{
    const auto found = std::ranges::find_if(Flags, [&](const MaterialFlag &flag) {
        return Latin1EqualsIgnoringCase(flag.Identifier, identifier);
    });
    return found == Flags.end() ? nullptr : &*found;
}

std::uint32_t FlagWordValue(const MaterialRecord &record, FlagWord word)
{
    // Any value but Flags1 reads the Flags2 offset.
    return record.Word(word == Flags1 ? RecordOffset::Flags1 : RecordOffset::Flags2);
}

void SetFlagWordValue(MaterialRecord &record, FlagWord word, std::uint32_t value)
{
    record.SetWord(word == Flags1 ? RecordOffset::Flags1 : RecordOffset::Flags2, value);
}

bool HasFlag(const MaterialRecord &record, const MaterialFlag &flag)
{
    return (FlagWordValue(record, flag.Word) & flag.Mask) != 0;
}

void SetFlag(MaterialRecord &record, const MaterialFlag &flag, bool on)
{
    const std::uint32_t word = FlagWordValue(record, flag.Word);
    // Read, change the one mask, write back, so the word's other bits keep their values.
    SetFlagWordValue(record, flag.Word, on ? word | flag.Mask : word & ~flag.Mask);
}

std::span<const EmissiveModeInfo> EmissiveModes()
{
    // Drops the last entry, Mixed.
    return std::span(Modes).first(8);
}

const EmissiveModeInfo &EmissiveModeDetails(EmissiveMode mode)
{
    // Mixed, at index 8, is reachable here though not through EmissiveModes.
    return Modes[std::size_t(mode)];
}

std::optional<EmissiveMode> FindEmissiveMode(std::string_view identifier)
{
    for (const EmissiveModeInfo &mode : EmissiveModes())
        if (Latin1EqualsIgnoringCase(mode.Identifier, identifier))
            return mode.Mode;
    return std::nullopt;
}

bool IsEmissiveModeBit(FlagWord word, std::uint32_t mask)
{
    // A zero mask is refused first; otherwise AdditiveNightOnly's mask 0 would match for Flags1.
    return mask != 0 && std::ranges::any_of(EmissiveModes(), [&](const EmissiveModeInfo &m) {
               return m.Word == word && m.Mask == mask;
           });
}

EmissiveMode EmissiveModeOf(const MaterialRecord &record)
{
    EmissiveMode found = EmissiveMode::AdditiveNightOnly;
    int set = 0;
    for (const EmissiveModeInfo &mode : EmissiveModes()) {
        // Counts set mode bits over both words. None leaves AdditiveNightOnly and one gives its
        // mode. Flags1 0x00800000 together with Flags2 0x0040 makes two, so Mixed.
        if (mode.Mask != 0 && (FlagWordValue(record, mode.Word) & mode.Mask) != 0) {
            found = mode.Mode;
            ++set;
        }
    }
    return set > 1 ? EmissiveMode::Mixed : found;
}

void SetEmissiveMode(MaterialRecord &record, EmissiveMode chosen)
{
    // Mixed names no single bit to set, so the record is left as it is.
    if (chosen == EmissiveMode::Mixed)
        return;
    for (const EmissiveModeInfo &mode : EmissiveModes()) {
        // AdditiveNightOnly has no bit of its own, so choosing it clears every other mode bit and
        // sets none.
        if (mode.Mask == 0)
            continue;
        const std::uint32_t word = FlagWordValue(record, mode.Word);
        SetFlagWordValue(record, mode.Word,
                         mode.Mode == chosen ? word | mode.Mask : word & ~mode.Mask);
    }
}

std::vector<UnnamedBit> UnnamedSetBits(const MaterialRecord &record)
{
    std::vector<UnnamedBit> bits;
    for (const FlagWord word : {Flags1, Flags2}) {
        const std::uint32_t value = FlagWordValue(record, word);
        // Flags1 value 0x02000001 gives only {Flags1, 25}, since bit 0 is Specular.
        for (int bit = 0; bit < 32; ++bit)
            if ((value >> bit & 1u) != 0 && !IsNamedBit(word, 1u << bit))
                bits.push_back({word, bit});
    }
    return bits;
}

std::string UnnamedBitIdentifier(UnnamedBit bit)
{
    return std::string(WordName(bit.Word)) + "Bit" + std::to_string(bit.Bit);
}

std::string UnnamedBitLabel(UnnamedBit bit)
{
    return "bit " + std::to_string(bit.Bit) + (bit.Word == Flags1 ? " of Flags 1" : " of Flags 2");
}

std::optional<UnnamedBit> FindUnnamedBit(std::string_view identifier)
{
    for (const FlagWord word : {Flags1, Flags2}) {
        const std::string prefix = std::string(WordName(word)) + "Bit";
        // The identifier must be longer than the prefix, so at least one digit follows. The prefix
        // ignores case, so "flags1bit25" is accepted.
        if (identifier.size() <= prefix.size() ||
            !Latin1EqualsIgnoringCase(identifier.substr(0, prefix.size()), prefix))
            continue;
        const std::string_view digits = identifier.substr(prefix.size());
        int bit = -1;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), bit);
        // The range checks come before the shift, so 1u << bit never shifts by 32 or more. A
        // negative number, trailing text or a leading zero as in "Flags1Bit07" is refused, so each
        // bit has one spelling; so is a bit either table names.
        if (error != std::errc() || end != digits.data() + digits.size() || bit < 0 || bit > 31 ||
            (digits.size() > 1 && digits.front() == '0') || IsNamedBit(word, 1u << bit))
            return std::nullopt;
        return UnnamedBit{word, bit};
    }
    return std::nullopt;
}

std::string BitIdentifier(FlagWord word, int bit)
{
    const auto named = std::ranges::find_if(
        Flags, [&](const MaterialFlag &f) { return f.Word == word && f.Mask == 1u << bit; });
    return named != Flags.end() ? std::string(named->Identifier)
                                : UnnamedBitIdentifier({word, bit});
}

std::vector<std::string> SetFlagIdentifiers(const MaterialRecord &record)
{
    std::vector<std::string> names;
    for (const FlagWord word : {Flags1, Flags2}) {
        const std::uint32_t value = FlagWordValue(record, word);
        for (int bit = 0; bit < 32; ++bit)
            if ((value >> bit & 1u) != 0 && !IsEmissiveModeBit(word, 1u << bit))
                names.push_back(BitIdentifier(word, bit));
    }
    return names;
}

} // namespace hueforge
