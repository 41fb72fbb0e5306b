/*
 * Tests a panel that shows two 32-bit material flag words as named checkboxes and an emissive-mode
 * chooser, and a binding that ties the panel to two number fields. ShowFlags must fill the widgets
 * silently. Each user change must emit both words in full, and bits with no widget must survive.
 * Typed numbers and ticks must stay in step.
 */
#include "flagbitsbinding.h"
#include "materialflagspanel.h"
#include "numberedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Looks a child up by object name. A missing one is recorded as a non-fatal failure that names it,
// and the null pointer is still returned.
template <class Widget> Widget *Part(const MaterialFlagsPanel &panel, const char *name)
{
    auto *widget = panel.findChild<Widget *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Flags1: Specular, NoZWrite, the Blend mode bit and the unnamed bit 25;
// Flags2: DoubleSided and the MultiplyBlend mode bit, so the mode is mixed.
constexpr std::int32_t Flags1 = 0x02820001;
constexpr std::int32_t Flags2 = 0x0048;

TEST(MaterialFlagsPanel, ShowsTheWordsByNameWithoutReportingAnEdit)
{
    MaterialFlagsPanel panel;
    // The spy is attached before ShowFlags, so any signal sent while filling the widgets would be
    // counted.
    QSignalSpy edits(&panel, &MaterialFlagsPanel::flagsEdited);
    panel.ShowFlags(Flags1, Flags2);
    EXPECT_TRUE(Part<QCheckBox>(panel, "Specular")->isChecked());
    EXPECT_TRUE(Part<QCheckBox>(panel, "NoZWrite")->isChecked());
    EXPECT_TRUE(Part<QCheckBox>(panel, "DoubleSided")->isChecked());
    EXPECT_FALSE(Part<QCheckBox>(panel, "AllowBloom")->isChecked());
    EXPECT_EQ(Part<QComboBox>(panel, "emissiveModeChooser")->currentText(),
              QStringLiteral("Mixed"));
    EXPECT_EQ(Part<QLabel>(panel, "unnamedBitsLabel")->text(),
              QStringLiteral("Also set: bit 25 of Flags 1"));
    EXPECT_EQ(edits.count(), 0);
}

TEST(MaterialFlagsPanel, ATickChangesOnlyItsBitAndKeepsUnnamedAndMixedBits)
{
    MaterialFlagsPanel panel;
    panel.ShowFlags(Flags1, Flags2);
    // The spy is attached after ShowFlags, so only the two clicks are counted.
    QSignalSpy edits(&panel, &MaterialFlagsPanel::flagsEdited);
    Part<QCheckBox>(panel, "NoZWrite")->click();
    Part<QCheckBox>(panel, "AllowBloom")->click();
    ASSERT_EQ(edits.count(), 2);
    // Clearing NoZWrite (0x00020000) and setting AllowBloom (0x08000000) leaves bit 25 and the
    // Blend bit untouched, giving 0x0A800001.
    EXPECT_EQ(edits.last().at(0).value<std::int32_t>(), (Flags1 & ~0x00020000) | 0x08000000);
    EXPECT_EQ(edits.last().at(1).value<std::int32_t>(), Flags2);
}

TEST(MaterialFlagsPanel, ChoosingAnEmissiveModeReplacesAMixedOne)
{
    MaterialFlagsPanel panel;
    panel.ShowFlags(Flags1, Flags2);
    QSignalSpy edits(&panel, &MaterialFlagsPanel::flagsEdited);
    auto *modes = Part<QComboBox>(panel, "emissiveModeChooser");
    const int additive = modes->findData(QStringLiteral("Additive"));
    ASSERT_GE(additive, 0);
    // setCurrentIndex alone does not emit activated, so the user's choice is imitated by emitting
    // that signal by hand.
    modes->setCurrentIndex(additive);
    emit modes->activated(additive);
    ASSERT_EQ(edits.count(), 1);
    EXPECT_EQ(panel.Flags1(), Flags1 & ~0x00800000);
    // Additive clears the Blend bit in Flags1 and MultiplyBlend in Flags2, then sets 0x0100, so
    // 0x0048 becomes 0x0108.
    EXPECT_EQ(panel.Flags2(), (Flags2 & ~0x0040) | 0x0100);
    EXPECT_EQ(modes->findData(QStringLiteral("Mixed")), -1);
    EXPECT_EQ(modes->currentText(), QStringLiteral("Additive"));
}

} // namespace

namespace {

// The panel kept in step with the two flag word fields of the properties panel.
TEST(FlagBitsBinding, TicksAndTypedNumbersStayInStep)
{
    QWidget group;
    NumberEdit flags1(&group), flags2(&group);
    for (NumberEdit *field : {&flags1, &flags2}) {
        // This range admits both the signed and the unsigned reading of a 32-bit word.
        field->setMin(-2147483648.0);
        field->setMax(4294967295.0);
        field->setAllowMinus(true);
    }
    int edited = 0;
    FlagBitsBinding binding(&group, &flags1, &flags2, [&] { ++edited; });
    // 134217729 is 0x08000001.
    flags1.setText(QStringLiteral("134217729")); // Specular and AllowBloom, as typed
    EXPECT_TRUE(Part<QCheckBox>(*binding.Panel(), "AllowBloom")->isChecked());
    EXPECT_EQ(edited, 0);

    QTest::mouseClick(binding.Button(), Qt::LeftButton);
    EXPECT_TRUE(binding.Panel()->isVisible());
    Part<QCheckBox>(*binding.Panel(), "NoZWrite")->click();
    Part<QCheckBox>(*binding.Panel(), "DoubleSided")->click();
    // Adding NoZWrite to 0x08000001 gives 0x08020001, which is written back in decimal.
    EXPECT_EQ(flags1.text(), QStringLiteral("134348801"));
    EXPECT_EQ(flags2.text(), QStringLiteral("8"));
    // Each tick calls the callback once, while the typed text earlier called it zero times.
    EXPECT_EQ(edited, 2);
}

} // namespace
