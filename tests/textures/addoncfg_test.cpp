// aircraft.cfg and texture.cfg as people write them, seen through the texture lookup.
#include "addonfolders.h"
#include "cfgfile.h"
#include "texturelookup.h"

#include <gtest/gtest.h>

namespace hueforge {
namespace {

// The text as UTF-16 with its byte-order mark, as Notepad saves "Unicode".
std::string Utf16(std::string_view utf8, bool bigEndian)
{
    // The byte-order mark comes first, in the chosen byte order, so a reader can tell the two
    // encodings apart.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each code point that TextCharacters yields from the UTF-8 text becomes one or two UTF-16
    // units.
    for (char32_t c : TextCharacters(utf8)) {
        std::u16string units;
        // Code points above the Basic Multilingual Plane need a surrogate pair: U+1F600 gives
        // 0xF600 after the subtraction, so a high unit of 0xD800 + 0x3D = 0xD83D and a low unit of
        // 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000)
            units = {char16_t(0xD800 + ((c - 0x10000) >> 10)),
                     char16_t(0xDC00 + ((c - 0x10000) & 0x3FF))};
        else
            units = {char16_t(c)};
        for (const char16_t unit : units) {
            // Each 16-bit unit is split into bytes; "å" (U+00E5) gives a high byte of 0x00 and a
            // low byte of 0xE5.
            const char high = char(unit >> 8), low = char(unit & 0xFF);
            // Big-endian puts the high byte first (00 E5); little-endian puts the low byte first
            // (E5 00).
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
    }
    return bytes;
}

TEST(CfgFile, ReadsUtf16AndCommentsAfterValues)
{
    // A comment after the section name, "//" and ";" comments after values, a value left empty but
    // for its comment, and a quoted value holding "//" all appear in one text.
    const std::string text = "[fltsim.0] // the first\r\n"
                             "title=Glider Blå 🛩 // a title\r\n"
                             "model= // the default\r\n"
                             "texture=\"a // b\" ; quoted\r\n";
    // The same text is parsed as UTF-8 without a mark and in both UTF-16 byte orders, and every
    // encoding must give the same section and values.
    for (const std::string &bytes : {text, Utf16(text, false), Utf16(text, true)}) {
        const CfgFile cfg = ParseCfgText(bytes);
        ASSERT_EQ(cfg.Sections.size(), 1u);
        const CfgSection &section = cfg.Sections[0];
        EXPECT_EQ(section.Name, "fltsim.0");
        // The comment and the spaces before it are cut off, while the non-ASCII letters and the
        // character outside the BMP survive.
        EXPECT_EQ(section.Value("title"), "Glider Blå 🛩");
        // A value of nothing but a comment reads as empty, not as the comment.
        EXPECT_EQ(section.Value("model"), "");
        // Inside quotes "//" is part of the value; the quotes and the "; quoted" after them are
        // dropped.
        EXPECT_EQ(section.Value("texture"), "a // b");
    }
    // A lone surrogate is no character, and does not end the text.
    EXPECT_EQ(ParseCfgText(std::string("\xFF\xFE[\0a\0]\0\x00\xD8=\0x\0", 14)).Sections.size(), 1u);
}

struct AddonCfgCase {
    // Used as the test's name by the name generator and by PrintTo, so it must hold only
    // characters googletest allows in a name.
    const char *name;
    std::string aircraftCfg; // empty: the tree's own
    std::string textureCfg;  // of the blue livery; empty: the tree's own
    std::string texture;     // a texture name the glider's model holds
    std::string file;        // where it is found, below the simulator's folder; empty: nowhere
    std::string how;         // what How starts with; "<SIM>" stands for the simulator's folder
    // The labels that Liveries() must give, in this order.
    std::vector<std::string> liveries;
    std::string skipped; // what SkippedSections() ends with
};

// Lets googletest print a failing case by its name rather than as the struct's raw bytes.
void PrintTo(const AddonCfgCase &c, std::ostream *os)
{
    *os << c.name;
}

class AddonCfg : public ::testing::TestWithParam<AddonCfgCase> {
protected:
    // Declared before tree on purpose: members are built in declaration order, so the folder
    // exists before MakeAddonFolders fills it.
    testing::TempDir dir;
    const testing::AddonFolders tree = testing::MakeAddonFolders(dir.path());
};

std::string WithSimulator(std::string text, const std::filesystem::path &simulator)
{
    // Replaces every "<SIM>" (5 characters) with the simulator's path, searching again from the
    // start after each replacement.
    for (std::size_t at; (at = text.find("<SIM>")) != std::string::npos;)
        text.replace(at, 5, PathUtf8(simulator));
    return text;
}

TEST_P(AddonCfg, IsReadAsTheSimulatorReadsIt)
{
    const AddonCfgCase &c = GetParam();
    // An empty aircraftCfg keeps the tree's own file; otherwise the case's text replaces it.
    if (!c.aircraftCfg.empty())
        testing::WriteText(tree.aircraft / "Aircraft.CFG", c.aircraftCfg);
    // texture.cfg always goes into the blue livery's folder, with "<SIM>" filled in so that
    // absolute fallbacks point into this test's tree.
    if (!c.textureCfg.empty())
        testing::WriteText(tree.aircraft / "Texture.Blue" / "Texture.cfg",
                           WithSimulator(c.textureCfg, tree.simulator));

    // Only the model's path is given here, so an absolute fallback must be found from its own
    // text.
    TextureFinder finder(tree.model);
    std::vector<std::string> liveries;
    for (const TextureLivery &livery : finder.Liveries())
        liveries.push_back(livery.Label());
    EXPECT_EQ(liveries, c.liveries);
    // ends_with("") is true for any text, so this check alone would pass whatever was skipped.
    EXPECT_TRUE(finder.SkippedSections().ends_with(c.skipped)) << finder.SkippedSections();
    // Pins the empty case: an empty expectation demands that nothing was skipped, and a non-empty
    // one that something was.
    EXPECT_EQ(finder.SkippedSections().empty(), c.skipped.empty());

    const TextureFileResult found = finder.Find(c.texture);
    // The expected path is normalised so that its "/" separators compare equal to the finder's
    // path; an empty file means the finder must return an empty path.
    EXPECT_EQ(found.File, c.file.empty() ? std::filesystem::path()
                                         : (tree.simulator / c.file).lexically_normal());
    const std::string how = WithSimulator(c.how, tree.simulator);
    // Only the start of How is checked, so text the finder adds after it does not break the case.
    EXPECT_EQ(found.How.substr(0, how.size()), how) << found.How;
}

// Two CRLF sections, the red one first, with a non-ASCII letter in a title so that the UTF-16
// cases must decode it; [fltsim.1] has no model line at all.
const std::string RedFirst = "[fltsim.0]\r\n"
                             "title=Glider Rød\r\n"
                             "model=\r\n"
                             "texture=red\r\n"
                             "[fltsim.1]\r\n"
                             "title=Glider Blue\r\n"
                             "texture=Blue\r\n";
// The expected names differ in case from the texture name "GLIDER_T.DDS" and from the livery's
// texture= value, so these cases expect the lookup to ignore case in folders and files alike.
const std::string BlueGlider = "SimObjects/Airplanes/Glider/Texture.Blue/Glider_T.dds";
// Points to the red livery's folder, which is listed first in RedFirst, so it is searched before
// the blue one.
const std::string RedGlider = "SimObjects/Airplanes/Glider/texture.red/GLIDER_T.DDS";

// GapInNumbering expects the sections to stop at the first missing number, so only [fltsim.0]
// gives a livery and the later ones are reported as skipped. NoFirstSection, with no [fltsim.0],
// leaves a single livery labelled "texture" and the texture missing. The fallback cases put no
// file in the livery folders, so the texture is found only through texture.cfg: "..\texture" is
// taken relative to the livery folder, and "<SIM>/Texture" is absolute.
INSTANTIATE_TEST_SUITE_P(
    Cfgs, AddonCfg,
    ::testing::Values(AddonCfgCase{"Utf16LittleEndian",
                                   Utf16(RedFirst, false),
                                   "",
                                   "GLIDER_T.DDS",
                                   RedGlider,
                                   "found in the texture folder",
                                   {"Glider Rød", "Glider Blue"},
                                   ""},
                      AddonCfgCase{"Utf16BigEndian",
                                   Utf16(RedFirst, true),
                                   "",
                                   "GLIDER_T.DDS",
                                   RedGlider,
                                   "found in the texture folder",
                                   {"Glider Rød", "Glider Blue"},
                                   ""},
                      AddonCfgCase{"SlashComments",
                                   "[fltsim.0] // ours\n"
                                   "title=Glider Red //the red one\n"
                                   "model= // the default\n"
                                   "texture=red //red livery\n",
                                   "",
                                   "GLIDER_T.DDS",
                                   RedGlider,
                                   "found in the texture folder",
                                   {"Glider Red"},
                                   ""},
                      AddonCfgCase{"SemicolonComments",
                                   "[fltsim.0]\n"
                                   "title=Glider Red\n"
                                   "model= ; the default\n"
                                   "texture=red\t; red livery\n",
                                   "",
                                   "GLIDER_T.DDS",
                                   RedGlider,
                                   "found in the texture folder",
                                   {"Glider Red"},
                                   ""},
                      AddonCfgCase{"GapInNumbering",
                                   "[fltsim.0]\ntitle=Glider Blue\ntexture=Blue\n"
                                   "[fltsim.2]\ntitle=Glider Red\ntexture=red\n"
                                   "[fltsim.5]\ntitle=Glider Race\nmodel=race\ntexture=race\n",
                                   "",
                                   "GLIDER_T.DDS",
                                   BlueGlider,
                                   "found in the texture folder",
                                   {"Glider Blue"},
                                   "skipped: [fltsim.2], [fltsim.5]"},
                      AddonCfgCase{"NoFirstSection",
                                   "[fltsim.1]\ntitle=Glider Red\ntexture=red\n",
                                   "",
                                   "GLIDER_T.DDS",
                                   "",
                                   "missing",
                                   {"texture"},
                                   "skipped: [fltsim.1]"},
                      AddonCfgCase{"RelativeFallbackWithComment",
                                   "",
                                   "[fltsim]\nfallback.1=..\\texture // shared\n",
                                   "SHARED_T.DDS",
                                   "SimObjects/Airplanes/Glider/texture/Shared_T.dds",
                                   "found through texture.cfg fallback.1 (..\\texture)",
                                   {"Glider Blue", "Glider Red"},
                                   ""},
                      AddonCfgCase{"AbsoluteFallback",
                                   "",
                                   "[fltsim]\nfallback.1=<SIM>/Texture ; global\n",
                                   "GLOBAL_T.DDS",
                                   "Texture/global_t.dds",
                                   "found through texture.cfg fallback.1 (<SIM>/Texture)",
                                   {"Glider Blue", "Glider Red"},
                                   ""},
                      AddonCfgCase{"Utf16TextureCfg",
                                   "",
                                   Utf16("[fltsim]\r\nfallback.1=..\\texture\r\n", false),
                                   "SHARED_T.DDS",
                                   "SimObjects/Airplanes/Glider/texture/Shared_T.dds",
                                   "found through texture.cfg fallback.1 (..\\texture)",
                                   {"Glider Blue", "Glider Red"},
                                   ""}),
    [](const auto &info) { return std::string(info.param.name); });

#ifndef _WIN32
// Runs only off Windows, where a path starting with a drive letter cannot name a folder.
TEST(AddonCfgPaths, AbsoluteFallbacksStandAsWritten)
{
    testing::TempDir dir;
    const testing::AddonFolders tree = testing::MakeAddonFolders(dir.path());
    // Written with "\" and in other case, the folder is still found; a drive's folder is not
    // on this system.
    std::string backslashed = PathUtf8(tree.simulator / "TEXTURE");
    // The absolute path is rewritten with "\" separators and "TEXTURE" in upper case, as a Windows
    // user would type it.
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // fallback.1 names a drive's folder and fallback.2 the rewritten path to the simulator's real
    // Texture folder.
    testing::WriteText(tree.aircraft / "Texture.Blue" / "Texture.cfg",
                       "[fltsim]\nfallback.1=C:\\FSX\\Texture\nfallback.2=" + backslashed + "\n");
    // This time the simulator's folder is passed too, and How is expected to mention it.
    TextureFinder finder(tree.model, tree.simulator);
    const TextureFileResult found = finder.Find("GLOBAL_T.DDS");
    // The real folder's own spelling, "Texture", is returned, not the upper-case spelling from the
    // configuration.
    EXPECT_EQ(found.File, tree.simulator / "Texture" / "global_t.dds");
    // How quotes the fallback exactly as it was written, backslashes and case included.
    EXPECT_EQ(found.How, "found in the simulator's folders through texture.cfg fallback.2 (" +
                             backslashed + ")");
    const TextureFileResult missing = finder.Find("NOWHERE.DDS");
    EXPECT_EQ(missing.Status, TextureFileStatus::Missing);
    // A texture found nowhere lists the drive fallback as not looked up, with the reason in
    // parentheses, at the end of How.
    EXPECT_TRUE(missing.How.ends_with(
        "; not looked up: texture.cfg fallback.1 (C:\\FSX\\Texture) (a drive's folder)"))
        << missing.How;
}
#endif

} // namespace
} // namespace hueforge
