// The texture files in the JSON export: beside the names, and read-only for the edit tool.
#include "addonfolders.h"
#include "materialjson.h"
#include "texturefilesjson.h"

#include <gtest/gtest.h>

namespace hueforge {
namespace {

class TextureFilesDocument : public ::testing::Test {
protected:
    // Fails the fixture unless ScanForEditing returns a false value, since every test needs model
    // filled from the glider file.
    void SetUp() override { ASSERT_FALSE(ScanForEditing(tree.model, model)); }

    ExportJson Export(TextureFinder &finder) const
    {
        // The eight materials match the eight glider texture names, which MakeAddonFolders writes
        // one per material.
        ExportJson document = ModelDocument("glider.mdl", 0, std::nullopt, "8 Materials found",
                                            model.Materials(), model.Textures());
        // The finder's chosen livery decides which files are named. Calling Export again after
        // ChooseLivery therefore gives different paths.
        AddTextureFiles(document, finder, model.Textures());
        return document;
    }

    // Members are built in declaration order, so dir must come before tree, which writes into
    // dir.path().
    testing::TempDir dir;
    const testing::AddonFolders tree = testing::MakeAddonFolders(dir.path());
    EditedModel model;
};

TEST_F(TextureFilesDocument, NamesTheFileOfEachTextureAfterTheNames)
{
    TextureFinder finder(tree.model);
    const ExportJson document = Export(finder);
    std::vector<std::string> keys;
    for (const auto &[key, value] : document.items())
        keys.push_back(key);
    // The file entries must sit directly after "textures", ahead of the livery fields and the
    // materials.
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "size", "form", "status", "textures",
                                              "textureFiles", "liveries", "livery", "materials"}));
    const ExportJson &files = document["textureFiles"];
    ASSERT_EQ(files.size(), document["textures"].size());
    const auto blue = tree.aircraft / "Texture.Blue";
    // Entry i belongs to texture name i. Entry 0 finds "GLIDER_T.DDS" as Glider_T.dds despite the
    // different case, and entry 1 takes canopy_t.BMP, whose extension differs.
    EXPECT_EQ(files[0], (ExportJson{{"path", PathUtf8(blue / "Glider_T.dds")},
                                    {"how", "found in the texture folder"}}));
    EXPECT_EQ(files[1]["path"], PathUtf8(blue / "canopy_t.BMP"));
    EXPECT_EQ(files[5], (ExportJson{{"path", nullptr},
                                    {"how", "panel texture: drawn by the simulator, no file"}}));
    EXPECT_TRUE(files[6]["path"].is_null());
    EXPECT_TRUE(files[6]["how"].get<std::string>().starts_with("in the simulator's folders"));
    EXPECT_EQ(document["liveries"], (ExportJson{"Glider Blue", "Glider Red"}));
    EXPECT_EQ(document["livery"], "Glider Blue");

    // The lower-case "red" selects the livery written as texture=red, titled "Glider Red".
    ASSERT_TRUE(finder.ChooseLivery("red"));
    const ExportJson red = Export(finder);
    EXPECT_EQ(red["textureFiles"][0]["path"],
              PathUtf8(tree.aircraft / "texture.red" / "GLIDER_T.DDS"));
    EXPECT_EQ(red["livery"], "Glider Red");
}

TEST_F(TextureFilesDocument, AnExportWithItsTextureFilesAppliesUnchanged)
{
    TextureFinder finder(tree.model);
    // Exports to text, parses that text as an edits document and applies it. The read-only
    // textureFiles entries must leave the model unchanged.
    const auto document = ParseEditsDocument(DocumentText(Export(finder)));
    ASSERT_TRUE(document) << document.Error;
    EXPECT_FALSE(ApplyEditsDocument(*document.Value, model));
    EXPECT_TRUE(CollectChanges(model).Materials.empty());
}

} // namespace
} // namespace hueforge
