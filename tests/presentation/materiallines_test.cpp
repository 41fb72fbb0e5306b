/*
 * Checks the text of one material list line and its helpers. FormatMaterialLine joins a prefix,
 * block number, position and file offset with either four colour bytes or the specular power, and
 * a property index chooses which. ChannelToByte turns a colour channel into a byte by multiplying
 * by 255 and truncating, with no clamping, so out-of-range channels print as wider or negative
 * hex. MaterialCountText and LinePrefix supply the count message and the prefix that a filter
 * value selects.
 */
#include "materiallines.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace hueforge {
namespace {

// Builds an entry whose display colours hold diffuse in set 0 and specular in set 1 for each of
// the four channels; specular and power default to zero so diffuse-only cases stay short.
MaterialEntry Entry(std::int32_t block, std::int32_t offset, std::array<float, 4> diffuse,
                    std::array<float, 4> specular = {}, float power = 0.0f)
{
    MaterialEntry e;
    e.BlockNumber = block;
    e.FileOffset = offset;
    for (int c = 0; c < 4; ++c) {
        e.DisplayColours[DisplayColourIndex(ColourChannel(c), 0)] = diffuse[std::size_t(c)];
        e.DisplayColours[DisplayColourIndex(ColourChannel(c), 1)] = specular[std::size_t(c)];
    }
    e.DisplaySpecularPower = power;
    return e;
}

struct LineCase {
    const char *name;
    std::string_view prefix;
    int property;
    MaterialEntry entry;
    int position;
    const char *expected;
};

class MaterialLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(MaterialLineTest, FormatsAsTheListShowsIt)
{
    const auto &c = GetParam();
    // The line keeps block and position at least two digits wide and the offset eight hex digits
    // wide; colour bytes follow after two spaces, while the power follows after one space with
    // four decimals.
    EXPECT_EQ(FormatMaterialLine(c.prefix, c.property, c.entry, c.position), c.expected);
}

// Orange gives FF 7F 00 FF because 0.5 times 255 is 127.5, truncated to 127.
const std::array<float, 4> Orange{1.0f, 0.5f, 0.0f, 1.0f};
// Grey shows truncation below the top: 0.999 gives 254.7 so FE, 0.25 gives 63.75 so 3F, 0.75 gives
// 191.25 so BF, and 0.5 gives 7F.
const std::array<float, 4> Grey{0.999f, 0.25f, 0.75f, 0.5f};

// Property 0 shows diffuse, 1 specular, 2 the power, and -1 falls back to diffuse. Out of range,
// 2.0 prints 1FE (510), and -0.5 truncates to -127, printed as the 32-bit pattern FFFFFF81; a NaN
// channel prints 00. Block 100 and position 1000 widen past two digits instead of being cut.
INSTANTIATE_TEST_SUITE_P(
    Lines, MaterialLineTest,
    ::testing::Values(
        LineCase{"Diffuse", "LOD", 0, Entry(1, 0x1A2C, Orange, Grey), 3,
                 "LOD 01 03 00001A2C  FF 7F 00 FF"},
        LineCase{"Specular", "LOD", 1, Entry(1, 0x1A2C, Orange, Grey), 3,
                 "LOD 01 03 00001A2C  FE 3F BF 7F"},
        LineCase{"SpecularPower", "LOD", 2, Entry(1, 0x1A2C, Orange, Grey, 8.0f), 3,
                 "LOD 01 03 00001A2C 8.0000"},
        LineCase{"PowerZero", "LOD", 2, Entry(2, 8, Orange, Grey, 0.0f), 1,
                 "LOD 02 01 00000008 0.0000"},
        LineCase{"PowerNegative", "OBJ", 2, Entry(2, 8, Orange, Grey, -1.5f), 1,
                 "OBJ 02 01 00000008 -1.5000"},
        LineCase{"PowerLarge", "LOD", 2, Entry(2, 8, Orange, Grey, 1000.0f), 1,
                 "LOD 02 01 00000008 1000.0000"},
        LineCase{"ChannelsOutOfRange", "LOD", 0, Entry(1, 8, {2.0f, -0.5f, 0.0f, 1.0f}), 1,
                 "LOD 01 01 00000008  1FE FFFFFF81 00 FF"},
        LineCase{"ThreeDigitBlockAndPosition", "LOD", 0, Entry(100, 8, Orange), 1000,
                 "LOD 100 1000 00000008  FF 7F 00 FF"},
        LineCase{"HighOffset", "OBJ", 0, Entry(1, 0x10000000, Orange), 1,
                 "OBJ 01 01 10000000  FF 7F 00 FF"},
        LineCase{"NoPropertyShowsDiffuse", "LOD", -1, Entry(1, 8, Orange, Grey), 1,
                 "LOD 01 01 00000008  FF 7F 00 FF"},
        LineCase{"NotANumberShowsZero", "LOD", 0,
                 Entry(1, 8, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f}), 1,
                 "LOD 01 01 00000008  00 00 00 00"}),
    [](const auto &info) { return std::string(info.param.name); });

// Truncation goes toward zero, so -0.5 gives -127 and not -128; infinite and extreme inputs
// saturate to the 64-bit limits instead of overflowing.
TEST(ChannelToByte, TruncatesWithoutClamping)
{
    EXPECT_EQ(ChannelToByte(1.0f), 255);
    EXPECT_EQ(ChannelToByte(0.5f), 127);
    EXPECT_EQ(ChannelToByte(0.999f), 254);
    EXPECT_EQ(ChannelToByte(-0.5f), -127);
    EXPECT_EQ(ChannelToByte(std::numeric_limits<float>::infinity()),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ChannelToByte(-std::numeric_limits<float>::max()),
              std::numeric_limits<std::int64_t>::min());
}

TEST(ChannelToByte, EveryByteSurvivesTheWayThereAndBack)
{
    // Each k over 255, rounded to float, must multiply back to exactly k; because the conversion
    // truncates, a product landing a hair below k would lose a byte.
    for (int k = 0; k <= 255; ++k)
        EXPECT_EQ(ChannelToByte(float(double(k) / 255.0)), k) << k;
}

TEST(MaterialCountText, CountsOrExplains)
{
    // Zero gets an explanatory message instead of a count; other counts, one included, use the
    // same plural wording.
    EXPECT_EQ(MaterialCountText(0), "No materials found. This may be an old format MDL");
    EXPECT_EQ(MaterialCountText(1), "1 Materials found");
    EXPECT_EQ(MaterialCountText(12), "12 Materials found");
}

TEST(LinePrefix, FollowsTheDialogFilter)
{
    // Of the values tried, only 2 selects OBJ; 1 and 3 both give LOD.
    EXPECT_EQ(LinePrefix(1), "LOD");
    EXPECT_EQ(LinePrefix(2), "OBJ");
    EXPECT_EQ(LinePrefix(3), "LOD");
}

} // namespace
} // namespace hueforge
