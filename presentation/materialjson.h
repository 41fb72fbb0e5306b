#pragma once

#include "modeledit.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hueforge {

// Export documents keep their keys in a fixed order, so two exports diff line by line.
using ExportJson = nlohmann::ordered_json;

// Edits documents are read with single-precision numbers, so a float reads back exactly as
// the shortest decimal of the export wrote it.
using EditsJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                       std::int64_t, std::uint64_t, float>;

// The form of a RIFF file ("MDLX", "PV20", ...): the 4 bytes at offset 8 of firstBytes when
// they start with "RIFF"; none otherwise, and none when fewer than 12 bytes are given.
std::optional<std::string> RiffForm(std::span<const std::uint8_t> firstBytes);

// The export document of a scanned model, keys in this order: "file" as given, its "size",
// its "form" (null when it is no RIFF file), the list's "status" text, the "textures" names
// and the "materials", each with its record and all its fields. Texture names go from
// Latin-1 to UTF-8, so every name is kept whole.
ExportJson ModelDocument(std::string_view file, std::int64_t size,
                         const std::optional<std::string> &form, std::string_view status,
                         const MaterialTable &materials, const TextureNameTable &textures);

// One material of that document: "Block", "Position", "FileOffset", "Record" (its 120 bytes
// in hex), every field by name, then for reading only the blend and alpha-test item names,
// "Textures", "Chunk" ("MATE" or "MAT3") and, for a "MAT3" material, "Extra" (the 4 bytes
// after its record in hex).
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
std::optional<EditError> ApplyEditsDocument(const EditsJson &document, EditedModel &model);

} // namespace hueforge
