/*
 * Models a numeric text field: Text is what the user sees and Number is its value within Min and
 * Max. Parsing always uses a "." decimal point whatever the locale. FormatNumber writes up to 15
 * significant digits and switches to E notation outside a range. Padded whole numbers come from
 * FormatPadded. FilterKey decides each typed key, and Tab, LF or CR commit the entry. Every setter
 * that changes Number or a limit ends with RefreshText, so Text is rebuilt from Number after each
 * such write.
 */
#include "numberfield.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace hueforge {

namespace {

#if defined(__MINGW32__)
// msvcrt's _strtod_l reads neither "inf", "nan" nor hexadecimal numbers. MinGW's own strtod
// reads them all but takes the decimal point of the current locale: a different point is
// made to end the number, as it would in the "C" locale, and "." becomes that point.
double StrtodC(const char *text)
{
    // The current locale's decimal point, compared with the point the text uses.
    const char point = *std::localeconv()->decimal_point;
    if (point == '.' || point == '\0')
        return __mingw_strtod(text, nullptr);
    std::string cText(text);
    for (char &ch : cText)
        ch = ch == point ? '\x01' : ch == '.' ? point : ch;
    return __mingw_strtod(cText.c_str(), nullptr);
}
#elif defined(_WIN32)
double StrtodC(const char *text)
{
    // The "C" locale is created once, on first use, and kept for the rest of the run.
    static const _locale_t cLocale = _create_locale(LC_ALL, "C");
    return _strtod_l(text, nullptr, cLocale);
}
#else
double StrtodC(const char *text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, nullptr, cLocale);
}
#endif

} // namespace

double ParseNumber(std::string_view text)
{
    // string_view need not be null-terminated, so the text is copied first. Text with no leading
    // number reads as 0, as strtod returns on no conversion.
    const std::string terminated(text);
    return StrtodC(terminated.c_str());
}

std::string FormatNumber(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Catches -0.0 too, which prints as "0".
    if (value == 0.0)
        return "0";

    // "d.ddddddddddddddde+XX": the magnitude rounded to 15 significant digits.
    char scientific[32];
    // Fourteen digits after the point make 15 significant digits: 1234.5 becomes
    // "1.23450000000000e+03".
    const auto end = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                   std::chars_format::scientific, 14)
                         .ptr;
    const std::string_view sci(scientific, std::size_t(end - scientific));
    const std::size_t ePos = sci.find('e');

    std::string digits;
    for (const char ch : sci.substr(0, ePos))
        if (ch != '.')
            digits += ch;
    // Trailing zeros go: "123450000000000" becomes "12345". The value is nonzero, so at least one
    // nonzero digit remains.
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string_view exponentText = sci.substr(ePos + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // The exponent E of 0.d1d2...dk x 10^E.
    const int e = exponent + 1;
    const int k = int(digits.size());

    std::string out = value < 0 ? "-" : "";
    // Fixed notation is used for magnitudes from 0.0001 up to just below 1e15. 0.0001 has e = -3
    // and prints "0.0001".
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out += "0.";
            // 0.00125 has exponent -3 and e = -2, giving "0." + "00" + "125".
            out.append(std::size_t(-e), '0');
            out += digits;
        } else if (k <= e) {
            out += digits;
            // 1.5e10 has digits "15" and e = 11, so nine zeros follow: "15000000000".
            out.append(std::size_t(e - k), '0');
        } else {
            out += digits.substr(0, std::size_t(e));
            out += '.';
            out += digits.substr(std::size_t(e));
        }
    } else {
        // Exponent form has one leading digit and no plus sign: 1.5e20 gives "1.5E20", and 0.00001
        // gives "1E-5".
        out += digits.front();
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(e - 1);
    }
    return out;
}

std::string FormatPadded(double value, int width)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // NaN becomes 0. Values are truncated and then held inside int32: 3.9 gives 3, and 1e12 gives
    // 2147483647.
    const double whole = std::isnan(value) ? 0.0 : std::clamp(std::trunc(value), lowest, highest);
    // Negative widths would turn the zero flag into left alignment; wider ones only add zeros.
    const int padding = std::clamp(width, 0, 63);
    char text[72];
    // Width 5 turns 42 into "00042" and -42 into "-0042". The 72-byte buffer holds the
    // 63-character limit plus sign and terminator.
    std::snprintf(text, sizeof text, "%0*d", padding, int(whole));
    return text;
}

double RoundWhole(double value)
{
    // From 2^52 on every double is whole, and adding 0.5 could round to the next even one.
    if (!(std::fabs(value) < 4503599627370496.0))
        return value;
    // Halves round up: 2.5 gives 3, and -2.5 gives -2. NaN and values of 2^52 or more return
    // unchanged.
    return std::floor(value + 0.5);
}

std::string FormattedText(const NumberField &field)
{
    // Zero padding applies only to fields that take no decimals; a decimal field ignores PadZero.
    if (field.PadZero != 0 && !field.AllowDecimal)
        return FormatPadded(field.Number, field.PadZero);
    return FormatNumber(field.Number);
}

KeyVerdict FilterKey(NumberField &field, unsigned char code, int selStart, int selLength)
{
    // Every key is recorded, including those the filter swallows.
    field.KeyPressed = std::int8_t(code);
    const std::string &text = field.Text;

    // Nothing can be typed in front of a leading minus sign.
    if (!text.empty() && selStart == 0 && text.front() == '-' && selLength == 0)
        return KeyVerdict::Swallow;
    // Digits are accepted anywhere else, without checking Max or the length.
    if (code >= '0' && code <= '9')
        return KeyVerdict::Accept;

    switch (code) {
    // Code 8 is backspace. Tab (9), LF (10) and CR (13) commit the entry and report a tab.
    case 8:
        return KeyVerdict::Accept;
    case 9:
    case 10:
    case 13:
        CommitEntry(field);
        return KeyVerdict::CommittedAsTab;
    case '-':
        // A minus is accepted only when minus is allowed and the text is empty or the caret is at
        // the start.
        return field.AllowMinus && (text.empty() || selStart == 0) ? KeyVerdict::Accept
                                                                   : KeyVerdict::Swallow;
    case '.':
        // At most one point: a second one is refused even when the first lies inside the selection
        // that would be replaced.
        return field.AllowDecimal && text.find('.') == std::string::npos ? KeyVerdict::Accept
                                                                         : KeyVerdict::Swallow;
    default:
        return KeyVerdict::Swallow;
    }
}

double ReadNumber(NumberField &field)
{
    // Only the first comma is removed, and the trimmed text is written back into Text: "1,234.5"
    // reads as 1234.5. Unlike CommitEntry, the result is not clamped to Min and Max.
    std::string text = field.Text.substr(0, NumberTextLimit);
    if (const std::size_t comma = text.find(','); comma != std::string::npos) {
        text.erase(comma, 1);
        field.Text = text;
    }
    field.Number = ParseNumber(text);
    return field.Number;
}

void CommitEntry(NumberField &field)
{
    // Empty text commits as 0. The Min test is written as !(>=) so that NaN is set to Min.
    field.Number = field.Text.empty() ? 0.0 : ParseNumber(field.Text);
    if (!(field.Number >= field.Min))
        field.Number = field.Min;
    if (field.Number > field.Max)
        field.Number = field.Max;
    RefreshText(field);
}

void RefreshText(NumberField &field)
{
    field.Text = FormattedText(field);
}

void WriteNumber(NumberField &field, double value)
{
    field.Number = value;
    // Max is applied first, then Min, and NaN ends at Min. A whole-number field rounds after the
    // clamping.
    if (field.Number > field.Max)
        field.Number = field.Max;
    if (!(field.Number >= field.Min))
        field.Number = field.Min;
    if (!field.AllowDecimal)
        field.Number = RoundWhole(field.Number);
    RefreshText(field);
}

void WriteAllowDecimal(NumberField &field, bool allow)
{
    field.AllowDecimal = allow;
    // Turning decimals off rounds the current number at once.
    if (!allow)
        field.Number = RoundWhole(field.Number);
    RefreshText(field);
}

void WriteAllowMinus(NumberField &field, bool allow)
{
    field.AllowMinus = allow;
    // Turning minus off flips a negative number's sign: -5 becomes 5.
    if (!allow && !(field.Number >= 0))
        field.Number = -field.Number;
    RefreshText(field);
}

void WriteMax(NumberField &field, double value)
{
    // A new Max is taken only when above Min; NaN or a lower value is ignored. Number is still
    // clamped to whichever Max is in force.
    if (value > field.Min)
        field.Max = value;
    if (field.Number > field.Max)
        field.Number = field.Max;
    RefreshText(field);
}

void WriteMin(NumberField &field, double value)
{
    // Written as "value < Max" so that a NaN limit is refused like an inverted one.
    if (value < field.Max)
        field.Min = value;
    // Written as !(>=) so that a NaN Number is set to Min.
    if (!(field.Number >= field.Min))
        field.Number = field.Min;
    RefreshText(field);
}

} // namespace hueforge
