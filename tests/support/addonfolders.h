#pragma once

// A simulator's folder tree made at test time: an aircraft with two liveries, a texture.cfg
// with fallbacks inside the add-on and into the simulator's own folders, a second model of the
// aircraft with a livery of its own, and a scenery object. Names on disk are in mixed case, one
// file has the other extension, one name is a panel texture, one is nowhere, one file is no
// image. Users link Hueforge::squish and hueforge_modelgen.

#include "modelgen.h"
#include "texturefiles.h"

#include <map>
#include <string>

namespace hueforge::testing {

struct AddonFolders {
    std::filesystem::path simulator; // stands for the simulator's folder
    std::filesystem::path aircraft;  // simulator/SimObjects/Airplanes/Glider
    std::filesystem::path model;     // the glider's model, in aircraft/Model
    std::filesystem::path raceModel; // another model of the aircraft, in aircraft/model.race
    std::filesystem::path scenery;   // a scenery object: .../Hangars/scenery/hangar.mdl
    // The picture each texture file holds, by the file's path.
    std::map<std::filesystem::path, RgbaImage> pictures;
};

// The glider's texture names, in its texture chunk's order; material i uses name i as its
// diffuse texture.
inline const std::vector<std::string> &GliderTextureNames()
{
    static const std::vector<std::string> names = {
        "GLIDER_T.DDS",   // in each livery's folder, in mixed case
        "CANOPY_T.DDS",   // only canopy_t.bmp in the blue livery: the other extension
        "SHARED_T.DDS",   // in texture/, through the blue livery's texture.cfg fallback.1
        "GLOBAL_T.DDS",   // in the simulator's Texture folder, through fallback.2
        "MODELDIR_T.DDS", // only in the model's own folder
        "$PANEL_DISPLAY", // a panel texture
        "NOWHERE.DDS",    // missing
        "BROKEN_T.DDS",   // a file that is no image
    };
    return names;
}

inline void WriteText(const std::filesystem::path &path, std::string_view text)
{
    std::filesystem::create_directories(path.parent_path());
    WriteFileBytes(path, Bytes(text.begin(), text.end()));
}

inline Bytes GliderModelBytes(const std::vector<std::string> &textureNames)
{
    sample::ModelLayout layout;
    layout.textureNames = textureNames;
    std::vector<MaterialRecord> materials;
    for (int i = 0; i < int(textureNames.size()); ++i) {
        MaterialRecord record = sample::MakeMaterial(i);
        record.SetInt(RecordOffset::DiffuseTexture, i);
        record.SetFlags1(record.Flags1() | 0x2);
        materials.push_back(record);
    }
    layout.materialBlocks = {materials};
    layout.verticesPerBlock = 4;
    return sample::GenerateModel(layout).bytes;
}

inline AddonFolders MakeAddonFolders(const std::filesystem::path &root)
{
    AddonFolders tree;
    tree.simulator = root;
    tree.aircraft = root / "SimObjects" / "Airplanes" / "Glider";
    tree.model = tree.aircraft / "Model" / "glider.mdl";
    tree.raceModel = tree.aircraft / "model.race" / "race.mdl";
    tree.scenery = root / "Addon Scenery" / "Hangars" / "scenery" / "hangar.mdl";

    WriteText(tree.aircraft / "Aircraft.CFG", "[FLTSIM.0]\r\n"
                                              "title = \"Glider Blue\" ; the club's colours\r\n"
                                              "sim=glider\r\n"
                                              "model=\r\n"
                                              "texture\t=\tBlue\r\n"
                                              "\r\n"
                                              "[fltsim.1]\r\n"
                                              "Title=Glider Red\r\n"
                                              "MODEL=\r\n"
                                              "texture=red\r\n"
                                              "\r\n"
                                              "[fltsim.2]\r\n"
                                              "title=Glider Race\r\n"
                                              "model=race\r\n"
                                              "texture=race\r\n"
                                              "[General]\r\n"
                                              "atc_type=GLIDER\r\n");
    std::filesystem::create_directories(tree.model.parent_path());
    WriteFileBytes(tree.model, GliderModelBytes(GliderTextureNames()));
    std::filesystem::create_directories(tree.raceModel.parent_path());
    WriteFileBytes(tree.raceModel, GliderModelBytes({"GLIDER_T.DDS"}));
    std::filesystem::create_directories(tree.scenery.parent_path());
    WriteFileBytes(tree.scenery, GliderModelBytes({"Hangar_T.dds"}));

    const auto put = [&tree](const std::filesystem::path &file, const RgbaImage &picture,
                             const Bytes &bytes) {
        std::filesystem::create_directories(file.parent_path());
        WriteFileBytes(file, bytes);
        tree.pictures[file] = picture;
    };
    const RgbaImage blue = ExactDxtImage(8, 8, true, false, 1);
    put(tree.aircraft / "Texture.Blue" / "Glider_T.dds", blue, DxtDds(blue, squish::kDxt5));
    const RgbaImage canopy = ExactDxtImage(16, 8, false, false, 2);
    put(tree.aircraft / "Texture.Blue" / "canopy_t.BMP", canopy,
        DxtFs70Bitmap(canopy, squish::kDxt1));
    WriteText(tree.aircraft / "Texture.Blue" / "Texture.cfg",
              "[fltsim]\r\n"
              "fallback.2=..\\..\\..\\..\\Texture\r\n"
              "fallback.1=..\\texture\r\n");
    const RgbaImage red = ExactDxtImage(4, 8, false, false, 3);
    put(tree.aircraft / "texture.red" / "GLIDER_T.DDS", red, DxtDds(red, squish::kDxt1));
    const RgbaImage race = ExactDxtImage(4, 4, false, false, 4);
    put(tree.aircraft / "texture.race" / "glider_t.dds", race, DxtDds(race, squish::kDxt3));
    const RgbaImage shared = NoiseImage(3, 5, 5);
    put(tree.aircraft / "texture" / "Shared_T.dds", shared, A8R8G8B8Dds(shared));
    const RgbaImage global = ExactDxtImage(8, 4, false, false, 6);
    put(root / "Texture" / "global_t.dds", global, DxtDds(global, squish::kDxt1));
    const RgbaImage modelFolder = NoiseImage(2, 2, 7);
    put(tree.model.parent_path() / "ModelDir_T.dds", modelFolder, A8R8G8B8Dds(modelFolder));
    WriteText(tree.aircraft / "Texture.Blue" / "broken_t.dds", "not a picture");
    const RgbaImage hangar = ExactDxtImage(4, 4, false, false, 8);
    put(tree.scenery.parent_path().parent_path() / "texture" / "HANGAR_T.DDS", hangar,
        DxtDds(hangar, squish::kDxt1));
    return tree;
}

} // namespace hueforge::testing
