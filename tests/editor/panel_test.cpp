/*
 * Tests for the material panel in MainWindow, built on the PanelTest fixture. Each test writes a
 * generated model holding the given materials and opens it, then selects list rows, types into
 * fields or clicks buttons. It then checks what the widgets show and the bytes of the stored
 * records. Table-driven cases cover how a stored material is shown, which texture each slot's line
 * names, and how typed flag text is stored; each instance is named after its case. The other tests
 * cover values the widgets cannot show, send-back without a selection, and saving.
 */
#include "panelfixture.h"

#include <QSignalSpy>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace paneltest {
namespace {

// What the panel shows for one stored material.
struct FillCase {
    // Becomes the suffix of the test instance's name, so it must be letters, digits and
    // underscores only.
    const char *name;
    MaterialRecord record;
    // Swatch colours as the int ColourSwatch::BrushColor returns, with red in the low byte:
    // specular (0, 1, 0.5) gives bytes 00, FF, 7F, read as 0x7FFF00.
    int diffuse, specular;
    // Field texts; 0.1f shows as 0.100000001490116, the float's value to 15 significant digits.
    const char *power, *detail;
    // Chooser texts; "invDestColor " is expected with its trailing space, and values with no named
    // item show the first item, "---" or "-----".
    const char *alphaTest, *sourceBlend, *destBlend;
    // Flag words shown as signed decimal: 0xFFFFFFFF appears as -1 and 0x80000000 as -2147483648.
    const char *flags1, *flags2;
    const char *texture; // for the slot "Diffuse"
};

// Starts from PlainMaterial with a fixed specular colour (0, 1, 0.5), power 12.5 and detail scale
// 0.1. Only the diffuse colour, the blend and test values, both flag words and the diffuse texture
// index vary between cases.
MaterialRecord Material(float r, float g, float b, float a, std::int32_t source, std::int32_t dest,
                        std::int32_t test, std::uint32_t flags1, std::uint32_t flags2,
                        std::int32_t diffuseTexture)
{
    MaterialRecord m = PlainMaterial();
    SetDiffuse(m, r, g, b, a);
    m.SetSpecularColor(ColourChannel::Red, 0.0f);
    m.SetSpecularColor(ColourChannel::Green, 1.0f);
    m.SetSpecularColor(ColourChannel::Blue, 0.5f);
    m.SetSpecularPower(12.5f);
    m.SetDetailMapScale(0.1f);
    m.SetSourceBlend(source);
    m.SetDestinationBlend(dest);
    m.SetAlphaTestFunction(test);
    // The unsigned parameters let table rows give flag words as bit patterns; they are
    // reinterpreted as int32 for the record.
    m.SetFlags1(std::int32_t(flags1));
    m.SetFlags2(std::int32_t(flags2));
    m.SetInt(RecordOffset::DiffuseTexture, diffuseTexture);
    return m;
}

// Diffuse colours trace per channel as trunc(v * 255): (1, 0.5, 0) gives 255, 127, 0, that is
// 0x007FFF = 32767; (0.25, 0.75, 1) gives 63, 191, 255, that is 0xFFBF3F. Index 2 names
// canopy_t.dds. Index 0 shows body_t.dds with Flags1 0xFFFFFFFF, which has bit 0x2, but NO TEXTURE
// with 0x80000000, which lacks it.
const FillCase FillCases[] = {
    {"NamedValuesAndThirdTexture", Material(1.0f, 0.5f, 0.0f, 0.25f, 5, 2, 8, 1042, 0, 2), 32767,
     0x7FFF00, "12.5", "0.100000001490116", "Always", "srcAlpha", "One", "1042", "0",
     "canopy_t.dds"},
    {"LastBlendNameAndAllBitsSet", Material(0.0f, 0.0f, 0.0f, 1.0f, 10, 0, 0, 0xFFFFFFFF, 7, 0), 0,
     0x7FFF00, "12.5", "0.100000001490116", "---", "invDestColor ", "-----", "-1", "7",
     "body_t.dds"},
    {"UnnamedValuesShowTheFirstItem",
     Material(0.25f, 0.75f, 1.0f, 0.5f, 11, 12, 9, 0x80000000, 0x80000000, 0), 0xFFBF3F, 0x7FFF00,
     "12.5", "0.100000001490116", "---", "-----", "-----", "-2147483648", "-2147483648",
     "NO TEXTURE"},
};

class FillTest : public PanelTest, public testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, SelectingARowShowsThatMaterial)
{
    const FillCase &c = GetParam();
    // The case's material sits at row 1 behind a plain one, so the test must move off row 0 to see
    // it.
    Open({PlainMaterial(), c.record});
    // Shows the diffuse marker first, so the last check proves that changing the row hides it.
    Click("putDiffuseBackButton"); // a marker to hide
    // Moves with Down keys as a user would; the ASSERT checks that row 1 was reached before any
    // widget is read.
    QTest::keyClick(Find<QListView>("materialList"), Qt::Key_Down);
    QTest::keyClick(Find<QListView>("materialList"), Qt::Key_Down);
    ASSERT_EQ(CurrentRow(Find<QListView>("materialList")), 1);

    EXPECT_EQ(Colour("diffuseSwatch"), c.diffuse);
    EXPECT_EQ(Colour("specularSwatch"), c.specular);
    // Alpha is not part of the swatch's colour int, so it is compared exactly with the stored
    // float, not through the byte grid.
    EXPECT_EQ(window->Swatch(0).Alpha, c.record.DiffuseColor(ColourChannel::Alpha));
    EXPECT_EQ(Text("specularPowerEdit"), QString::fromLatin1(c.power));
    EXPECT_EQ(Text("detailMapScaleEdit"), QString::fromLatin1(c.detail));
    EXPECT_EQ(Find<QComboBox>("alphaTestChooser")->currentText(), QString::fromLatin1(c.alphaTest));
    EXPECT_EQ(Find<QComboBox>("sourceBlendChooser")->currentText(),
              QString::fromLatin1(c.sourceBlend));
    EXPECT_EQ(Find<QComboBox>("destinationBlendChooser")->currentText(),
              QString::fromLatin1(c.destBlend));
    EXPECT_EQ(Text("flags1Edit"), QString::fromLatin1(c.flags1));
    EXPECT_EQ(Text("flags2Edit"), QString::fromLatin1(c.flags2));
    EXPECT_EQ(Texture(), QString::fromLatin1(c.texture));
    EXPECT_TRUE(VisibleMarkers().isEmpty());
}

TEST_P(FillTest, SendBackWithoutChangesKeepsEveryStoredWordAndSettles)
{
    const FillCase &c = GetParam();
    Open({PlainMaterial(), c.record});
    // Sets the row directly, since keyboard navigation is covered by the test above.
    Select(1);
    Click("sendBackButton");
    MaterialRecord expected = c.record;
    // Colours go back as the nearest byte value below; the rest exactly as stored.
    const auto onByteGrid = [](float channel) {
        // Truncates rather than rounds: 0.5 gives trunc(127.5) = 127, stored back as 127/255; 0.0
        // and 1.0 stay as they are.
        return float(std::trunc(double(channel) * 255.0) / 255.0);
    };
    // Alpha is left out because it is expected back unchanged, as
    // AlphaNotOnTheByteGridSurvivesRepeatedSendBacks also checks.
    for (auto channel : {ColourChannel::Red, ColourChannel::Green, ColourChannel::Blue}) {
        expected.SetDiffuseColor(channel, onByteGrid(c.record.DiffuseColor(channel)));
        expected.SetSpecularColor(channel, onByteGrid(c.record.SpecularColor(channel)));
    }
    // Compares whole byte images, so a change to any other field of the record also fails here.
    EXPECT_EQ(window->Materials().Records[1].Bytes, expected.Bytes);
    // A second send-back must give the same bytes: values already on the byte grid do not drift
    // further.
    Click("sendBackButton");
    EXPECT_EQ(window->Materials().Records[1].Bytes, expected.Bytes);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Materials, FillTest, testing::ValuesIn(FillCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct TextureCase {
    const char *name;
    int slot;
    std::int32_t index;
    std::uint32_t flags1;
    // Typed without a send-back, so the stored Flags1 stays c.flags1 while the slot line must
    // follow the typed text.
    const char *typedFlags; // typed into "Flags 1" before the slot is chosen, or null
    const char *expected;
};

// Slots are chooser indexes: 0 diffuse, 1 detail, 6 fresnel here. Index 0 shows body_t.dds only
// when Flags1 has a bit that slot counts: 0x2 for diffuse, 0x10 (typed as 16) for detail, 0x400
// for fresnel. 0x4 alone counts for neither diffuse nor detail.
const TextureCase TextureCases[] = {
    {"DiffuseIndexTwo", 0, 2, 0, nullptr, "canopy_t.dds"},
    {"DiffuseZeroWithItsBit", 0, 0, 0x2, nullptr, "body_t.dds"},
    {"DiffuseZeroWithoutItsBit", 0, 0, 0x4, nullptr, "NO TEXTURE"},
    {"FresnelZeroWithOneOfItsBits", 6, 0, 0x400, nullptr, "body_t.dds"},
    {"DetailZeroWithOnlyTheBumpBit", 1, 0, 0x4, nullptr, "NO TEXTURE"},
    {"TypedFlagsCountBeforeASendBack", 1, 0, 0x0, "16", "body_t.dds"},
    {"TypedFlagsCanClearTheBit", 1, 0, 0x10, "0", "NO TEXTURE"},
};

class TextureLineTest : public PanelTest, public testing::WithParamInterface<TextureCase> {};

TEST_P(TextureLineTest, ShowsTheSlotsTextureOrNoTexture)
{
    const TextureCase &c = GetParam();
    MaterialRecord m = PlainMaterial();
    m.SetFlags1(std::int32_t(c.flags1));
    // TextureSlotOffset puts the index into that slot's own field of the record.
    m.SetInt(hueforge::TextureSlotOffset(hueforge::TextureSlot(c.slot)), c.index);
    Open({m});
    Select(0);
    if (c.typedFlags)
        Type("flags1Edit", QString::fromLatin1(c.typedFlags));

    QComboBox *slotChooser = Find<QComboBox>("textureSlotChooser");
    // Steps the chooser with one Down key per slot, as a user would.
    for (int i = 0; i < c.slot; ++i)
        QTest::keyClick(slotChooser, Qt::Key_Down);
    ASSERT_EQ(slotChooser->currentIndex(), c.slot);
    EXPECT_EQ(Texture(), QString::fromLatin1(c.expected));
    // Typing alone must leave the stored record's Flags1 unchanged.
    EXPECT_EQ(window->Materials().Records[0].Flags1(), std::int32_t(c.flags1));
}

INSTANTIATE_TEST_SUITE_P(Slots, TextureLineTest, testing::ValuesIn(TextureCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PanelTest, TextureIndexOutsideTheListFailsAndKeepsTheLine)
{
    // The list holds three names, so 3 is one past the end and -1 is before the start.
    MaterialRecord outside = PlainMaterial();
    outside.SetInt(RecordOffset::DiffuseTexture, 3);
    MaterialRecord negative = PlainMaterial();
    negative.SetInt(RecordOffset::DiffuseTexture, -1);
    MaterialRecord inside = PlainMaterial();
    inside.SetInt(RecordOffset::DiffuseTexture, 1);
    // Row 0 uses index 1 and gives the valid line wing_t.dds, which the failing rows must leave in
    // place.
    Open({inside, outside, negative});
    Select(0);
    ASSERT_EQ(Texture(), QStringLiteral("wing_t.dds"));

    for (int row : {1, 2}) {
        {
            // Blocks the list's signals while the row changes, so the window does not react by
            // itself; showSelectedMaterial is then called directly to get its HandlerResult.
            const QSignalBlocker blocker(Find<QListView>("materialList"));
            Select(row);
        }
        const HandlerResult error = window->showSelectedMaterial();
        if (!error)
            ADD_FAILURE() << "no error for row " << row;
        else
            EXPECT_EQ(error->Message, QStringLiteral("List index out of bounds"));
        EXPECT_EQ(Texture(), QStringLiteral("wing_t.dds"));
        // The fill before the failing step stays done.
        EXPECT_EQ(Text("flags1Edit"), QStringLiteral("0"));
    }
}

TEST_F(PanelTest, UnnamedValuesChangeOnlyWhenTheUserChoosesAnItem)
{
    // Source 11, destination -3 and test 9 have no named item; for -3 the destination chooser
    // shows no item at all, index -1.
    Open({Material(0, 0, 0, 1, 11, -3, 9, 0, 0, 0)});
    Select(0);
    EXPECT_EQ(Find<QComboBox>("destinationBlendChooser")->currentIndex(), -1);
    // Another field is edited so the send-back writes the record; the unnamed values must still
    // come back as stored.
    Type("specularPowerEdit", QStringLiteral("3"));
    Click("sendBackButton");
    const MaterialRecord &stored = window->Materials().Records[0];
    EXPECT_EQ(stored.SpecularPower(), 3.0f);
    EXPECT_EQ(stored.SourceBlend(), 11);
    EXPECT_EQ(stored.DestinationBlend(), -3);
    EXPECT_EQ(stored.AlphaTestFunction(), 9);

    QComboBox *source = Find<QComboBox>("sourceBlendChooser");
    // The chooser needs focus for the Down key; from the item shown for 11 it moves to Zero, which
    // stores 1.
    source->setFocus();
    QTest::keyClick(source, Qt::Key_Down);
    ASSERT_EQ(source->currentText(), QStringLiteral("Zero"));
    Click("sendBackButton");
    EXPECT_EQ(window->Materials().Records[0].SourceBlend(), 1);
    // Only the chooser the user changed writes its value; the other two keep their unnamed values.
    EXPECT_EQ(window->Materials().Records[0].DestinationBlend(), -3);
    EXPECT_EQ(window->Materials().Records[0].AlphaTestFunction(), 9);
}

struct TypedFlagCase {
    const char *name;
    const char *field;
    const char *typed;
    std::uint32_t stored;
};

// Decimal text up to 4294967295 and negative text both map onto one 32-bit word: -1 and 4294967295
// both give 0xFFFFFFFF.
const TypedFlagCase TypedFlagCases[] = {
    {"LargestUnsignedWord", "flags1Edit", "4294967295", 0xFFFFFFFF},
    {"MinusOne", "flags1Edit", "-1", 0xFFFFFFFF},
    {"TopBitOnly", "flags2Edit", "2147483648", 0x80000000},
    {"Plain", "flags2Edit", "1042", 1042},
};

class TypedFlagTest : public PanelTest, public testing::WithParamInterface<TypedFlagCase> {};

TEST_P(TypedFlagTest, IsStoredAsThatWord)
{
    const TypedFlagCase &c = GetParam();
    Open({PlainMaterial()});
    Select(0);
    Type(c.field, QString::fromLatin1(c.typed));
    Click("sendBackButton");
    const MaterialRecord &stored = window->Materials().Records[0];
    // Reads the word belonging to the field typed into; the string_view comparison compares text,
    // not pointers.
    const std::int32_t word =
        c.field == std::string_view("flags1Edit") ? stored.Flags1() : stored.Flags2();
    EXPECT_EQ(std::uint32_t(word), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Words, TypedFlagTest, testing::ValuesIn(TypedFlagCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PanelTest, OutOfRangeChannelsShowClampedAndStayUntilReplaced)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MaterialRecord m = PlainMaterial();
    // Red above 1, green below 0 and blue NaN: the swatch shows 255, 0 and 0 (NaN as 0), that is
    // 0x0000FF with red in the low byte.
    SetDiffuse(m, 1.5f, -0.25f, nan, 0.3f);
    Open({m});
    Select(0);
    EXPECT_EQ(Colour("diffuseSwatch"), 0x0000FF);
    // A send-back without touching the colour keeps the raw floats, NaN included.
    Click("sendBackButton");
    const MaterialRecord &kept = window->Materials().Records[0];
    EXPECT_EQ(kept.DiffuseColor(ColourChannel::Red), 1.5f);
    EXPECT_EQ(kept.DiffuseColor(ColourChannel::Green), -0.25f);
    EXPECT_TRUE(std::isnan(kept.DiffuseColor(ColourChannel::Blue)));
    EXPECT_EQ(kept.DiffuseColor(ColourChannel::Alpha), 0.3f);

    // Taking the colour and putting it back replaces the floats with clamped byte values; alpha
    // 0.3 becomes trunc(0.3 * 255) = 76, that is 76/255.
    Click("takeDiffuseButton");
    Click("putDiffuseBackButton");
    Click("sendBackButton");
    const MaterialRecord &replaced = window->Materials().Records[0];
    EXPECT_EQ(replaced.DiffuseColor(ColourChannel::Red), 1.0f);
    EXPECT_EQ(replaced.DiffuseColor(ColourChannel::Green), 0.0f);
    EXPECT_EQ(replaced.DiffuseColor(ColourChannel::Blue), 0.0f);
    EXPECT_EQ(replaced.DiffuseColor(ColourChannel::Alpha), float(76 / 255.0));
}

TEST_F(PanelTest, ParametersTheFieldsCannotShowStayUntilTheirFieldIsEdited)
{
    MaterialRecord m = PlainMaterial();
    // The whole 32-bit word is checked later, so the NaN's payload bits must survive, not only the
    // fact that it is NaN.
    m.SetWord(RecordOffset::SpecularPower, 0x7FC0BEEF); // NaN with a payload
    // 5e9 and -1e6 lie beyond what the fields show; their texts read 100000000 and -1000.
    m.SetDetailMapScale(5.0e9f);
    m.SetUnknown1(-1.0e6f);
    Open({m});
    Select(0);
    EXPECT_EQ(Text("detailMapScaleEdit"), QStringLiteral("100000000"));
    EXPECT_EQ(Text("unknown1Edit"), QStringLiteral("-1000"));

    // A colour edit, with focus passing through the parameter fields on the way.
    Click("takeDiffuseButton");
    // Focus passes through these fields without typing, which alone must not write their clamped
    // texts back.
    Field("specularPowerEdit")->setFocus();
    Field("detailMapScaleEdit")->setFocus();
    Type("redEdit", QStringLiteral("10"));
    Click("putDiffuseBackButton");
    Click("sendBackButton");
    const MaterialRecord &kept = window->Materials().Records[0];
    EXPECT_EQ(kept.Word(RecordOffset::SpecularPower), 0x7FC0BEEFu);
    EXPECT_EQ(kept.DetailMapScale(), 5.0e9f);
    EXPECT_EQ(kept.Unknown1(), -1.0e6f);
    // The typed 10 is a byte value and is stored as 10/255.
    EXPECT_EQ(kept.DiffuseColor(ColourChannel::Red), float(10 / 255.0));

    // Once the detail field is edited, its typed value is written, while the untouched power and
    // unknown1 keep their raw words.
    Type("detailMapScaleEdit", QStringLiteral("7"));
    Click("sendBackButton");
    const MaterialRecord &edited = window->Materials().Records[0];
    EXPECT_EQ(edited.DetailMapScale(), 7.0f);
    EXPECT_EQ(edited.Word(RecordOffset::SpecularPower), 0x7FC0BEEFu);
    EXPECT_EQ(edited.Unknown1(), -1.0e6f);
}

TEST_F(PanelTest, AlphaNotOnTheByteGridSurvivesRepeatedSendBacks)
{
    MaterialRecord m = PlainMaterial();
    // 0.3 is not k/255 for any whole k, so a byte round trip would change it; three send-backs
    // must leave it exact.
    SetDiffuse(m, 0.2f, 0.4f, 0.6f, 0.3f);
    Open({m});
    Select(0);
    for (int i = 0; i < 3; ++i)
        Click("sendBackButton");
    EXPECT_EQ(window->Materials().Records[0].DiffuseColor(ColourChannel::Alpha), 0.3f);
}

TEST_F(PanelTest, SendBackMarksRefreshesEnablesSaveAndReselects)
{
    Open({PlainMaterial(), PlainMaterial()});
    Select(1);
    // Queues one answer for the colour dialog that colourSelectorButton opens; an extra,
    // unexpected dialog fails inside ScriptedDialogs.
    script.colours.push_back(QColor(0, 255, 0));
    Click("colourSelectorButton");
    Click("putDiffuseBackButton");
    ASSERT_EQ(VisibleMarkers(), QStringList{QStringLiteral("diffuseMarker")});
    Click("sendBackButton");

    // Only the edited row's entry is marked modified.
    EXPECT_EQ(window->Materials().Entries[1].Modified, 1);
    EXPECT_EQ(window->Materials().Entries[0].Modified, 0);
    EXPECT_TRUE(Find<QPushButton>("saveButton")->isEnabled());
    QListView *list = Find<QListView>("materialList");
    ASSERT_EQ(SelectedRows(list).size(), 1);
    EXPECT_EQ(SelectedRows(list).front(), 1);
    // The refreshed list line ends with the new colour's bytes; on failure, the whole line is
    // printed.
    EXPECT_TRUE(LineOf(list, 1).text().endsWith(QStringLiteral("  00 FF 00 00")))
        << LineOf(list, 1).text().toStdString();
    EXPECT_TRUE(VisibleMarkers().isEmpty());
    EXPECT_EQ(Colour("diffuseSwatch"), 0x00FF00);
}

TEST_F(PanelTest, SendBackWithoutASelectedRowChangesNothing)
{
    Open({PlainMaterial()});
    Select(0);
    Type("specularPowerEdit", QStringLiteral("77"));
    // rescan runs between the typing and the send-back; the checks below expect the send-back then
    // to change nothing, with the typed 77 still in its field.
    window->rescan();
    // A copy rather than a reference, since the record is compared again after the click.
    const MaterialRecord before = window->Materials().Records[0];
    const QString line = LineOf(Find<QListView>("materialList"), 0).text();
    Click("sendBackButton");
    EXPECT_EQ(window->Materials().Records[0].Bytes, before.Bytes);
    EXPECT_EQ(window->Materials().Entries[0].Modified, 0);
    EXPECT_FALSE(Find<QPushButton>("saveButton")->isEnabled());
    EXPECT_EQ(LineOf(Find<QListView>("materialList"), 0).text(), line);
    EXPECT_EQ(Text("specularPowerEdit"), QStringLiteral("77"));
}

TEST_F(PanelTest, SendBackThenSaveWritesExactlyThatRecord)
{
    Open({PlainMaterial(), PlainMaterial(), PlainMaterial()});
    Select(2);
    Type("bumpMapScaleEdit", QStringLiteral("2.5"));
    Type("flags1Edit", QStringLiteral("4294967295"));
    Click("sendBackButton");
    const MaterialRecord sent = window->Materials().Records[2];
    ASSERT_EQ(sent.BumpMapScale(), 2.5f);
    ASSERT_EQ(sent.Flags1(), -1);

    Click("saveButton");
    std::vector<std::uint8_t> expected = model.bytes;
    // The expected file is the generated model with only material 2's bytes replaced, at that
    // material's offset.
    std::copy(sent.Bytes.begin(), sent.Bytes.end(), expected.begin() + model.materialOffsets[2]);
    QFile file(modelPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    EXPECT_EQ(onDisk, QByteArray(reinterpret_cast<const char *>(expected.data()),
                                 qsizetype(expected.size())));
    // The save must not report any error through the scripted dialogs.
    EXPECT_TRUE(script.errors.isEmpty());
}

} // namespace
} // namespace paneltest
