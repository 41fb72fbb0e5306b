/*
 * Tests the identifiers for the bits of a material record's two 32-bit flag words. A bit maps to a
 * flag name, or to a "FlagsNBitK" label when it has no name, and back again. Lookups ignore case,
 * and set bits are listed word by word from the lowest. Setting one flag changes only its bit. The
 * emissive mode is spread over bits of both words, so it has no per-bit names and is read and
 * chosen as a whole.
 */
#include "materialflags.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace hueforge {
namespace {

// Only the two flag words are set; the rest of the record keeps its default bytes.
MaterialRecord WithFlags(std::uint32_t flags1, std::uint32_t flags2)
{
    MaterialRecord record;
    record.SetWord(RecordOffset::Flags1, flags1);
    record.SetWord(RecordOffset::Flags2, flags2);
    return record;
}

// Every bit of both words has exactly one name, and the name leads back to the bit.
TEST(MaterialFlags, EveryBitHasOneIdentifierThatLeadsBackToIt)
{
    std::set<std::string> seen;
    for (const FlagWord word : {FlagWord::Flags1, FlagWord::Flags2}) {
        for (int bit = 0; bit < 32; ++bit) {
            const std::uint32_t mask = 1u << bit;
            MaterialRecord record;
            // The whole word is set to a single bit, so each pass looks at exactly one bit.
            SetFlagWordValue(record, word, mask);
            const std::vector<std::string> names = SetFlagIdentifiers(record);
            // Mode bits yield no identifier; they are reported only through EmissiveModeOf.
            if (IsEmissiveModeBit(word, mask)) {
                EXPECT_TRUE(names.empty()) << names.front();
                continue;
            }
            ASSERT_EQ(names.size(), 1u) << "bit " << bit;
            // set::insert returns false for a duplicate, which would mean two bits share one
            // identifier.
            EXPECT_TRUE(seen.insert(names.front()).second) << names.front();
            if (const MaterialFlag *flag = FindMaterialFlag(names.front())) {
                EXPECT_EQ(flag->Word, word);
                EXPECT_EQ(flag->Mask, mask);
                EXPECT_TRUE(HasFlag(record, *flag));
            } else {
                // An identifier that is no named flag must be an unnamed-bit label that parses
                // back to this word and bit.
                const auto unnamed = FindUnnamedBit(names.front());
                ASSERT_TRUE(unnamed) << names.front();
                EXPECT_EQ(unnamed->Word, word);
                EXPECT_EQ(unnamed->Bit, bit);
            }
        }
    }
    // 64 bits minus the 7 emissive mode bits: 0x00800000 in Flags 1 and the six bits of 0x03F0 in
    // Flags 2.
    EXPECT_EQ(seen.size(), 64u - 7u);
}

TEST(MaterialFlags, IdentifiersAreFoundWithoutRegardToCase)
{
    // Lower-case "nozwrite" finds NoZWrite, which is bit 17.
    ASSERT_NE(FindMaterialFlag("nozwrite"), nullptr);
    EXPECT_EQ(FindMaterialFlag("nozwrite")->Mask, 0x00020000u);
    EXPECT_EQ(FindMaterialFlag("NoSuchFlag"), nullptr);
    EXPECT_EQ(FindUnnamedBit("Flags1Bit25")->Bit, 25);
    EXPECT_FALSE(FindUnnamedBit("Flags1Bit17")); // NoZWrite has a name
    // Labels must name a bit from 0 to 31, and a leading zero such as "025" is refused, so each
    // bit has one spelling.
    EXPECT_FALSE(FindUnnamedBit("Flags1Bit32"));
    EXPECT_FALSE(FindUnnamedBit("Flags1Bit025"));
    EXPECT_EQ(UnnamedBitLabel({FlagWord::Flags1, 25}), "bit 25 of Flags 1");
}

TEST(MaterialFlags, SetBitsAreListedWordByWordLowestFirstWithoutTheEmissiveMode)
{
    // 0x8A820003 sets bits 0, 1, 17, 23, 25, 27 and 31 of Flags 1, and 0x0000A188 sets bits 3, 7,
    // 8, 13 and 15 of Flags 2. Bit 23 of Flags 1 and bits 7 and 8 of Flags 2 are mode bits and are
    // left out, which gives the nine identifiers below in bit order.
    const MaterialRecord record = WithFlags(0x8A820003u, 0x0000A188u);
    EXPECT_EQ(SetFlagIdentifiers(record),
              (std::vector<std::string>{"Specular", "HasDiffuseTexture", "NoZWrite", "Flags1Bit25",
                                        "AllowBloom", "PrelitVertices", "DoubleSided",
                                        "DetailBlend", "Flags2Bit15"}));
    EXPECT_EQ(EmissiveModeOf(record), EmissiveMode::Mixed); // 0x00800000 and 0x0080, 0x0100
}

TEST(MaterialFlags, SettingAFlagChangesOnlyItsBit)
{
    MaterialRecord record = WithFlags(0xFFFFFFFFu, 0);
    // Starting from all ones, clearing NoShadow leaves 0xFFDFFFFF, so it removes bit 21 and
    // nothing else.
    SetFlag(record, *FindMaterialFlag("NoShadow"), false);
    EXPECT_EQ(record.Word(RecordOffset::Flags1), 0xFFDFFFFFu);
    // Flags 2 starts at zero, so 0x8 shows that DoubleSided sets only bit 3.
    SetFlag(record, *FindMaterialFlag("DoubleSided"), true);
    EXPECT_EQ(record.Word(RecordOffset::Flags2), 0x8u);
}

// Each mode chosen over every other state of the bits, mixed ones included: the mode reads
// back and no bit outside the mode bits changes.
TEST(MaterialFlags, ChoosingAnEmissiveModeReplacesTheOthersAndKeepsEveryOtherBit)
{
    // Every mode bit is set at the start, a mixed state, so each first choice has to clear bits
    // from other modes.
    const std::uint32_t modeBits1 = 0x00800000u;
    const std::uint32_t modeBits2 = 0x03F0u;
    for (const EmissiveModeInfo &from : EmissiveModes()) {
        for (const EmissiveModeInfo &to : EmissiveModes()) {
            // 0xABCD0000 has no bit inside 0x03F0, so the whole of Flags 2 outside the mode bits
            // must stay exactly 0xABCD0000.
            MaterialRecord record = WithFlags(0x12345678u | modeBits1, 0xABCD0000u | modeBits2);
            SetEmissiveMode(record, from.Mode);
            EXPECT_EQ(EmissiveModeOf(record), from.Mode);
            SetEmissiveMode(record, to.Mode);
            EXPECT_EQ(EmissiveModeOf(record), to.Mode)
                << from.Identifier << " -> " << to.Identifier;
            EXPECT_EQ(record.Word(RecordOffset::Flags1) & ~modeBits1, 0x12345678u & ~modeBits1);
            EXPECT_EQ(record.Word(RecordOffset::Flags2) & ~modeBits2, 0xABCD0000u);
            // Each mode in the list can be found again from its identifier.
            EXPECT_EQ(FindEmissiveMode(to.Identifier), to.Mode);
        }
    }
}

TEST(MaterialFlags, AMixedModeStaysUntilAModeIsChosen)
{
    // This pair of mode bits reads as Mixed.
    MaterialRecord record = WithFlags(0x00800000u, 0x0040u);
    EXPECT_EQ(EmissiveModeOf(record), EmissiveMode::Mixed);
    // Choosing Mixed leaves every bit as it was, rather than clearing or rewriting the mode bits.
    SetEmissiveMode(record, EmissiveMode::Mixed);
    EXPECT_EQ(record, WithFlags(0x00800000u, 0x0040u));
    // Mixed has an identifier for display, but it cannot be chosen by name.
    EXPECT_FALSE(FindEmissiveMode("Mixed"));
    EXPECT_EQ(EmissiveModeDetails(EmissiveMode::Mixed).Identifier, "Mixed");
}

} // namespace
} // namespace hueforge
