/*
 * Builds the ordered JSON export of a scanned model and writes it as text. ModelDocument adds the
 * file facts and the texture names, then calls MaterialDocument for each row. MaterialDocument
 * writes the record as hex, every field in MaterialFields order, read-only names, used textures
 * and the chunk tag. FloatValue stores a float as an integer when its shortest text is whole, and
 * as a double parsed from that text otherwise. DocumentText then finds exactly those doubles again
 * and prints them with that shortest text, not the library's digits.
 */
#include "materialjson.h"

#include "latin1text.h"
#include "materialflags.h"
#include "materialjsonkeys.h"
#include "texturefilesjson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <unordered_map>

namespace hueforge {

using namespace materialjson;

namespace {

// A chooser value with no name still gets its key, with a null value, so every material has the
// same keys.
ExportJson NameValue(std::optional<std::string_view> name)
{
    return name ? ExportJson(std::string(*name)) : ExportJson(nullptr);
}

// Picks the JSON form by field kind. Flag words become their signed number, colours an array of
// four channels, and floats go through FloatValue. Texture indices, blend factors and alpha
// compares fall out of the switch and are read with record.Int.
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

} // namespace

ExportJson FloatValue(float value)
{
    // JSON has no NaN or infinity numbers, so these become strings.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    const std::string text = FloatText(value);
    // Whole means only digits and an optional minus. Texts with a point or an exponent fail, as
    // does "-0", which stays a double so its sign survives. Texts of 19 characters or more also
    // fail, which keeps stoll inside 64 bits. For example, 3.0f gives "3", stored as the integer
    // 3.
    const bool integral = text.find_first_not_of("-0123456789") == std::string::npos &&
                          text != "-0" && text.size() < 19;
    if (integral)
        return std::stoll(text);
    double number = 0.0;
    // The double is parsed from the shortest decimal, not widened from the float. For 0.1f the
    // stored double is 0.1, and MarkFloats recognises such values by redoing this parse.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

ExportJson MaterialDocument(const MaterialTable &materials, const TextureNameTable &textures,
                            int row)
{
    // row is not checked here; it must be below MaterialCount and within both tables.
    const MaterialEntry &entry = materials.Entries[std::size_t(row)];
    const MaterialRecord &record = materials.Records[std::size_t(row)];
    ExportJson material = ExportJson::object();
    material["Block"] = entry.BlockNumber;
    material["Position"] = row + 1;
    material["FileOffset"] = entry.FileOffset;
    material["Record"] = HexText(record.Bytes);
    for (const MaterialField &field : MaterialFields()) {
        material[std::string(field.Name)] = FieldValue(record, field);
        // Flags and EmissiveMode are inserted right after the Flags2 key, so the ordered object
        // shows them next to the flag words.
        if (field.Offset == RecordOffset::Flags2) {
            material[std::string(FlagsKey)] = SetFlagIdentifiers(record);
            material[std::string(EmissiveModeKey)] =
                std::string(EmissiveModeDetails(EmissiveModeOf(record)).Identifier);
        }
    }
    for (const std::string_view key : DerivedNameKeys)
        material[std::string(key)] = NameValue(ChooserName(record, key));
    ExportJson used = ExportJson::object();
    // A slot gets a key only when SlotTextureName returns a name.
    for (int slot = 0; slot < TextureSlotCount; ++slot) {
        if (const auto name = SlotTextureName(record, TextureSlot(slot), textures))
            used[std::string(TextureSlotName(TextureSlot(slot)))] = Latin1ToUtf8(*name);
    }
    material[std::string(TexturesKey)] = std::move(used);
    material[std::string(ChunkKey)] = std::string(MaterialChunkTag(entry.Chunk));
    // Only MAT3 entries get "Extra", so MATE materials have no such key.
    if (entry.Chunk == MaterialChunk::Mat3)
        material[std::string(ExtraKey)] = TrailingHex(entry);
    return material;
}

std::optional<std::string> RiffForm(std::span<const std::uint8_t> firstBytes)
{
    constexpr std::string_view Riff = "RIFF";
    // Checks the length before reading, so bytes 8 to 11 are read only when at least 12 are given.
    // The four form bytes are copied as they are, without checking them.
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
    // Names past MaxTextureNames are left out even when TextureCount is larger.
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
            // Any character other than U+0001 resets the run, so only unbroken runs count.
            run = c == '\x01' ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    } else if (node.is_structured()) {
        // Iterating an object visits its values, not its keys, so only value strings are measured.
        for (const auto &child : node)
            longest = std::max(longest, LongestMarkerRun(child));
    }
    return longest;
}

// Replaces every number that FloatValue made by the marker, keeping its to_chars text.
void MarkFloats(ExportJson &node, const std::string &marker, std::vector<std::string> &texts)
{
    // Only doubles need marking; integers from FloatValue are already written exactly by the
    // library.
    if (node.is_number_float()) {
        const double number = node.get<double>();
        const auto value = float(number);
        std::string shortest = FloatText(value);
        double back = 0.0;
        std::from_chars(shortest.data(), shortest.data() + shortest.size(), back);
        // A double is replaced only when it equals the parse of the shortest text of its own
        // float, which is how FloatValue built it. Example: 0.1 narrows to 0.1f, whose text "0.1"
        // parses back to 0.1, so it is marked. Other doubles are left for the library to write.
        if (std::isfinite(value) && back == number) {
            // Texts are collected in depth-first insertion order, the same order in which dump
            // writes the values, so the Nth marker in the text belongs to the Nth entry.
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
    // The marker is one character longer than the longest run in any string, so no string in the
    // document can dump as the same quoted marker.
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
        // Each search starts after the previous marker, so the markers are matched in order, one
        // per collected text.
        const auto at = text.find(quotedMarker, from);
        result.append(text, from, at - from).append(number);
        from = at + quotedMarker.size();
    }
    // Copies what follows the last marker and ends the document with a newline.
    result.append(text, from).append("\n");
    return result;
}

} // namespace hueforge
