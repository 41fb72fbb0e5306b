#pragma once

#include "materialrecord.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace hueforge {

// How a record field is read and written by name.
enum class FieldKind {
    Flags,        // an unsigned 32-bit flag word
    TextureIndex, // a signed index into the texture names
    Colour,       // four floats: red, green, blue, alpha
    Float,        // one float
    BlendFactor,  // a signed value named by BlendFactorName
    AlphaCompare, // a signed value named by AlphaCompareName
};

struct MaterialField {
    std::string_view Name; // the record field's name, as in the exported documents
    std::size_t Offset;
    FieldKind Kind;

    std::size_t Width() const { return Kind == FieldKind::Colour ? 16 : 4; }
};

// Every field of a material record, in record order.
std::span<const MaterialField> MaterialFields();

// The field of that name, compared without regard to case; null when there is none.
const MaterialField *FindMaterialField(std::string_view name);

// The shortest decimal that reads back to the same float; "nan", "inf" or "-inf" otherwise.
std::string FloatText(float value);

} // namespace hueforge
