/*
 * Holds the table of a material record's named fields, each with an offset and a kind, and gives
 * lookups by name and the text form of floats. Lookups scan the table in record order and return
 * pointers into this static array, which stay valid for the program's life.
 */
#include "materialfields.h"

#include "latin1text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace hueforge {
namespace {

namespace O = RecordOffset;

// Kept in record order, the order MaterialFields gives callers.
constexpr std::array<MaterialField, 24> Fields{{
    {"Flags1", O::Flags1, FieldKind::Flags},
    {"Flags2", O::Flags2, FieldKind::Flags},
    {"DiffuseTexture", O::DiffuseTexture, FieldKind::TextureIndex},
    {"DetailTexture", O::DetailTexture, FieldKind::TextureIndex},
    {"BumpTexture", O::BumpTexture, FieldKind::TextureIndex},
    {"SpecularTexture", O::SpecularTexture, FieldKind::TextureIndex},
    {"EmissiveTexture", O::EmissiveTexture, FieldKind::TextureIndex},
    {"ReflectionTexture", O::ReflectionTexture, FieldKind::TextureIndex},
    {"FresnelTexture", O::FresnelTexture, FieldKind::TextureIndex},
    {"DiffuseColor", O::DiffuseColor, FieldKind::Colour},
    {"SpecularColor", O::SpecularColor, FieldKind::Colour},
    {"SpecularPower", O::SpecularPower, FieldKind::Float},
    {"DetailMapScale", O::DetailMapScale, FieldKind::Float},
    {"BumpMapScale", O::BumpMapScale, FieldKind::Float},
    {"ReflectionScale", O::ReflectionScale, FieldKind::Float},
    {"PrecipitationOffset", O::PrecipitationOffset, FieldKind::Float},
    {"Unknown1", O::Unknown1, FieldKind::Float},
    {"SpecularBloomFloor", O::SpecularBloomFloor, FieldKind::Float},
    {"AmbientLightScale", O::AmbientLightScale, FieldKind::Float},
    {"SourceBlend", O::SourceBlend, FieldKind::BlendFactor},
    {"DestinationBlend", O::DestinationBlend, FieldKind::BlendFactor},
    {"AlphaTestFunction", O::AlphaTestFunction, FieldKind::AlphaCompare},
    {"AlphaTestThreshold", O::AlphaTestThreshold, FieldKind::Float},
    {"FinalAlphaMultiply", O::FinalAlphaMultiply, FieldKind::Float},
}};

} // namespace

std::span<const MaterialField> MaterialFields()
{
    return Fields;
}

const MaterialField *FindMaterialField(std::string_view name)
{
    const auto found = std::find_if(Fields.begin(), Fields.end(), [name](const MaterialField &f) {
        return Latin1EqualsIgnoringCase(f.Name, name);
    });
    // The first match wins; a name matching no field gives null.
    return found == Fields.end() ? nullptr : &*found;
}

std::string FloatText(float value)
{
    // Handled before to_chars, so a NaN reads "nan" whatever its sign bit.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back to the same float,
    // such as "0.1" for 0.1f; 32 chars hold any float.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace hueforge
