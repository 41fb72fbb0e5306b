/*
 * Drives a colour panel through the PanelTest fixture: each test opens materials, maybe selects a
 * row, clicks buttons or types into fields, then checks field texts, packed preview and swatch
 * colours, stored records and visible markers. Packed colours put red in the low byte, green in
 * the next and blue above it, so orange (255, 127, 0) reads 255 + 127 * 256 = 32767. Channels show
 * as bytes 0 to 255, and the tests pin how floats are cut, clamped and carried back. The colour
 * dialog is scripted: answers are queued in script.colours and its starting colours are read back
 * from script.colourStarts.
 */
#include "panelfixture.h"
#include "updownbuttons.h"

#include <QToolButton>
#include <ostream>

namespace paneltest {
namespace {

// Builds a PlainMaterial with only its diffuse colour set to the given channels.
MaterialRecord DiffuseMaterial(float r, float g, float b, float a)
{
    MaterialRecord m = PlainMaterial();
    SetDiffuse(m, r, g, b, a);
    return m;
}

class ColourPanelTest : public PanelTest {
protected:
    // Reads the four fields in red, green, blue, alpha order, the order List takes, so the two
    // compare directly.
    QStringList Channels() const
    {
        return {Text("redEdit"), Text("greenEdit"), Text("blueEdit"), Text("alphaEdit")};
    }
    static QStringList List(const char *r, const char *g, const char *b, const char *a)
    {
        return {QString::fromLatin1(r), QString::fromLatin1(g), QString::fromLatin1(b),
                QString::fromLatin1(a)};
    }
    // Finds the button named which ("up" or "down") among the children of the UpDownButtons named
    // spinner; findChild gives null if there is none.
    QToolButton *Arrow(const char *spinner, const char *which) const
    {
        return Find<UpDownButtons>(spinner)->findChild<QToolButton *>(QString::fromLatin1(which));
    }
};

// An alpha to move out of the diffuse slot and the text its field must show: alpha times 255, cut
// towards zero and held to 255, so 0.25 gives 63.75 and shows 63, 0.5 shows 127, 2.0 shows 255.
struct MoveCase {
    const char *name;
    float alpha;
    const char *alphaText;
};

const MoveCase MoveCases[] = {
    {"QuarterIsTruncated", 0.25f, "63"},
    {"One", 1.0f, "255"},
    {"Half", 0.5f, "127"},
    {"Zero", 0.0f, "0"},
    {"AboveOneIsClamped", 2.0f, "255"},
};

class MoveToPanelTest : public ColourPanelTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(MoveToPanelTest, ShowsTheSlotAndPassesThroughEachChannel)
{
    Open({DiffuseMaterial(1.0f, 0.5f, 0.0f, GetParam().alpha)});
    Select(0);
    // Each field write runs the preview at once: red arrives before green.
    QList<int> previews;
    // The connections live only as long as context, which is declared after previews and so
    // destroyed first, leaving no lambda that refers to a gone list.
    QObject context;
    for (const char *name : {"redEdit", "greenEdit", "blueEdit"})
        QObject::connect(Field(name), &QLineEdit::textChanged, &context,
                         [&] { previews.append(Colour("colourPreview")); });
    Click("takeDiffuseButton");

    EXPECT_EQ(Channels(), List("255", "127", "0", GetParam().alphaText));
    EXPECT_EQ(Colour("colourPreview"), 32767);
    // Blue already reads "0", so its write changes no text and adds no entry: red gives 255, green
    // then 32767.
    EXPECT_EQ(previews, (QList<int>{255, 32767}));
    EXPECT_EQ(VisibleMarkers(), QStringList{QStringLiteral("diffuseMarker")});
}

INSTANTIATE_TEST_SUITE_P(Alphas, MoveToPanelTest, testing::ValuesIn(MoveCases),
                         [](const auto &info) { return std::string(info.param.name); });

// With no row selected a move changes only the marker: fields stay "0" and the preview keeps its
// white. Selecting and rescanning afterwards still leaves the next move writing no channel.
TEST_F(ColourPanelTest, MoveWithoutASelectedRowOnlyShowsTheMarker)
{
    Open({DiffuseMaterial(1.0f, 0.5f, 0.0f, 0.25f)});
    Click("takeSpecularButton");
    EXPECT_EQ(Channels(), List("0", "0", "0", "0"));
    EXPECT_EQ(Colour("colourPreview"), 0xFFFFFF);
    EXPECT_EQ(VisibleMarkers(), QStringList{QStringLiteral("specularMarker")});

    Select(0);
    window->rescan();
    Click("takeDiffuseButton");
    EXPECT_EQ(Channels(), List("0", "0", "0", "0"));
    EXPECT_EQ(VisibleMarkers(), QStringList{QStringLiteral("diffuseMarker")});
}

TEST_F(ColourPanelTest, DiffuseCarriedToSpecular)
{
    Open({DiffuseMaterial(1.0f, 0.5f, 0.0f, 0.25f)});
    Select(0);
    Click("takeDiffuseButton");
    Click("putSpecularBackButton");
    EXPECT_EQ(Colour("specularSwatch"), 32767);
    // Swatch(1) is the specular slot; its alpha is the field's 63 turned back into 63 / 255, not
    // the 0.25 that went in.
    EXPECT_EQ(window->Swatch(1).Alpha, float(63 / 255.0));
    EXPECT_EQ(VisibleMarkers(), QStringList{QStringLiteral("specularMarker")});
    // Sent back, the specular colour is the diffuse one on the byte grid.
    Click("sendBackButton");
    const MaterialRecord &stored = window->Materials().Records[0];
    EXPECT_EQ(stored.SpecularColor(ColourChannel::Red), 1.0f);
    // Green returns as 127 / 255 rather than 0.5, since the move cut 127.5 to 127.
    EXPECT_EQ(stored.SpecularColor(ColourChannel::Green), float(127 / 255.0));
    EXPECT_EQ(stored.SpecularColor(ColourChannel::Alpha), float(63 / 255.0));
}

TEST_F(ColourPanelTest, EveryAlphaOnTheByteGridSurvivesARoundTrip)
{
    Open({DiffuseMaterial(0.0f, 0.0f, 0.0f, 0.0f)});
    Select(0);
    // Each k / 255 must come back bit for bit after a move to the fields and back, so float to
    // byte to float loses nothing for any byte; ASSERT stops at the first failing k and streams it
    // into the message.
    for (int k = 0; k <= 255; ++k) {
        const float alpha = float(k / 255.0);
        window->Materials()
            .Entries[0]
            .DisplayColours[hueforge::DisplayColourIndex(ColourChannel::Alpha, 0)] = alpha;
        // Refills the panel from the entry just changed, so the next move reads the new alpha.
        window->FillMaterialPanel(0);
        Click("takeDiffuseButton");
        Click("putDiffuseBackButton");
        ASSERT_EQ(window->Swatch(0).Alpha, alpha) << k;
    }
}

TEST_F(ColourPanelTest, MoveBackBeforeAnyMoveGivesWhiteAndZeroAlpha)
{
    Open({DiffuseMaterial(1.0f, 0.5f, 0.0f, 0.25f)});
    Select(0);
    ASSERT_EQ(Colour("diffuseSwatch"), 32767);
    // Before any move the preview is white and the alpha field "0", and put back copies exactly
    // those over the orange 32767.
    Click("putDiffuseBackButton");
    EXPECT_EQ(Colour("diffuseSwatch"), 0xFFFFFF);
    EXPECT_EQ(window->Swatch(0).Alpha, 0.0f);
}

// One scripted dialog answer, nullopt being a cancel; fields and preview are what the panel must
// show afterwards, the alpha field staying 63 in all three cases.
struct DialogCase {
    const char *name;
    std::optional<QColor> answer;
    QStringList fields;
    int preview;
};

// (18, 52, 86) packs to 86 * 65536 + 52 * 256 + 18 = 5649426; a cancel or the same colour leaves
// the orange fields and 32767.
const DialogCase DialogCases[] = {
    {"Confirmed", QColor(18, 52, 86), {"18", "52", "86", "63"}, 5649426},
    {"Cancelled", std::nullopt, {"255", "127", "0", "63"}, 32767},
    {"SameColour", QColor(255, 127, 0), {"255", "127", "0", "63"}, 32767},
};

class ColourDialogTest : public ColourPanelTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(ColourDialogTest, StartsFromThePreviewAndFillsRedGreenBlue)
{
    Open({DiffuseMaterial(1.0f, 0.5f, 0.0f, 0.25f)});
    Select(0);
    Click("takeDiffuseButton");
    script.colours.push_back(GetParam().answer);
    Click("colourSelectorButton");
    // The dialog opens on the preview colour, which the move just set to orange.
    EXPECT_EQ(script.colourStarts, QList<QColor>{QColor(255, 127, 0)});
    EXPECT_EQ(Channels(), GetParam().fields);
    EXPECT_EQ(Colour("colourPreview"), GetParam().preview);
}

INSTANTIATE_TEST_SUITE_P(Answers, ColourDialogTest, testing::ValuesIn(DialogCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The dialog starts from the white preview and answers black, but the fields already read "0", so
// no text changes and the preview is never recomputed.
TEST_F(ColourPanelTest, BlackFromTheWhiteStartChangesNoFieldSoThePreviewStaysWhite)
{
    script.colours.push_back(QColor(0, 0, 0));
    Click("colourSelectorButton");
    EXPECT_EQ(script.colourStarts, QList<QColor>{QColor(255, 255, 255)});
    EXPECT_EQ(Channels(), List("0", "0", "0", "0"));
    EXPECT_EQ(Colour("colourPreview"), 0xFFFFFF);
}

TEST_F(ColourPanelTest, SpinnerStopsAtBothEndsAndDrivesThePreview)
{
    // 254 is set so one up step reaches 255, red alone in the preview; a second step stays at 255
    // instead of wrapping.
    Field("redEdit")->setNumber(254);
    QTest::mouseClick(Arrow("redUpDown", "up"), Qt::LeftButton);
    EXPECT_EQ(Text("redEdit"), QStringLiteral("255"));
    EXPECT_EQ(Colour("colourPreview"), 255);
    QTest::mouseClick(Arrow("redUpDown", "up"), Qt::LeftButton);
    EXPECT_EQ(Text("redEdit"), QStringLiteral("255"));
    EXPECT_EQ(Find<UpDownButtons>("redUpDown")->Position(), 255);

    // At zero a down step leaves blue untouched and emits no textChanged at all.
    QSignalSpy changes(Field("blueEdit"), &QLineEdit::textChanged);
    QTest::mouseClick(Arrow("blueUpDown", "down"), Qt::LeftButton);
    EXPECT_EQ(Text("blueEdit"), QStringLiteral("0"));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ColourPanelTest, ArrowKeysInTheFieldStepItsSpinner)
{
    Type("greenEdit", QStringLiteral("10"));
    QTest::keyClick(Field("greenEdit"), Qt::Key_Up);
    QTest::keyClick(Field("greenEdit"), Qt::Key_Up);
    QTest::keyClick(Field("greenEdit"), Qt::Key_Down);
    EXPECT_EQ(Text("greenEdit"), QStringLiteral("11"));
    EXPECT_EQ(Find<UpDownButtons>("greenUpDown")->Position(), 11);
    // Green sits in the second byte, so 11 becomes 2816.
    EXPECT_EQ(Colour("colourPreview"), 11 * 256);
}

TEST_F(ColourPanelTest, TypedValueAboveTheRangeIsCommittedAsItsLimit)
{
    // The window must be active so that moving the focus to green really takes it from red and
    // commits red.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // 300 is held to 255 for the preview while the text keeps 300 until focus leaves.
    Type("redEdit", QStringLiteral("300"));
    // Uncommitted, the preview does not let the red number spill into green.
    EXPECT_EQ(Colour("colourPreview"), 255);
    Field("greenEdit")->setFocus();
    EXPECT_EQ(Text("redEdit"), QStringLiteral("255"));
    EXPECT_EQ(Colour("colourPreview"), 255);
    // A spinner step starts from the committed number.
    QTest::mouseClick(Arrow("redUpDown", "down"), Qt::LeftButton);
    // The step starts from the committed 255, not from 300.
    EXPECT_EQ(Text("redEdit"), QStringLiteral("254"));
}

} // namespace
} // namespace paneltest
