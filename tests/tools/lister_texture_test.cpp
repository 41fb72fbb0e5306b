// hueforge-list names the texture files behind the names, run as a script would run it.
#include "addonfolders.h"
#include "runtool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hueforge {
namespace {

using testing::Quoted;

// Each test gets a fresh temporary folder and add-on tree. dir is declared before tree, so it
// already exists when MakeAddonFolders builds inside dir.path().
class ListerTextureFiles : public ::testing::Test {
protected:
    testing::ToolRun List(const std::string &options) const
    {
        // Options come first, then the quoted model path; the lister's path comes straight from
        // the build, not through TestFile.
        return testing::RunTool(HUEFORGE_LIST_PATH, options + " " + Quoted(tree.model));
    }
    static std::filesystem::path FileOf(const nlohmann::json &entry)
    {
        // Compares as filesystem paths, not as text. get<std::string> throws on a null "path", so
        // entries without a file are checked with is_null instead.
        return testing::PathFromUtf8(entry["path"].get<std::string>());
    }

    testing::TempDir dir;
    const testing::AddonFolders tree = testing::MakeAddonFolders(dir.path());
};

TEST_F(ListerTextureFiles, JsonNamesTheFileOfEachTexture)
{
    const auto run = List("--json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    const auto &files = document["textureFiles"];
    // There must be one textureFiles entry for each texture name.
    ASSERT_EQ(files.size(), document["textures"].size());
    EXPECT_EQ(FileOf(files[0]), tree.aircraft / "Texture.Blue" / "Glider_T.dds");
    EXPECT_EQ(files[2]["how"], "found through texture.cfg fallback.1 (..\\texture)");
    EXPECT_TRUE(files[3]["path"].is_null());
    EXPECT_EQ(FileOf(files[4]), tree.model.parent_path() / "ModelDir_T.dds");
    EXPECT_EQ(files[5]["how"], "panel texture: drawn by the simulator, no file");
    EXPECT_EQ(document["liveries"], nlohmann::json({"Glider Blue", "Glider Red"}));
    EXPECT_EQ(document["livery"], "Glider Blue");
}

TEST_F(ListerTextureFiles, LiveryAndSimulatorFolderChooseWhereToLook)
{
    // The livery is chosen here by its folder name and reported by its title "Glider Red"; the
    // expected file name differs in letter case from the other livery's.
    const auto red = List("--json --livery texture.red");
    ASSERT_EQ(red.exitCode, 0) << red.err;
    const auto redDocument = nlohmann::json::parse(red.out);
    EXPECT_EQ(FileOf(redDocument["textureFiles"][0]),
              tree.aircraft / "texture.red" / "GLIDER_T.DDS");
    EXPECT_EQ(redDocument["livery"], "Glider Red");

    const auto simulator = List("--json --simulator " + Quoted(tree.simulator));
    ASSERT_EQ(simulator.exitCode, 0) << simulator.err;
    // Given the simulator folder, entry 3, which has no path without it, resolves to a file in
    // that folder's Texture directory.
    EXPECT_EQ(FileOf(nlohmann::json::parse(simulator.out)["textureFiles"][3]),
              tree.simulator / "Texture" / "global_t.dds");
}

TEST_F(ListerTextureFiles, WarnsOfLiveriesTheSimulatorSkips)
{
    testing::WriteText(tree.aircraft / "Aircraft.CFG", "[fltsim.1]\ntexture=Blue\n");
    const auto run = List("--json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The warning goes to standard error while the run still succeeds.
    EXPECT_EQ(run.err, "hueforge-list: warning: Aircraft.CFG has no [fltsim.0], where the "
                       "simulator stops reading; skipped: [fltsim.1]\n");
    EXPECT_EQ(nlohmann::json::parse(run.out)["liveries"], nlohmann::json({"texture"}));
}

TEST_F(ListerTextureFiles, WrongLiveriesAndOptionsWithoutJsonAreUsageErrors)
{
    const auto green = List("--json --livery green");
    EXPECT_EQ(green.exitCode, 64);
    EXPECT_EQ(green.out, "");
    EXPECT_EQ(green.err, "hueforge-list: no livery \"green\" uses the model; its liveries: "
                         "\"Glider Blue\" \"Glider Red\"\n");
    // --livery and --simulator without --json, and --livery without a value, are all usage errors
    // that leave standard output empty.
    for (const char *options :
         {"--livery red", "--simulator x", "--textures --livery red", "--json --livery"}) {
        const auto run = List(options);
        EXPECT_EQ(run.exitCode, 64) << options;
        EXPECT_EQ(run.out, "") << options;
    }
}

} // namespace
} // namespace hueforge
