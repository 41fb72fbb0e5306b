/*
 * Tests how ShowSlotTexture presents the Detail slot of a material record: a texture name with a
 * preview, the "NO TEXTURE" label, or the list index error text. Each row writes its index into a
 * fresh record at the slot's offset and passes its own Flags1 value. Every row uses the same
 * two-name table.
 */
#include "slottexture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace hueforge {
namespace {

// The names are copied as raw bytes without a terminator: 10 bytes for "body_t.dds" and 9 for the
// second name, whose fifth byte is above 127. The test expects that byte to come back unchanged in
// the label.
TextureNameTable TwoNames()
{
    TextureNameTable textures;
    textures.TextureCount = 2;
    std::memcpy(textures.Names[0].data(), "body_t.dds", 10);
    std::memcpy(textures.Names[1].data(), "wing\xE9.dds", 9);
    return textures;
}

struct SlotCase {
    const char *name;
    std::int32_t index;
    std::int32_t flags1;
    const char *label; // nullptr: the error
    bool previewed;
};

class SlotTextureTest : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotTextureTest, ShowsTheNameNoTextureOrTheListIndexError)
{
    const SlotCase &c = GetParam();
    MaterialRecord record;
    record.SetInt(TextureSlotOffset(TextureSlot::Detail), c.index);
    const auto shown = ShowSlotTexture(record, TextureSlot::Detail, c.flags1, TwoNames());
    if (!c.label) {
        ASSERT_TRUE(std::holds_alternative<std::string>(shown));
        EXPECT_EQ(std::get<std::string>(shown), "List index out of bounds");
        return;
    }
    ASSERT_TRUE(std::holds_alternative<SlotTextureView>(shown));
    const auto &view = std::get<SlotTextureView>(shown);
    EXPECT_EQ(view.Label, c.label);
    // A preview name exists only for a real texture, and it then matches the label.
    EXPECT_EQ(view.Name.has_value(), c.previewed);
    if (c.previewed) {
        EXPECT_EQ(*view.Name, c.label);
    }
}

// This is the Detail slot's bit in Flags1, as a signed value so it fits the flags1 field.
const std::int32_t DetailMask = std::int32_t(TextureSlotMask(TextureSlot::Detail));

// Index 1 shows its name even with Flags1 at 0. Index 0 shows its name only when the Detail bit is
// set; otherwise it shows "NO TEXTURE" with no preview. Indices 2 and -1 fall outside the two
// names and give the error, with or without the bit.
INSTANTIATE_TEST_SUITE_P(
    Slots, SlotTextureTest,
    ::testing::Values(SlotCase{"SecondName", 1, 0, "wing\xE9.dds", true},
                      SlotCase{"FirstNameWithItsFlag", 0, DetailMask, "body_t.dds", true},
                      SlotCase{"FirstNameWithoutItsFlag", 0, 0, "NO TEXTURE", false},
                      SlotCase{"PastTheNames", 2, DetailMask, nullptr, false},
                      SlotCase{"Negative", -1, 0, nullptr, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace hueforge
