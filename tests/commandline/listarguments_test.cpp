#include "listarguments.h"

#include <gtest/gtest.h>

namespace hueforge {
namespace {

struct ListCase {
    const char *name;
    std::vector<std::string> arguments;
    const char *error; // empty when the arguments are accepted
    ListArguments expected{};
};

void PrintTo(const ListCase &row, std::ostream *out)
{
    *out << row.name;
}

ListArguments With(std::string file, int show = 0, int filter = 1)
{
    ListArguments arguments;
    arguments.File = std::move(file);
    arguments.Show = show;
    arguments.Filter = filter;
    return arguments;
}

ListArguments Json(std::optional<std::string> livery, std::string simulator)
{
    ListArguments arguments = With("a.mdl");
    arguments.Json = true;
    arguments.Livery = std::move(livery);
    arguments.Simulator = std::move(simulator);
    return arguments;
}

ListArguments Asking(bool help, bool version)
{
    ListArguments arguments;
    arguments.Help = help;
    arguments.Version = version;
    return arguments;
}

class ListArgumentsTest : public testing::TestWithParam<ListCase> {};

TEST_P(ListArgumentsTest, GivesTheOptionsOrTheUsageError)
{
    const auto parsed = ParseListArguments(GetParam().arguments);
    EXPECT_EQ(parsed.Error, GetParam().error);
    if (*GetParam().error) {
        EXPECT_FALSE(parsed);
        return;
    }
    ASSERT_TRUE(parsed);
    const ListArguments &got = *parsed.Value, &expected = GetParam().expected;
    EXPECT_EQ(got.File, expected.File);
    EXPECT_EQ(got.Show, expected.Show);
    EXPECT_EQ(got.Filter, expected.Filter);
    EXPECT_EQ(got.Textures, expected.Textures);
    EXPECT_EQ(got.Json, expected.Json);
    EXPECT_EQ(got.Livery, expected.Livery);
    EXPECT_EQ(got.Simulator, expected.Simulator);
    EXPECT_EQ(got.Help, expected.Help);
    EXPECT_EQ(got.Version, expected.Version);
}

const ListCase ListCases[] = {
    {"File", {"a.mdl"}, "", With("a.mdl")},
    {"ShowAndFilter", {"--show", "2", "a.mdl", "--filter", "3"}, "", With("a.mdl", 2, 3)},
    {"ShowWithEquals", {"--show=1", "a.mdl"}, "", With("a.mdl", 1)},
    {"LastShowWins", {"--show", "2", "--show", "0", "a.mdl"}, "", With("a.mdl", 0)},
    {"DashIsAFile", {"-"}, "", With("-")},
    {"FileAfterDoubleDash", {"--", "--json"}, "", With("--json")},
    {"FileWithBlanks", {"v2: plane.mdl"}, "", With("v2: plane.mdl")},
    {"JsonLiverySimulator",
     {"--json", "--livery", "Glider Red", "--simulator", "/fs", "a.mdl"},
     "",
     Json("Glider Red", "/fs")},
    {"EmptyLiveryIsGiven", {"--json", "--livery", "", "a.mdl"}, "", Json("", "")},
    {"SlashStartsAFile", {"/models/a.mdl"}, "", With("/models/a.mdl")},
    {"Help", {"--help"}, "", Asking(true, false)},
    {"ShortHelp", {"-h"}, "", Asking(true, false)},
    {"Version", {"--version"}, "", Asking(false, true)},
    {"HelpNeedsNoFile",
     {"--json", "--textures", "--help"},
     "",
     [] {
         ListArguments both = Asking(true, false);
         both.Json = both.Textures = true;
         return both;
     }()},
    {"NoFile", {}, "no model file given"},
    {"ShowOutOfRange", {"--show", "3", "a.mdl"}, "--show takes 0, 1 or 2, not '3'"},
    {"FilterOutOfRange", {"--filter", "0", "a.mdl"}, "--filter takes 1, 2 or 3, not '0'"},
    {"ShowNotDecimal", {"--show", "0x1", "a.mdl"}, "--show takes 0, 1 or 2, not '0x1'"},
    {"ShowNegative", {"--show", "-1", "a.mdl"}, "--show takes 0, 1 or 2, not '-1'"},
    {"ShowTakesTheFileAsItsValue", {"--show", "a.mdl"}, "--show takes 0, 1 or 2, not 'a.mdl'"},
    {"ShowWithoutValue", {"a.mdl", "--show"}, "--show needs a number from 0 to 2"},
    {"BadShowEvenWithHelp", {"--help", "--show", "9"}, "--show takes 0, 1 or 2, not '9'"},
    {"UnknownOption", {"--colour", "a.mdl"}, "unknown option '--colour'"},
    {"UnknownShortOption", {"-x", "a.mdl"}, "unknown option '-x'"},
    {"TwoFiles", {"a.mdl", "b.mdl"}, "only one file can be listed, 'b.mdl' is a second one"},
    {"EmptyFileName", {""}, "an empty file name"},
    {"JsonAndTextures",
     {"--json", "--textures", "a.mdl"},
     "--json and --textures print different things: choose one"},
    {"LiveryWithoutJson",
     {"--livery", "red", "a.mdl"},
     "--livery and --simulator name texture files, which only --json prints"},
    {"SimulatorWithoutJson",
     {"--textures", "--simulator", "x", "a.mdl"},
     "--livery and --simulator name texture files, which only --json prints"},
};

INSTANTIATE_TEST_SUITE_P(Table, ListArgumentsTest, testing::ValuesIn(ListCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace hueforge
