// Texture names as Latin-1 text: the way to UTF-8 and back, and comparison without case.
#include "latin1text.h"

#include <gtest/gtest.h>

namespace hueforge {
namespace {

TEST(Latin1Text, EveryByteGoesToUtf8AndBackUnchanged)
{
    // Builds all 256 byte values, 0 through 255, in order.
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += char(byte);
    const std::string utf8 = Latin1ToUtf8(every);
    // Bytes 0 to 127 stay one byte each, and bytes 128 to 255 each become two UTF-8 bytes, so 256
    // input bytes give 128 + 256 = 384.
    EXPECT_EQ(utf8.size(), 128u + 2u * 128u);
    EXPECT_EQ(Utf8ToLatin1(utf8), every);
}

TEST(Latin1Text, AccentedLettersAreTheirUnicodeCharacters)
{
    EXPECT_EQ(Latin1ToUtf8("Fl\xFCgel_\xE9.dds"), "Flügel_é.dds");
    EXPECT_EQ(Utf8ToLatin1("Flügel_é.dds"), "Fl\xFCgel_\xE9.dds");
    // \xA0 becomes U+00A0 and \xFF becomes ÿ, U+00FF, the highest character Latin-1 can hold.
    EXPECT_EQ(Latin1ToUtf8("\xA0\xFF"), "\u00A0ÿ");
    // Empty input gives an empty string, not nullopt.
    EXPECT_EQ(Utf8ToLatin1(""), "");
}

// The name becomes the test's suffix through the name generator below.
struct RefusedCase {
    const char *name;
    std::string utf8;
};

class Utf8ToLatin1Refuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Utf8ToLatin1Refuses, TextNoNameCanHold)
{
    EXPECT_EQ(Utf8ToLatin1(GetParam().utf8), std::nullopt);
}

// Ω and € lie above U+00FF, and so does Ÿ (U+0178), even though its lower case ÿ is in Latin-1.
// The remaining cases are malformed UTF-8: a sequence cut short at the end, a continuation byte
// with no lead, an overlong two-byte NUL, a lead byte followed by a plain letter, and raw Latin-1
// bytes such as \xFC before 'g'.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToLatin1Refuses,
    ::testing::Values(RefusedCase{"Omega", "wing_Ω.dds"}, RefusedCase{"Euro", "€"},
                      RefusedCase{"CapitalYWithDiaeresis", "Ÿ"}, RefusedCase{"CutShort", "ab\xC3"},
                      RefusedCase{"LoneContinuation", "\x80"}, RefusedCase{"Overlong", "\xC0\x80"},
                      RefusedCase{"LeadWithoutContinuation", "\xC3z"},
                      RefusedCase{"Latin1BytesThemselves", "Fl\xFCgel"}),
    [](const auto &info) { return std::string(info.param.name); });

struct CaseRow {
    const char *name;
    std::string a, b; // Latin-1 bytes
    bool equal;
};

class Latin1CaseTest : public ::testing::TestWithParam<CaseRow> {};

TEST_P(Latin1CaseTest, LettersCompareWithoutRegardToCase)
{
    // Both argument orders are checked, so each row also shows that the comparison is symmetric.
    EXPECT_EQ(Latin1EqualsIgnoringCase(GetParam().a, GetParam().b), GetParam().equal);
    EXPECT_EQ(Latin1EqualsIgnoringCase(GetParam().b, GetParam().a), GetParam().equal);
}

// Names held as characters (folder names, cfg text) compare by the same rule.
TEST_P(Latin1CaseTest, CharactersCompareAsTheirBytes)
{
    // Each byte is widened through unsigned char, so bytes 128 to 255 become U+0080 to U+00FF
    // rather than negative values from sign extension.
    const auto characters = [](const std::string &latin1) {
        std::u32string text;
        for (const char byte : latin1)
            text.push_back(static_cast<unsigned char>(byte));
        return text;
    };
    EXPECT_EQ(Latin1EqualsIgnoringCase(characters(GetParam().a), characters(GetParam().b)),
              GetParam().equal);
}

// ASCII letters next to Ω still fold. Ω and ω are a case pair in Unicode, but here they differ. Ā
// (U+0100) and Ġ (U+0120) are 0x20 apart like Latin-1 case pairs, yet they are not treated as
// equal either.
TEST(Latin1Case, LettersBeyondLatin1EqualOnlyThemselves)
{
    EXPECT_TRUE(Latin1EqualsIgnoringCase(U"WING_\u03A9.DDS", U"wing_\u03A9.dds"));
    EXPECT_FALSE(Latin1EqualsIgnoringCase(U"\u03A9", U"\u03C9"));
    EXPECT_FALSE(Latin1EqualsIgnoringCase(U"\u0100", U"\u0120"));
}

// × (D7) and ÷ (F7) sit 0x20 apart among the accented letters but are not letters, and neither are
// ß (DF) and ÿ (FF). The same holds for @ and `, which sit just below the ASCII letters. µ has no
// partner here and equals only itself.
INSTANTIATE_TEST_SUITE_P(Table, Latin1CaseTest,
                         ::testing::Values(CaseRow{"Ascii", "CANOPY_T.DDS", "canopy_t.dds", true},
                                           CaseRow{"EAcute", "\xC9", "\xE9", true},
                                           CaseRow{"AGrave", "\xC0", "\xE0", true},
                                           CaseRow{"Thorn", "\xDE", "\xFE", true},
                                           CaseRow{"AccentedName", "FL\xDCGEL_\xC9.DDS",
                                                   "fl\xFCgel_\xE9.dds", true},
                                           CaseRow{"TimesIsNotDivide", "\xD7", "\xF7", false},
                                           CaseRow{"SharpSIsNotYDiaeresis", "\xDF", "\xFF", false},
                                           CaseRow{"MicroIsItself", "\xB5", "\xB5", true},
                                           CaseRow{"AccentMatters", "\xC9", "E", false},
                                           CaseRow{"AtIsNoLetter", "@", "`", false},
                                           CaseRow{"Lengths", "abc", "ab", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace hueforge
