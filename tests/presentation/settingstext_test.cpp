/*
 * Table-driven tests for three text helpers: reading an integer setting, making an application
 * title from an executable's path, and splitting a chosen path into folder and file name. Each
 * suite follows the same pattern. A row struct holds a case name, the input and the expected
 * output, and a TEST_P checks one row. INSTANTIATE_TEST_SUITE_P then runs the whole table, using
 * each row's name as the test name.
 */
#include "settingstext.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using hueforge::ApplicationTitleFromPath;
using hueforge::ParseSettingsInteger;
using hueforge::SettingsIntegerOr;
using hueforge::SplitChosenPath;

struct IntegerCase {
    const char *name;
    const char *text;
    std::optional<std::int32_t> expected;
};

// With this overload, googletest prints only the row's name for a failing parameter instead of
// dumping the struct's bytes.
void PrintTo(const IntegerCase &row, std::ostream *out)
{
    *out << row.name;
}

class SettingsIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(SettingsIntegerTest, ParsesByTheStoreRules)
{
    EXPECT_EQ(ParseSettingsInteger(GetParam().text), GetParam().expected);
    // The fallback must equal the parsed value exactly where parsing succeeds, and 77 otherwise.
    // For example, "-1" gives -1 and "40px" gives 77. No row expects 77, so a wrongly taken
    // fallback cannot pass by accident.
    EXPECT_EQ(SettingsIntegerOr(GetParam().text, 77), GetParam().expected.value_or(77));
}

// Decimal text may have one sign and leading blanks or tabs, and must fit in 32 bits. Hex needs a
// 0x, 0X, $, x or X prefix and takes no sign. Up to eight hex digits are read as a bit pattern, so
// "$80000000" gives INT32_MIN and "0xFFFFFFFF" gives -1, while nine digits are rejected. For
// example, "XaB" is 10*16+11 = 171. Anything after the number, including one blank, rejects the
// whole text.
const IntegerCase IntegerCases[] = {
    {"PlainDecimal", "40", 40},
    {"NegativeDecimal", "-1", -1},
    {"PlusSign", "+12", 12},
    {"LeadingBlanks", "   60", 60},
    {"LeadingTab", "\t7", 7},
    {"LargestInt", "2147483647", 2147483647},
    {"SmallestInt", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"AboveRange", "2147483648", std::nullopt},
    {"BelowRange", "-2147483649", std::nullopt},
    {"ZeroXLower", "0x64", 100},
    {"ZeroXUpper", "0X64", 100},
    {"Dollar", "$ff", 255},
    {"XLower", "x1A", 26},
    {"XUpper", "XaB", 171},
    {"EightHexDigitsTopBitSet", "$80000000", std::numeric_limits<std::int32_t>::min()},
    {"AllBitsSet", "0xFFFFFFFF", -1},
    {"NineHexDigits", "0x100000000", std::nullopt},
    {"PrefixWithoutDigits", "0x", std::nullopt},
    {"DollarAlone", "$", std::nullopt},
    {"SignBeforePrefix", "-0x10", std::nullopt},
    {"SignAfterPrefix", "$-10", std::nullopt},
    {"PlusBeforeMinus", "+-5", std::nullopt},
    {"DoubleMinus", "--5", std::nullopt},
    {"SignAlone", "-", std::nullopt},
    {"Letters", "abc", std::nullopt},
    {"Empty", "", std::nullopt},
    {"BlanksOnly", "   ", std::nullopt},
    {"TrailingBlank", "40 ", std::nullopt},
    {"TrailingLetters", "40px", std::nullopt},
    {"DecimalPoint", "4.0", std::nullopt},
    {"HexDigitsWithoutPrefix", "1F", std::nullopt},
    {"BlankInsidePrefix", "0 x10", std::nullopt},
};

// Row names become test names such as
// Table/SettingsIntegerTest.ParsesByTheStoreRules/PlainDecimal. They must therefore be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SettingsIntegerTest, testing::ValuesIn(IntegerCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct TitleCase {
    const char *name;
    const char *path;
    const char *title;
};

void PrintTo(const TitleCase &row, std::ostream *out)
{
    *out << row.name;
}

class ApplicationTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, IsTheCapitalisedFileNameBeforeItsFirstDot)
{
    EXPECT_EQ(ApplicationTitleFromPath(GetParam().path), GetParam().title);
}

// The title is the text after the last slash or backslash, cut at the first dot there, with the
// first character raised and the rest lowered. For example, "TINTMARK1X_XX.EXE" gives
// "Tintmark1x_xx", and a leading digit stays as it is in "7zip". A dot in a folder name does not
// cut anything.
const TitleCase TitleCases[] = {
    {"LowerCaseFirstLetterRaised", "/usr/local/bin/hueforge", "Hueforge"},
    {"WindowsUpperCase", "C:\\Program Files\\Corvane\\HUEFORGE.EXE", "Hueforge"},
    {"CutAtFirstDot", "/opt/Hue.Forge.exe", "Hue"},
    {"MixedCase", "/x/TintMark", "Tintmark"},
    {"NoFolder", "HueForge", "Hueforge"},
    {"DotInFolderOnly", "/x.y/Editor", "Editor"},
    {"UnderscoreAndDigits", "/opt/X/TINTMARK1X_XX.EXE", "Tintmark1x_xx"},
    {"DigitFirst", "/x/7ZIP", "7zip"},
    {"OneLetter", "/x/h", "H"},
    {"Empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, ApplicationTitleTest, testing::ValuesIn(TitleCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct PathCase {
    const char *name;
    hueforge::PathStyle style;
    const char *path;
    const char *folder;
    const char *file;
};

void PrintTo(const PathCase &row, std::ostream *out)
{
    *out << row.name;
}

class ChosenPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(ChosenPathTest, SplitsAfterTheLastSeparatorOfThePlatform)
{
    const auto parts = SplitChosenPath(GetParam().path, GetParam().style);
    EXPECT_EQ(parts.Folder, GetParam().folder);
    EXPECT_EQ(parts.Name, GetParam().file);
}

constexpr auto Windows = hueforge::PathStyle::Windows;
constexpr auto Posix = hueforge::PathStyle::Posix;

// In Windows style the split falls after the last backslash, slash or drive colon. In Posix style
// only a slash splits, so colons and backslashes stay in the name. The folder keeps its separator,
// so Folder + Name gives back the input. For example, "C:\\a/b\\c.mdl" splits at the final
// backslash. With no separator the folder is empty.
const PathCase PathCases[] = {
    {"WindowsFolder", Windows, "D:\\Models\\glider.mdl", "D:\\Models\\", "glider.mdl"},
    {"WindowsSlashFolder", Windows, "/home/pilot/models/glider.mdl", "/home/pilot/models/",
     "glider.mdl"},
    {"WindowsDriveOnly", Windows, "D:glider.mdl", "D:", "glider.mdl"},
    {"WindowsMixedSeparatorsLastWins", Windows, "C:\\a/b\\c.mdl", "C:\\a/b\\", "c.mdl"},
    {"WindowsNoSeparator", Windows, "glider.mdl", "", "glider.mdl"},
    {"UnixFolder", Posix, "/home/pilot/models/glider.mdl", "/home/pilot/models/", "glider.mdl"},
    {"UnixRootFile", Posix, "/glider.mdl", "/", "glider.mdl"},
    {"UnixColonIsPartOfTheName", Posix, "/home/pilot/v2: plane.mdl", "/home/pilot/",
     "v2: plane.mdl"},
    {"UnixBackslashIsPartOfTheName", Posix, "/home/pilot/a\\b.mdl", "/home/pilot/", "a\\b.mdl"},
    {"UnixColonInFolder", Posix, "/mnt/c:/models/glider.mdl", "/mnt/c:/models/", "glider.mdl"},
    {"UnixNoSeparator", Posix, "v2:glider.mdl", "", "v2:glider.mdl"},
    {"Empty", Posix, "", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, ChosenPathTest, testing::ValuesIn(PathCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
