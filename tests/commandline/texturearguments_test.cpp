#include "texturearguments.h"

#include <gtest/gtest.h>

namespace hueforge {
namespace {

struct TextureCase {
    const char *name;
    std::vector<std::string> arguments;
    const char *error; // empty when the arguments are accepted
    TextureArguments expected{};
};

void PrintTo(const TextureCase &row, std::ostream *out)
{
    *out << row.name;
}

TextureArguments Writing(std::string output, std::string model, std::string texture,
                         std::optional<std::string> livery = {}, std::string simulator = {})
{
    TextureArguments arguments;
    arguments.Output = std::move(output);
    arguments.Model = std::move(model);
    arguments.Texture = std::move(texture);
    arguments.Livery = std::move(livery);
    arguments.Simulator = std::move(simulator);
    return arguments;
}

TextureArguments Asking(bool help, bool version)
{
    TextureArguments arguments;
    arguments.Help = help;
    arguments.Version = version;
    return arguments;
}

class TextureArgumentsTest : public testing::TestWithParam<TextureCase> {};

TEST_P(TextureArgumentsTest, GivesTheOptionsOrTheUsageError)
{
    const auto parsed = ParseTextureArguments(GetParam().arguments);
    EXPECT_EQ(parsed.Error, GetParam().error);
    if (*GetParam().error) {
        EXPECT_FALSE(parsed);
        return;
    }
    ASSERT_TRUE(parsed);
    const TextureArguments &got = *parsed.Value, &expected = GetParam().expected;
    EXPECT_EQ(got.Output, expected.Output);
    EXPECT_EQ(got.Model, expected.Model);
    EXPECT_EQ(got.Texture, expected.Texture);
    EXPECT_EQ(got.Livery, expected.Livery);
    EXPECT_EQ(got.Simulator, expected.Simulator);
    EXPECT_EQ(got.Help, expected.Help);
    EXPECT_EQ(got.Version, expected.Version);
}

const TextureCase TextureCases[] = {
    {"Plain", {"-o", "out.png", "a.mdl", "wing.dds"}, "", Writing("out.png", "a.mdl", "wing.dds")},
    {"OptionsAnywhere",
     {"a.mdl", "--livery", "red", "0", "--simulator", "/fs", "-o", "out.png"},
     "",
     Writing("out.png", "a.mdl", "0", "red", "/fs")},
    {"StandardOutput", {"-o", "-", "a.mdl", "0"}, "", Writing("-", "a.mdl", "0")},
    {"DashIsAnOperand", {"-o", "out.png", "-", "0"}, "", Writing("out.png", "-", "0")},
    {"OperandsAfterDoubleDash",
     {"-o", "out.png", "--", "-a.mdl", "-1"},
     "",
     Writing("out.png", "-a.mdl", "-1")},
    {"LastOutputWins",
     {"-o", "a.png", "-o", "b.png", "a.mdl", "0"},
     "",
     Writing("b.png", "a.mdl", "0")},
    {"Help", {"--help"}, "", Asking(true, false)},
    {"ShortHelp", {"a.mdl", "-h"}, "", Asking(true, false)},
    {"Version", {"--version", "x", "y", "z"}, "", Asking(false, true)},
    {"NoOutput", {"a.mdl", "0"}, "-o needs the PNG file to write"},
    {"OutputWithoutValue", {"a.mdl", "0", "-o"}, "-o needs the PNG file to write"},
    {"NoTexture", {"-o", "out.png", "a.mdl"}, "a MODEL and a TEXTURE are needed, 1 given"},
    {"ThreeOperands",
     {"-o", "out.png", "a.mdl", "0", "1"},
     "a MODEL and a TEXTURE are needed, 3 given"},
    {"UnknownOption", {"-o", "out.png", "--colour", "a.mdl", "0"}, "unknown option '--colour'"},
    {"NegativeNumberBeforeDoubleDash", {"-o", "out.png", "a.mdl", "-1"}, "unknown option '-1'"},
};

INSTANTIATE_TEST_SUITE_P(Table, TextureArgumentsTest, testing::ValuesIn(TextureCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace hueforge
