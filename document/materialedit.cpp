/*
 * Turns the edit tool's text arguments into checked edits and selectors, writes edits into
 * material records, and prints records and their differences back as text. ParseFieldEdit splits
 * FIELD=VALUE. It passes flag identifiers and the emissive mode to ParseNamedFlagEdit and field
 * values to ParseFieldValue, which use the shared integer, float and colour readers.
 * ApplyFieldEdit changes only the edited field's bytes, and SelectorMatches decides which rows get
 * the edit. FieldValueText prints values in the syntax the parsers read, and DescribeChanges
 * builds on it to list the fields that differ between two records.
 */
#include "materialedit.h"

#include "latin1text.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

namespace hueforge {
namespace {

// Strips spaces and tabs from both ends; text of blanks only gives an empty view, which the number
// readers below refuse.
std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           Latin1EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

std::string Quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Reads a bare unsigned number in the given base, with no sign, prefix or blanks. The whole view
// must be consumed, so "12a" in base 10 gives none, and a value above 2^64-1 fails as out of
// range.
std::optional<std::uint64_t> ParseMagnitude(std::string_view digits, int base)
{
    std::uint64_t value = 0;
    const auto *end = digits.data() + digits.size();
    const auto [ptr, error] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Goes through ParseInteger, so signs, blanks and 0x hex work, then refuses anything outside the
// int32 range; for example 0x80000000 (2147483648) gives none.
std::optional<std::int32_t> ParseInt32(std::string_view text)
{
    const auto value = ParseInteger(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(*value);
}

std::optional<int> HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// Two hex digits make each channel byte, so "#FF8000" passes 255, 128 and 0 to ByteToChannel. Six
// digits fill channels 0 to 2 only, and alpha stays unset, so ApplyFieldEdit keeps the record's
// alpha.
Parsed<FieldEdit> ParseColour(FieldEdit edit, std::string_view value)
{
    if (value.starts_with('#')) {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8)
            return Parsed<FieldEdit>::Fail("expected #RRGGBB, #RRGGBBAA or r,g,b,a");
        for (std::size_t c = 0; c < hex.size() / 2; ++c) {
            const auto high = HexDigit(hex[2 * c]), low = HexDigit(hex[2 * c + 1]);
            if (!high || !low)
                return Parsed<FieldEdit>::Fail("expected #RRGGBB, #RRGGBBAA or r,g,b,a");
            edit.Channels[c] = ByteToChannel(*high * 16 + *low);
        }
        return {edit, {}};
    }
    // Otherwise the value must be exactly four comma-separated floats. For "1,0.5,0,1", each pass
    // reads up to the next comma, or to the end, and start passes the end after the fourth number,
    // leaving channel at 4. Three numbers fail on the count, while a fifth number, an empty part
    // or a trailing comma fails inside the loop.
    std::size_t channel = 0;
    for (std::size_t start = 0; start <= value.size(); ++channel) {
        const auto comma = std::min(value.find(',', start), value.size());
        const auto number =
            channel < 4 ? ParseFloat(value.substr(start, comma - start)) : std::nullopt;
        if (!number)
            return Parsed<FieldEdit>::Fail("expected #RRGGBB, #RRGGBBAA or four numbers r,g,b,a");
        edit.Channels[channel] = number;
        start = comma + 1;
    }
    if (channel != 4)
        return Parsed<FieldEdit>::Fail("expected #RRGGBB, #RRGGBBAA or four numbers r,g,b,a");
    return {edit, {}};
}

} // namespace

// The magnitude is read unsigned, so the sign is taken off first. The limit lets a negative
// magnitude be one larger: "-9223372036854775808" is accepted, but the same digits without the
// sign are refused. The negation is done in unsigned arithmetic before converting, so "-0x10"
// gives -16.
std::optional<std::int64_t> ParseInteger(std::string_view text)
{
    text = Trimmed(text);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const bool hex = StartsWithIgnoringCase(text, "0x");
    const auto magnitude = hex ? ParseMagnitude(text.substr(2), 16) : ParseMagnitude(text, 10);
    constexpr auto limit = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (!magnitude || *magnitude > limit + (negative ? 1 : 0))
        return std::nullopt;
    return negative ? std::int64_t(0 - *magnitude) : std::int64_t(*magnitude);
}

// std::from_chars reads a leading '-', "nan" and "inf", but not '+', so one '+' is removed first.
// Trailing text, or a value outside float's range, gives none.
std::optional<float> ParseFloat(std::string_view text)
{
    text = Trimmed(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    float value = 0.0f;
    const auto *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Returns the first value from 0 upward whose shown name, trimmed, equals the trimmed text without
// regard to case. With no match the caller tries the text as an integer instead.
std::optional<std::int32_t> ChooserValueForName(FieldKind kind, std::string_view name)
{
    name = Trimmed(name);
    const bool blend = kind == FieldKind::BlendFactor;
    const int count = blend ? BlendFactorCount : AlphaCompareCount;
    for (int value = 0; value < count; ++value) {
        const auto shown = blend ? BlendFactorName(value) : AlphaCompareName(value);
        if (Latin1EqualsIgnoringCase(Trimmed(*shown), name))
            return value;
    }
    return std::nullopt;
}

// Fills only the part of the edit the field's kind uses, Integer or Channels, and leaves Operation
// at Set; ParseFieldEdit replaces that afterwards.
Parsed<FieldEdit> ParseFieldValue(const MaterialField &field, std::string_view value)
{
    FieldEdit edit;
    edit.Field = &field;
    switch (field.Kind) {
    case FieldKind::Flags:
        // The full int64 range is accepted here, and ApplyFieldEdit keeps only the low 32 bits, so
        // "-1" stands for all 32 bits.
        if (const auto number = ParseInteger(value)) {
            edit.Integer = *number;
            return {edit, {}};
        }
        return Parsed<FieldEdit>::Fail("expected an integer (decimal or 0x hex)");
    case FieldKind::TextureIndex:
        // Only the lower bound can be checked here; the upper bound needs the file's count of
        // texture names and is checked in ApplyFieldEdit.
        if (const auto number = ParseInt32(value); number && *number >= 0) {
            edit.Integer = *number;
            return {edit, {}};
        }
        return Parsed<FieldEdit>::Fail("expected a texture index of 0 or more");
    case FieldKind::Colour:
        return ParseColour(edit, Trimmed(value));
    case FieldKind::Float:
        if (const auto number = ParseFloat(value)) {
            edit.Channels[0] = number;
            return {edit, {}};
        }
        return Parsed<FieldEdit>::Fail("expected a number (nan and inf accepted) within the "
                                       "range of a single-precision float");
    case FieldKind::BlendFactor:
    case FieldKind::AlphaCompare:
        // A chooser name is tried before a number. Any int32 is accepted, including values no name
        // shows, and FieldValueText prints those as numbers.
        if (const auto number = ChooserValueForName(field.Kind, value))
            edit.Integer = *number;
        else if (const auto integer = ParseInt32(value))
            edit.Integer = *integer;
        else
            return Parsed<FieldEdit>::Fail(field.Kind == FieldKind::BlendFactor
                                               ? "expected a blend factor name or an integer"
                                               : "expected an alpha test function name or an "
                                                 "integer");
        return {edit, {}};
    }
    return Parsed<FieldEdit>::Fail("unknown field kind");
}

namespace {

// "FLAG=on|off" or "EmissiveMode=MODE".
Parsed<FieldEdit> ParseNamedFlagEdit(std::string_view name, std::string_view value,
                                     std::string_view argument)
{
    // The emissive mode keyword is checked before flag identifiers. A mode edit carries the mode's
    // number on the Flags1 field, but ApplyFieldEdit hands it to SetEmissiveMode rather than
    // writing that word.
    FieldEdit edit;
    edit.ByName = true;
    if (Latin1EqualsIgnoringCase(name, EmissiveModeKeyword)) {
        const auto mode = FindEmissiveMode(Trimmed(value));
        if (!mode)
            return Parsed<FieldEdit>::Fail("bad value in " + Quoted(argument) +
                                           ": expected an emissive mode such as Blend or "
                                           "AdditiveNightOnly");
        edit.Field = FindMaterialField("Flags1");
        edit.Operation = EditOperation::SetEmissiveMode;
        edit.Integer = int(*mode);
        return {edit, {}};
    }
    const MaterialFlag *flag = FindMaterialFlag(name);
    if (!flag)
        return Parsed<FieldEdit>::Fail("unknown field " + Quoted(name) + " in " + Quoted(argument));
    // "on" and "off" match without regard to case or blanks. The edit targets whichever word holds
    // the flag, with the flag's mask as Integer: on becomes SetBits and off becomes ClearBits.
    const std::string_view state = Trimmed(value);
    if (!Latin1EqualsIgnoringCase(state, "on") && !Latin1EqualsIgnoringCase(state, "off"))
        return Parsed<FieldEdit>::Fail("bad value in " + Quoted(argument) + ": expected on or off");
    edit.Field = FindMaterialField(flag->Word == FlagWord::Flags1 ? "Flags1" : "Flags2");
    edit.Operation =
        Latin1EqualsIgnoringCase(state, "on") ? EditOperation::SetBits : EditOperation::ClearBits;
    edit.Integer = flag->Mask;
    return {edit, {}};
}

} // namespace

// Splits at the first '=', so a value may itself contain '='. A trailing '+' or '-' on the name
// chooses SetBits or ClearBits and is dropped before lookup, so "Flags1+=0x10" looks up "Flags1".
// Only a plain '=' lets an unknown name fall through to flag identifiers and the emissive mode.
Parsed<FieldEdit> ParseFieldEdit(std::string_view argument)
{
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos)
        return Parsed<FieldEdit>::Fail(Quoted(argument) + " is not FIELD=VALUE");
    std::string_view name = argument.substr(0, equals);
    auto operation = EditOperation::Set;
    if (name.ends_with('+') || name.ends_with('-')) {
        operation = name.ends_with('+') ? EditOperation::SetBits : EditOperation::ClearBits;
        name.remove_suffix(1);
    }
    const MaterialField *field = FindMaterialField(name);
    if (!field && operation == EditOperation::Set)
        return ParseNamedFlagEdit(name, argument.substr(equals + 1), argument);
    if (!field)
        return Parsed<FieldEdit>::Fail("unknown field " + Quoted(name) + " in " + Quoted(argument));
    // ApplyFieldEdit looks at SetBits and ClearBits only for flag words, so the other kinds refuse
    // them here.
    if (operation != EditOperation::Set && field->Kind != FieldKind::Flags)
        return Parsed<FieldEdit>::Fail("'+=' and '-=' work on Flags1 and Flags2 only, not in " +
                                       Quoted(argument));
    auto parsed = ParseFieldValue(*field, argument.substr(equals + 1));
    if (!parsed)
        return Parsed<FieldEdit>::Fail("bad value in " + Quoted(argument) + ": " + parsed.Error);
    parsed.Value->Operation = operation;
    return parsed;
}

// The texture check comes before any write, so a failing edit leaves the record unchanged. Writes
// go through the record's accessors at the field's offset. edit.Field must point to a field.
std::optional<std::string> ApplyFieldEdit(const FieldEdit &edit, MaterialRecord &record,
                                          int textureCount)
{
    const MaterialField &field = *edit.Field;
    if (edit.Operation == EditOperation::SetEmissiveMode) {
        SetEmissiveMode(record, EmissiveMode(edit.Integer));
        return std::nullopt;
    }
    switch (field.Kind) {
    case FieldKind::Flags: {
        // Going through uint64 keeps the low 32 bits: -1 becomes 0xFFFFFFFF. SetBits ORs the bits
        // in, ClearBits removes them, and Set replaces the word; word 0x11 with ClearBits 0x10
        // becomes 0x01.
        const auto bits = std::uint32_t(std::uint64_t(edit.Integer));
        const std::uint32_t word = record.Word(field.Offset);
        record.SetWord(field.Offset, edit.Operation == EditOperation::SetBits     ? word | bits
                                     : edit.Operation == EditOperation::ClearBits ? word & ~bits
                                                                                  : bits);
        break;
    }
    case FieldKind::TextureIndex:
        // With 3 texture names, index 2 is written and index 3 fails. A negative count is shown as
        // 0 in the message.
        if (edit.Integer < 0 || edit.Integer >= textureCount)
            return std::string(field.Name) + " " + std::to_string(edit.Integer) +
                   " is not below the number of texture names in the file (" +
                   std::to_string(std::max(textureCount, 0)) + ")";
        record.SetInt(field.Offset, std::int32_t(edit.Integer));
        break;
    case FieldKind::Colour:
    case FieldKind::Float:
        // Only channels that hold a value are written, and channel c sits 4*c bytes past the
        // field's offset. A float field therefore writes only its first four bytes, and a #RRGGBB
        // colour keeps the stored alpha.
        for (std::size_t c = 0; c < edit.Channels.size(); ++c)
            if (edit.Channels[c])
                record.SetFloat(field.Offset + 4 * c, *edit.Channels[c]);
        break;
    case FieldKind::BlendFactor:
    case FieldKind::AlphaCompare:
        record.SetInt(field.Offset, std::int32_t(edit.Integer));
        break;
    }
    return std::nullopt;
}

// The forms are tried in a fixed order: exact "all", '@', the flag= and texture= prefixes (case
// ignored), and only then BLOCK:POSITION. So "flag=a:b" is read as a flag name.
Parsed<MaterialSelector> ParseSelector(std::string_view text)
{
    MaterialSelector selector;
    selector.Text = text;
    const auto fail = [&] {
        return Parsed<MaterialSelector>::Fail(
            Quoted(text) +
            " is not a selector (BLOCK:POSITION, @OFFSET, all, flag=NAME or texture=NAME)");
    };
    if (Latin1EqualsIgnoringCase(text, "all")) {
        selector.How = MaterialSelector::Kind::All;
    } else if (text.starts_with('@')) {
        // The offset uses ParseInteger's syntax, so "@0x1F0" and "@ 496" both give 496; negative
        // offsets are refused.
        const auto offset = ParseInteger(text.substr(1));
        if (!offset || *offset < 0)
            return fail();
        selector.How = MaterialSelector::Kind::Offset;
        selector.Offset = *offset;
    } else if (StartsWithIgnoringCase(text, "flag=")) {
        selector.How = MaterialSelector::Kind::Flag;
        selector.Flag = FindMaterialFlag(text.substr(5));
        if (!selector.Flag)
            return Parsed<MaterialSelector>::Fail(Quoted(text) + " names no flag: flags are "
                                                                 "named as the export's \"Flags\"");
    } else if (StartsWithIgnoringCase(text, "texture=")) {
        selector.How = MaterialSelector::Kind::Texture;
        // "texture=" with nothing after it names no texture and fails.
        if (text.size() == 8)
            return fail();
        // The name is converted to Latin-1 so it can be compared with the file's name bytes.
        const auto name = Utf8ToLatin1(text.substr(8));
        if (!name)
            return Parsed<MaterialSelector>::Fail(
                Quoted(text) +
                " names no texture a model can hold: texture names are Latin-1 text");
        selector.TextureName = *name;
    } else if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        // Each part must be bare decimal digits from 1 to MaxMaterials, so "0:3", "1:" and "+1:2"
        // all fail.
        const auto parse = [](std::string_view digits) {
            const auto value = ParseMagnitude(digits, 10);
            return value && *value >= 1 && *value <= std::uint64_t(MaxMaterials)
                       ? std::optional<int>(int(*value))
                       : std::nullopt;
        };
        const auto block = parse(text.substr(0, colon)), position = parse(text.substr(colon + 1));
        if (!block || !position)
            return fail();
        selector.How = MaterialSelector::Kind::Position;
        selector.Block = *block;
        selector.Position = *position;
    } else {
        return fail();
    }
    return {std::move(selector), {}};
}

// The index must be below both the file's name count and MaxTextureNames before Name is asked for
// it.
std::optional<std::string_view> SlotTextureName(const MaterialRecord &record, TextureSlot slot,
                                                const TextureNameTable &textures)
{
    const std::int32_t index = TextureIndex(record, slot);
    if (!HasTexture(record, slot) || index < 0 || index >= textures.TextureCount ||
        index >= MaxTextureNames)
        return std::nullopt;
    return textures.Name(index);
}

// row must be a valid index into the table's entries and records. A Position selector compares the
// 1-based row (row 4 is position 5) and also requires the entry's block number to match. Flag
// relies on ParseSelector having found the flag.
bool SelectorMatches(const MaterialSelector &selector, const MaterialTable &materials,
                     const TextureNameTable &textures, int row)
{
    const MaterialEntry &entry = materials.Entries[std::size_t(row)];
    switch (selector.How) {
    case MaterialSelector::Kind::Position:
        return row + 1 == selector.Position && entry.BlockNumber == selector.Block;
    case MaterialSelector::Kind::Offset:
        return entry.FileOffset == selector.Offset;
    case MaterialSelector::Kind::All:
        return true;
    case MaterialSelector::Kind::Flag:
        return HasFlag(materials.Records[std::size_t(row)], *selector.Flag);
    case MaterialSelector::Kind::Texture:
        // Any slot whose texture name equals the selector's, without regard to case, is enough for
        // a match.
        for (int slot = 0; slot < TextureSlotCount; ++slot) {
            const auto name =
                SlotTextureName(materials.Records[std::size_t(row)], TextureSlot(slot), textures);
            if (name && Latin1EqualsIgnoringCase(*name, selector.TextureName))
                return true;
        }
        return false;
    }
    return false;
}

// Each kind is printed in a form ParseFieldValue reads back. A flag word is printed as 0x and
// eight hex digits, so 16 prints as "0x00000010" and fits the buffer with its terminator. A colour
// is printed as four comma-separated floats, and a blend or alpha value by its trimmed name, or as
// a number when it has none.
std::string FieldValueText(const MaterialRecord &record, const MaterialField &field)
{
    switch (field.Kind) {
    case FieldKind::Flags: {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", unsigned(record.Word(field.Offset)));
        return text;
    }
    case FieldKind::TextureIndex:
        return std::to_string(record.Int(field.Offset));
    case FieldKind::Colour: {
        std::string text;
        for (std::size_t c = 0; c < 4; ++c)
            text += (c ? "," : "") + FloatText(record.Float(field.Offset + 4 * c));
        return text;
    }
    case FieldKind::Float:
        return FloatText(record.Float(field.Offset));
    case FieldKind::BlendFactor:
    case FieldKind::AlphaCompare: {
        const std::int32_t value = record.Int(field.Offset);
        const auto name =
            field.Kind == FieldKind::BlendFactor ? BlendFactorName(value) : AlphaCompareName(value);
        return name ? std::string(Trimmed(*name)) : std::to_string(value);
    }
    }
    return {};
}

namespace {

// The flag words' changes bit by bit, by identifier, then the emissive mode's.
void DescribeFlagChanges(const MaterialRecord &before, const MaterialRecord &after,
                         std::vector<FieldChange> &changes)
{
    // Each changed bit of both words is reported on its own, except the bits IsEmissiveModeBit
    // claims, which are reported once below as a change of mode.
    const auto state = [](bool on) { return std::string(on ? "on" : "off"); };
    for (const FlagWord word : {FlagWord::Flags1, FlagWord::Flags2}) {
        const std::uint32_t was = FlagWordValue(before, word), is = FlagWordValue(after, word);
        for (int bit = 0; bit < 32; ++bit) {
            const std::uint32_t mask = 1u << bit;
            if (((was ^ is) & mask) == 0 || IsEmissiveModeBit(word, mask))
                continue;
            changes.push_back(
                {BitIdentifier(word, bit), state((was & mask) != 0), state((is & mask) != 0)});
        }
    }
    const EmissiveMode was = EmissiveModeOf(before), is = EmissiveModeOf(after);
    // Mixed on both sides shows the same name, so in that case any difference in the record's
    // bytes is still reported, as Mixed -> Mixed.
    if (was != is || (was == EmissiveMode::Mixed && before.Bytes != after.Bytes))
        changes.push_back({std::string(EmissiveModeKeyword),
                           std::string(EmissiveModeDetails(was).Identifier),
                           std::string(EmissiveModeDetails(is).Identifier)});
}

} // namespace

// Fields are compared byte for byte with memcmp, in MaterialFields() order, so 0.0 and -0.0 count
// as a change.
std::vector<FieldChange> DescribeChanges(const MaterialRecord &before, const MaterialRecord &after,
                                         bool flagsByName)
{
    std::vector<FieldChange> changes;
    for (const MaterialField &field : MaterialFields()) {
        if (std::memcmp(before.Bytes.data() + field.Offset, after.Bytes.data() + field.Offset,
                        field.Width()) == 0)
            continue;
        // With flagsByName both flag words are described in one call, and only once. The call
        // happens at Flags1 when it changed, otherwise at Flags2. If only Flags2 changed, memcmp
        // skips Flags1 and the Flags2 pass sees Flags1 equal. If both changed, the Flags1 pass
        // covers both and the Flags2 pass is skipped.
        if (field.Kind != FieldKind::Flags || !flagsByName)
            changes.push_back({std::string(field.Name), FieldValueText(before, field),
                               FieldValueText(after, field)});
        else if (field.Offset == RecordOffset::Flags1 ||
                 before.Word(RecordOffset::Flags1) == after.Word(RecordOffset::Flags1))
            DescribeFlagChanges(before, after, changes); // once for both words
    }
    return changes;
}

} // namespace hueforge
