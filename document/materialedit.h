#pragma once

#include "materialfields.h"
#include "materialflags.h"
#include "materialtable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hueforge {

// A value or the reason there is none, as a sentence fragment naming what was wrong.
template <class T> struct Parsed {
    std::optional<T> Value;
    std::string Error;

    explicit operator bool() const { return Value.has_value(); }
    static Parsed Fail(std::string error) { return {std::nullopt, std::move(error)}; }
};

// SetEmissiveMode chooses the mode numbered by Integer over both flag words.
enum class EditOperation { Set, SetBits, ClearBits, SetEmissiveMode };

// One field change, already checked for syntax: what the bytes of the field become.
struct FieldEdit {
    const MaterialField *Field = nullptr;
    EditOperation Operation = EditOperation::Set;
    // Colour channels to write (a "#RRGGBB" colour leaves alpha out); a float field uses
    // the first element.
    std::array<std::optional<float>, 4> Channels{};
    // Flag words and masks keep their low 32 bits; the other integer fields are 32-bit.
    std::int64_t Integer = 0;
    // A flag bit or the emissive mode given by its name ("NoZWrite=on", "EmissiveMode=Blend").
    bool ByName = false;
};

// Reads "FIELD=VALUE", "FIELD+=MASK" or "FIELD-=MASK" (the last two for flag words only),
// "FLAG=on" or "FLAG=off" for a flag identifier, or "EmissiveMode=MODE".
Parsed<FieldEdit> ParseFieldEdit(std::string_view argument);

// Reads the value of one field as it is written after "FIELD=".
Parsed<FieldEdit> ParseFieldValue(const MaterialField &field, std::string_view value);

// Number syntax shared by the edit arguments: decimal or 0x hex integers with an optional
// sign, and floats with "nan" and "inf" accepted.
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// The value of a blend or alpha-test item name as the choosers show it, compared without
// regard to case or surrounding blanks.
std::optional<std::int32_t> ChooserValueForName(FieldKind kind, std::string_view name);

// Writes the edit into the record; only the field's bytes change. Fails, leaving the record
// alone, when a texture index is not below textureCount.
std::optional<std::string> ApplyFieldEdit(const FieldEdit &edit, MaterialRecord &record,
                                          int textureCount);

// Which materials an edit applies to.
struct MaterialSelector {
    enum class Kind { Position, Offset, All, Texture, Flag };
    Kind How = Kind::All;
    int Block = 0;
    int Position = 0; // 1-based row, as in the list lines
    std::int64_t Offset = 0;
    std::string TextureName; // Latin-1 bytes, as the names are in the file
    const MaterialFlag *Flag = nullptr;
    std::string Text; // as given, for messages
};

// Reads "BLOCK:POSITION", "@OFFSET", "all", "flag=IDENTIFIER" (the materials with that bit
// set) or "texture=NAME". NAME is UTF-8 text; it is
// compared with the names under the Latin-1 rule, without regard to the case of ASCII and
// Latin-1 letters, and a NAME with a character beyond Latin-1 is refused.
Parsed<MaterialSelector> ParseSelector(std::string_view text);

bool SelectorMatches(const MaterialSelector &selector, const MaterialTable &materials,
                     const TextureNameTable &textures, int row);

// The texture name a slot of the record uses, by the rule of the window's texture line:
// none when the slot has no texture or its index is outside the names.
std::optional<std::string_view> SlotTextureName(const MaterialRecord &record, TextureSlot slot,
                                                const TextureNameTable &textures);

// The value of a field as the edit tool prints it, which reads back as the same value.
std::string FieldValueText(const MaterialRecord &record, const MaterialField &field);

struct FieldChange {
    std::string Name; // the field's, or a flag's identifier or "EmissiveMode"
    std::string Old, New;
};

// The fields whose bytes differ between two versions of a record, in record order. With
// flagsByName the flag words' changes are told bit by bit, by identifier ("NoZWrite off -> on",
// "EmissiveMode Blend -> Additive"), instead of as numbers.
std::vector<FieldChange> DescribeChanges(const MaterialRecord &before, const MaterialRecord &after,
                                         bool flagsByName = false);

} // namespace hueforge
