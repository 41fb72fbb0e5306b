#include "editarguments.h"

#include <gtest/gtest.h>

namespace hueforge {
namespace {

struct EditCase {
    const char *name;
    std::vector<std::string> arguments;
    const char *error;                    // empty when the arguments are accepted
    std::vector<std::string> selectors{}; // as given
    std::vector<std::string> fields{};    // the names of the fields edited, in order
    std::vector<std::string> files{};
    std::string applyDocument{};
};

void PrintTo(const EditCase &row, std::ostream *out)
{
    *out << row.name;
}

class EditArgumentsTest : public testing::TestWithParam<EditCase> {};

TEST_P(EditArgumentsTest, GivesTheEditsOrTheUsageError)
{
    const auto parsed = ParseEditArguments(GetParam().arguments);
    EXPECT_EQ(parsed.Error, GetParam().error);
    if (*GetParam().error) {
        EXPECT_FALSE(parsed);
        return;
    }
    ASSERT_TRUE(parsed);
    std::vector<std::string> selectors, fields;
    for (const MaterialSelector &selector : parsed.Value->Selectors)
        selectors.push_back(selector.Text);
    for (const FieldEdit &edit : parsed.Value->Edits)
        fields.emplace_back(edit.Field->Name);
    EXPECT_EQ(selectors, GetParam().selectors);
    EXPECT_EQ(fields, GetParam().fields);
    EXPECT_EQ(parsed.Value->Files, GetParam().files);
    EXPECT_EQ(parsed.Value->ApplyDocument, GetParam().applyDocument);
}

const EditCase EditCases[] = {
    {"FieldEdit",
     {"--select", "1:2", "SpecularPower=32", "a.mdl"},
     "",
     {"1:2"},
     {"SpecularPower"},
     {"a.mdl"}},
    {"RepeatedSelectAndSeveralFilesInOrder",
     {"--select", "all", "a.mdl", "Flags1+=0x2", "--select=texture=wing.dds", "b.mdl",
      "diffusecolor=#102030", "c.mdl"},
     "",
     {"all", "texture=wing.dds"},
     {"Flags1", "DiffuseColor"},
     {"a.mdl", "b.mdl", "c.mdl"}},
    {"SelectTakesTheNextArgumentWhatever",
     {"--select", "--dry-run", "SpecularPower=1", "a.mdl"},
     "'--dry-run' is not a selector (BLOCK:POSITION, @OFFSET, all, flag=NAME or texture=NAME)"},
    {"AfterDoubleDashEverythingIsAFile",
     {"--select", "all", "SpecularPower=1", "--", "Flags1=2", "--help", "-"},
     "",
     {"all"},
     {"SpecularPower"},
     {"Flags1=2", "--help", "-"}},
    {"NameWithOtherCharactersIsAFile",
     {"--select", "all", "SpecularPower=1", "v2: a=b.mdl", "/models/x.mdl"},
     "",
     {"all"},
     {"SpecularPower"},
     {"v2: a=b.mdl", "/models/x.mdl"}},
    {"Apply", {"--dry-run", "--apply", "edits.json", "a.mdl"}, "", {}, {}, {"a.mdl"}, "edits.json"},
    {"ApplyWithEquals",
     {"--apply=edits.json", "--no-backup", "a.mdl"},
     "",
     {},
     {},
     {"a.mdl"},
     "edits.json"},
    {"HelpNeedsNothingElse", {"--help"}, ""},
    {"VersionNeedsNothingElse", {"-h", "--version"}, ""},
    {"UnknownOption", {"--frobnicate", "a.mdl"}, "unknown option '--frobnicate'"},
    {"UnknownOptionWithValue", {"--colour=red", "a.mdl"}, "unknown option '--colour=red'"},
    {"NegativeNumberIsNoFile", {"--select", "all", "SpecularPower=1", "-5"}, "unknown option '-5'"},
    {"SelectWithoutValue", {"a.mdl", "--select"}, "--select needs a selector"},
    {"SelectWithEmptyValue", {"a.mdl", "--select="}, "--select needs a selector"},
    {"BadSelector",
     {"--select", "1:x", "SpecularPower=1", "a.mdl"},
     "'1:x' is not a selector (BLOCK:POSITION, @OFFSET, all, flag=NAME or texture=NAME)"},
    {"BadField",
     {"--select", "all", "Shininess=1", "a.mdl"},
     "unknown field 'Shininess' in 'Shininess=1'"},
    {"NoFile", {"--select", "all", "SpecularPower=1"}, "no model file given"},
    {"NoSelect", {"SpecularPower=1", "a.mdl"}, "no --select given: say which materials to edit"},
    {"NoEdit", {"--select", "all", "a.mdl"}, "no FIELD=VALUE given: say what to change"},
    {"ApplyWithoutValue", {"a.mdl", "--apply"}, "--apply needs one edits document"},
    {"ApplyTwice",
     {"--apply", "x.json", "--apply", "y.json", "a.mdl"},
     "--apply needs one edits document"},
    {"ApplyEmpty", {"--apply", "", "a.mdl"}, "--apply needs one edits document"},
    {"ApplyWithSelect",
     {"--apply", "x.json", "--select", "all", "a.mdl"},
     "--apply takes no --select and no FIELD=VALUE"},
    {"ApplyTwoFiles", {"--apply", "x.json", "a.mdl", "b.mdl"}, "--apply edits one model file"},
};

INSTANTIATE_TEST_SUITE_P(Table, EditArgumentsTest, testing::ValuesIn(EditCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EditArguments, OptionsSetTheirFlags)
{
    const auto parsed =
        ParseEditArguments({"--dry-run", "--no-backup", "--select", "@0x40", "Flags1-=1", "a"});
    ASSERT_TRUE(parsed) << parsed.Error;
    EXPECT_TRUE(parsed.Value->DryRun);
    EXPECT_FALSE(parsed.Value->Backup);
    EXPECT_FALSE(parsed.Value->Help);
    EXPECT_FALSE(parsed.Value->Version);
    EXPECT_EQ(parsed.Value->Edits.at(0).Operation, EditOperation::ClearBits);

    const auto plain = ParseEditArguments({"--select", "all", "Flags1=1", "a"});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain.Value->DryRun);
    EXPECT_TRUE(plain.Value->Backup);
    EXPECT_TRUE(ParseEditArguments({"-h"}).Value->Help);
    EXPECT_TRUE(ParseEditArguments({"--version"}).Value->Version);
}

} // namespace
} // namespace hueforge
