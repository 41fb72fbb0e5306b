/*
 * Drives a NumberEdit inside a real window with Qt's simulated keys, focus changes and signal
 * spies, then checks the text it shows, the number it reads back and how often textChanged fires.
 * A new field is empty until its four stored settings are written, so most tests call applyStored
 * first. Tests that need focus show and activate the window first. Each parameterised suite runs
 * its rows against a fresh fixture, named by the row's name field, so a failure reports which row
 * broke.
 */
#include "numberedit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// gtest finds this PrintTo through argument-dependent lookup when it prints a failing parameter.
// The requires clause limits it to types with a name member, so each case struct below prints as
// its name instead of as raw bytes.
template <typename Case>
requires requires(const Case &c)
{
    c.name;
}
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// Serves as the name generator for every instantiation in this file. gtest accepts only letters,
// digits and underscores in a row name and needs each name to be unique, so every case's name must
// follow those rules.
std::string RowName(const auto &info)
{
    return info.param.name;
}

// A fresh window per test with the field and a second control to move the focus to.
class NumberEditWidgetBase {
protected:
    // Both widgets are children of window, so they are deleted with it when the fixture ends. The
    // second control sits below the field and gives tests a place to move the focus to.
    NumberEditWidgetBase()
    {
        edit = new NumberEdit(&window);
        other = new QLineEdit(&window);
        other->move(0, 40);
    }

    // Writes the settings in the order a stored window description gives them.
    void applyStored(bool allowDecimal, bool allowMinus, double max, double min)
    {
        edit->setProperty("AllowDecimal", allowDecimal);
        edit->setProperty("AllowMinus", allowMinus);
        edit->setProperty("Max", max);
        edit->setProperty("Min", min);
    }

    // Returns false instead of asserting so the caller can ASSERT_TRUE and stop the test. Focus
    // only sticks once the window is active, which is why the wait comes before setFocus.
    bool focusField()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus();
        return edit->hasFocus();
    }

    // Declared before the two pointers, which point at its children and are never deleted
    // separately.
    QWidget window;
    NumberEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

class NumberEditWidget : public NumberEditWidgetBase, public testing::Test {};

// maxLength is 255 here rather than QLineEdit's default of 32767, so the field sets its own limit.
// It shows "0" only once the settings are written.
TEST_F(NumberEditWidget, NewFieldIsEmptyAndShowsZeroOnceConfigured)
{
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(edit->maxLength(), 255);
    applyStored(false, true, 255, -1000);
    EXPECT_EQ(edit->text(), "0");
    EXPECT_EQ(edit->Max(), 255);
    EXPECT_EQ(edit->Min(), -1000);
    EXPECT_TRUE(edit->AllowMinus());
}

// 0.9f widened to double is 0.89999997615814208984375, which shows as 0.899999976158142 at 15
// significant digits. The cursor stays at 0 so the start of the number is visible in a 64-pixel
// field, and the next typed characters go in at the front: after "12" the cursor is at 2.
TEST_F(NumberEditWidget, NumberWrittenByTheProgramShowsFromItsStart)
{
    applyStored(true, true, 100000000, -1000);
    edit->resize(64, 21);
    edit->setNumber(double(0.9f));
    EXPECT_EQ(edit->text(), "0.899999976158142");
    EXPECT_EQ(edit->cursorPosition(), 0);

    ASSERT_TRUE(focusField());
    QTest::keyClicks(edit, "12");
    EXPECT_EQ(edit->cursorPosition(), 2);
}

// Every setting must be found by name and be writable. KeyPressed must exist and be read-only.
TEST_F(NumberEditWidget, PropertiesAreReachableByName)
{
    const QMetaObject *meta = edit->metaObject();
    for (const char *name : {"AllowDecimal", "AllowMinus", "Number", "Max", "Min", "PadZero"}) {
        const int index = meta->indexOfProperty(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_TRUE(meta->property(index).isWritable()) << name;
    }
    const int keyPressed = meta->indexOfProperty("KeyPressed");
    ASSERT_GE(keyPressed, 0);
    EXPECT_FALSE(meta->property(keyPressed).isWritable());

    EXPECT_TRUE(edit->setProperty("Number", 42.0));
    EXPECT_EQ(edit->text(), "42");
    EXPECT_TRUE(edit->setProperty("PadZero", 4));
    EXPECT_EQ(edit->PadZero(), 4);
    // QTest delivers the key straight to the widget, so no focus is needed. Without Shift the key
    // is recorded as lowercase 'a'.
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->property("KeyPressed").toInt(), 'a');
}

// ---- Typing: each character passes the key filter before the edit inserts it

struct TypingCase {
    std::string name;
    bool allowDecimal;
    bool allowMinus;
    // Runs against the cleared field; may mix plain typing with navigation and shortcut keys.
    std::function<void(NumberEdit *)> input;
    // The text expected once the input has run.
    QString text;
};

class NumberEditTyping : public NumberEditWidgetBase, public testing::TestWithParam<TypingCase> {};

TEST_P(NumberEditTyping, LeavesOnlyWhatTheFilterLetThrough)
{
    const TypingCase &c = GetParam();
    applyStored(c.allowDecimal, c.allowMinus, 1000, -1000);
    // applyStored leaves "0" in the field, so it is cleared first and the typed characters alone
    // decide the result.
    edit->clear();
    // Putting "99" on the clipboard shows any paste in the text. The later check that it is still
    // "99" shows that no cut or copy reached it.
    QApplication::clipboard()->setText("99");
    GetParam().input(edit);
    EXPECT_EQ(edit->text(), c.text);
    EXPECT_EQ(QApplication::clipboard()->text(), "99");
}

void Keys(NumberEdit *e, const char *keys)
{
    QTest::keyClicks(e, keys);
}

// Each row types into an empty field with Max 1000 and Min -1000. Only digits, one dot when
// decimals are allowed, and a minus at position 0 when minus is allowed survive.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumberEditTyping,
    testing::Values(
        TypingCase{"DigitsAndDot", true, false, [](auto e) { Keys(e, "12.5"); }, "12.5"},
        TypingCase{"SecondDotSwallowed", true, false, [](auto e) { Keys(e, "1.2.3"); }, "1.23"},
        TypingCase{"DotWithoutDecimal", false, false, [](auto e) { Keys(e, "12.5"); }, "125"},
        TypingCase{"OtherCharactersSwallowed", true, true, [](auto e) { Keys(e, "a1e2, +3E"); },
                   "123"},
        TypingCase{"MinusFirst", false, true, [](auto e) { Keys(e, "-5"); }, "-5"},
        TypingCase{"MinusAfterDigit", false, true, [](auto e) { Keys(e, "5-"); }, "5"},
        TypingCase{"MinusNotAllowed", true, false, [](auto e) { Keys(e, "-5"); }, "5"},
        TypingCase{"MinusAtStartOfDigits", false, true,
                   [](auto e) {
                       Keys(e, "5");
                       // Home puts the cursor before the 5, so the minus now lands at position 0
                       // and is accepted.
                       QTest::keyClick(e, Qt::Key_Home);
                       Keys(e, "-");
                   },
                   "-5"},
        TypingCase{"NothingBeforeLeadingMinus", true, true,
                   [](auto e) {
                       Keys(e, "-5");
                       QTest::keyClick(e, Qt::Key_Home);
                       // With the cursor before the minus, 7, minus and dot are all swallowed, and
                       // Backspace at position 0 has nothing to delete.
                       Keys(e, "7-.");
                       QTest::keyClick(e, Qt::Key_Backspace);
                   },
                   "-5"},
        TypingCase{"SelectedLeadingMinusReplaced", false, true,
                   [](auto e) {
                       Keys(e, "-5");
                       QTest::keyClick(e, Qt::Key_Home);
                       // The selection covers the whole text including the minus, so the typed
                       // minus replaces it and stands alone.
                       QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier);
                       Keys(e, "-");
                   },
                   "-"},
        TypingCase{"DeleteIsNotFiltered", false, true,
                   [](auto e) {
                       Keys(e, "-5");
                       QTest::keyClick(e, Qt::Key_Home);
                       // Delete at position 0 removes the minus; deleting goes through without the
                       // filter.
                       QTest::keyClick(e, Qt::Key_Delete);
                   },
                   "5"},
        TypingCase{"BackspaceDeletes", false, false,
                   [](auto e) {
                       Keys(e, "123");
                       QTest::keyClick(e, Qt::Key_Backspace);
                   },
                   "12"},
        TypingCase{"CtrlVDoesNotPaste", false, false,
                   [](auto e) {
                       Keys(e, "1");
                       // The clipboard holds "99", so a paste would show; the text stays "1".
                       QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
                   },
                   "1"},
        TypingCase{"CtrlXDoesNotCut", false, false,
                   [](auto e) {
                       Keys(e, "12");
                       e->selectAll();
                       // The whole text is selected, so a cut would empty the field and change the
                       // clipboard; neither happens.
                       QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
                   },
                   "12"},
        TypingCase{"CtrlCDoesNotCopy", false, false,
                   [](auto e) {
                       Keys(e, "12");
                       e->selectAll();
                       QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
                   },
                   "12"},
        TypingCase{"CtrlZDoesNotUndo", false, false,
                   [](auto e) {
                       Keys(e, "12");
                       // An undo would remove typed digits; the text is unchanged.
                       QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
                   },
                   "12"}),
    [](const auto &info) { return RowName(info); });

// The character KeyPressed reports for Ctrl plus the letter is the letter's position in the
// alphabet, as in ASCII control characters: C is 3, V is 22, X is 24, Z is 26.
struct ControlKeyCase {
    std::string name;
    Qt::Key key;
    int code;
};

class NumberEditControlKeys : public NumberEditWidgetBase,
                              public testing::TestWithParam<ControlKeyCase> {};

// Works without settings or focus, because the key event is sent straight to the field.
TEST_P(NumberEditControlKeys, ArriveAsControlCharacters)
{
    QTest::keyClick(edit, GetParam().key, Qt::ControlModifier);
    EXPECT_EQ(edit->KeyPressed(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Keys, NumberEditControlKeys,
                         testing::Values(ControlKeyCase{"CtrlC", Qt::Key_C, 3},
                                         ControlKeyCase{"CtrlV", Qt::Key_V, 22},
                                         ControlKeyCase{"CtrlX", Qt::Key_X, 24},
                                         ControlKeyCase{"CtrlZ", Qt::Key_Z, 26}),
                         [](const auto &info) { return RowName(info); });

// Key events whose text is not one Latin-1 character still pass the filter, as '?'.
struct ForeignTextCase {
    std::string name;
    // Carried as the text of a single key event with Key_unknown, so only the text can decide what
    // the filter sees.
    QString typed;
};

class NumberEditForeignText : public NumberEditWidgetBase,
                              public testing::TestWithParam<ForeignTextCase> {};

// Each row's text is either outside Latin-1 or longer than one character. The field stays empty
// and KeyPressed records '?', which the filter then refuses like any other non-digit. The "1x" row
// shows that a leading digit does not help.
TEST_P(NumberEditForeignText, IsSwallowedAsQuestionMark)
{
    applyStored(true, true, 1000, -1000);
    edit->clear();
    // A surrogate pair is two UTF-16 units, so that row also counts as two characters.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, GetParam().typed);
    QApplication::sendEvent(edit, &typed);
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(edit->KeyPressed(), '?');
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberEditForeignText,
    testing::Values(ForeignTextCase{"Euro", QString(QChar(0x20AC))},
                    ForeignTextCase{"TwoCharactersInOneEvent", QStringLiteral("ab")},
                    ForeignTextCase{"DigitThenLetter", QStringLiteral("1x")},
                    ForeignTextCase{"SurrogatePair", QString::fromUcs4(U"\U0001F600")},
                    ForeignTextCase{"ZeroWidthSpace", QString(QChar(0x200B))},
                    ForeignTextCase{"PrivateUse", QString(QChar(0xE000))}),
    [](const auto &info) { return RowName(info); });

TEST_F(NumberEditWidget, TakesNoInputMethodTextThatWouldSkipTheFilter)
{
    ASSERT_TRUE(focusField());
    // What the platform asks before it sends composed text as input method events
    // instead of key events.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    // If the field reported ImEnabled, composed text could arrive as input method events, which
    // QLineEdit inserts without passing through the key filter.
    QApplication::sendEvent(edit, &query);
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
}

// ---- Enter and focus loss commit

TEST_F(NumberEditWidget, EnterCommitsAndKeepsTheFocus)
{
    applyStored(false, true, 255, -1000);
    edit->clear();
    ASSERT_TRUE(focusField());
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    QSignalSpy returns(edit, &QLineEdit::returnPressed);

    // Three typed digits make three changes; reading Number afterwards returns 300 unclamped and
    // emits nothing.
    QTest::keyClicks(edit, "300");
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(edit->Number(), 300) << "reading does not clamp";
    EXPECT_EQ(changes.count(), 3);

    // Return clamps 300 to Max 255 with exactly one change and records code 13. returnPressed
    // never fires, because the field consumes the key.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "255");
    EXPECT_EQ(edit->Number(), 255);
    EXPECT_EQ(edit->KeyPressed(), 13);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(returns.count(), 0) << "the Enter key goes no further";

    // The keypad Enter commits too, but the text is already 255, so nothing changes.
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_EQ(changes.count(), 4) << "committing the shown value changes nothing";
}

struct FocusCase {
    std::string name;
    // Written as Min; Max is always 255.
    double min;
    const char *typed;
    // The text after focus moves away; number is what Number then reads.
    QString shown;
    double number;
};

class NumberEditFocusLoss : public NumberEditWidgetBase,
                            public testing::TestWithParam<FocusCase> {};

// Moving the focus to the second control commits what was typed. Rows: 300 clamps to 255, an empty
// field becomes 0 or is raised to Min 5, a lone minus becomes 0, and -12 stays.
TEST_P(NumberEditFocusLoss, Commits)
{
    const FocusCase &c = GetParam();
    applyStored(false, true, 255, c.min);
    edit->clear();
    ASSERT_TRUE(focusField());
    QTest::keyClicks(edit, c.typed);
    other->setFocus();
    EXPECT_EQ(edit->text(), c.shown);
    EXPECT_EQ(edit->Number(), c.number);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberEditFocusLoss,
                         testing::Values(FocusCase{"AboveMax", -1000, "300", "255", 255},
                                         FocusCase{"EmptyIsZero", -1000, "", "0", 0},
                                         FocusCase{"EmptyRaisedToMin", 5, "", "5", 5},
                                         FocusCase{"LoneMinus", -1000, "-", "0", 0},
                                         FocusCase{"Negative", -1000, "-12", "-12", -12}),
                         [](const auto &info) { return RowName(info); });

TEST_F(NumberEditWidget, OpeningTheContextMenuDoesNotCommit)
{
    applyStored(false, false, 255, -1000);
    edit->clear();
    QTest::keyClicks(edit, "300");
    // PopupFocusReason is the reason Qt gives when a popup such as the context menu takes the
    // focus. With it the typed 300 stays uncommitted; a mouse focus-out afterwards clamps it to
    // 255.
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(edit, &toMenu);
    EXPECT_EQ(edit->text(), "300");
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &away);
    EXPECT_EQ(edit->text(), "255");
}

TEST_F(NumberEditWidget, ChangeHandlerMayWriteTheFieldItReads)
{
    applyStored(false, false, 255, -1000);
    // Number reads "1,2" by removing the comma, and that rewrite to "12" fires textChanged. The
    // handler then writes 100 while Number is still running. Number still returns the 12 it
    // parsed, and the field ends at 100.
    edit->setText("1,2");
    // A handler that answers every change by writing another value, as the colour panel does.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString &text) {
        if (text == "12")
            edit->setNumber(100);
    });
    EXPECT_EQ(edit->Number(), 12);
    EXPECT_EQ(edit->text(), "100");
    EXPECT_EQ(edit->Number(), 100);
}

TEST_F(NumberEditWidget, PasteBypassesTheFilterAndIsCommittedLater)
{
    applyStored(false, false, 255, -1000);
    ASSERT_TRUE(focusField());
    edit->clear();
    QApplication::clipboard()->setText("1,234");
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    // paste goes through QLineEdit directly, not the key filter, so the comma survives with one
    // change.
    edit->paste();
    EXPECT_EQ(edit->text(), "1,234");
    EXPECT_EQ(changes.count(), 1);

    // The commit on focus loss leaves "1", whereas Number reads 1234 from the same text (the
    // ReadRemovesComma row).
    other->setFocus();
    EXPECT_EQ(edit->text(), "1");
    EXPECT_EQ(changes.count(), 2);
}

// ---- textChanged fires once per actual change and never for a no-op write

struct SignalCase {
    std::string name;
    // Runs on a field already showing "0", with Max 1000, Min -1000 and no decimals or minus
    // allowed.
    std::function<void(NumberEdit *)> action;
    // The number of textChanged signals the action must cause.
    int changes;
    QString text;
};

class NumberEditSignals : public NumberEditWidgetBase, public testing::TestWithParam<SignalCase> {};

TEST_P(NumberEditSignals, CountOneSignalPerChange)
{
    applyStored(false, false, 1000, -1000);
    // Checks the starting text so each row's count begins from a known value.
    ASSERT_EQ(edit->text(), "0");
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    GetParam().action(edit);
    EXPECT_EQ(changes.count(), GetParam().changes);
    EXPECT_EQ(edit->text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, NumberEditSignals,
    testing::Values(
        SignalCase{"SameNumber", [](auto e) { e->setNumber(0); }, 0, "0"},
        SignalCase{"SameNumberAfterRounding", [](auto e) { e->setNumber(0.2); }, 0, "0"},
        SignalCase{"SameMax", [](auto e) { e->setMax(1000); }, 0, "0"},
        SignalCase{"IgnoredMin", [](auto e) { e->setMin(5000); }, 0, "0"},
        SignalCase{"SameAllowDecimal", [](auto e) { e->setAllowDecimal(false); }, 0, "0"},
        SignalCase{"SameAllowMinus", [](auto e) { e->setAllowMinus(false); }, 0, "0"},
        SignalCase{"PadZeroAlone", [](auto e) { e->setPadZero(3); }, 0, "0"},
        SignalCase{"ReadWithoutComma", [](auto e) { e->Number(); }, 0, "0"},
        SignalCase{"NewNumber", [](auto e) { e->setNumber(7); }, 1, "7"},
        SignalCase{"TwoNewNumbers",
                   [](auto e) {
                       e->setNumber(7);
                       // Each write differs from the shown text, so each emits once.
                       e->setNumber(-7);
                   },
                   2, "-7"},
        SignalCase{"MinRaisesNumber", [](auto e) { e->setMin(5); }, 1, "5"},
        SignalCase{"PadZeroThenRefresh",
                   [](auto e) {
                       e->setPadZero(3);
                       // PadZero 3 turns 0 into "000" only when the text is refreshed.
                       e->RefreshText();
                   },
                   1, "000"},
        SignalCase{"ReadRemovesComma",
                   [](auto e) {
                       // setText makes one change and the first read removes the comma for a
                       // second. The second read finds no comma and changes nothing.
                       e->setText("1,234");
                       EXPECT_EQ(e->Number(), 1234);
                       EXPECT_EQ(e->Number(), 1234);
                   },
                   2, "1234"},
        SignalCase{"ReadRemovesOnlyFirstComma",
                   [](auto e) {
                       e->setText("1,2,3");
                       // Only the first comma goes, leaving "12,3", and the read stops at the
                       // remaining comma, giving 12.
                       EXPECT_EQ(e->Number(), 12);
                   },
                   2, "12,3"},
        SignalCase{"CommitOfShownValue", [](auto e) { e->CommitEntry(); }, 0, "0"}),
    [](const auto &info) { return RowName(info); });

// ---- The user's locale does not reach the field

class NumberEditGermanLocale : public NumberEditWidgetBase, public testing::Test {
protected:
    // m_saved is a member, so it is constructed, holding the previous default locale, before this
    // body switches the default to German. The destructor puts it back so later tests are
    // unaffected.
    NumberEditGermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~NumberEditGermanLocale() override { QLocale::setDefault(m_saved); }

    QLocale m_saved;
};

// German uses a comma as its decimal separator. The field still shows and reads a dot, and treats
// "1,5" as 15 by removing the comma rather than reading it as a decimal separator.
TEST_F(NumberEditGermanLocale, KeepsTheDot)
{
    applyStored(true, true, 1000, -1000);
    edit->setNumber(2.5);
    EXPECT_EQ(edit->text(), "2.5");
    edit->clear();
    QTest::keyClicks(edit, "0.25");
    EXPECT_EQ(edit->Number(), 0.25);
    edit->setText("1,5");
    EXPECT_EQ(edit->Number(), 15);
}

} // namespace
