// Reading edits documents: the fields of an edited export written back into the records.
#include "latin1text.h"
#include "materialjson.h"

#include "materialflags.h"
#include "materialjsonkeys.h"
#include "texturefilesjson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <variant>

namespace hueforge {

using namespace materialjson;

namespace {

// Each byte takes exactly two base-16 digits. Both checks are needed: from_chars stops at the
// first non-hex character, so "7g" parses as 7 but leaves ptr one short and is refused.
std::optional<MaterialRecord> RecordFromHex(std::string_view hex)
{
    if (hex.size() != 2 * MaterialRecordSize)
        return std::nullopt;
    MaterialRecord record;
    for (std::size_t i = 0; i < MaterialRecordSize; ++i) {
        const auto [ptr, error] =
            std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, record.Bytes[i], 16);
        if (error != std::errc() || ptr != hex.data() + 2 * i + 2)
            return std::nullopt;
    }
    return record;
}

// Builds the prefix of every message about one material. Block 2, row 4 at offset 0x1A4 gives
// "material 2:5 at offset 0x000001A4", the position being the row counted from 1.
std::string MaterialName(const MaterialTable &materials, int row)
{
    char text[80];
    std::snprintf(text, sizeof text, "material %d:%d at offset 0x%08X",
                  materials.Entries[std::size_t(row)].BlockNumber, row + 1,
                  unsigned(materials.Entries[std::size_t(row)].FileOffset));
    return text;
}

// Accepts only JSON integers: an unsigned value above the int64 maximum, a float such as 3.0, a
// string or null all give none.
std::optional<std::int64_t> IntegerValue(const EditsJson &value)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return std::int64_t(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return std::nullopt;
}

Parsed<float> FloatFromJson(const EditsJson &value)
{
    // JSON has no literal for NaN or the infinities, so they arrive as these exact strings; any
    // other string falls through to the failure.
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        if (text == "NaN")
            return {std::numeric_limits<float>::quiet_NaN(), {}};
        if (text == "Infinity" || text == "-Infinity")
            return {text[0] == '-' ? -HUGE_VALF : HUGE_VALF, {}};
    } else if (value.is_number_float()) {
        return {value.get<float>(), {}}; // the parser refuses numbers beyond the float range
    } else if (const auto integer = IntegerValue(value)) {
        // Integers are converted to the nearest float, so 16777217 is stored as 16777216.
        return {float(*integer), {}};
    }
    return Parsed<float>::Fail("expected a number or \"NaN\", \"Infinity\" or \"-Infinity\"");
}

bool SameFloat(float a, float b)
{
    // NaN never equals itself, so without the first test a NaN both on file and in the document
    // would count as a change. 0.0 and -0.0 compare equal and so count as the same value.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The edit that makes the file's field hold the document's value; no edit when it already
// does.
Parsed<std::optional<FieldEdit>> EditForValue(const MaterialField &field, const EditsJson &value,
                                              const MaterialRecord &onFile)
{
    using Result = Parsed<std::optional<FieldEdit>>;
    FieldEdit edit;
    edit.Field = &field;
    // Stays false unless some value differs from the record on file, which decides between
    // returning an edit and returning none.
    bool differs = false;
    switch (field.Kind) {
    case FieldKind::Flags: {
        const auto number = IntegerValue(value);
        // Negative numbers and numbers above 32 bits are refused before the word is compared.
        if (!number || *number < 0 || *number > 0xFFFFFFFF)
            return Result::Fail("expected an unsigned 32-bit integer");
        edit.Integer = *number;
        differs = std::uint32_t(*number) != onFile.Word(field.Offset);
        break;
    }
    case FieldKind::Colour:
    case FieldKind::Float: {
        const bool colour = field.Kind == FieldKind::Colour;
        // A colour needs exactly four elements; a plain float field reads the value itself as its
        // only channel.
        if (colour && (!value.is_array() || value.size() != 4))
            return Result::Fail("expected an array of four numbers: red, green, blue, alpha");
        for (std::size_t c = 0; c < (colour ? 4 : 1); ++c) {
            const auto channel = FloatFromJson(colour ? value[c] : value);
            if (!channel)
                return Result::Fail(channel.Error);
            // Only differing channels are set, so the edit leaves matching channels unset. Channel
            // c is read at Offset + 4 * c, alpha at Offset + 12.
            if (!SameFloat(*channel.Value, onFile.Float(field.Offset + 4 * c))) {
                edit.Channels[c] = channel.Value;
                differs = true;
            }
        }
        break;
    }
    case FieldKind::TextureIndex:
    case FieldKind::BlendFactor:
    case FieldKind::AlphaCompare: {
        std::optional<std::int64_t> number = IntegerValue(value);
        // Blend factors and alpha comparisons may also be given by item name, while a texture
        // index must be a number. A name that is not found leaves no number and takes the error
        // below.
        if (field.Kind != FieldKind::TextureIndex && value.is_string())
            number = ChooserValueForName(field.Kind, value.get_ref<const std::string &>());
        if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
            *number > std::numeric_limits<std::int32_t>::max())
            return Result::Fail(field.Kind == FieldKind::TextureIndex
                                    ? "expected a signed 32-bit integer"
                                    : "expected an item name or a signed 32-bit integer");
        edit.Integer = *number;
        // The range test has already ensured the number fits 32 bits, so it is compared with the
        // signed word on file.
        differs = *number != onFile.Int(field.Offset);
        break;
    }
    }
    return {differs ? std::optional<FieldEdit>(edit) : std::nullopt, {}};
}

bool MatchesName(const EditsJson &value, std::optional<std::string_view> name)
{
    // When a name is expected the value must be exactly that string; when none is, only JSON null
    // matches.
    return name ? value.is_string() && value.get_ref<const std::string &>() == *name
                : value.is_null();
}

// The derived "Textures" object must name what the file's slots use.
bool MatchesTextures(const EditsJson &value, const MaterialRecord &onFile,
                     const TextureNameTable &textures)
{
    if (!value.is_object())
        return false;
    // Counts the slots that name a texture; slots without one must not appear in the object.
    std::size_t used = 0;
    for (int slot = 0; slot < TextureSlotCount; ++slot) {
        const auto name = SlotTextureName(onFile, TextureSlot(slot), textures);
        if (!name)
            continue;
        ++used;
        const auto found = value.find(std::string(TextureSlotName(TextureSlot(slot))));
        // The file's names are Latin-1 and the document is UTF-8, so the file's name is converted
        // before comparing.
        if (found == value.end() || !found->is_string() ||
            found->get_ref<const std::string &>() != Latin1ToUtf8(*name))
            return false;
    }
    // Once every used slot has matched, equal sizes mean the object holds no extra keys.
    return value.size() == used;
}

EditError Invalid(std::string message)
{
    return {EditOutcome::Invalid, std::move(message)};
}

std::optional<EditError> CheckTopLevel(const EditsJson &document)
{
    if (!document.is_object())
        return Invalid("the edits document is not a JSON object");
    // Keys are checked in document order. An unknown key is reported before a wrong type, and
    // texture-file keys pass the type test whatever their value.
    for (const auto &[key, value] : document.items()) {
        const bool fits = key == "materials"                 ? value.is_array()
                          : key == "file" || key == "status" ? value.is_string()
                          : key == "size"                    ? value.is_number_integer()
                          : key == "textures"                ? value.is_array()
                          : key == "form"                    ? value.is_string() || value.is_null()
                                                             : true;
        if (key != "materials" && key != "file" && key != "status" && key != "size" &&
            key != "textures" && key != "form" && !IsTextureFilesKey(key))
            return Invalid("unknown key \"" + key + "\" at the top of the edits document");
        if (!fits)
            return Invalid("\"" + key + "\" at the top of the edits document has the wrong type");
    }
    // Only "materials" is required; the other known keys are optional.
    if (!document.contains("materials"))
        return Invalid("the edits document has no \"materials\" array");
    return std::nullopt;
}

// The record with the flag words that the material's "Flags" and "EmissiveMode" name, made
// from the file's words; none where the names ask for the words the file holds. Every bit but
// the emissive mode's comes from "Flags" when it is there.
template <class KeyError>
std::variant<std::optional<MaterialRecord>, EditError>
FlagsByName(const EditsJson &item, const MaterialRecord &onFile, const KeyError &keyError)
{
    // Starts from the file's words, so with neither key present the result equals the file and
    // gives none.
    MaterialRecord wanted = onFile;
    if (const auto names = item.find(FlagsKey); names != item.end()) {
        if (!names->is_array())
            return keyError(std::string(FlagsKey), "expected an array of flag names");
        // When "Flags" is given, both words are cleared except their emissive-mode bits. The list
        // must therefore name every other bit to keep, and leaving a name out clears that flag.
        for (const FlagWord word : {FlagWord::Flags1, FlagWord::Flags2}) {
            std::uint32_t modeBits = 0;
            for (const EmissiveModeInfo &mode : EmissiveModes())
                modeBits |= mode.Word == word ? mode.Mask : 0;
            SetFlagWordValue(wanted, word, FlagWordValue(onFile, word) & modeBits);
        }
        for (const EditsJson &name : *names) {
            // A non-string entry is looked up as empty text; when that matches nothing, it is
            // reported as not an array of flag names.
            const std::string text = name.is_string() ? name.get<std::string>() : std::string();
            if (const MaterialFlag *flag = FindMaterialFlag(text))
                SetFlag(wanted, *flag, true);
            else if (const auto bit = FindUnnamedBit(text))
                SetFlagWordValue(wanted, bit->Word,
                                 FlagWordValue(wanted, bit->Word) | 1u << bit->Bit);
            else
                return keyError(std::string(FlagsKey),
                                name.is_string() ? "unknown flag \"" + text + "\""
                                                 : std::string("expected an array of flag names"));
        }
    }
    if (const auto mode = item.find(EmissiveModeKey); mode != item.end()) {
        const std::string text = mode->is_string() ? mode->get<std::string>() : std::string();
        // Naming the mode the file already has needs no lookup and changes nothing; only a
        // different identifier must be a known mode.
        if (text != EmissiveModeDetails(EmissiveModeOf(onFile)).Identifier) {
            const auto chosen = FindEmissiveMode(text);
            if (!chosen)
                return keyError(std::string(EmissiveModeKey),
                                "unknown emissive mode \"" + text + "\"");
            SetEmissiveMode(wanted, *chosen);
        }
    }
    if (wanted.Flags1() == onFile.Flags1() && wanted.Flags2() == onFile.Flags2())
        return std::optional<MaterialRecord>();
    return std::optional<MaterialRecord>(wanted);
}

std::optional<EditError> ApplyMaterialObject(const EditsJson &item, int row, EditedModel &model)
{
    MaterialTable &materials = model.Materials();
    // onFile is the record as scanned and serves for every comparison. record is the copy being
    // edited, so numeric and named edits are judged against the same starting bytes.
    const MaterialRecord &onFile = materials.ScannedRecords[std::size_t(row)];
    MaterialRecord &record = materials.Records[std::size_t(row)];
    const std::string name = MaterialName(materials, row);
    const auto keyError = [&](const std::string &key, const std::string &what) {
        return Invalid(name + ", key \"" + key + "\": " + what);
    };

    // This check runs before any edit, so a stale export is reported as Changed while the record
    // is still untouched.
    if (const auto found = item.find("Record"); found != item.end()) {
        const auto expected = found->is_string()
                                  ? RecordFromHex(found->get_ref<const std::string &>())
                                  : std::nullopt;
        if (!expected)
            return keyError("Record", "expected 240 hex digits");
        if (*expected != onFile)
            return EditError{EditOutcome::Changed,
                             name + " no longer holds the bytes of the export: the file changed "
                                    "since it was exported"};
    }

    for (const auto &entry : item.items()) {
        const std::string &key = entry.key();
        const EditsJson &value = entry.value();
        // The flag keys are skipped here and handled after the loop, once any numeric "Flags1" or
        // "Flags2" edit has been applied.
        if (key == "FileOffset" || key == "Record" || key == FlagsKey || key == EmissiveModeKey)
            continue;
        // Block and Position identify the material: they may appear as long as they match,
        // Position being row + 1.
        if (key == "Block" || key == "Position") {
            const std::int64_t actual =
                key == "Block" ? materials.Entries[std::size_t(row)].BlockNumber : row + 1;
            if (IntegerValue(value) != actual)
                return keyError(key, "is " + std::to_string(actual) +
                                         " in the file and cannot be changed");
            continue;
        }
        // Derived name keys are read-only copies of a chooser's name; the hint names the key
        // without its last four characters.
        if (std::find(std::begin(DerivedNameKeys), std::end(DerivedNameKeys), key) !=
            std::end(DerivedNameKeys)) {
            if (!MatchesName(value, ChooserName(onFile, key)))
                return keyError(key, "is shown for reading only; change \"" +
                                         key.substr(0, key.size() - 4) + "\" instead");
            continue;
        }
        if (key == TexturesKey) {
            if (!MatchesTextures(value, onFile, model.Textures()))
                return keyError(key, "is shown for reading only; change the texture indices "
                                     "instead");
            continue;
        }
        // The chunk tag and a "MAT3" record's trailing bytes cannot change, and "Extra" on a
        // "MATE" material is an error whatever its value.
        if (key == ChunkKey || key == ExtraKey) {
            const MaterialEntry &entry = materials.Entries[std::size_t(row)];
            const bool hasExtra = entry.Chunk == MaterialChunk::Mat3;
            if (key == ExtraKey && !hasExtra)
                return keyError(key, "a \"MATE\" material has no extra bytes");
            const std::string actual =
                key == ChunkKey ? std::string(MaterialChunkTag(entry.Chunk)) : TrailingHex(entry);
            if (!value.is_string() || value.get_ref<const std::string &>() != actual)
                return keyError(key, "is \"" + actual + "\" in the file and cannot be changed");
            continue;
        }
        const auto field = std::find_if(MaterialFields().begin(), MaterialFields().end(),
                                        [&](const MaterialField &f) { return f.Name == key; });
        // Any remaining key must name a field of the record; there is no catch-all.
        if (field == MaterialFields().end())
            return Invalid(name + ": unknown key \"" + key + "\"");
        const auto edit = EditForValue(*field, value, onFile);
        if (!edit)
            return keyError(key, edit.Error);
        // An unchanged value yields no edit, so such a field never reaches ApplyFieldEdit and its
        // check against the texture count.
        if (*edit.Value) {
            // Fields apply in the order the object's keys are iterated. An error returns at once,
            // with the earlier fields already written to record.
            if (auto error = ApplyFieldEdit(**edit.Value, record, model.Textures().TextureCount))
                return keyError(key, *error);
        }
    }

    // A script may change the flag words by number or by name, not both in different ways.
    auto named = FlagsByName(item, onFile, keyError);
    if (auto *error = std::get_if<EditError>(&named))
        return *error;
    if (const auto &wanted = std::get<std::optional<MaterialRecord>>(named)) {
        // byNumber means a numeric "Flags1" or "Flags2" edit already changed the words; the words
        // the names give must then equal them exactly.
        const bool byNumber =
            record.Flags1() != onFile.Flags1() || record.Flags2() != onFile.Flags2();
        if (byNumber &&
            (record.Flags1() != wanted->Flags1() || record.Flags2() != wanted->Flags2()))
            return keyError(std::string(FlagsKey),
                            "names other bits than the changed \"Flags1\" and \"Flags2\"");
        // Without numeric changes the named words are taken as they are; with them, they already
        // equal record's, so setting both changes nothing further.
        record.SetFlags1(wanted->Flags1());
        record.SetFlags2(wanted->Flags2());
    }
    return std::nullopt;
}

} // namespace

Parsed<EditsJson> ParseEditsDocument(std::string_view text)
{
    try {
        // The JSON library reports parse errors by throwing; they become a failed result carrying
        // the message.
        return {EditsJson::parse(text), {}};
    } catch (const EditsJson::exception &error) {
        std::string message = error.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (const auto close = message.find("] ");
            message.starts_with("[json.") && close != std::string::npos)
            message.erase(0, close + 2);
        return Parsed<EditsJson>::Fail(message);
    }
}

std::optional<EditError> ApplyEditsDocument(const EditsJson &document, EditedModel &model)
{
    if (auto error = CheckTopLevel(document))
        return error;
    const MaterialTable &materials = model.Materials();
    std::unordered_map<std::int64_t, int> rowAtOffset;
    // Maps each material's file offset to its row; if two entries share an offset, emplace keeps
    // the first.
    for (int row = 0; row < materials.MaterialCount; ++row)
        rowAtOffset.emplace(materials.Entries[std::size_t(row)].FileOffset, row);

    // Marks rows already edited, so a document naming one offset twice is refused.
    std::vector<bool> seen(std::size_t(materials.MaterialCount), false);
    const EditsJson &list = document["materials"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EditsJson &item = list[i];
        const std::string where = "material " + std::to_string(i + 1) + " of the edits document";
        if (!item.is_object())
            return Invalid(where + " is not an object");
        const auto offsetKey = item.find("FileOffset");
        // A missing "FileOffset" key and a non-integer value both leave no offset.
        const auto offset = offsetKey == item.end() ? std::nullopt : IntegerValue(*offsetKey);
        if (!offset)
            return Invalid(where + " has no integer \"FileOffset\"");
        const auto found = rowAtOffset.find(*offset);
        // An unknown offset in an item carrying "Record" means the file changed and gets Changed;
        // without "Record" it is just an invalid document.
        if (found == rowAtOffset.end())
            return EditError{item.contains("Record") ? EditOutcome::Changed : EditOutcome::Invalid,
                             where + ": the file has no material at offset " +
                                 std::to_string(*offset)};
        if (seen[std::size_t(found->second)])
            return Invalid(where + ": offset " + std::to_string(*offset) + " appears twice");
        seen[std::size_t(found->second)] = true;
        // Materials are applied in document order and the first error stops the loop; materials
        // before it stay edited in model.
        if (auto error = ApplyMaterialObject(item, found->second, model))
            return error;
    }
    return std::nullopt;
}

} // namespace hueforge
