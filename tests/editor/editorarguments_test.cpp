/*
 * Runs ParseEditorArguments over a table of argument lists and checks all three results of each
 * row: the action, the file and the error text. The rows fix the rules the parser keeps. "--help"
 * or "-h" beats "--version". "--version" beats a file and an unknown option, although the unknown
 * option's error text is still kept. A lone "-", and every word after "--", is a file name. Only
 * the first error is reported. Two further tests feed Qt string lists to the parser and check the
 * version line.
 */
#include "editorarguments.h"
#include "hueforgeversion.h"

#include <gtest/gtest.h>

namespace hueforge {
namespace {

using Action = EditorArguments::Action;

// One table row: name labels the generated test, and an empty file or error text means none is
// expected.
struct ArgumentsCase {
    const char *name;
    std::vector<std::string_view> arguments;
    Action action;
    const char *file;
    const char *error;
};

// GoogleTest calls this to print a failing parameter, so a failure shows the row's name instead of
// the struct's raw bytes.
void PrintTo(const ArgumentsCase &row, std::ostream *out)
{
    *out << row.name;
}

class EditorArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(EditorArgumentsTest, GivesTheActionAndTheFile)
{
    // The same parse result is compared on all three fields, so a row fails if any one of them
    // differs.
    const EditorArguments parsed = ParseEditorArguments(GetParam().arguments);
    EXPECT_EQ(parsed.What, GetParam().action);
    EXPECT_EQ(parsed.File, GetParam().file);
    EXPECT_EQ(parsed.Error, GetParam().error);
}

// Case names double as GoogleTest identifiers, so they must stay unique and use only letters and
// digits.
const ArgumentsCase ArgumentsCases[] = {
    {"Nothing", {}, Action::Run, "", ""},
    {"OneFile", {"/models/glider.mdl"}, Action::Run, "/models/glider.mdl", ""},
    {"RelativeFileWithBlanks", {"v2: plane.mdl"}, Action::Run, "v2: plane.mdl", ""},
    {"DashAloneIsAFile", {"-"}, Action::Run, "-", ""},
    {"FileAfterDoubleDash", {"--", "--help"}, Action::Run, "--help", ""},
    {"Help", {"--help"}, Action::Help, "", ""},
    {"ShortHelp", {"-h"}, Action::Help, "", ""},
    {"Version", {"--version"}, Action::Version, "", ""},
    {"HelpWinsOverVersion", {"--version", "--help"}, Action::Help, "", ""},
    {"VersionWinsOverAFile", {"a.mdl", "--version"}, Action::Version, "", ""},
    {"VersionWinsOverAnUnknownOption",
     {"-platform", "--version"},
     Action::Version,
     "",
     "unknown option '-platform'"},
    {"UnknownOption", {"--open", "a.mdl"}, Action::UsageError, "", "unknown option '--open'"},
    {"TwoFiles",
     {"a.mdl", "b.mdl"},
     Action::UsageError,
     "",
     "only one file can be opened, 'b.mdl' is a second one"},
    {"EmptyFileName", {""}, Action::UsageError, "", "an empty file name"},
    {"FirstErrorIsReported", {"--x", "a", "b"}, Action::UsageError, "", "unknown option '--x'"},
};

INSTANTIATE_TEST_SUITE_P(Table, EditorArgumentsTest, testing::ValuesIn(ArgumentsCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The toolkit's own options are words after one dash; none reads as -h, and one that is
// unknown is named as given. Qt's UTF-16 arguments are read as they are.
TEST(EditorArguments, OneDashWordsAreWholeOptions)
{
    // A one-dash word is matched whole, so "-graphicssystem" is rejected as one unknown option and
    // is never read as "-h" or a file.
    const EditorArguments graphics = ParseEditorArguments(
        QStringList{QStringLiteral("-graphicssystem"), QStringLiteral("a.mdl")});
    EXPECT_EQ(graphics.What, Action::UsageError);
    EXPECT_EQ(graphics.Error, "unknown option '-graphicssystem'");

    const EditorArguments withValue =
        ParseEditorArguments(QStringList{QStringLiteral("--open=a.mdl")});
    EXPECT_EQ(withValue.Error, "unknown option '--open=a.mdl'");

    const EditorArguments named =
        ParseEditorArguments(QStringList{QString::fromUtf8("Mod\xC3\xA8les/\xCE\xA9.mdl")});
    EXPECT_EQ(named.What, Action::Run);
    EXPECT_EQ(named.File, "Mod\xC3\xA8les/\xCE\xA9.mdl");
}

TEST(EditorArguments, VersionLineIsTheProgramNameAndTheProjectVersion)
{
    // The version line is the program name, one space, then VersionString unchanged.
    EXPECT_EQ(EditorVersionLine(), std::string("hueforge ") + VersionString);
}

} // namespace
} // namespace hueforge
