/*
 * Checks a numeric text field model. FormatNumber writes up to fifteen significant digits, and
 * ParseNumber reads like strtod in the C locale, whatever the user's locale is. FilterKey judges
 * each keystroke against the text and selection and commits on Enter, line feed or Tab. ReadNumber
 * drops one comma and parses without clamping, while CommitEntry parses, clamps to the limits and
 * reformats. The write functions set the number, limits and flags, round whole-number fields half
 * up, clamp, and refresh the text with zero padding.
 */
#include "numberfield.h"

#include <clocale>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace hueforge;

namespace {

// Gives each parameter row its own name in the test list.
std::string RowName(const auto &info)
{
    return info.param.name;
}

// ---- General number format

struct FormatCase {
    std::string name;
    double value;
    std::string text;
};

class NumberEditFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberEditFormat, WritesFifteenSignificantDigits)
{
    // Fixed notation covers 0.0001 up to 999999999999999; beyond either end the text switches to
    // scientific with a bare E exponent, and negative zero prints as 0.
    EXPECT_EQ(FormatNumber(GetParam().value), GetParam().text);
}

TEST_P(NumberEditFormat, TextReadsBackAsTheShownDigits)
{
    const std::string &text = GetParam().text;
    // Every shown text must parse to a value that formats the same way, so redisplaying a field
    // never changes its digits.
    EXPECT_EQ(FormatNumber(ParseNumber(text)), text);
}

// double(0.1f) shows its float error at fifteen digits, and 1.234567890123456e15 rounds its
// sixteenth digit into 1.23456789012346E15.
INSTANTIATE_TEST_SUITE_P(
    Examples, NumberEditFormat,
    testing::Values(
        FormatCase{"Whole", 255, "255"}, FormatCase{"Half", 2.5, "2.5"},
        FormatCase{"NegativeQuarter", -0.25, "-0.25"},
        FormatCase{"SmallestFixed", 0.0001, "0.0001"},
        FormatCase{"FirstScientificBelow", 0.00001, "1E-5"},
        FormatCase{"NegativeScientificBelow", -0.000012345, "-1.2345E-5"},
        FormatCase{"LargestFixed", 999999999999999.0, "999999999999999"},
        FormatCase{"FifteenDigitsWithZeros", 100000000000000.0, "100000000000000"},
        FormatCase{"FirstScientificAbove", 1e15, "1E15"},
        FormatCase{"RoundedToFifteenDigits", 1.234567890123456e15, "1.23456789012346E15"},
        FormatCase{"RoundingCarriesIntoExponent", 9.9999999999999999e14, "1E15"},
        FormatCase{"OneThird", 1.0 / 3.0, "0.333333333333333"},
        FormatCase{"SinglePrecisionTenth", double(0.1f), "0.100000001490116"},
        FormatCase{"Zero", 0.0, "0"}, FormatCase{"NegativeZero", -0.0, "0"},
        FormatCase{"FlagWordMax", 10000000000.0, "10000000000"},
        FormatCase{"HugeScientific", 1.5e300, "1.5E300"},
        FormatCase{"TinyScientific", 2.5e-300, "2.5E-300"},
        FormatCase{"Infinity", std::numeric_limits<double>::infinity(), "INF"},
        FormatCase{"NegativeInfinity", -std::numeric_limits<double>::infinity(), "-INF"}),
    [](const auto &info) { return RowName(info); });

TEST(NumberEditFormatNaN, ShowsNanThatReadsBackAsNaN)
{
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_TRUE(std::isnan(ParseNumber("NAN")));
}

// ---- Parsing

struct ParseCase {
    std::string name;
    std::string text;
    double value;
};

class NumberEditParse : public testing::TestWithParam<ParseCase> {};

TEST_P(NumberEditParse, FollowsStrtodInTheCLocale)
{
    EXPECT_EQ(ParseNumber(GetParam().text), GetParam().value);
}

// Parsing stops at the first character strtod rejects, so 1,234 reads as 1; texts without digits
// read 0, and 0x10 is hexadecimal 16.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberEditParse,
    testing::Values(ParseCase{"Plain", "300", 300}, ParseCase{"Decimal", "2.5", 2.5},
                    ParseCase{"LeadingSpaceAndPlus", "  +7", 7},
                    ParseCase{"Exponent", "1E-5", 0.00001}, ParseCase{"StopsAtComma", "1,234", 1},
                    ParseCase{"StopsAtLetter", "12abc", 12}, ParseCase{"LoneMinus", "-", 0},
                    ParseCase{"LoneDot", ".", 0}, ParseCase{"Letters", "abc", 0},
                    ParseCase{"Empty", "", 0}, ParseCase{"TrailingDot", "5.", 5},
                    ParseCase{"HexFloat", "0x10", 16}),
    [](const auto &info) { return RowName(info); });

// ---- Key filter

struct KeyCase {
    std::string name;
    std::string text;
    bool allowMinus;
    bool allowDecimal;
    unsigned char code;
    int selStart;
    int selLength;
    KeyVerdict verdict;
};

class NumberEditKeyFilter : public testing::TestWithParam<KeyCase> {};

TEST_P(NumberEditKeyFilter, DecidesAndRecordsTheKey)
{
    const KeyCase &c = GetParam();
    NumberField field;
    field.AllowMinus = c.allowMinus;
    field.AllowDecimal = c.allowDecimal;
    field.Text = c.text;
    EXPECT_EQ(FilterKey(field, c.code, c.selStart, c.selLength), c.verdict);
    // KeyPressed keeps the code as a signed char, so code 200 is recorded as -56.
    EXPECT_EQ(field.KeyPressed, int(static_cast<signed char>(c.code)));
    // Only a commit rewrites the text; every other verdict leaves it as typed.
    if (c.verdict != KeyVerdict::CommittedAsTab) {
        EXPECT_EQ(field.Text, c.text);
    }
}

constexpr auto Accept = KeyVerdict::Accept;
constexpr auto Swallow = KeyVerdict::Swallow;
constexpr auto Commit = KeyVerdict::CommittedAsTab;

// Minus is accepted only where it is allowed and only at position 0. With a leading minus and the
// caret at 0, digits, minus, Enter and backspace are swallowed unless a selection covers the
// minus. A dot is refused once the text holds one, even when the selected dot would be replaced.
// Exponent letters, comma, plus, space, other letters and control codes are swallowed, while 13,
// 10 and 9 commit.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumberEditKeyFilter,
    testing::Values(KeyCase{"DigitAnywhere", "12", false, false, '3', 1, 0, Accept},
                    KeyCase{"BackspaceAtEnd", "12", false, false, 8, 2, 0, Accept},
                    KeyCase{"MinusIntoEmpty", "", true, false, '-', 0, 0, Accept},
                    KeyCase{"MinusBeforeFive", "5", true, false, '-', 0, 0, Accept},
                    KeyCase{"MinusAfterFive", "5", true, false, '-', 1, 0, Swallow},
                    KeyCase{"MinusNotAllowed", "", false, true, '-', 0, 0, Swallow},
                    KeyCase{"LeadingMinusBlocksDigit", "-5", true, false, '7', 0, 0, Swallow},
                    KeyCase{"LeadingMinusBlocksMinus", "-5", true, false, '-', 0, 0, Swallow},
                    KeyCase{"LeadingMinusBlocksEnter", "-5", true, false, 13, 0, 0, Swallow},
                    KeyCase{"LeadingMinusBlocksBackspace", "-5", true, false, 8, 0, 0, Swallow},
                    KeyCase{"SelectedMinusCanBeReplaced", "-5", true, false, '-', 0, 2, Accept},
                    KeyCase{"DigitAfterMinus", "-5", true, false, '7', 2, 0, Accept},
                    KeyCase{"DotIntoEmpty", "", false, true, '.', 0, 0, Accept},
                    KeyCase{"DotAtStartOfFifteen", "15", false, true, '.', 0, 0, Accept},
                    KeyCase{"DotInsideFifteen", "15", false, true, '.', 1, 0, Accept},
                    KeyCase{"SecondDot", "1.5", false, true, '.', 3, 0, Swallow},
                    KeyCase{"DotOverSelectedDot", "1.5", false, true, '.', 1, 1, Swallow},
                    KeyCase{"DotNotAllowed", "15", false, false, '.', 2, 0, Swallow},
                    KeyCase{"LetterE", "1", false, true, 'e', 1, 0, Swallow},
                    KeyCase{"CapitalE", "1", false, true, 'E', 1, 0, Swallow},
                    KeyCase{"Comma", "1", false, true, ',', 1, 0, Swallow},
                    KeyCase{"Plus", "1", true, true, '+', 0, 0, Swallow},
                    KeyCase{"Space", "1", false, false, ' ', 1, 0, Swallow},
                    KeyCase{"LetterA", "", false, false, 'a', 0, 0, Swallow},
                    KeyCase{"Escape", "1", false, false, 27, 1, 0, Swallow},
                    KeyCase{"CtrlC", "1", false, false, 3, 1, 0, Swallow},
                    KeyCase{"CtrlV", "1", false, false, 22, 1, 0, Swallow},
                    KeyCase{"CtrlX", "1", false, false, 24, 1, 0, Swallow},
                    KeyCase{"CtrlZ", "1", false, false, 26, 1, 0, Swallow},
                    KeyCase{"HighCodeReadsNegative", "1", false, false, 200, 1, 0, Swallow},
                    KeyCase{"Code255", "", false, false, 255, 0, 0, Swallow},
                    KeyCase{"EnterCommits", "300", false, false, 13, 3, 0, Commit},
                    KeyCase{"LineFeedCommits", "300", false, false, 10, 3, 0, Commit},
                    KeyCase{"TabCommits", "300", false, false, 9, 3, 0, Commit}),
    [](const auto &info) { return RowName(info); });

TEST(NumberEditKeyFilterEnter, CommitsTheTextBeforeTheTab)
{
    NumberField field;
    field.Max = 255;
    field.Text = "300";
    // Committing clamps 300 to the maximum 255 and rewrites the text before the verdict returns.
    EXPECT_EQ(FilterKey(field, 13, 3, 0), KeyVerdict::CommittedAsTab);
    EXPECT_EQ(field.Number, 255);
    EXPECT_EQ(field.Text, "255");
    EXPECT_EQ(field.KeyPressed, 13);
}

// ---- Reading Number and committing

struct ReadCase {
    std::string name;
    std::string text;
    double number;
    std::string textAfter;
};

class NumberEditRead : public testing::TestWithParam<ReadCase> {};

// Only the first comma goes, so 1,2,3 becomes 12,3 and strtod stops at the remaining comma, giving
// 12. The number is stored without clamping or rounding.
TEST_P(NumberEditRead, RemovesTheFirstCommaAndDoesNotClamp)
{
    NumberField field;
    field.Max = 255;
    field.Text = GetParam().text;
    EXPECT_EQ(ReadNumber(field), GetParam().number);
    EXPECT_EQ(field.Number, GetParam().number);
    EXPECT_EQ(field.Text, GetParam().textAfter);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberEditRead,
                         testing::Values(ReadCase{"ThousandsComma", "1,234", 1234, "1234"},
                                         ReadCase{"OnlyFirstComma", "1,2,3", 12, "12,3"},
                                         ReadCase{"AboveMaxKept", "300", 300, "300"},
                                         ReadCase{"FractionKeptWithoutDecimal", "1.7", 1.7, "1.7"},
                                         ReadCase{"LoneMinus", "-", 0, "-"},
                                         ReadCase{"LoneDot", ".", 0, "."},
                                         ReadCase{"Letters", "abc", 0, "abc"},
                                         ReadCase{"Empty", "", 0, ""}),
                         [](const auto &info) { return RowName(info); });

TEST(NumberEditReadLong, ReadsOnlyTheFirst255Characters)
{
    NumberField field;
    // The text is 256 characters long; only the first 255, a 1 followed by 254 zeros, are read,
    // giving 1e254.
    field.Text = "1" + std::string(254, '0') + "5";
    EXPECT_EQ(ReadNumber(field), 1e254);
    EXPECT_EQ(field.Text.size(), 256u) << "no comma, so the text stays";

    // Here the first 255 characters are a 1, a comma and 253 zeros; dropping the comma leaves 1
    // and 253 zeros, which replaces the text.
    field.Text = "1," + std::string(260, '0');
    ReadNumber(field);
    EXPECT_EQ(field.Text, "1" + std::string(253, '0'));
}

struct CommitCase {
    std::string name;
    std::string text;
    double min;
    double max;
    bool allowDecimal;
    double number;
    std::string textAfter;
};

class NumberEditCommit : public testing::TestWithParam<CommitCase> {};

TEST_P(NumberEditCommit, ParsesClampsAndShows)
{
    const CommitCase &c = GetParam();
    NumberField field;
    field.Min = c.min;
    field.Max = c.max;
    field.AllowDecimal = c.allowDecimal;
    field.Text = c.text;
    // Unlike ReadNumber, commit keeps the comma, so 1,234 stops at 1. NaN becomes Min, an empty
    // text is 0 raised to Min, and fractions stay even when decimals are off.
    CommitEntry(field);
    EXPECT_EQ(field.Number, c.number);
    EXPECT_EQ(field.Text, c.textAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NumberEditCommit,
    testing::Values(CommitCase{"CommaStopsTheNumber", "1,234", -1000, 255, false, 1, "1"},
                    CommitCase{"LoneMinus", "-", -1000, 255, false, 0, "0"},
                    CommitCase{"LoneDot", ".", -1000, 255, true, 0, "0"},
                    CommitCase{"Letters", "abc", -1000, 255, false, 0, "0"},
                    CommitCase{"EmptyIsZero", "", -1000, 255, false, 0, "0"},
                    CommitCase{"EmptyRaisedToMin", "", 5, 255, false, 5, "5"},
                    CommitCase{"AboveMax", "300", -1000, 255, false, 255, "255"},
                    CommitCase{"BelowMin", "-2000", -1000, 255, false, -1000, "-1000"},
                    CommitCase{"NotANumberBecomesMin", "nan", -1000, 255, false, -1000, "-1000"},
                    CommitCase{"NoRoundingOnCommit", "1.7", -1000, 255, false, 1.7, "1.7"},
                    CommitCase{"Reformatted", "007.50", -1000, 255, true, 7.5, "7.5"}),
    [](const auto &info) { return RowName(info); });

// ---- Property writes, applied in order to a fresh field

using Step = std::function<void(NumberField &)>;

// Each helper wraps one property write, so a case can list its writes in the order they happen.
Step Number(double v)
{
    return [v](NumberField &f) { WriteNumber(f, v); };
}
Step Max(double v)
{
    return [v](NumberField &f) { WriteMax(f, v); };
}
Step Min(double v)
{
    return [v](NumberField &f) { WriteMin(f, v); };
}
Step Decimal(bool b)
{
    return [b](NumberField &f) { WriteAllowDecimal(f, b); };
}
Step Minus(bool b)
{
    return [b](NumberField &f) { WriteAllowMinus(f, b); };
}
Step Pad(int w)
{
    // Sets the field directly, so no text refresh follows until another write or RefreshText.
    return [w](NumberField &f) { f.PadZero = w; };
}
Step Refresh()
{
    return [](NumberField &f) { RefreshText(f); };
}

struct WriteCase {
    std::string name;
    std::vector<Step> steps;
    double number;
    std::string text;
    // The limits a fresh field has, as the cases that never write them show.
    double min = -1000;
    double max = 1000;
};

class NumberEditWrites : public testing::TestWithParam<WriteCase> {};

TEST_P(NumberEditWrites, LeaveNumberLimitsAndText)
{
    NumberField field;
    for (const Step &step : GetParam().steps)
        step(field);
    EXPECT_EQ(field.Number, GetParam().number);
    EXPECT_EQ(field.Text, GetParam().text);
    EXPECT_EQ(field.Min, GetParam().min);
    EXPECT_EQ(field.Max, GetParam().max);
}

const double Big = 10000000000.0;

// Whole-number fields round half up, so 2.5 gives 3, -2.5 gives -2 and -2.6 gives -3; the result
// is then clamped, with NaN going to Min. A limit write is ignored when it is NaN or not strictly
// beyond the other limit; otherwise it pulls the number inside. Turning AllowMinus off negates -3
// to 3, and turning AllowDecimal off rounds 2.5 to 3, neither one clamping. Padding counts the
// minus in its width and is ignored with decimals. Rounding holds beyond 32 bits, and 2^52 plus 1
// stays unchanged.
INSTANTIATE_TEST_SUITE_P(
    Sequences, NumberEditWrites,
    testing::Values(
        WriteCase{"StoredSettingsShowZero",
                  {Decimal(false), Minus(false), Max(255), Min(0)},
                  0,
                  "0",
                  0,
                  255},
        WriteCase{"HalfRoundsUp", {Number(2.5)}, 3, "3"},
        WriteCase{"JustBelowHalfRoundsDown", {Number(2.4999)}, 2, "2"},
        WriteCase{"NegativeHalfRoundsUp", {Number(-2.5)}, -2, "-2"},
        WriteCase{"NegativeRoundsToNearest", {Number(-2.6)}, -3, "-3"},
        WriteCase{"NegativeWhole", {Number(-1)}, -1, "-1"},
        WriteCase{"ClampedToMin", {Number(-1500)}, -1000, "-1000"},
        WriteCase{"ClampedToMax", {Number(1500)}, 1000, "1000"},
        WriteCase{"NotANumberBecomesMin",
                  {Number(std::numeric_limits<double>::quiet_NaN())},
                  -1000,
                  "-1000"},
        WriteCase{"MinusShownWithoutAllowMinus", {Minus(false), Number(-5)}, -5, "-5"},
        WriteCase{"OneThird", {Decimal(true), Number(1.0 / 3.0)}, 1.0 / 3.0, "0.333333333333333"},
        WriteCase{"TinyScientific", {Decimal(true), Number(0.00001)}, 0.00001, "1E-5"},
        WriteCase{"SinglePrecisionTenth",
                  {Decimal(true), Number(double(0.1f))},
                  double(0.1f),
                  "0.100000001490116"},
        WriteCase{"MaxBelowMinIgnored", {Min(10), Max(5)}, 10, "10", 10, 1000},
        WriteCase{"MinEqualToMaxIgnored", {Min(1000)}, 0, "0"},
        WriteCase{"MaxEqualToMinIgnored", {Max(-1000)}, 0, "0"},
        WriteCase{"NotANumberLimitsIgnored",
                  {Min(std::numeric_limits<double>::quiet_NaN()),
                   Max(std::numeric_limits<double>::quiet_NaN())},
                  0,
                  "0"},
        WriteCase{"MaxPullsNumberDown", {Number(50), Max(10)}, 10, "10", -1000, 10},
        WriteCase{"MinPullsNumberUp", {Number(-50), Min(-10)}, -10, "-10", -10, 1000},
        WriteCase{
            "AllowMinusFlipsWithoutClamp", {Number(-3), Max(2), Minus(false)}, 3, "3", -1000, 2},
        WriteCase{"AllowDecimalRoundsWithoutClamp",
                  {Decimal(true), Number(2.5), Max(2.6), Decimal(false)},
                  3,
                  "3",
                  -1000,
                  2.6},
        WriteCase{"PadZeroWaitsForRefresh", {Number(7), Pad(3)}, 7, "7"},
        WriteCase{"PadZeroPositive", {Pad(3), Number(7)}, 7, "007"},
        WriteCase{"PadZeroNegative", {Pad(3), Number(-7)}, -7, "-07"},
        WriteCase{"PadZeroWiderValue", {Pad(3), Number(999)}, 999, "999"},
        WriteCase{"PadZeroOnRefresh", {Number(7), Pad(3), Refresh()}, 7, "007"},
        WriteCase{"PadZeroIgnoredWithDecimal", {Decimal(true), Pad(3), Number(7.5)}, 7.5, "7.5"},
        WriteCase{"RoundingBeyond32BitsKeepsValue",
                  {Max(Big), Number(4294967296.4)},
                  4294967296.0,
                  "4294967296",
                  -1000,
                  Big},
        WriteCase{
            "RoundingAtFlagMax", {Max(Big), Number(Big - 0.5)}, Big, "10000000000", -1000, Big},
        WriteCase{"WholeBeyond52BitsUnchanged",
                  {Max(1e17), Number(4503599627370497.0)},
                  4503599627370497.0,
                  "4.5035996273705E15",
                  -1000,
                  1e17}),
    [](const auto &info) { return RowName(info); });

TEST(NumberEditPadded, SaturatesOutside32BitsAndCapsTheWidth)
{
    // Padded formatting saturates to the 32-bit range, treats a negative width as none and caps
    // the text at 63 characters.
    EXPECT_EQ(FormatPadded(1e12, 3), "2147483647");
    EXPECT_EQ(FormatPadded(-1e12, 3), "-2147483648");
    EXPECT_EQ(FormatPadded(7, -5), "7");
    EXPECT_EQ(FormatPadded(7, 1000).size(), 63u);
}

// ---- The user's locale does not reach parsing or formatting

class NumberEditCommaLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // Saves the current locale so TearDown can restore it for later tests.
        m_saved = std::setlocale(LC_ALL, nullptr);
        // Takes the first German name whose decimal point is a comma, since locale names differ
        // between platforms.
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252"})
            if (std::setlocale(LC_ALL, name) &&
                std::string(std::localeconv()->decimal_point) == ",")
                return;
        GTEST_SKIP() << "no German locale installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

    std::string m_saved;
};

TEST_F(NumberEditCommaLocale, DotStaysTheSeparator)
{
    EXPECT_EQ(ParseNumber("2.5"), 2.5);
    // A comma-locale strtod would read 2,5 as 2.5; the C-locale parse stops at the comma.
    EXPECT_EQ(ParseNumber("2,5"), 2);
    EXPECT_EQ(FormatNumber(2.5), "2.5");
    EXPECT_EQ(FormatNumber(1.234567890123456e15), "1.23456789012346E15");
    EXPECT_EQ(FormatPadded(1234567, 3), "1234567");

    NumberField field;
    field.AllowDecimal = true;
    field.Text = "1,5";
    // ReadNumber drops the comma as a thousands separator, so 1,5 gives 15, not 1.5.
    EXPECT_EQ(ReadNumber(field), 15);
    field.Text = "0.25";
    CommitEntry(field);
    EXPECT_EQ(field.Text, "0.25");
}

} // namespace
