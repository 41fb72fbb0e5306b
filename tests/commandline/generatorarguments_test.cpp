#include "generatorarguments.h"

#include <gtest/gtest.h>

namespace hueforge {
namespace {

struct GeneratorCase {
    const char *name;
    std::vector<std::string> arguments;
    const char *error; // empty when the arguments are accepted
    std::string output{};
    std::optional<int> sizeMiB{};
    bool prepar3d = false;
};

void PrintTo(const GeneratorCase &row, std::ostream *out)
{
    *out << row.name;
}

class GeneratorArgumentsTest : public testing::TestWithParam<GeneratorCase> {};

TEST_P(GeneratorArgumentsTest, GivesTheModelOrTheUsageError)
{
    const auto parsed = ParseGeneratorArguments(GetParam().arguments);
    EXPECT_EQ(parsed.Error, GetParam().error);
    if (*GetParam().error) {
        EXPECT_FALSE(parsed);
        return;
    }
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed.Value->Output, GetParam().output);
    EXPECT_EQ(parsed.Value->SizeMiB, GetParam().sizeMiB);
    EXPECT_EQ(parsed.Value->Prepar3D, GetParam().prepar3d);
}

const GeneratorCase GeneratorCases[] = {
    {"Sample", {"sample.mdl"}, "", "sample.mdl"},
    {"Large", {"big.mdl", "1024"}, "", "big.mdl", 1024},
    {"Prepar3DAnywhere", {"big.mdl", "1", "--p3d"}, "", "big.mdl", 1, true},
    {"NoOutput", {"--p3d"}, "an OUTPUT and at most a SIZE_MIB are needed"},
    {"ThreeOperands", {"a", "1", "2"}, "an OUTPUT and at most a SIZE_MIB are needed"},
    {"UnknownOption", {"--large", "a"}, "unknown option '--large'"},
    {"NegativeSize", {"a", "-5"}, "unknown option '-5'"},
    {"SizeZero", {"a", "0"}, "SIZE_MIB is a whole number from 1 to 1024, not '0'"},
    {"SizeTooLarge", {"a", "1025"}, "SIZE_MIB is a whole number from 1 to 1024, not '1025'"},
    {"SizePartlyNumeric", {"a", "4x"}, "SIZE_MIB is a whole number from 1 to 1024, not '4x'"},
    {"SizeEmpty", {"a", ""}, "SIZE_MIB is a whole number from 1 to 1024, not ''"},
};

INSTANTIATE_TEST_SUITE_P(Table, GeneratorArgumentsTest, testing::ValuesIn(GeneratorCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace hueforge
