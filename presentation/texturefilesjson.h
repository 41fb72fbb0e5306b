#pragma once

#include "materialjson.h"
#include "texturelookup.h"

#include <string_view>

namespace hueforge {

// Adds to an export document, after its "textures": "textureFiles", for each texture name in
// the same order an object with "path" (the file found, or null) and "how" (how it was found,
// or why there is none and where it was looked for); "liveries", the labels of the liveries
// that use the model; "livery", the one the files are looked up for.
void AddTextureFiles(ExportJson &document, TextureFinder &finder, const TextureNameTable &textures);

// Whether a key at the top of a document is one AddTextureFiles writes: shown for reading
// only, so an edits document may carry it.
bool IsTextureFilesKey(std::string_view key);

} // namespace hueforge
