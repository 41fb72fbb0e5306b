/*
 * Tests the about box's logic without widgets: version text from fixed version words, padded
 * library lines and the companion library table. It also covers versions read from file names and
 * from symbolic links in search folders, and on Windows from version resources. The folder tests
 * build their own files under a per-test temporary root and are skipped on Windows.
 */
#include "aboutcontent.h"
#include "libraryfolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using namespace hueforge;

namespace {

struct VersionCase {
    const char *name;
    // The major, minor, third and fourth parts, as given to MakeProductVersion.
    std::uint16_t parts[4];
    const char *text;
};

class VersionTextTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTextTest, MajorThenLeastSignificantWord)
{
    const VersionCase &c = GetParam();
    EXPECT_EQ(VersionText(MakeProductVersion(c.parts[0], c.parts[1], c.parts[2], c.parts[3])),
              c.text);
}

// VersionText prints the major part, a fixed "00", then the third part times 65536 plus the
// fourth, read as a signed 32-bit word. So {3,0,1,2} gives 65538, {4,0,0x8000,0} gives 0x80000000
// shown as -2147483648, and all ones give -1.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionTextTest,
    ::testing::Values(VersionCase{"Plain", {2, 0, 0, 7}, "2.00.7"},
                      VersionCase{"AllZeroBelowMajor", {1, 0, 0, 0}, "1.00.0"},
                      VersionCase{"MinorNotShown", {1, 5, 0, 12}, "1.00.12"},
                      VersionCase{"ThirdPartTimes65536", {3, 0, 1, 2}, "3.00.65538"},
                      VersionCase{"WordIsSigned", {4, 0, 0x8000, 0}, "4.00.-2147483648"},
                      VersionCase{"AllOnes", {65535, 65535, 65535, 65535}, "65535.00.-1"}),
    [](const auto &info) { return std::string(info.param.name); });

struct LineCase {
    const char *name;
    const char *file;
    bool found;
    const char *line;
};

class LibraryLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LibraryLineTest, PaddedToTwelveThenVersionOrNotFound)
{
    const LineCase &c = GetParam();
    // Every case uses the same version, so only the name and its padding vary.
    const auto version = c.found ? std::optional(MakeProductVersion(4, 0, 0, 2)) : std::nullopt;
    EXPECT_EQ(LibraryLine(c.file, version), c.line);
}

// Names are padded with spaces to twelve characters, then " -   " follows. A longer name is
// neither cut nor padded, as the thirteen-character case shows.
INSTANTIATE_TEST_SUITE_P(
    Names, LibraryLineTest,
    ::testing::Values(LineCase{"SevenCharacters", "abc.dll", true, "abc.dll      -   4.00.2"},
                      LineCase{"NineCharacters", "cvmath.so", true, "cvmath.so    -   4.00.2"},
                      LineCase{"ElevenCharacters", "cvgauges.so", true, "cvgauges.so  -   4.00.2"},
                      LineCase{"TwelveCharacters", "cvtexture.so", true, "cvtexture.so -   4.00.2"},
                      LineCase{"LongerThanTwelve", "thirteen.so.x", true,
                               "thirteen.so.x -   4.00.2"},
                      LineCase{"Missing", "abc.dll", false, "abc.dll      -   Not found"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LibraryRows, LineAndDescriptionShareTheirIndex)
{
    LibraryRows rows;
    // A row with a version and a row without one each add one line and one description.
    AddLibraryLine(rows, CompanionLibraries[0], std::nullopt);
    AddLibraryLine(rows, CompanionLibraries[1], MakeProductVersion(2, 0, 0, 7));
    ASSERT_EQ(rows.Lines.size(), 2u);
    ASSERT_EQ(rows.Descriptions.size(), 2u);
    EXPECT_EQ(rows.Lines[1],
              LibraryLine(CompanionLibraries[1].FileName, MakeProductVersion(2, 0, 0, 7)));
    EXPECT_EQ(rows.Descriptions[1], CompanionLibraries[1].Description);
}

TEST(CompanionLibrariesTable, NineDistinctBareShortNamesWithShapedDescriptions)
{
    std::set<std::string_view> names;
    for (const CompanionLibrary &library : CompanionLibraries) {
        SCOPED_TRACE(std::string(library.FileName));
        names.insert(library.FileName);
        // Twelve characters at most keeps every line's dash in the same column.
        EXPECT_LE(library.FileName.size(), 12u);
        EXPECT_EQ(library.FileName.find('/'), std::string_view::npos);
        const std::string head = std::string(library.FileName) + "\n\n";
        // Each description opens with its file name and a blank line, and has more after it.
        EXPECT_EQ(library.Description.substr(0, head.size()), head);
        EXPECT_GT(library.Description.size(), head.size());
    }
    EXPECT_EQ(names.size(), 9u);
}

struct FileNameCase {
    const char *name;
    const char *file;
    std::optional<std::string> text;
};

class VersionFromFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(VersionFromFileNameTest, LastFourNumbers)
{
    const auto version = VersionFromFileName(GetParam().file);
    EXPECT_EQ(version ? std::optional(VersionText(*version)) : std::nullopt, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Names, VersionFromFileNameTest,
    ::testing::Values(FileNameCase{"Versioned", "cvkit.so.2.0.0.7", "2.00.7"},
                      FileNameCase{"FiveNumbersTakesLastFour", "a.so.9.3.0.1.2", "3.00.65538"},
                      FileNameCase{"ThreeNumbers", "cvkit.so.2.0.7", std::nullopt},
                      FileNameCase{"Unversioned", "cvkit.so", std::nullopt},
                      FileNameCase{"OnlyNumbers", "1.2.3.4", std::nullopt},
                      FileNameCase{"EmptyPart", "a.so.1..3.4", std::nullopt},
                      FileNameCase{"PartBeyond16Bits", "a.so.1.2.3.65536", std::nullopt},
                      FileNameCase{"SignNotANumber", "a.so.1.2.3.+4", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LibrarySearchFolders, ProgramFolderThenLoaderPathThenSystem)
{
    // Loader path entries are split on ":" and ";" with empty entries dropped. So
    // "/one::/two;/three:" gives three folders after the program folder, then the system folders
    // follow.
    const auto folders = LibrarySearchFolders("/opt/hueforge", "/one::/two;/three:");
    // ASSERT_GE allows further system folders after the two checked.
    ASSERT_GE(folders.size(), 6u);
    EXPECT_EQ(folders[0], fs::path("/opt/hueforge"));
    EXPECT_EQ(folders[1], fs::path("/one"));
    EXPECT_EQ(folders[2], fs::path("/two"));
    EXPECT_EQ(folders[3], fs::path("/three"));
    EXPECT_EQ(folders[4], fs::path("/lib"));
    EXPECT_EQ(folders[5], fs::path("/usr/lib"));
}

class LibraryFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        // GTEST_SKIP in SetUp skips the body too. root stays empty, which TearDown checks before
        // removing anything.
        GTEST_SKIP() << "versions in symbolic link names are how Linux libraries carry them";
#endif
        // The random seed and test name make the root unique per run and per test, and remove_all
        // clears anything left from an earlier run.
        root = fs::temp_directory_path() /
               ("hueforge-aboutlogic-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "first");
        fs::create_directories(root / "second");
    }
    void TearDown() override
    {
        if (!root.empty())
            fs::remove_all(root);
    }
    void touch(const fs::path &file)
    {
        // Writes one byte so the name exists as a regular file.
        std::ofstream(file) << "x";
    }
    std::optional<std::string> find(std::string_view name)
    {
        // The folders are searched in the order given, first before second.
        const auto version = FindLibraryVersion(name, {root / "first", root / "second"});
        return version ? std::optional(VersionText(*version)) : std::nullopt;
    }
    fs::path root;
};

TEST_F(LibraryFolders, SymlinkToVersionedFile)
{
    touch(root / "second" / "cvkit.so.2.0.0.7");
    fs::create_symlink("cvkit.so.2.0.0.7", root / "second" / "cvkit.so");
    // The version comes from the link target's name, not from the link's own name.
    EXPECT_EQ(find("cvkit.so"), "2.00.7");
}

TEST_F(LibraryFolders, FirstFolderWinsEvenWithoutVersion)
{
    touch(root / "first" / "cvkit.so");
    touch(root / "second" / "cvkit.so.2.0.0.7");
    fs::create_symlink("cvkit.so.2.0.0.7", root / "second" / "cvkit.so");
    // The unversioned file in the first folder ends the search, so the versioned one in the second
    // folder is never reached.
    EXPECT_EQ(find("cvkit.so"), std::nullopt);
}

TEST_F(LibraryFolders, MissingDanglingAndDirectoriesAreNotFound)
{
    fs::create_symlink("gone.so.1.0.0.0", root / "first" / "dangling.so");
    fs::create_directories(root / "first" / "folder.so.1.0.0.0");
    fs::create_symlink("folder.so.1.0.0.0", root / "first" / "folder.so");
    EXPECT_EQ(find("missing.so"), std::nullopt);
    EXPECT_EQ(find("dangling.so"), std::nullopt);
    // A link to nothing, a link to a directory and an absent name all give no version.
    EXPECT_EQ(find("folder.so"), std::nullopt);
}

TEST_F(LibraryFolders, ChainOfSymlinksAndFullPath)
{
    touch(root / "second" / "cvmath.so.1.5.0.12");
    fs::create_symlink("cvmath.so.1.5.0.12", root / "second" / "cvmath.so.1");
    fs::create_symlink("cvmath.so.1", root / "second" / "cvmath.so");
    // Two links are followed to the final versioned file, and a full path is read directly without
    // the folder list.
    EXPECT_EQ(find("cvmath.so"), "1.00.12");
    EXPECT_EQ(find((root / "second" / "cvmath.so").string()), "1.00.12");
}

#ifdef _WIN32

std::optional<std::string> TextOf(const std::optional<FixedVersionInfo> &version)
{
    return version ? std::optional(VersionText(*version)) : std::nullopt;
}

TEST(VersionResource, ReadByFullPath)
{
    using hueforge::testing::LibraryFolderOnPath;
    EXPECT_EQ(TextOf(ReadVersionResource(LibraryFolderOnPath::Built("1.5.0.12"))), "1.00.12");
    EXPECT_EQ(TextOf(ReadVersionResource(LibraryFolderOnPath::Built("2.0.0.7"))), "2.00.7");
    EXPECT_EQ(TextOf(ReadVersionResource(LibraryFolderOnPath::Built("3.0.1.2"))), "3.00.65538");
}

TEST(VersionResource, NoneWithoutAResourceOrWithoutAFile)
{
    using hueforge::testing::LibraryFolderOnPath;
    EXPECT_EQ(ReadVersionResource(LibraryFolderOnPath::Built("none")), std::nullopt);
    EXPECT_EQ(ReadVersionResource(LibraryFolderOnPath::Built("9.9.9.9")), std::nullopt);
    EXPECT_EQ(ReadVersionResource("hueforge-no-such-library.dll"), std::nullopt);
}

TEST(VersionResource, BareNameIsLookedUpAsWindowsLooksUpALibrary)
{
    hueforge::testing::LibraryFolderOnPath path;
    path.Add("cvmath.dll", "1.5.0.12");
    path.Add("cvkit.dll", "none");
    // The bare name is found in the folder that LibraryFolderOnPath puts on the search path.
    EXPECT_EQ(TextOf(ReadVersionResource("cvmath.dll")), "1.00.12");
    EXPECT_EQ(ReadVersionResource("cvkit.dll"), std::nullopt) << "found, but without a version";
    EXPECT_EQ(TextOf(ReadVersionResource(path.Folder() / u8"cvmath.dll")), "1.00.12")
        << "a full path in two scripts";
}

TEST(VersionResource, AProgramWithoutAVersionResourceHasNoVersion)
{
    // The test executable carries no version resource, so ProgramVersion gives nothing.
    EXPECT_EQ(ProgramVersion(), std::nullopt);
}

TEST(CompanionLibrariesTable, WindowsNamesAreDlls)
{
    for (const CompanionLibrary &library : CompanionLibraries)
        EXPECT_TRUE(library.FileName.ends_with(".dll")) << library.FileName;
}

#endif

} // namespace
