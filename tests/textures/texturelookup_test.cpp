/*
 * Tests the pieces that find a model's texture files the way the flight simulator does:
 * ParseCfgText for hand-written cfg files, the case folding used to compare names, and
 * TextureFinder. A fixture builds a folder tree holding an aircraft with two liveries, a race
 * model and scenery. Each test asks a finder for names and checks the file found, its status, the
 * folders tried and the How text. Later tests pin how liveries are chosen, how a simulator folder
 * is used, and that cfg files and folder listings are read again only after their time of change
 * moves on.
 */
#include "addonfolders.h"
#include "cfgfile.h"
#include "texturelookup.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>

namespace hueforge {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(CfgFile, ReadsHandWrittenFiles)
{
    // Each line tests a rule: the byte-order mark and a line starting with // are skipped, section
    // names lose their surrounding spaces, a quoted value keeps its semicolon while an unquoted
    // one ends at it, tabs around = are trimmed, a line without = opens no section, lines may end
    // in \r\n, \n or \r alone, and a value may itself hold =.
    const CfgFile cfg = ParseCfgText("\xEF\xBB\xBF"
                                     "// made by hand\n"
                                     "[ FLTSIM.0 ]\r\n"
                                     "Title = \"Glider; Blue\" ; a comment\r\n"
                                     "  TEXTURE\t=\tBlue  \n"
                                     "model=\n"
                                     "no equals sign here\n"
                                     "[fltsim.1];comment\r"
                                     "texture=\"red\"\r"
                                     "key = a=b\n");
    ASSERT_EQ(cfg.Sections.size(), 2u);
    const CfgSection *first = cfg.Section("fltsim.0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Value("title"), "Glider; Blue");
    EXPECT_EQ(first->Value("texture"), "Blue");
    // An empty value is an empty string, told apart from an absent key, which gives nullopt; keys
    // match in any case.
    EXPECT_EQ(first->Value("Model"), "");
    EXPECT_EQ(first->Value("sim"), std::nullopt);
    const CfgSection *second = cfg.Section("FltSim.1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Value("texture"), "red");
    EXPECT_EQ(second->Value("key"), "a=b");
    EXPECT_EQ(cfg.Section("fltsim.2"), nullptr);
}

TEST(FolderNames, FoldAsciiAndLatin1CapitalsAlike)
{
    // \xC4 and \xDE are Latin-1 capitals and fold to the small letters that TextCharacters reads
    // from the UTF-8 text.
    EXPECT_EQ(FoldCase(Latin1Characters("K\xC4SE_\xDE.DDS")), TextCharacters("käse_þ.dds"));
    // The multiplication sign has no small letter; ÿ has no Latin-1 capital.
    EXPECT_EQ(FoldCase(Latin1Characters("\xD7\xFF")), Latin1Characters("\xD7\xFF"));
    // Text that is not valid UTF-8 is read as Latin-1.
    EXPECT_EQ(TextCharacters("caf\xE9"), Latin1Characters("caf\xE9"));
    // C0 80 is not taken as UTF-8, so each byte becomes one Latin-1 character.
    EXPECT_EQ(TextCharacters("\xC0\x80"), Latin1Characters("\xC0\x80")); // an overlong form
    EXPECT_EQ(Utf8Text(Latin1Characters("K\xC4SE")), "KÄSE");
}

class TextureFinderTest : public ::testing::Test {
protected:
    // dir is declared before tree, and members are built in declaration order, so the temporary
    // folder exists when MakeAddonFolders fills it.
    testing::TempDir dir;
    const testing::AddonFolders tree = testing::MakeAddonFolders(dir.path());

    // Path of a file in the blue livery's texture folder.
    std::filesystem::path Blue(std::string_view name) const
    {
        return tree.aircraft / "Texture.Blue" / name;
    }
};

struct FindCase {
    const char *name;
    std::string texture;
    TextureFileStatus status;
    std::string file; // below the simulator's folder, "/"-separated
    // Only the start of How is compared, so the text may go on after it.
    std::string how;
};

void PrintTo(const FindCase &c, std::ostream *os)
{
    *os << c.name;
}

class FindEachName : public TextureFinderTest, public ::testing::WithParamInterface<FindCase> {};

// The blue livery comes first; without a simulator folder the fallback into the simulator's
// own folders is not looked up.
TEST_P(FindEachName, AsTheSimulatorWould)
{
    const FindCase &c = GetParam();
    // No simulator folder is given, so a fallback into the simulator's folders gives
    // InSimulatorFolders rather than a file.
    TextureFinder finder(tree.model);
    const TextureFileResult result = finder.Find(c.texture);
    EXPECT_EQ(result.Status, c.status);
    // Found files are expected as normalized paths, without the .. of the fallback that led to
    // them.
    EXPECT_EQ(result.File, c.file.empty() ? std::filesystem::path()
                                          : (tree.simulator / c.file).lexically_normal());
    EXPECT_EQ(result.How.substr(0, c.how.size()), c.how) << result.How;
}

// Names match in any case, and .dds and .bmp stand in for each other; How names the fallback's
// number and its path as written in texture.cfg. A broken image is still found, since only the
// name counts here.
INSTANTIATE_TEST_SUITE_P(
    Textures, FindEachName,
    ::testing::Values(
        FindCase{"OtherCase", "GLIDER_T.DDS", TextureFileStatus::Found,
                 "SimObjects/Airplanes/Glider/Texture.Blue/Glider_T.dds",
                 "found in the texture folder"},
        FindCase{"OtherExtension", "CANOPY_T.DDS", TextureFileStatus::Found,
                 "SimObjects/Airplanes/Glider/Texture.Blue/canopy_t.BMP",
                 "found in the texture folder, with the other extension"},
        FindCase{"Fallback", "SHARED_T.DDS", TextureFileStatus::Found,
                 "SimObjects/Airplanes/Glider/texture/Shared_T.dds",
                 "found through texture.cfg fallback.1 (..\\texture)"},
        FindCase{"FallbackWithTheOtherExtension", "shared_t.bmp", TextureFileStatus::Found,
                 "SimObjects/Airplanes/Glider/texture/Shared_T.dds",
                 "found through texture.cfg fallback.1 (..\\texture), with the other extension"},
        FindCase{"ModelFolder", "MODELDIR_T.DDS", TextureFileStatus::Found,
                 "SimObjects/Airplanes/Glider/Model/ModelDir_T.dds", "found in the model's folder"},
        FindCase{"NoImageIsStillTheFile", "BROKEN_T.DDS", TextureFileStatus::Found,
                 "SimObjects/Airplanes/Glider/Texture.Blue/broken_t.dds",
                 "found in the texture folder"},
        FindCase{"PanelTexture", "$PANEL_DISPLAY", TextureFileStatus::PanelTexture, "",
                 "panel texture"},
        FindCase{"SimulatorFolderNotSet", "GLOBAL_T.DDS", TextureFileStatus::InSimulatorFolders, "",
                 "in the simulator's folders (texture.cfg fallback.2 (..\\..\\..\\..\\Texture); "
                 "no simulator folder is set); not in "},
        FindCase{"NoName", "", TextureFileStatus::Missing, "", "missing"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextureFinderTest, MissingNamesTheFoldersTried)
{
    TextureFinder finder(tree.model);
    // With no texture.cfg, only red's folder and the model's folder are tried.
    ASSERT_TRUE(finder.ChooseLivery("red")); // its folder has no texture.cfg
    const TextureFileResult result = finder.Find("NOWHERE.DDS");
    EXPECT_EQ(result.Status, TextureFileStatus::Missing);
    const Paths tried = {tree.aircraft / "texture.red", tree.model.parent_path()};
    EXPECT_EQ(result.FoldersTried, tried);
    EXPECT_EQ(result.How, "missing; looked in " + PathUtf8(tried[0]) + "; " + PathUtf8(tried[1]));

    // The blue livery's fallbacks are tried in their numbers' order, each folder once.
    TextureFinder blue(tree.model);
    const TextureFileResult inSimulator = blue.Find("NOWHERE.DDS");
    EXPECT_EQ(inSimulator.Status, TextureFileStatus::InSimulatorFolders);
    EXPECT_EQ(inSimulator.FoldersTried,
              (Paths{tree.aircraft / "Texture.Blue", tree.aircraft / "texture",
                     tree.model.parent_path()}));
}

TEST_F(TextureFinderTest, LooksInTheSimulatorFolderOnceItIsSet)
{
    // The add-on inside the simulator's folder: the fallback resolves where it points.
    TextureFinder inside(tree.model, tree.simulator);
    const TextureFileResult found = inside.Find("GLOBAL_T.DDS");
    EXPECT_EQ(found.Status, TextureFileStatus::Found);
    EXPECT_EQ(found.File, tree.simulator / "Texture" / "global_t.dds");
    EXPECT_EQ(found.How, "found in the simulator's folders through texture.cfg fallback.2 "
                         "(..\\..\\..\\..\\Texture)");

    // The add-on elsewhere (not yet installed): the fallback's named part is taken from the
    // simulator's folder.
    testing::TempDir elsewhere;
    const testing::AddonFolders loose = testing::MakeAddonFolders(elsewhere.path() / "a" / "b");
    // With the loose tree's own Texture folder gone, GLOBAL_T.DDS can come only from
    // tree.simulator.
    std::filesystem::remove_all(loose.simulator / "Texture");
    TextureFinder outside(loose.model, tree.simulator);
    EXPECT_EQ(outside.Find("GLOBAL_T.DDS").File, tree.simulator / "Texture" / "global_t.dds");
    // Once a simulator folder is set, a name found nowhere is Missing rather than
    // InSimulatorFolders.
    EXPECT_EQ(outside.Find("NOWHERE.DDS").Status, TextureFileStatus::Missing);
}

TEST_F(TextureFinderTest, LiveriesComeFromTheCfgSectionsOfTheModelsFolder)
{
    TextureFinder finder(tree.model);
    // Two liveries in the order of their sections, and the first is chosen until another is.
    ASSERT_EQ(finder.Liveries().size(), 2u);
    EXPECT_EQ(finder.Liveries()[0].Label(), "Glider Blue");
    EXPECT_EQ(finder.Liveries()[0].Folder, tree.aircraft / "Texture.Blue");
    EXPECT_EQ(finder.Liveries()[0].Texture, "Blue");
    EXPECT_EQ(finder.Liveries()[1].Label(), "Glider Red");
    EXPECT_EQ(finder.ChosenLivery(), 0u);

    // A livery may be chosen by its texture value, its folder name or its label, in any case.
    for (const char *name : {"red", "TEXTURE.RED", "glider red"}) {
        TextureFinder chosen(tree.model);
        EXPECT_TRUE(chosen.ChooseLivery(name)) << name;
        EXPECT_EQ(chosen.ChosenLivery(), 1u) << name;
        // The red livery's folder holds GLIDER_T.DDS in capitals, found from the small name.
        EXPECT_EQ(chosen.Find("glider_t.dds").File, tree.aircraft / "texture.red" / "GLIDER_T.DDS");
    }
    // A name that matches no livery returns false and leaves the choice as it was.
    EXPECT_FALSE(finder.ChooseLivery("green"));
    EXPECT_EQ(finder.ChosenLivery(), 0u);

    TextureFinder race(tree.raceModel);
    ASSERT_EQ(race.Liveries().size(), 1u);
    EXPECT_EQ(race.Liveries()[0].Label(), "Glider Race");
    EXPECT_EQ(race.Find("GLIDER_T.DDS").File, tree.aircraft / "texture.race" / "glider_t.dds");
}

TEST_F(TextureFinderTest, SceneryUsesTheTextureFolderBesideTheModelsFolder)
{
    // Scenery gets one livery, labelled texture, whose folder sits beside the folder that holds
    // the model file.
    TextureFinder finder(tree.scenery);
    ASSERT_EQ(finder.Liveries().size(), 1u);
    EXPECT_EQ(finder.Liveries()[0].Label(), "texture");
    const TextureFileResult result = finder.Find("Hangar_T.dds");
    EXPECT_EQ(result.Status, TextureFileStatus::Found);
    EXPECT_EQ(result.File, tree.scenery.parent_path().parent_path() / "texture" / "HANGAR_T.DDS");
}

TEST_F(TextureFinderTest, ExactNamesAndLatin1Names)
{
    const auto folder = tree.aircraft / "Texture.Blue";
    // Both canopy_t.dds and canopy_t.BMP now exist; each name finds its own file before the other
    // extension is tried.
    testing::WriteText(folder / "canopy_t.dds", "both extensions: the name itself wins");
    testing::WriteText(folder / testing::PathFromUtf8("Käse_T.dds"), "Latin-1 on disk as UTF-8");
    TextureFinder finder(tree.model);
    EXPECT_EQ(finder.Find("CANOPY_T.DDS").File, folder / "canopy_t.dds");
    EXPECT_EQ(finder.Find("CANOPY_T.BMP").File, folder / "canopy_t.BMP");
    // \xC4 is the Latin-1 form of the Ä in the name written on disk as UTF-8.
    EXPECT_EQ(finder.Find("K\xC4SE_T.DDS").File, folder / testing::PathFromUtf8("Käse_T.dds"));
}

TEST_F(TextureFinderTest, SaysWhenTheSimulatorWouldNotLookThere)
{
    TextureFinder finder(tree.model);
    const TextureFileResult modelFolder = finder.Find("MODELDIR_T.DDS");
    // The model's folder is searched last, but the simulator does not look there, so the result is
    // flagged.
    EXPECT_TRUE(modelFolder.NotWhereTheSimulatorLooks);
    EXPECT_EQ(modelFolder.How, "found in the model's folder (the simulator does not look there: "
                               "it will not show this file)");
    EXPECT_FALSE(finder.Find("GLIDER_T.DDS").NotWhereTheSimulatorLooks);
    EXPECT_FALSE(finder.Find("SHARED_T.DDS").NotWhereTheSimulatorLooks);
}

// Moves the file's or folder's time of change on, as a later change would, whatever the
// resolution of the file system's clock.
// Moves the time of change on, for file systems that keep it in whole seconds. The Windows
// runtime cannot set a folder's time; the folder's own time changed when the file was added.
void Touch(const std::filesystem::path &path)
{
    std::error_code ignored;
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(2), ignored);
}

TEST_F(TextureFinderTest, ReadsFilesAgainOnlyWhenTheyChanged)
{
    std::map<std::string, int> reads;
    // The third argument replaces the cfg reader, so every read is counted by file name.
    TextureFinder finder(tree.model, {}, [&reads](const std::filesystem::path &file) {
        ++reads[PathUtf8(file.filename())];
        return ReadCfgFile(file);
    });
    // Four finds, SHARED_T.DDS among them twice, must read each cfg file only once.
    for (const char *name : {"SHARED_T.DDS", "GLIDER_T.DDS", "NOWHERE.DDS", "SHARED_T.DDS"})
        finder.Find(name);
    EXPECT_EQ(reads, (std::map<std::string, int>{{"Aircraft.CFG", 1}, {"Texture.cfg", 1}}));

    // texture.cfg rewritten: its fallback now leads elsewhere.
    testing::WriteText(Blue("Texture.cfg"), "[fltsim]\r\nfallback.1=..\\texture.red\r\n");
    Touch(Blue("Texture.cfg"));
    // The new fallback leads to texture.red, which has no SHARED_T.DDS, so the search misses and
    // the new folder shows in FoldersTried.
    const TextureFileResult shared = finder.Find("SHARED_T.DDS");
    EXPECT_EQ(shared.Status, TextureFileStatus::Missing);
    EXPECT_EQ(shared.FoldersTried,
              (Paths{tree.aircraft / "Texture.Blue", tree.aircraft / "texture.red",
                     tree.model.parent_path()}));
    EXPECT_EQ(reads, (std::map<std::string, int>{{"Aircraft.CFG", 1}, {"Texture.cfg", 2}}));

    // A file put in a folder already listed is found.
    testing::WriteText(Blue("new_t.dds"), "new");
    // Texture.Blue is listed again once its time moves on, so new_t.dds is found.
    Touch(tree.aircraft / "Texture.Blue");
    EXPECT_EQ(finder.Find("NEW_T.DDS").File, Blue("new_t.dds"));

    // aircraft.cfg changed: the liveries follow, the chosen one stays chosen.
    finder.ChooseLivery("red");
    testing::WriteText(tree.aircraft / "Aircraft.CFG",
                       "[fltsim.0]\ntitle=Glider Green\ntexture=green\n"
                       "[fltsim.1]\ntitle=Glider Red\ntexture=red\n");
    Touch(tree.aircraft / "Aircraft.CFG");
    EXPECT_EQ(finder.Find("GLIDER_T.DDS").File, tree.aircraft / "texture.red" / "GLIDER_T.DDS");
    ASSERT_EQ(finder.Liveries().size(), 2u);
    EXPECT_EQ(finder.Liveries()[0].Label(), "Glider Green");
    EXPECT_EQ(finder.ChosenLivery(), 1u);
    EXPECT_EQ(reads, (std::map<std::string, int>{{"Aircraft.CFG", 2}, {"Texture.cfg", 2}}));

    // Turning to another model of the same aircraft reads nothing unchanged again.
    finder.Open(tree.raceModel);
    finder.Find("GLIDER_T.DDS");
    finder.Open(tree.model);
    finder.Find("GLIDER_T.DDS");
    EXPECT_EQ(reads, (std::map<std::string, int>{{"Aircraft.CFG", 2}, {"Texture.cfg", 2}}));
}

} // namespace
} // namespace hueforge
