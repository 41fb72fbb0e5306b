/*
 * Checks the round trip between a material and its editing panel. PanelValuesFromMaterial turns a
 * record and its entry into swatches, numeric parameters, choosers and flag words, and
 * ApplyPanelValues writes them back into both and marks the entry modified. The tests pin down
 * what a send back that edits nothing does. In-range colour channels settle on the nearest byte
 * value after one trip. Alpha, float parameters, out-of-range channels, unnamed chooser values,
 * flag bits and texture indices come back exactly unless the user replaced, chose or edited them.
 */
#include "materialpanel.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace hueforge {
namespace {

// Pairs the record holding the stored values with the entry holding its display copies, since the
// panel functions read and write both.
struct Material {
    MaterialEntry entry;
    MaterialRecord record;
};

// Sets the record's colours first and then refreshes the entry's display copies from it, so the
// two start consistent.
Material MakeMaterial(std::array<float, 4> diffuse, std::array<float, 4> specular = {})
{
    Material m;
    for (int c = 0; c < 4; ++c) {
        m.record.SetDiffuseColor(ColourChannel(c), diffuse[std::size_t(c)]);
        m.record.SetSpecularColor(ColourChannel(c), specular[std::size_t(c)]);
    }
    FillDisplayCopies(m.entry, m.record);
    return m;
}

// A send back of exactly what the fill showed.
Material RoundTrip(const Material &m)
{
    // Works on a copy so the caller can compare the result with the untouched input.
    Material out = m;
    ApplyPanelValues(PanelValuesFromMaterial(m.entry, m.record), out.entry, out.record);
    return out;
}

TEST(MaterialPanel, FillShowsColoursAsBytes)
{
    const auto m = MakeMaterial({1.0f, 0.5f, 0.0f, 0.25f}, {0.2f, 0.4f, 0.6f, 1.0f});
    const auto values = PanelValuesFromMaterial(m.entry, m.record);
    // Colours pack red in the low byte: red 255 plus green 127 times 256 gives 32767. Alpha stays
    // a float.
    EXPECT_EQ(values.Swatches[0].Colour, 32767);
    EXPECT_EQ(values.Swatches[0].Alpha, 0.25f);
    // Specular 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153.
    EXPECT_EQ(values.Swatches[1].Colour, PackColour(51, 102, 153));
}

TEST(MaterialPanel, SendBackStoresNearestByteValuesThenSettles)
{
    const auto once = RoundTrip(MakeMaterial({1.0f, 0.5f, 0.0f, 0.25f}));
    EXPECT_EQ(once.record.DiffuseColor(ColourChannel::Red), 1.0f);
    // Green 0.5 was shown as byte 127, so it comes back as 127/255 rather than 0.5; red 1.0 and
    // blue 0.0 are already exact byte values.
    EXPECT_EQ(once.record.DiffuseColor(ColourChannel::Green), float(127.0 / 255.0));
    EXPECT_EQ(once.record.DiffuseColor(ColourChannel::Blue), 0.0f);
    EXPECT_EQ(once.record.DiffuseColor(ColourChannel::Alpha), 0.25f);
    EXPECT_EQ(once.entry.Modified, 1);

    // A second trip must change nothing, so repeated send backs never drift.
    const auto twice = RoundTrip(once);
    EXPECT_EQ(twice.record, once.record);
}

TEST(MaterialPanel, AlphaIsCopiedUnchanged)
{
    // Alphas are not turned into bytes, so even 7.5, far outside a channel's range, survives five
    // trips.
    auto m = MakeMaterial({0.0f, 0.0f, 0.0f, 0.3f}, {0.0f, 0.0f, 0.0f, 7.5f});
    for (int i = 0; i < 5; ++i)
        m = RoundTrip(m);
    EXPECT_EQ(m.record.DiffuseColor(ColourChannel::Alpha), 0.3f);
    EXPECT_EQ(m.record.SpecularColor(ColourChannel::Alpha), 7.5f);
}

TEST(MaterialPanel, EveryByteSurvivesFillAndSendBack)
{
    for (int k = 0; k <= 255; ++k) {
        // Each k/255 channel is already a byte value, so a trip keeps it exactly; the alpha
        // helpers must invert each other over the same range.
        const float channel = ByteToChannel(k);
        const auto m = RoundTrip(MakeMaterial({channel, channel, channel, channel}));
        EXPECT_EQ(m.record.DiffuseColor(ColourChannel::Red), channel) << k;
        EXPECT_EQ(AlphaToNumber(NumberToAlpha(k)), k);
    }
}

TEST(MaterialPanel, FloatParametersPassThroughUnchanged)
{
    Material m = MakeMaterial({});
    m.record.SetDetailMapScale(0.1f);
    m.record.SetUnknown1(-123.456f);
    m.record.SetAmbientLightScale(3.0e7f);
    m.record.SetFinalAlphaMultiply(std::numeric_limits<float>::denorm_min());
    const auto values = PanelValuesFromMaterial(m.entry, m.record);
    // Parameters are doubles widened from the stored floats, so the check compares against
    // double(0.1f), not 0.1.
    EXPECT_EQ(values.Parameters[1], double(0.1f));
    EXPECT_EQ(values.Parameters[7], double(-123.456f)); // Unknown 1 sits eighth on screen
    // With nothing edited, the whole record, these four parameters included, comes back bit for
    // bit.
    const auto back = RoundTrip(m);
    EXPECT_EQ(back.record, m.record);
}

// Each case pairs a stored parameter the panel field cannot hold with the limit the field shows
// for it: NaNs and values below the bottom show the lower limit, and values above the top show the
// upper.
struct OutOfFieldCase {
    const char *name;
    std::uint32_t stored; // the bits of a stored parameter
    double shown;         // what its field shows: the nearer limit
};

class OutOfFieldParameterTest : public ::testing::TestWithParam<OutOfFieldCase> {};

TEST_P(OutOfFieldParameterTest, GoesBackExactlyUnlessItsFieldWasEdited)
{
    const OutOfFieldCase &c = GetParam();
    Material m = MakeMaterial({0.5f, 0.5f, 0.5f, 1.0f});
    // Writing the same bits to every parameter, specular power included, lets one case check every
    // field.
    for (std::size_t offset : ParameterOffsets)
        m.record.SetWord(offset, c.stored);
    EXPECT_FALSE(ParameterFitsField(m.record.Float(ParameterOffsets[0])));

    // What the window reads back: every field at its limit, a colour sent back too.
    MaterialPanelValues values = PanelValuesFromMaterial(m.entry, m.record);
    // Showing the limits and replacing a colour makes this a real send back; the stored bits must
    // still survive because no parameter field was edited.
    values.Parameters.fill(c.shown);
    values.Swatches[0].Colour = PackColour(1, 2, 3);
    values.Swatches[0].Replaced = true;
    Material back = m;
    ApplyPanelValues(values, back.entry, back.record);
    for (std::size_t offset : ParameterOffsets)
        EXPECT_EQ(back.record.Word(offset), c.stored) << "offset " << offset;
    // The entry's display copy of the specular power is also restored from the stored bits, not
    // from the shown limit.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back.entry.DisplaySpecularPower), c.stored);

    // Only the field whose text the user changed takes the number it shows.
    values.ParameterEdited[3] = true;
    // An edited field writes the number it shows, while the others keep their stored bits.
    values.Parameters[3] = 2.5;
    ApplyPanelValues(values, back.entry, back.record);
    for (std::size_t i = 0; i < ParameterOffsets.size(); ++i)
        EXPECT_EQ(back.record.Word(ParameterOffsets[i]),
                  i == 3 ? std::bit_cast<std::uint32_t>(2.5f) : c.stored);
}

INSTANTIATE_TEST_SUITE_P(Values, OutOfFieldParameterTest,
                         ::testing::Values(OutOfFieldCase{"NanWithPayload", 0x7FC0BEEF, -1000.0},
                                           OutOfFieldCase{"SignallingNan", 0x7F800001, -1000.0},
                                           OutOfFieldCase{"AboveTheTop", 0x4E6E6B28, 100000000.0},
                                           OutOfFieldCase{"BelowTheBottom", 0xC59C4000, -1000.0},
                                           OutOfFieldCase{"Infinity", 0x7F800000, 100000000.0},
                                           OutOfFieldCase{"MinusInfinity", 0xFF800000, -1000.0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MaterialPanel, ParameterLimitsAreInTheField)
{
    // Both limits are inclusive, and negative zero counts as in the field.
    EXPECT_TRUE(ParameterFitsField(-1000.0f));
    EXPECT_TRUE(ParameterFitsField(100000000.0f));
    EXPECT_TRUE(ParameterFitsField(-0.0f));
    EXPECT_FALSE(ParameterFitsField(-1000.0001f));
    EXPECT_FALSE(ParameterFitsField(100000008.0f)); // the next float above the top
}

TEST(MaterialPanel, TextureIndicesAreNeverWritten)
{
    Material m = MakeMaterial({0.5f, 0.5f, 0.5f, 1.0f});
    // Texture slots hold integer indices inside the record; a replaced colour on the same send
    // back must leave them alone.
    for (int s = 0; s < TextureSlotCount; ++s)
        m.record.SetInt(TextureSlotOffset(TextureSlot(s)), 1000 + s);
    auto values = PanelValuesFromMaterial(m.entry, m.record);
    values.Swatches[0].Colour = 0;
    values.Swatches[0].Replaced = true;
    Material out = m;
    ApplyPanelValues(values, out.entry, out.record);
    for (int s = 0; s < TextureSlotCount; ++s)
        EXPECT_EQ(TextureIndex(out.record, TextureSlot(s)), 1000 + s);
    EXPECT_EQ(out.record.DiffuseColor(ColourChannel::Red), 0.0f);
}

// itemCount names the chooser a case tests; the other chooser is left at 0.
struct ChooserCase {
    const char *name;
    std::int32_t stored;
    int itemCount;
    int shownItem;
};

class ChooserTest : public ::testing::TestWithParam<ChooserCase> {};

TEST_P(ChooserTest, ShowsNameAndKeepsStoredValue)
{
    const auto &c = GetParam();
    Material m = MakeMaterial({});
    m.record.SetSourceBlend(c.itemCount == BlendFactorCount ? c.stored : 0);
    m.record.SetAlphaTestFunction(c.itemCount == AlphaCompareCount ? c.stored : 0);
    const auto values = PanelValuesFromMaterial(m.entry, m.record);
    const auto &chooser =
        c.itemCount == BlendFactorCount ? values.SourceBlend : values.AlphaTestFunction;
    // Stored values beyond the named items show item 0 and negative ones show -1. The trip below
    // still writes back the stored value, because nothing was chosen.
    EXPECT_EQ(chooser.Item, c.shownItem);

    const auto back = RoundTrip(m);
    EXPECT_EQ(back.record.SourceBlend(), m.record.SourceBlend());
    EXPECT_EQ(back.record.AlphaTestFunction(), m.record.AlphaTestFunction());
}

// In these cases, blend values up to 10 and alpha compare values up to 8 show as themselves, and
// INT32_MAX shows item 0.
INSTANTIATE_TEST_SUITE_P(Values, ChooserTest,
                         ::testing::Values(ChooserCase{"BlendSrcAlpha", 5, BlendFactorCount, 5},
                                           ChooserCase{"BlendLastName", 10, BlendFactorCount, 10},
                                           ChooserCase{"BlendBeyondNames", 11, BlendFactorCount, 0},
                                           ChooserCase{"BlendNegative", -3, BlendFactorCount, -1},
                                           ChooserCase{"AlphaAlways", 8, AlphaCompareCount, 8},
                                           ChooserCase{"AlphaBeyondNames", 9, AlphaCompareCount, 0},
                                           ChooserCase{"AlphaHuge", INT32_MAX, AlphaCompareCount,
                                                       0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MaterialPanel, ChosenItemReplacesAnUnnamedValue)
{
    Material m = MakeMaterial({});
    m.record.SetDestinationBlend(42);
    auto values = PanelValuesFromMaterial(m.entry, m.record);
    // Setting Chosen makes the item count, replacing the unnamed 42 that a plain trip would keep.
    values.DestinationBlend.Item = 3;
    values.DestinationBlend.Chosen = true;
    ApplyPanelValues(values, m.entry, m.record);
    EXPECT_EQ(m.record.DestinationBlend(), 3);
}

struct FlagCase {
    const char *name;
    std::uint32_t stored;
    double shown;
};

class FlagWordTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(FlagWordTest, ShowsSignedAndStoresEveryBit)
{
    Material m = MakeMaterial({});
    m.record.SetFlags1(std::bit_cast<std::int32_t>(GetParam().stored));
    m.record.SetFlags2(std::bit_cast<std::int32_t>(GetParam().stored));
    const auto values = PanelValuesFromMaterial(m.entry, m.record);
    // Flag words show as signed 32-bit numbers, so all bits set reads -1 and the top bit alone
    // reads -2147483648; every bit still returns on send back.
    EXPECT_EQ(values.Flags1, GetParam().shown);
    const auto back = RoundTrip(m);
    EXPECT_EQ(std::uint32_t(back.record.Flags1()), GetParam().stored);
    EXPECT_EQ(std::uint32_t(back.record.Flags2()), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Words, FlagWordTest,
                         ::testing::Values(FlagCase{"Plain", 1042, 1042.0},
                                           FlagCase{"AllBits", 0xFFFFFFFF, -1.0},
                                           FlagCase{"TopBitOnly", 0x80000000, -2147483648.0},
                                           FlagCase{"Zero", 0, 0.0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FlagWordFromNumber, TypedNumbersBecomeWords)
{
    // Typed numbers are truncated toward zero and reduced modulo 2^32: 1042.9 gives 1042 and -2.7
    // gives -2. 10000000000 minus twice 4294967296 leaves 1410065408, which is 0x540BE400. Both
    // 4294967295 and -1 give all bits set.
    EXPECT_EQ(std::uint32_t(FlagWordFromNumber(4294967295.0)), 0xFFFFFFFFu);
    EXPECT_EQ(std::uint32_t(FlagWordFromNumber(2147483648.0)), 0x80000000u);
    EXPECT_EQ(std::uint32_t(FlagWordFromNumber(-1.0)), 0xFFFFFFFFu);
    EXPECT_EQ(FlagWordFromNumber(1042.9), 1042);
    EXPECT_EQ(FlagWordFromNumber(-2.7), -2);
    EXPECT_EQ(std::uint32_t(FlagWordFromNumber(10000000000.0)), 0x540BE400u);
}

TEST(MaterialPanel, OutOfRangeChannelsNeverSpillAndStayUnlessReplaced)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto m = MakeMaterial({2.0f, -0.5f, 0.5f, 1.0f}, {nan, 1.5f, 0.0f, 1.0f});
    const auto values = PanelValuesFromMaterial(m.entry, m.record);
    // The display clamps each channel to a byte: 2.0 shows 255, -0.5 shows 0, NaN shows 0 and 1.5
    // shows 255.
    EXPECT_EQ(values.Swatches[0].Colour, PackColour(255, 0, 127));
    EXPECT_EQ(values.Swatches[1].Colour, PackColour(0, 255, 0));

    // A trip without replacement keeps out-of-range and NaN channels as stored, while in-range
    // blue still settles to 127/255.
    const auto kept = RoundTrip(m);
    EXPECT_EQ(kept.record.DiffuseColor(ColourChannel::Red), 2.0f);
    EXPECT_EQ(kept.record.DiffuseColor(ColourChannel::Green), -0.5f);
    EXPECT_EQ(kept.record.DiffuseColor(ColourChannel::Blue), float(127.0 / 255.0));
    EXPECT_TRUE(std::isnan(kept.record.SpecularColor(ColourChannel::Red)));
    EXPECT_EQ(kept.record.SpecularColor(ColourChannel::Green), 1.5f);

    auto replaced = values;
    // Replacing the swatch writes its clamped bytes, so red becomes 1.0 and green 0.0; the
    // specular swatch was not replaced and keeps 1.5.
    replaced.Swatches[0].Replaced = true;
    Material out = m;
    ApplyPanelValues(replaced, out.entry, out.record);
    EXPECT_EQ(out.record.DiffuseColor(ColourChannel::Red), 1.0f);
    EXPECT_EQ(out.record.DiffuseColor(ColourChannel::Green), 0.0f);
    EXPECT_EQ(out.record.SpecularColor(ColourChannel::Green), 1.5f);
}

TEST(MaterialPanel, SendBackUpdatesTheWorkingCopies)
{
    Material m = MakeMaterial({0.0f, 0.0f, 0.0f, 1.0f});
    auto values = PanelValuesFromMaterial(m.entry, m.record);
    values.Swatches[1].Colour = PackColour(255, 0, 0);
    values.Swatches[1].Alpha = 0.5f;
    // Parameter 0 is the specular power, which also has a display copy in the entry.
    values.Parameters[0] = 64.0;
    ApplyPanelValues(values, m.entry, m.record);
    // The entry's display copies follow the send back as well as the record.
    EXPECT_EQ(m.entry.DisplayColours[DisplayColourIndex(ColourChannel::Red, 1)], 1.0f);
    EXPECT_EQ(m.entry.DisplayColours[DisplayColourIndex(ColourChannel::Alpha, 1)], 0.5f);
    EXPECT_EQ(m.entry.DisplaySpecularPower, 64.0f);
    EXPECT_EQ(m.record.SpecularPower(), 64.0f);
    EXPECT_EQ(m.record.SpecularColor(ColourChannel::Red), 1.0f);
}

} // namespace
} // namespace hueforge
