/*
 * Tests two controls on their own, outside any panel: ColourSwatch painting a packed colour as a
 * rectangle or circle, and UpDownButtons tied to a NumberEdit field. Swatch cases fix the byte
 * order of the packed int by reading pixels off a grabbed image. Stepping cases press arrow keys
 * in the field and check the spinner clamps to 0..255 from whatever number the field holds,
 * keeping its Position equal to the field text.
 */
#include "colourswatch.h"
#include "numberedit.h"
#include "panelfixture.h"
#include "updownbuttons.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace paneltest {
namespace {

// packed is a 0xBBGGRR int; fill is the colour the centre pixel must have.
struct ShapeCase {
    const char *name;
    ColourSwatch::ShapeType shape;
    int packed;
    QColor fill;
};

// int(0xFF123456) sets the top byte, which is dropped; the low bytes still give red 0x56, green
// 0x34, blue 0x12.
const ShapeCase ShapeCases[] = {
    {"RedInTheLowByte", ColourSwatch::Rectangle, 0x0000FF, QColor(255, 0, 0)},
    {"BlueInTheHighByte", ColourSwatch::Rectangle, 0xFF0000, QColor(0, 0, 255)},
    {"LimeCircle", ColourSwatch::Circle, 0x00FF00, QColor(0, 255, 0)},
    {"TopByteIgnored", ColourSwatch::Rectangle, int(0xFF123456), QColor(0x56, 0x34, 0x12)},
};

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, FillsWithThePackedColourInsideABlackOutline)
{
    ColourSwatch shape;
    // 17 by 17 puts the centre on pixel (8, 8); the black outline at x = 0 is checked for
    // rectangles only.
    shape.resize(17, 17);
    shape.setShape(GetParam().shape);
    shape.setBrushColor(GetParam().packed);
    const QImage image = shape.grab().toImage();
    EXPECT_EQ(image.pixelColor(8, 8), GetParam().fill);
    if (GetParam().shape == ColourSwatch::Rectangle) {
        EXPECT_EQ(image.pixelColor(0, 8), QColor(Qt::black));
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, ShapeTest, testing::ValuesIn(ShapeCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct StepCase {
    const char *name;
    const char *start;
    int steps; // positive up, negative down
    const char *expected;
};

// "300" first clamps to 255, so stepping up stays there; "-5" clamps to 0; text without a number
// counts as 0, so one step gives "1".
const StepCase StepCases[] = {
    {"UpFromTheMiddle", "100", 3, "103"},
    {"DownFromTheMiddle", "100", -2, "98"},
    {"UpStopsAtTheTop", "254", 3, "255"},
    {"DownStopsAtZero", "1", -3, "0"},
    {"FieldAboveTheRangeStartsAtTheTop", "300", 1, "255"},
    {"NegativeFieldStartsAtZero", "-5", -1, "0"},
    {"TextWithoutANumberCountsAsZero", "", 1, "1"},
};

class UpDownTest : public testing::TestWithParam<StepCase> {};

TEST_P(UpDownTest, StepsFromTheFieldsNumberWithoutWrapping)
{
    // The field and spinner are owned by parent and destroyed with it.
    QWidget parent;
    auto *field = new NumberEdit(&parent);
    auto *spinner = new UpDownButtons(&parent);
    spinner->setAssociate(field);
    field->setText(QString::fromLatin1(GetParam().start));
    for (int i = 0; i < std::abs(GetParam().steps); ++i)
        QTest::keyClick(field, GetParam().steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(field->text(), QString::fromLatin1(GetParam().expected));
    EXPECT_EQ(spinner->Position(), field->text().toInt());
}

INSTANTIATE_TEST_SUITE_P(Steps, UpDownTest, testing::ValuesIn(StepCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UpDown, WritesTheFieldTextWithoutACommit)
{
    QWidget parent;
    auto *field = new NumberEdit(&parent);
    field->setMax(50);
    auto *spinner = new UpDownButtons(&parent);
    spinner->setAssociate(field);
    field->setText(QStringLiteral("60"));
    QSignalSpy changes(field, &QLineEdit::textChanged);
    // Starts from the field's 60 and steps to 61, firing textChanged once.
    spinner->StepUp();
    // The field's own limit is not applied: only a commit would do that.
    EXPECT_EQ(field->text(), QStringLiteral("61"));
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
} // namespace paneltest
