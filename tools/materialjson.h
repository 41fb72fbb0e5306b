#pragma once

#include "modeledit.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hueforge {

// Export documents keep their keys in a fixed order, so two exports diff line by line.
using ExportJson = nlohmann::ordered_json;

// Edits documents are read with single-precision numbers, so a float reads back exactly as
// the shortest decimal of the export wrote it.
using EditsJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;

// The export document of a scanned model: the file as given, its size, the list's status
// text, the texture names and every material with its record and all its fields. Texture
// names go from Latin-1 to UTF-8, so every name is kept whole.
ExportJson ModelDocument(std::string_view file, std::int64_t size, std::string_view status,
                         const MaterialTable &materials, const TextureNameTable &textures);

// One material of that document.
ExportJson MaterialDocument(const MaterialTable &materials, const TextureNameTable &textures,
                            int row);

// A float as a JSON value: the shortest decimal that reads back to the same float, or the
// string "NaN", "Infinity" or "-Infinity".
ExportJson FloatValue(float value);

// The document as text: two-space indents, UTF-8. Bytes that are not UTF-8 (only a file name
// given in another encoding can hold them) are replaced.
std::string DocumentText(const ExportJson &document);

// Reads an edits document; on failure the error says where the text is wrong.
Parsed<EditsJson> ParseEditsDocument(std::string_view text);

// Writes into the model's records every field whose value in the document differs from the
// file. Materials are matched by "FileOffset"; one that carries "Record" must still hold
// those bytes. Unknown keys, wrong types and values out of range are errors naming the
// material and the key; the records may then be partly edited and must not be written.
std::optional<EditError> ApplyEditsDocument(const EditsJson &document, EditableModel &model);

} // namespace hueforge
