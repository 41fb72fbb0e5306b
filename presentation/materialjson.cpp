#include "materialjson.h"

#include "latin1text.h"
#include "texturefilesjson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <unordered_map>

namespace hueforge {
namespace {

constexpr std::string_view DerivedNameKeys[] = {"SourceBlendName", "DestinationBlendName",
                                                "AlphaTestFunctionName"};
constexpr std::string_view TexturesKey = "Textures";
constexpr std::string_view ChunkKey = "Chunk";
constexpr std::string_view ExtraKey = "Extra";

// Lower-case hex digits, two per byte.
std::string HexText(std::span<const std::uint8_t> bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0xF];
    }
    return hex;
}

// The "Extra" of a "MAT3" material: the bytes after its record.
std::string TrailingHex(const MaterialEntry &entry)
{
    return HexText(std::span(entry.TrailingBytes).first(TrailingByteCount(entry.Chunk)));
}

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

std::optional<std::string_view> ChooserName(const MaterialRecord &record, std::string_view key)
{
    if (key == DerivedNameKeys[0])
        return BlendFactorName(record.SourceBlend());
    if (key == DerivedNameKeys[1])
        return BlendFactorName(record.DestinationBlend());
    return AlphaCompareName(record.AlphaTestFunction());
}

ExportJson NameValue(std::optional<std::string_view> name)
{
    return name ? ExportJson(std::string(*name)) : ExportJson(nullptr);
}

ExportJson FieldValue(const MaterialRecord &record, const MaterialField &field)
{
    switch (field.Kind) {
    case FieldKind::Flags:
        return record.Word(field.Offset);
    case FieldKind::Colour: {
        ExportJson channels = ExportJson::array();
        for (std::size_t c = 0; c < 4; ++c)
            channels.push_back(FloatValue(record.Float(field.Offset + 4 * c)));
        return channels;
    }
    case FieldKind::Float:
        return FloatValue(record.Float(field.Offset));
    case FieldKind::TextureIndex:
    case FieldKind::BlendFactor:
    case FieldKind::AlphaCompare:
        break;
    }
    return record.Int(field.Offset);
}

std::string MaterialName(const MaterialTable &materials, int row)
{
    char text[80];
    std::snprintf(text, sizeof text, "material %d:%d at offset 0x%08X",
                  materials.Entries[std::size_t(row)].BlockNumber, row + 1,
                  unsigned(materials.Entries[std::size_t(row)].FileOffset));
    return text;
}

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
    if (value.is_string()) {
        const auto &text = value.get_ref<const std::string &>();
        if (text == "NaN")
            return {std::numeric_limits<float>::quiet_NaN(), {}};
        if (text == "Infinity" || text == "-Infinity")
            return {text[0] == '-' ? -HUGE_VALF : HUGE_VALF, {}};
    } else if (value.is_number_float()) {
        return {value.get<float>(), {}}; // the parser refuses numbers beyond the float range
    } else if (const auto integer = IntegerValue(value)) {
        return {float(*integer), {}};
    }
    return Parsed<float>::Fail("expected a number or \"NaN\", \"Infinity\" or \"-Infinity\"");
}

bool SameFloat(float a, float b)
{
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
    bool differs = false;
    switch (field.Kind) {
    case FieldKind::Flags: {
        const auto number = IntegerValue(value);
        if (!number || *number < 0 || *number > 0xFFFFFFFF)
            return Result::Fail("expected an unsigned 32-bit integer");
        edit.Integer = *number;
        differs = std::uint32_t(*number) != onFile.Word(field.Offset);
        break;
    }
    case FieldKind::Colour:
    case FieldKind::Float: {
        const bool colour = field.Kind == FieldKind::Colour;
        if (colour && (!value.is_array() || value.size() != 4))
            return Result::Fail("expected an array of four numbers: red, green, blue, alpha");
        for (std::size_t c = 0; c < (colour ? 4 : 1); ++c) {
            const auto channel = FloatFromJson(colour ? value[c] : value);
            if (!channel)
                return Result::Fail(channel.Error);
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
        if (field.Kind != FieldKind::TextureIndex && value.is_string())
            number = ChooserValueForName(field.Kind, value.get_ref<const std::string &>());
        if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
            *number > std::numeric_limits<std::int32_t>::max())
            return Result::Fail(field.Kind == FieldKind::TextureIndex
                                    ? "expected a signed 32-bit integer"
                                    : "expected an item name or a signed 32-bit integer");
        edit.Integer = *number;
        differs = *number != onFile.Int(field.Offset);
        break;
    }
    }
    return {differs ? std::optional<FieldEdit>(edit) : std::nullopt, {}};
}

bool MatchesName(const EditsJson &value, std::optional<std::string_view> name)
{
    return name ? value.is_string() && value.get_ref<const std::string &>() == *name
                : value.is_null();
}

// The derived "Textures" object must name what the file's slots use.
bool MatchesTextures(const EditsJson &value, const MaterialRecord &onFile,
                     const TextureNameTable &textures)
{
    if (!value.is_object())
        return false;
    std::size_t used = 0;
    for (int slot = 0; slot < TextureSlotCount; ++slot) {
        const auto name = SlotTextureName(onFile, TextureSlot(slot), textures);
        if (!name)
            continue;
        ++used;
        const auto found = value.find(std::string(TextureSlotName(TextureSlot(slot))));
        if (found == value.end() || !found->is_string() ||
            found->get_ref<const std::string &>() != Latin1ToUtf8(*name))
            return false;
    }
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
    if (!document.contains("materials"))
        return Invalid("the edits document has no \"materials\" array");
    return std::nullopt;
}

std::optional<EditError> ApplyMaterialObject(const EditsJson &item, int row, EditedModel &model)
{
    MaterialTable &materials = model.Materials();
    const MaterialRecord &onFile = materials.ScannedRecords[std::size_t(row)];
    MaterialRecord &record = materials.Records[std::size_t(row)];
    const std::string name = MaterialName(materials, row);
    const auto keyError = [&](const std::string &key, const std::string &what) {
        return Invalid(name + ", key \"" + key + "\": " + what);
    };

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
        if (key == "FileOffset" || key == "Record")
            continue;
        if (key == "Block" || key == "Position") {
            const std::int64_t actual =
                key == "Block" ? materials.Entries[std::size_t(row)].BlockNumber : row + 1;
            if (IntegerValue(value) != actual)
                return keyError(key, "is " + std::to_string(actual) +
                                         " in the file and cannot be changed");
            continue;
        }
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
        if (field == MaterialFields().end())
            return Invalid(name + ": unknown key \"" + key + "\"");
        const auto edit = EditForValue(*field, value, onFile);
        if (!edit)
            return keyError(key, edit.Error);
        if (*edit.Value) {
            if (auto error = ApplyFieldEdit(**edit.Value, record, model.Textures().TextureCount))
                return keyError(key, *error);
        }
    }
    return std::nullopt;
}

} // namespace

ExportJson FloatValue(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    const std::string text = FloatText(value);
    const bool integral = text.find_first_not_of("-0123456789") == std::string::npos &&
                          text != "-0" && text.size() < 19;
    if (integral)
        return std::stoll(text);
    double number = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

ExportJson MaterialDocument(const MaterialTable &materials, const TextureNameTable &textures,
                            int row)
{
    const MaterialEntry &entry = materials.Entries[std::size_t(row)];
    const MaterialRecord &record = materials.Records[std::size_t(row)];
    ExportJson material = ExportJson::object();
    material["Block"] = entry.BlockNumber;
    material["Position"] = row + 1;
    material["FileOffset"] = entry.FileOffset;
    material["Record"] = HexText(record.Bytes);
    for (const MaterialField &field : MaterialFields())
        material[std::string(field.Name)] = FieldValue(record, field);
    for (const std::string_view key : DerivedNameKeys)
        material[std::string(key)] = NameValue(ChooserName(record, key));
    ExportJson used = ExportJson::object();
    for (int slot = 0; slot < TextureSlotCount; ++slot) {
        if (const auto name = SlotTextureName(record, TextureSlot(slot), textures))
            used[std::string(TextureSlotName(TextureSlot(slot)))] = Latin1ToUtf8(*name);
    }
    material[std::string(TexturesKey)] = std::move(used);
    material[std::string(ChunkKey)] = std::string(MaterialChunkTag(entry.Chunk));
    if (entry.Chunk == MaterialChunk::Mat3)
        material[std::string(ExtraKey)] = TrailingHex(entry);
    return material;
}

std::optional<std::string> RiffForm(std::span<const std::uint8_t> firstBytes)
{
    constexpr std::string_view Riff = "RIFF";
    if (firstBytes.size() < 12 || !std::equal(Riff.begin(), Riff.end(), firstBytes.begin()))
        return std::nullopt;
    return std::string(firstBytes.begin() + 8, firstBytes.begin() + 12);
}

ExportJson ModelDocument(std::string_view file, std::int64_t size,
                         const std::optional<std::string> &form, std::string_view status,
                         const MaterialTable &materials, const TextureNameTable &textures)
{
    ExportJson document = ExportJson::object();
    document["file"] = std::string(file);
    document["size"] = size;
    document["form"] = form ? ExportJson(*form) : ExportJson(nullptr);
    document["status"] = std::string(status);
    ExportJson names = ExportJson::array();
    for (int i = 0; i < std::min(textures.TextureCount, MaxTextureNames); ++i)
        names.push_back(Latin1ToUtf8(textures.Name(i)));
    document["textures"] = std::move(names);
    ExportJson list = ExportJson::array();
    for (int row = 0; row < materials.MaterialCount; ++row)
        list.push_back(MaterialDocument(materials, textures, row));
    document["materials"] = std::move(list);
    return document;
}

namespace {

// The longest run of U+0001 in any string of the document.
std::size_t LongestMarkerRun(const ExportJson &node)
{
    std::size_t longest = 0;
    if (node.is_string()) {
        std::size_t run = 0;
        for (const char c : node.get_ref<const std::string &>()) {
            run = c == '\x01' ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    } else if (node.is_structured()) {
        for (const auto &child : node)
            longest = std::max(longest, LongestMarkerRun(child));
    }
    return longest;
}

// Replaces every number that FloatValue made by the marker, keeping its to_chars text.
void MarkFloats(ExportJson &node, const std::string &marker, std::vector<std::string> &texts)
{
    if (node.is_number_float()) {
        const double number = node.get<double>();
        const auto value = float(number);
        std::string shortest = FloatText(value);
        double back = 0.0;
        std::from_chars(shortest.data(), shortest.data() + shortest.size(), back);
        if (std::isfinite(value) && back == number) {
            texts.push_back(std::move(shortest));
            node = marker;
        }
        return;
    }
    if (node.is_structured())
        for (auto &child : node)
            MarkFloats(child, marker, texts);
}

} // namespace

std::string DocumentText(const ExportJson &document)
{
    // The library writes doubles by a digit rule of its own; floats are written with
    // std::to_chars instead. Each is dumped as a string of U+0001 longer than any run of
    // them in the document's texts, so that only the markers can look like one, and then
    // replaced by its text in order.
    ExportJson marked = document;
    const std::string marker(LongestMarkerRun(document) + 1, '\x01');
    std::vector<std::string> texts;
    MarkFloats(marked, marker, texts);
    std::string text = marked.dump(2, ' ', false, ExportJson::error_handler_t::replace);

    std::string quotedMarker = "\"";
    for (std::size_t i = 0; i < marker.size(); ++i)
        quotedMarker += "\\u0001";
    quotedMarker += '"';
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (const std::string &number : texts) {
        const auto at = text.find(quotedMarker, from);
        result.append(text, from, at - from).append(number);
        from = at + quotedMarker.size();
    }
    result.append(text, from).append("\n");
    return result;
}

Parsed<EditsJson> ParseEditsDocument(std::string_view text)
{
    try {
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
    for (int row = 0; row < materials.MaterialCount; ++row)
        rowAtOffset.emplace(materials.Entries[std::size_t(row)].FileOffset, row);

    std::vector<bool> seen(std::size_t(materials.MaterialCount), false);
    const EditsJson &list = document["materials"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const EditsJson &item = list[i];
        const std::string where = "material " + std::to_string(i + 1) + " of the edits document";
        if (!item.is_object())
            return Invalid(where + " is not an object");
        const auto offsetKey = item.find("FileOffset");
        const auto offset = offsetKey == item.end() ? std::nullopt : IntegerValue(*offsetKey);
        if (!offset)
            return Invalid(where + " has no integer \"FileOffset\"");
        const auto found = rowAtOffset.find(*offset);
        if (found == rowAtOffset.end())
            return EditError{item.contains("Record") ? EditOutcome::Changed : EditOutcome::Invalid,
                             where + ": the file has no material at offset " +
                                 std::to_string(*offset)};
        if (seen[std::size_t(found->second)])
            return Invalid(where + ": offset " + std::to_string(*offset) + " appears twice");
        seen[std::size_t(found->second)] = true;
        if (auto error = ApplyMaterialObject(item, found->second, model))
            return error;
    }
    return std::nullopt;
}

} // namespace hueforge
