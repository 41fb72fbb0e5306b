/*
 * Maps each texture slot to its record offset, flag mask and display name through one table
 * indexed by the enum value, and names blend factor and alpha test values. Both HasTexture forms
 * apply one rule, whether the caller passes a record or raw values.
 */
#include "materialrecord.h"

namespace hueforge {
namespace {

struct SlotInfo {
    std::size_t offset;
    std::uint32_t mask;
    std::string_view name;
};

// Rows follow the TextureSlot order, so the enum value picks the row; reordering either one breaks
// every lookup.
constexpr std::array<SlotInfo, TextureSlotCount> Slots{{
    {RecordOffset::DiffuseTexture, 0x2, "Diffuse"},
    {RecordOffset::DetailTexture, 0x10, "Detail"},
    {RecordOffset::BumpTexture, 0x4, "Bumpmap"},
    {RecordOffset::SpecularTexture, 0x8, "Specular"},
    {RecordOffset::EmissiveTexture, 0x80, "Emissive"},
    {RecordOffset::ReflectionTexture, 0x20, "Reflection"},
    {RecordOffset::FresnelTexture, 0x700, "Fresnel"},
}};

constexpr std::array<std::string_view, BlendFactorCount> BlendFactorNames{
    "-----",       "Zero",      "One",          "srcColor",  "invSrcColor",  "srcAlpha",
    "invSrcAlpha", "destAlpha", "invDestAlpha", "destColor", "invDestColor "};

constexpr std::array<std::string_view, AlphaCompareCount> AlphaCompareNames{
    "---", "Never", "Less", "Equal", "LessEqual", "Greater", "NotEqual", "GreaterEqual", "Always"};

const SlotInfo &Info(TextureSlot slot)
{
    // at() throws std::out_of_range for a value outside the seven slots rather than reading past
    // the table.
    return Slots.at(std::size_t(slot));
}

} // namespace

float ByteToChannel(int byte)
{
    // Divides in double and then narrows once to float; for example, 128 gives 0.50196… before
    // rounding.
    return float(double(byte) / 255.0);
}

std::size_t TextureSlotOffset(TextureSlot slot)
{
    return Info(slot).offset;
}
std::uint32_t TextureSlotMask(TextureSlot slot)
{
    return Info(slot).mask;
}
std::string_view TextureSlotName(TextureSlot slot)
{
    return Info(slot).name;
}

std::int32_t TextureIndex(const MaterialRecord &record, TextureSlot slot)
{
    return record.Int(TextureSlotOffset(slot));
}

bool HasTexture(std::int32_t flags1, std::int32_t textureIndex, TextureSlot slot)
{
    return textureIndex != 0 || (std::uint32_t(flags1) & TextureSlotMask(slot)) != 0;
}

bool HasTexture(const MaterialRecord &record, TextureSlot slot)
{
    return HasTexture(record.Flags1(), TextureIndex(record, slot), slot);
}

std::optional<std::string_view> BlendFactorName(std::int32_t value)
{
    // Negative values are refused before the cast to size_t, which would otherwise wrap to a huge
    // index.
    if (value < 0 || value >= BlendFactorCount)
        return std::nullopt;
    return BlendFactorNames[std::size_t(value)];
}

std::optional<std::string_view> AlphaCompareName(std::int32_t value)
{
    if (value < 0 || value >= AlphaCompareCount)
        return std::nullopt;
    return AlphaCompareNames[std::size_t(value)];
}

} // namespace hueforge
