/*
 * For each texture name, lists where the finder found its file, then adds the finder's liveries
 * and the chosen livery. These are spliced into an export document right after its "textures" key
 * by rebuilding the document key by key and moving each value across.
 */
#include "texturefilesjson.h"

#include <algorithm>

namespace hueforge {

void AddTextureFiles(ExportJson &document, TextureFinder &finder, const TextureNameTable &textures)
{
    ExportJson files = ExportJson::array();
    // Names past MaxTextureNames get no entry, so textureFiles can be shorter than the name list.
    for (int i = 0; i < std::min(textures.TextureCount, MaxTextureNames); ++i) {
        const TextureFileResult found = finder.Find(textures.Name(i));
        ExportJson file = ExportJson::object();
        file["path"] = found.Status == TextureFileStatus::Found ? ExportJson(PathUtf8(found.File))
                                                                : ExportJson(nullptr);
        file["how"] = found.How;
        files.push_back(std::move(file));
    }
    ExportJson liveries = ExportJson::array();
    for (const TextureLivery &livery : finder.Liveries())
        liveries.push_back(livery.Label());

    ExportJson reordered = ExportJson::object();
    for (auto &[key, value] : document.items()) {
        reordered[key] = std::move(value);
        // The three keys are written only when a "textures" key is met; a document without one
        // comes back with the same keys.
        if (key != "textures")
            continue;
        reordered["textureFiles"] = std::move(files);
        reordered["liveries"] = std::move(liveries);
        reordered["livery"] = finder.Liveries()[finder.ChosenLivery()].Label();
    }
    document = std::move(reordered);
}

bool IsTextureFilesKey(std::string_view key)
{
    return key == "textureFiles" || key == "liveries" || key == "livery";
}

} // namespace hueforge
