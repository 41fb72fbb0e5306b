/*
 * Checks row-level edits on a material table that keeps, for each row, the working record, the
 * record as scanned, and an entry with display copies and a modified mark. RevertMaterial copies
 * the scanned record back and clears the mark. PasteMaterialValues copies another record's values
 * but keeps the row's texture indices. MaterialRowToolTip builds a row's hover text from its list
 * line, the record kind and the textures its slots use. Both edits return false and leave the
 * table untouched for rows outside the count, and revert also refuses an unmarked row.
 */
#include "materialrowedits.h"

#include <cstring>
#include <gtest/gtest.h>

namespace hueforge {
namespace {

// A record whose every byte differs from the same byte of a record made with another seed.
MaterialRecord Filled(std::uint8_t seed)
{
    // The byte at i is seed plus i, wrapping past 255.
    MaterialRecord record;
    for (std::size_t i = 0; i < MaterialRecordSize; ++i)
        record.Bytes[i] = std::uint8_t(seed + i);
    return record;
}

// Three rows as a scan leaves them.
MaterialTable ScannedTable()
{
    // Seeds 0, 10 and 20 keep each row's bytes distinct from the others, and the offsets step by
    // 120 from 1000.
    MaterialTable table;
    table.MaterialCount = 3;
    for (std::size_t row = 0; row < 3; ++row) {
        // Working and scanned records start equal, the state a revert also leaves.
        table.Records[row] = table.ScannedRecords[row] = Filled(std::uint8_t(10 * row));
        FillDisplayCopies(table.Entries[row], table.Records[row]);
        table.Entries[row].FileOffset = std::int32_t(1000 + 120 * row);
        table.Entries[row].BlockNumber = 1;
    }
    return table;
}

void ExpectSameTable(const MaterialTable &actual, const MaterialTable &expected)
{
    EXPECT_EQ(actual.MaterialCount, expected.MaterialCount);
    EXPECT_EQ(actual.Records, expected.Records);
    EXPECT_EQ(actual.ScannedRecords, expected.ScannedRecords);
    // Checks every slot up to MaxMaterials, not only the counted rows, so a write past the count
    // would also fail.
    for (std::size_t row = 0; row < MaxMaterials; ++row) {
        EXPECT_EQ(actual.Entries[row].Modified, expected.Entries[row].Modified) << row;
        EXPECT_EQ(actual.Entries[row].DisplayColours, expected.Entries[row].DisplayColours) << row;
    }
}

// The row as a send back of other values leaves it.
void SendBack(MaterialTable &table, int row, const MaterialRecord &values)
{
    // Writes the record, refreshes the display copies and sets the mark: the three changes an
    // applied panel makes.
    table.Records[std::size_t(row)] = values;
    FillDisplayCopies(table.Entries[std::size_t(row)], values);
    table.Entries[std::size_t(row)].Modified = 1;
}

TEST(RevertMaterial, PutsBackRecordCopiesAndMarkOfTheScan)
{
    MaterialTable table = ScannedTable();
    const MaterialEntry scannedEntry = table.Entries[1];
    SendBack(table, 1, Filled(200));
    SendBack(table, 2, Filled(201));

    // Revert restores the record and display copies but leaves the file offset alone; the table
    // stays modified while row 2 is still marked.
    EXPECT_TRUE(RevertMaterial(table, 1));
    EXPECT_EQ(table.Records[1], table.ScannedRecords[1]);
    EXPECT_EQ(table.Entries[1].DisplayColours, scannedEntry.DisplayColours);
    EXPECT_EQ(table.Entries[1].DisplaySpecularPower, scannedEntry.DisplaySpecularPower);
    EXPECT_EQ(table.Entries[1].FileOffset, scannedEntry.FileOffset);
    EXPECT_EQ(table.Entries[1].Modified, 0);
    EXPECT_EQ(table.Records[2], Filled(201)) << "other rows stay as they are";
    EXPECT_TRUE(AnyMaterialModified(table));

    EXPECT_TRUE(RevertMaterial(table, 2));
    // AnyMaterialModified turns false once no row carries the mark.
    EXPECT_FALSE(AnyMaterialModified(table));
}

struct RefusedRevertCase {
    const char *name;
    int row;
};

// Prints only the case name, so failure messages stay readable.
void PrintTo(const RefusedRevertCase &row, std::ostream *out)
{
    *out << row.name;
}

class RefusedRevertTest : public testing::TestWithParam<RefusedRevertCase> {};

TEST_P(RefusedRevertTest, ChangesNothing)
{
    MaterialTable table = ScannedTable();
    // A changed but unmarked record shows that revert checks the mark, not whether the record
    // differs from the scan.
    table.Records[0] = Filled(99); // not marked: a revert does not touch it
    const MaterialTable before = table;
    EXPECT_FALSE(RevertMaterial(table, GetParam().row));
    ExpectSameTable(table, before);
}

// Row 3 equals the count and so lies past the last row; MaxMaterials lies past the table's
// storage.
const RefusedRevertCase RefusedRevertCases[] = {
    {"RowNotModified", 0},
    {"RowBelowZero", -1},
    {"RowPastTheCount", 3},
    {"RowPastTheTable", MaxMaterials},
};

INSTANTIATE_TEST_SUITE_P(Table, RefusedRevertTest, testing::ValuesIn(RefusedRevertCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PasteMaterialValues, WritesEveryFieldButTheTextureIndicesAndMarksTheRow)
{
    MaterialTable table = ScannedTable();
    const MaterialRecord copied = Filled(150);
    const MaterialRecord target = table.Records[2];

    EXPECT_TRUE(PasteMaterialValues(copied, table, 2));
    const MaterialRecord &pasted = table.Records[2];
    for (std::size_t i = 0; i < MaterialRecordSize; ++i) {
        // Texture indices occupy the bytes from DiffuseTexture up to DiffuseColor. Those bytes
        // keep the target's values, and every other byte takes the copied one.
        const bool textureIndex =
            i >= RecordOffset::DiffuseTexture && i < RecordOffset::DiffuseColor;
        EXPECT_EQ(pasted.Bytes[i], textureIndex ? target.Bytes[i] : copied.Bytes[i])
            << "byte " << i;
    }
    MaterialEntry expected = table.Entries[2];
    FillDisplayCopies(expected, copied);
    // The display copies are refreshed from the pasted values, giving the same result as
    // FillDisplayCopies.
    EXPECT_EQ(table.Entries[2].DisplayColours, expected.DisplayColours);
    EXPECT_EQ(table.Entries[2].DisplaySpecularPower, copied.SpecularPower());
    EXPECT_EQ(table.Entries[2].Modified, 1);
    EXPECT_EQ(table.ScannedRecords[2], target) << "a revert still finds the file's values";
    EXPECT_EQ(table.Records[1], table.ScannedRecords[1]);

    // Because the scanned record was left alone, revert undoes the paste.
    EXPECT_TRUE(RevertMaterial(table, 2));
    EXPECT_EQ(table.Records[2], target);
}

TEST(PasteMaterialValues, PastingARowOntoItselfStillMarksIt)
{
    MaterialTable table = ScannedTable();
    const MaterialRecord same = table.Records[0];
    // Paste marks the row even when nothing changes, so the mark records the action, not a
    // difference.
    EXPECT_TRUE(PasteMaterialValues(same, table, 0));
    EXPECT_EQ(table.Records[0], same);
    EXPECT_EQ(table.Entries[0].Modified, 1);
}

TEST(PasteMaterialValues, OutsideTheTableChangesNothing)
{
    MaterialTable table = ScannedTable();
    const MaterialTable before = table;
    EXPECT_FALSE(PasteMaterialValues(Filled(1), table, 3));
    EXPECT_FALSE(PasteMaterialValues(Filled(1), table, -1));
    ExpectSameTable(table, before);
}

TextureNameTable Names(std::initializer_list<const char *> names)
{
    TextureNameTable table;
    for (const char *name : names) {
        // strncpy leaves a name of exactly TextureNameSize bytes without a terminator, the case
        // the 64-byte test below covers.
        std::strncpy(table.Names[std::size_t(table.TextureCount)].data(), name, TextureNameSize);
        ++table.TextureCount;
    }
    return table;
}

struct ToolTipCase {
    const char *name;
    std::uint32_t flags1;
    std::array<std::int32_t, TextureSlotCount> indices;
    const char *tip;
    // Defaults to the chunk most cases use.
    MaterialChunk chunk = MaterialChunk::Mate;
};

void PrintTo(const ToolTipCase &row, std::ostream *out)
{
    *out << row.name;
}

class RowToolTipTest : public testing::TestWithParam<ToolTipCase> {};

constexpr const char *Line = "LOD 01 03 00001A2C  FF 7F 00 FF";

TEST_P(RowToolTipTest, LineThenTheTexturesTheSlotsUse)
{
    MaterialRecord record;
    record.SetFlags1(std::int32_t(GetParam().flags1));
    for (int slot = 0; slot < TextureSlotCount; ++slot)
        record.SetInt(TextureSlotOffset(TextureSlot(slot)), GetParam().indices[std::size_t(slot)]);
    const TextureNameTable textures = Names({"body_t.dds", "wing_t.dds", "canopy_t.dds"});
    // The tip is the line, then a record-kind line chosen by the chunk, then one line per used
    // slot in slot order, or a no-textures line.
    EXPECT_EQ(MaterialRowToolTip(Line, GetParam().chunk, record, textures), GetParam().tip);
}

// A slot counts as used when its index is nonzero, or when the index is zero and that slot's own
// bit is set in flags1. In these cases, 0x2 goes with Diffuse, 0x4 with Bumpmap and 0x400 with
// Fresnel. Slots appear in the order Diffuse, Detail, Bumpmap, Specular, Emissive, Reflection,
// Fresnel. A negative index, or one at or beyond the name count, shows its number with a note
// instead of a name.
const ToolTipCase ToolTipCases[] = {
    {"NoSlotUsesATexture",
     0,
     {},
     "LOD 01 03 00001A2C  FF 7F 00 FF\nFSX material record\nNo textures"},
    {"NonZeroIndexNeedsNoFlag",
     0,
     {2, 0, 1},
     "LOD 01 03 00001A2C  FF 7F 00 FF\nFSX material record\n"
     "Diffuse: canopy_t.dds\nBumpmap: wing_t.dds"},
    {"IndexZeroWithThePresenceBit",
     0x2 | 0x400,
     {},
     "LOD 01 03 00001A2C  FF 7F 00 FF\nFSX material record\n"
     "Diffuse: body_t.dds\nFresnel: body_t.dds"},
    {"IndexZeroWithAnotherSlotsBit",
     0x4,
     {0, 0, 0, 0, 0, 0, 0},
     "LOD 01 03 00001A2C  FF 7F 00 FF\nFSX material record\nBumpmap: body_t.dds"},
    {"EverySlot",
     0,
     {1, 2, 1, 2, 1, 2, 1},
     "LOD 01 03 00001A2C  FF 7F 00 FF\nFSX material record\n"
     "Diffuse: wing_t.dds\nDetail: canopy_t.dds\n"
     "Bumpmap: wing_t.dds\nSpecular: canopy_t.dds\n"
     "Emissive: wing_t.dds\nReflection: canopy_t.dds\n"
     "Fresnel: wing_t.dds"},
    {"IndexOutsideTheNames",
     0,
     {3, 0, 0, -1},
     "LOD 01 03 00001A2C  FF 7F 00 FF\nFSX material record\n"
     "Diffuse: texture 3, not in the texture list\n"
     "Specular: texture -1, not in the texture list"},
    {"Prepar3DRecord",
     0,
     {1},
     "LOD 01 03 00001A2C  FF 7F 00 FF\nPrepar3D material record\nDiffuse: wing_t.dds",
     MaterialChunk::Mat3},
};

INSTANTIATE_TEST_SUITE_P(Table, RowToolTipTest, testing::ValuesIn(ToolTipCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RowToolTip, AccentedNamesAreUtf8LikeTheLine)
{
    // The names are single-byte characters; the tip must show them as UTF-8 so they join a UTF-8
    // line.
    const TextureNameTable textures = Names({"Fl\xFCgel_\xE9.dds", "\xC5ngstr\xF6m.dds"});
    MaterialRecord record;
    record.SetInt(RecordOffset::DiffuseTexture, 1);
    // Bit 0x4 marks Bumpmap as used at index 0, so Bumpmap shows the first name.
    record.SetFlags1(0x2 | 0x4);
    EXPECT_EQ(MaterialRowToolTip("Zeile ä", MaterialChunk::Mate, record, textures),
              "Zeile ä\nFSX material record\nDiffuse: Ångström.dds\nBumpmap: Flügel_é.dds");
}

TEST(RowToolTip, ANameFillingAllSixtyFourBytesIsShownWhole)
{
    TextureNameTable textures;
    textures.TextureCount = 1;
    // Filling all 64 bytes leaves no terminator, so the name must stop at the array's end.
    textures.Names[0].fill('x');
    MaterialRecord record;
    record.SetFlags1(0x2);
    EXPECT_EQ(MaterialRowToolTip("L", MaterialChunk::Mate, record, textures),
              "L\nFSX material record\nDiffuse: " + std::string(64, 'x'));
}

} // namespace
} // namespace hueforge
