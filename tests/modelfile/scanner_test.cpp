/*
 * Tests the material and texture scanner on hand-built byte images and on real files. It checks
 * which MATE, MAT3 and TEXT tags are recognised, and how records, trailing bytes, offsets and
 * block numbers are stored. It also checks truncated and oversized chunks, and files that are
 * missing, unreadable, changed during a scan or larger than 4 GiB. Chunk headers are 8 bytes and
 * the data follows them directly. ScannerTest keeps one pair of tables across the scans in a test,
 * so several tests check that each scan starts from empty tables. File tests change the global
 * reading mode and restore it in TearDown.
 */
#include "modelscanner.h"
#include "testfiles.h"
#include "texturelist.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace hueforge {
namespace {

using testing::ByteBuilder;
using testing::Bytes;

// Byte i holds seed + i, wrapping at 256. Records with different seeds therefore differ in every
// byte, and any shift or truncation of a copy shows up.
MaterialRecord NumberedRecord(std::uint8_t seed)
{
    MaterialRecord record;
    for (std::size_t i = 0; i < record.Bytes.size(); ++i)
        record.Bytes[i] = std::uint8_t(seed + i);
    return record;
}

class ScannerTest : public ::testing::Test {
protected:
    // Both tables are shared by every scan within one test.
    std::unique_ptr<MaterialTable> materials = std::make_unique<MaterialTable>();
    std::unique_ptr<TextureNameTable> textures = std::make_unique<TextureNameTable>();

    ScanResult Scan(const Bytes &bytes) { return ScanModelBytes(bytes, *materials, *textures); }
    // Returns the block number of each stored row, in row order.
    std::vector<int> BlockNumbers() const
    {
        std::vector<int> blocks;
        for (int i = 0; i < materials->MaterialCount; ++i)
            blocks.push_back(materials->Entries[std::size_t(i)].BlockNumber);
        return blocks;
    }
};

struct TagCase {
    const char *name;
    Bytes bytes;
    int materials;
    std::vector<std::string> textures;
};

class TagMatcherTest : public ScannerTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TagMatcherTest, FindsExactlyTheExpectedChunks)
{
    ASSERT_EQ(Scan(GetParam().bytes), ScanOutcome::Scanned);
    EXPECT_EQ(materials->MaterialCount, GetParam().materials);
    EXPECT_EQ(testing::TextureList(*textures), GetParam().textures);
}

const MaterialRecord Plain = NumberedRecord(0);

// Embeds a MATE chunk header at byte 10 of the record. A scan that searched inside record data
// would find one extra material.
MaterialRecord RecordHoldingTag()
{
    MaterialRecord record;
    const auto fake = ByteBuilder().Chunk("MATE", 120).bytes();
    std::copy(fake.begin(), fake.end(), record.Bytes.begin() + 10);
    return record;
}

// A stray tag letter just before a tag consumes the tag's first letter. After "M", "T" or "TEX",
// the next check eats the real tag's 'M' or 'T'. Letters that start no tag, like "XYZ", consume
// nothing. Tags are case-sensitive. A TEXT slot is read as a name even if it holds a tag, giving
// "MATE" plus the size's low byte 0x78. The unknown VERT chunk's 136 bytes are scanned, so the
// MATE header inside it is found.
INSTANTIATE_TEST_SUITE_P(
    Cases, TagMatcherTest,
    ::testing::Values(
        TagCase{"PlainMaterial", ByteBuilder().Chunk("MATE", 120).Record(Plain).bytes(), 1, {}},
        TagCase{
            "PlainTexture", ByteBuilder().Chunk("TEXT", 64).Name("a.dds").bytes(), 0, {"a.dds"}},
        TagCase{"MaterialAfterOwnFirstLetter",
                ByteBuilder().Text("M").Chunk("MATE", 120).Record(Plain).bytes(),
                0,
                {}},
        TagCase{"TextureAfterOwnFirstLetter",
                ByteBuilder().Text("T").Chunk("TEXT", 64).Name("a.dds").bytes(),
                0,
                {}},
        TagCase{"MaterialAfterT",
                ByteBuilder().Text("T").Chunk("MATE", 120).Record(Plain).bytes(),
                0,
                {}},
        TagCase{"MaterialAfterTEX",
                ByteBuilder().Text("TEX").Chunk("MATE", 120).Record(Plain).bytes(),
                0,
                {}},
        TagCase{"MaterialAfterOtherLetters",
                ByteBuilder().Text("XYZ").Chunk("MATE", 120).Record(Plain).bytes(),
                1,
                {}},
        TagCase{"LowerCase",
                ByteBuilder().Chunk("mate", 120).Record(Plain).Chunk("text", 64).Name("a").bytes(),
                0,
                {}},
        TagCase{"TagInsideTextureName",
                ByteBuilder().Chunk("TEXT", 64).Text("MATE").U32(120).Fill(56).bytes(),
                0,
                {"MATE\x78"}},
        TagCase{"TagInsideMaterialRecord",
                ByteBuilder().Chunk("MATE", 240).Record(RecordHoldingTag()).Record(Plain).bytes(),
                2,
                {}},
        TagCase{"TagInsideOtherChunk",
                ByteBuilder().Chunk("VERT", 136).Chunk("MATE", 120).Record(Plain).Fill(8).bytes(),
                1,
                {}},
        TagCase{"NoTags", ByteBuilder().Text("RIFF").U32(4).Text("MDLX").bytes(), 0, {}},
        TagCase{"EmptyFile", Bytes{}, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A row as the scan should leave it, for tables of "MAT3" cases.
struct ExpectedRow {
    std::int32_t offset;
    int block;
    MaterialChunk chunk;
    std::uint8_t seed; // the record is NumberedRecord(seed)
    // The four bytes after a MAT3 record, in file order. They are all zero for MATE rows.
    std::array<std::uint8_t, MaxTrailingBytes> trailing;
};

struct Mat3Case {
    const char *name;
    Bytes bytes;
    std::vector<ExpectedRow> rows;
};

class Mat3ScanTest : public ScannerTest, public ::testing::WithParamInterface<Mat3Case> {};

TEST_P(Mat3ScanTest, FindsTheRowsWithTheirKindAndTrailingBytes)
{
    ASSERT_EQ(Scan(GetParam().bytes), ScanOutcome::Scanned);
    const auto &rows = GetParam().rows;
    ASSERT_EQ(materials->MaterialCount, int(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const MaterialEntry &entry = materials->Entries[r];
        EXPECT_EQ(entry.FileOffset, rows[r].offset) << r;
        EXPECT_EQ(entry.BlockNumber, rows[r].block) << r;
        EXPECT_EQ(entry.Chunk, rows[r].chunk) << r;
        EXPECT_EQ(entry.TrailingBytes, rows[r].trailing) << r;
        EXPECT_EQ(materials->Records[r], NumberedRecord(rows[r].seed)) << r;
        // The scan fills both copies of each record with the same bytes.
        EXPECT_EQ(materials->ScannedRecords[r], NumberedRecord(rows[r].seed)) << r;
    }
    // ScannedFileSize is the number of bytes the scan actually read.
    EXPECT_EQ(materials->ScannedFileSize, std::int64_t(GetParam().bytes.size()));
}

constexpr auto Mat3 = MaterialChunk::Mat3;
constexpr auto Mate = MaterialChunk::Mate;

// In "OneChunk", five filler bytes plus the header put the first row at 13 and the second at 137,
// and 0x41200000 appears little-endian as 00 00 20 41. An empty MAT3 chunk still takes block 2, so
// the rows are blocks 1, 3 and 4 at offsets 8, 144 and 276. Only 'E' and '3' finish a tag. A
// record missing any of its 124 bytes is not stored. A size cut to three bytes leaves earlier rows
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mat3ScanTest,
    ::testing::Values(
        Mat3Case{"OneChunk",
                 ByteBuilder()
                     .Fill(5, 'x')
                     .Chunk("MAT3", 248)
                     .Record(NumberedRecord(1))
                     .U32(0x41200000)
                     .Record(NumberedRecord(2))
                     .U32(0x04030201)
                     .bytes(),
                 {{13, 1, Mat3, 1, {0x00, 0x00, 0x20, 0x41}},
                  {13 + 124, 1, Mat3, 2, {0x01, 0x02, 0x03, 0x04}}}},
        Mat3Case{"BothKindsCountBlocksInFileOrder",
                 ByteBuilder()
                     .Chunk("MATE", 120)
                     .Record(NumberedRecord(1))
                     .Chunk("MAT3", 0)
                     .Chunk("MAT3", 124)
                     .Record(NumberedRecord(2))
                     .U32(0xDDCCBBAA)
                     .Chunk("MATE", 120)
                     .Record(NumberedRecord(3))
                     .bytes(),
                 {{8, 1, Mate, 1, {}},
                  {8 + 120 + 8 + 8, 3, Mat3, 2, {0xAA, 0xBB, 0xCC, 0xDD}},
                  {8 + 120 + 8 + 8 + 124 + 8, 4, Mate, 3, {}}}},
        // 132 bytes hold one record; the 8 after it are scanned and start a "MATE" chunk.
        Mat3Case{"BytesAfterTheLastWholeRecordAreScanned",
                 ByteBuilder()
                     .Chunk("MAT3", 132)
                     .Record(NumberedRecord(1))
                     .U32(7)
                     .Chunk("MATE", 120)
                     .Record(NumberedRecord(2))
                     .bytes(),
                 {{8, 1, Mat3, 1, {7, 0, 0, 0}}, {8 + 124 + 8, 2, Mate, 2, {}}}},
        Mat3Case{
            "AfterItsOwnFirstLetter",
            ByteBuilder().Text("M").Chunk("MAT3", 124).Record(NumberedRecord(1)).U32(0).bytes(),
            {}},
        Mat3Case{
            "AfterT",
            ByteBuilder().Text("T").Chunk("MAT3", 124).Record(NumberedRecord(1)).U32(0).bytes(),
            {}},
        // The fourth letter's mismatch consumes the "M" of the tag that follows.
        Mat3Case{
            "AfterMAT",
            ByteBuilder().Text("MAT").Chunk("MAT3", 124).Record(NumberedRecord(1)).U32(0).bytes(),
            {}},
        Mat3Case{"OtherFourthLetters",
                 ByteBuilder()
                     .Chunk("MAT4", 124)
                     .Record(NumberedRecord(1))
                     .Chunk("MATe", 120)
                     .Chunk("Mat3", 124)
                     .Chunk("MATA", 0)
                     .Chunk("MAT ", 0)
                     .bytes(),
                 {}},
        Mat3Case{"CutShortInsideARecord",
                 ByteBuilder()
                     .Chunk("MAT3", 248)
                     .Record(NumberedRecord(1))
                     .U32(9)
                     .Record(NumberedRecord(2))
                     .bytes(), // the second record's last 4 bytes are missing
                 {{8, 1, Mat3, 1, {9, 0, 0, 0}}}},
        Mat3Case{"CutShortInsideTheTrailingBytes",
                 ByteBuilder().Chunk("MAT3", 124).Record(NumberedRecord(1)).Fill(2).bytes(),
                 {}},
        Mat3Case{
            "CutShortInsideTheSize",
            ByteBuilder().Chunk("MATE", 120).Record(NumberedRecord(1)).Text("MAT3").Fill(3).bytes(),
            {{8, 1, Mate, 1, {}}}}),
    [](const auto &info) { return std::string(info.param.name); });

// One MATE row plus MaxMaterials MAT3 rows overflow the table by one. The scan fails but keeps a
// full table. The last kept row is MAT3 number MaxMaterials - 2, counting from 0, at 136 + 124 *
// (MaxMaterials - 2).
TEST_F(ScannerTest, Mat3RowsCountTowardsTheTablesCapacity)
{
    ByteBuilder builder;
    builder.Chunk("MATE", 120).Record(Plain);
    builder.Chunk("MAT3", std::uint32_t(124 * MaxMaterials));
    for (int i = 0; i < MaxMaterials; ++i)
        builder.Record(Plain).U32(0);
    EXPECT_EQ(Scan(builder.bytes()), ScanOutcome::Failed);
    EXPECT_EQ(materials->MaterialCount, MaxMaterials);
    EXPECT_EQ(materials->Entries[MaxMaterials - 1].FileOffset,
              8 + 120 + 8 + 124 * (MaxMaterials - 2));
}

TEST_F(ScannerTest, CollectsSeveralMaterialChunksWithBlockNumbers)
{
    const auto bytes = ByteBuilder()
                           .Chunk("MATE", 240)
                           .Record(Plain)
                           .Record(Plain)
                           .Chunk("MATE", 0)
                           .Chunk("MATE", 360)
                           .Record(Plain)
                           .Record(Plain)
                           .Record(Plain)
                           .bytes();
    ASSERT_EQ(Scan(bytes), ScanOutcome::Scanned);
    // Block numbers follow tags, not rows. The empty second chunk takes number 2, so the third
    // chunk's rows are numbered 3.
    EXPECT_EQ(BlockNumbers(), (std::vector<int>{1, 1, 3, 3, 3}));
}

TEST_F(ScannerTest, RecordsFileOffsetsAndCopiesOfEachRecord)
{
    const auto a = NumberedRecord(1), b = NumberedRecord(2);
    ByteBuilder builder;
    builder.Fill(13, 'x');
    // The tag starts at 13, so the records are expected at 21 and 141.
    const auto tagAt = std::int32_t(builder.size());
    builder.Chunk("MATE", 240).Record(a).Record(b);
    ASSERT_EQ(Scan(builder.bytes()), ScanOutcome::Scanned);

    ASSERT_EQ(materials->MaterialCount, 2);
    EXPECT_EQ(materials->Entries[0].FileOffset, tagAt + 8);
    EXPECT_EQ(materials->Entries[1].FileOffset, tagAt + 8 + 120);
    EXPECT_EQ(materials->Records[0], a);
    EXPECT_EQ(materials->Records[1], b);
    EXPECT_EQ(materials->ScannedRecords[1], b);
    // A freshly scanned row is never marked as modified.
    EXPECT_EQ(materials->Entries[1].Modified, 0);
    EXPECT_EQ(materials->ScannedFileSize, std::int64_t(builder.size()));
}

TEST_F(ScannerTest, FillsDisplayCopiesChannelMajor)
{
    MaterialRecord r;
    const float diffuse[] = {1.0f, 0.5f, 0.25f, 0.75f}, specular[] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int c = 0; c < 4; ++c) {
        r.SetDiffuseColor(ColourChannel(c), diffuse[c]);
        r.SetSpecularColor(ColourChannel(c), specular[c]);
    }
    r.SetSpecularPower(12.5f);
    ASSERT_EQ(Scan(ByteBuilder().Chunk("MATE", 120).Record(r).bytes()), ScanOutcome::Scanned);

    const auto &entry = materials->Entries[0];
    // The display copy interleaves the two colours per channel: diffuse red, specular red, diffuse
    // green, and so on.
    EXPECT_EQ(entry.DisplayColours,
              (std::array<float, 8>{1.0f, 0.1f, 0.5f, 0.2f, 0.25f, 0.3f, 0.75f, 0.4f}));
    EXPECT_EQ(entry.DisplaySpecularPower, 12.5f);
}

// Comes after the existing comment. The 10 leftover bytes hold an empty MATE header plus 2 fill
// bytes. That adds a block with no rows, so only the two rows of block 1 remain.
TEST_F(ScannerTest, ScansTheBytesAfterTheLastWholeRecord)
{
    // 250 bytes hold two records; the remaining 10 bytes start another chunk.
    const auto bytes = ByteBuilder()
                           .Chunk("MATE", 250)
                           .Record(Plain)
                           .Record(Plain)
                           .Chunk("MATE", 0)
                           .Fill(2)
                           .bytes();
    ASSERT_EQ(Scan(bytes), ScanOutcome::Scanned);
    EXPECT_EQ(BlockNumbers(), (std::vector<int>{1, 1}));

    // The texture chunk's odd bytes are consumed whole, tag or not.
    const auto text = ByteBuilder()
                          .Chunk("TEXT", 100)
                          .Name("one")
                          .Chunk("MATE", 120)
                          .Fill(28)
                          .Record(Plain)
                          .bytes();
    ASSERT_EQ(Scan(text), ScanOutcome::Scanned);
    EXPECT_EQ(testing::TextureList(*textures), (std::vector<std::string>{"one"}));
    EXPECT_EQ(materials->MaterialCount, 0);
}

TEST_F(ScannerTest, LastTextureChunkWins)
{
    const auto bytes = ByteBuilder()
                           .Chunk("TEXT", 128)
                           .Name("first")
                           .Name("second")
                           .Chunk("TEXT", 64)
                           .Name("third")
                           .bytes();
    ASSERT_EQ(Scan(bytes), ScanOutcome::Scanned);
    EXPECT_EQ(testing::TextureList(*textures), (std::vector<std::string>{"third"}));
    EXPECT_EQ(textures->TextureCount, 1);

    // An empty TEXT chunk still replaces the list, leaving it empty.
    ASSERT_EQ(Scan(ByteBuilder().Chunk("TEXT", 64).Name("x").Chunk("TEXT", 0).bytes()),
              ScanOutcome::Scanned);
    EXPECT_TRUE(testing::TextureList(*textures).empty());
}

TEST_F(ScannerTest, EndOfFileInsideChunkSize)
{
    // A TEXT tag whose size is cut short still clears the earlier names.
    ASSERT_EQ(Scan(ByteBuilder().Chunk("TEXT", 64).Name("old").Text("TEXT").Fill(2).bytes()),
              ScanOutcome::Scanned);
    EXPECT_TRUE(testing::TextureList(*textures).empty());

    // A MATE tag whose size is cut short adds nothing and keeps the earlier row.
    ASSERT_EQ(Scan(ByteBuilder().Chunk("MATE", 120).Record(Plain).Text("MATE").Fill(3).bytes()),
              ScanOutcome::Scanned);
    EXPECT_EQ(materials->MaterialCount, 1);
}

TEST_F(ScannerTest, NameWithoutNulIsCutAtItsSlot)
{
    // The 64 'a' bytes fill their slot with no NUL, so the next slot starts a separate name.
    const auto bytes = ByteBuilder().Chunk("TEXT", 128).Fill(64, 'a').Name("b").bytes();
    ASSERT_EQ(Scan(bytes), ScanOutcome::Scanned);
    EXPECT_EQ(testing::TextureList(*textures),
              (std::vector<std::string>{std::string(64, 'a'), "b"}));
}

TEST_F(ScannerTest, ShortDataNeverShowsAnEarlierFile)
{
    // Fill every slot with bytes of an earlier file first.
    ASSERT_EQ(Scan(ByteBuilder()
                       .Chunk("TEXT", 192)
                       .Fill(192, 'Z')
                       .Chunk("MATE", 240)
                       .Record(NumberedRecord(9))
                       .Record(NumberedRecord(9))
                       .bytes()),
              ScanOutcome::Scanned);

    // Three names and two records announced; the file ends 36 bytes into the second name.
    const auto names = ByteBuilder().Chunk("MATE", 240).Record(Plain).Fill(50, 'r').bytes();
    // Two records are announced but only 50 bytes follow the first, so one row is stored and none
    // is padded with the earlier file's bytes.
    ASSERT_EQ(Scan(names), ScanOutcome::Scanned);
    EXPECT_EQ(materials->MaterialCount, 1);

    // A 192-byte chunk has three slots, but the data ends four bytes into the second slot. That
    // slot becomes "part" and no third name exists.
    const auto text = ByteBuilder().Chunk("TEXT", 192).Name("full").Text("part").bytes();
    ASSERT_EQ(Scan(text), ScanOutcome::Scanned);
    EXPECT_EQ(testing::TextureList(*textures), (std::vector<std::string>{"full", "part"}));
    EXPECT_EQ(textures->TextureCount, 2);
    const auto &partial = textures->Names[1];
    // The rest of the partial slot must be zero, not the 'Z' bytes left by the first scan.
    EXPECT_TRUE(std::all_of(partial.begin() + 4, partial.end(), [](char c) { return c == 0; }));
}

TEST_F(ScannerTest, MoreMaterialsThanTheTableHoldsFailTheScan)
{
    ByteBuilder builder;
    builder.Chunk("MATE", std::uint32_t(120 * (MaxMaterials + 1)));
    for (int i = 0; i <= MaxMaterials; ++i)
        builder.Record(Plain);
    const ScanResult result = Scan(builder.bytes());
    EXPECT_EQ(result.Outcome, ScanOutcome::Failed);
    // The scan fails with this reason and keeps exactly MaxMaterials rows.
    EXPECT_EQ(result.Reason, "more than 1024 materials");
    EXPECT_EQ(materials->MaterialCount, MaxMaterials);
}

TEST_F(ScannerTest, OversizedTextureChunkKeepsTheTableAndConsumesTheRest)
{
    ByteBuilder builder;
    // The 128 bytes past the names hold the first MATE header and record. They are consumed as
    // chunk data, so only the second material is stored, as block 1.
    builder.Chunk("TEXT", std::uint32_t(MaxTextureNames * 64 + 128));
    for (int i = 0; i < MaxTextureNames; ++i)
        builder.Name("n" + std::to_string(i));
    builder.Chunk("MATE", 120).Record(Plain); // inside the chunk's data: not a tag
    builder.Chunk("MATE", 120).Record(Plain);

    ASSERT_EQ(Scan(builder.bytes()), ScanOutcome::Scanned);
    EXPECT_EQ(textures->TextureCount, MaxTextureNames);
    ASSERT_EQ(testing::TextureList(*textures).size(), std::size_t(MaxTextureNames));
    EXPECT_EQ(testing::TextureList(*textures).back(), "n1023");
    EXPECT_EQ(BlockNumbers(), (std::vector<int>{1}));
}

TEST_F(ScannerTest, EachScanStartsFromEmptyTables)
{
    ASSERT_EQ(Scan(ByteBuilder()
                       .Chunk("TEXT", 64)
                       .Name("old.dds")
                       .Chunk("MATE", 240)
                       .Record(Plain)
                       .Record(Plain)
                       .bytes()),
              ScanOutcome::Scanned);
    const ScanResult result = Scan(ByteBuilder().Chunk("MATE", 120).Record(Plain).bytes());
    EXPECT_EQ(result.Outcome, ScanOutcome::Scanned);
    EXPECT_TRUE(result.Reason.empty());
    // The second scan drops both earlier rows and the texture name, and the row it stores is
    // unmodified.
    EXPECT_EQ(materials->MaterialCount, 1);
    EXPECT_EQ(materials->Entries[0].Modified, 0);
    EXPECT_TRUE(testing::TextureList(*textures).empty());
}

TEST_F(ScannerTest, FileThatCannotBeOpenedOnlyClearsTheLists)
{
    testing::TextureList(*textures) = {"stale"};
    materials->MaterialCount = 3;
    testing::TempDir dir;
    // The paths are a missing file, an empty path and a directory. Each must give NotOpened with a
    // reason.
    std::vector<std::filesystem::path> paths{dir.file("missing.mdl"), {}, dir.path()};
    if (std::filesystem::exists("/dev/zero"))
        paths.emplace_back("/dev/zero"); // would never end
    for (const auto &path : paths) {
        const ScanResult result = ScanModelFile(path, *materials, *textures);
        EXPECT_EQ(result.Outcome, ScanOutcome::NotOpened);
        EXPECT_FALSE(result.Reason.empty()) << path;
        // A failed open must not create the missing file.
        EXPECT_FALSE(std::filesystem::exists(dir.file("missing.mdl")));
    }
    // Even though the file never opens, the stale name and count are cleared.
    EXPECT_TRUE(testing::TextureList(*textures).empty());
    EXPECT_EQ(materials->MaterialCount, 0);
}

TEST_F(ScannerTest, FileThatCannotBeOpenedGivesTheSystemsReason)
{
    testing::TempDir dir;
    const ScanResult result = ScanModelFile(dir.file("missing.mdl"), *materials, *textures);
    EXPECT_EQ(result.Outcome, ScanOutcome::NotOpened);
    // The reason is the system's text for the error, with no prefix added.
    EXPECT_EQ(result.Reason, std::strerror(ENOENT));
}

#ifndef _WIN32
TEST_F(ScannerTest, AReadErrorFailsTheScanWithTheSystemsReason)
{
    // On Linux the process's own memory reads as a file whose first page is not mapped.
    const std::filesystem::path file = "/proc/self/mem";
    if (!std::filesystem::is_regular_file(file))
        GTEST_SKIP() << "no such file on this system";
    const ScanResult result = ScanModelFile(file, *materials, *textures);
    EXPECT_EQ(result.Outcome, ScanOutcome::Failed);
    // A read failure is reported with a fixed prefix followed by the system's text.
    EXPECT_EQ(result.Reason, std::string("cannot read the file: ") + std::strerror(EIO));
}
#endif

TEST_F(ScannerTest, FileWithoutAKnownLengthIsReadToItsEnd)
{
    // Files that report a length of 0 (those of /proc, for one) cannot be mapped.
    const std::filesystem::path file = "/proc/self/status";
    if (!std::filesystem::is_regular_file(file))
        GTEST_SKIP() << "no such file on this system";
    ASSERT_EQ(ScanModelFile(file, *materials, *textures), ScanOutcome::Scanned);
    // The scan read some bytes even though the file reported a length of 0.
    EXPECT_GT(materials->ScannedFileSize, 0);
    EXPECT_EQ(materials->MaterialCount, 0);
}

// Files read through windows of the size of the buffer of a file that is not mapped.
class FileReadingTest : public ScannerTest, public ::testing::WithParamInterface<FileReading> {
protected:
    void SetUp() override
    {
        // The window size equals the read block size, so mapped windows and buffered reads break
        // at the same offsets.
        if (!UseFileReading(GetParam(), ReadBlockBytes))
            GTEST_SKIP() << "this system cannot map files";
    }
    void TearDown() override
    {
        UseFileReading(FileReading::Mapped) || UseFileReading(FileReading::Buffered);
        // Clears the change hook so no later scan changes its file.
        ChangeFileDuringNextScan(nullptr);
    }

    testing::TempDir dir;
    std::filesystem::path path = dir.file("model.mdl");

    // Scans the bytes from a file that `change` changes once the first texture names are read.
    ScanOutcome ScanChanging(const Bytes &bytes, std::function<void()> change)
    {
        testing::WriteFileBytes(path, bytes);
        // The hook runs once, during the scan that follows.
        ChangeFileDuringNextScan(std::move(change));
        return ScanModelFile(path, *materials, *textures);
    }
};

TEST_P(FileReadingTest, FileAndMemoryScansAgreeAcrossBufferBoundaries)
{
    // Tags and records straddle the boundary of two reads or two windows.
    ByteBuilder builder;
    // The MATE header starts 6 bytes before the first boundary and its record begins at
    // ReadBlockBytes + 2. The next fill puts the TEXT header at 2 * ReadBlockBytes - 8, so the
    // name slot starts exactly at the second boundary.
    builder.Fill(ReadBlockBytes - 6, 'q');
    builder.Chunk("MATE", 120).Record(NumberedRecord(3));
    builder.Fill(ReadBlockBytes - 130, 'q').Chunk("TEXT", 64).Name("edge.dds");
    testing::WriteFileBytes(path, builder.bytes());

    ASSERT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
    EXPECT_EQ(materials->MaterialCount, 1);
    EXPECT_EQ(materials->Entries[0].FileOffset, std::int32_t(ReadBlockBytes - 6 + 8));
    EXPECT_EQ(materials->Records[0], NumberedRecord(3));
    EXPECT_EQ(testing::TextureList(*textures), std::vector<std::string>{"edge.dds"});
    EXPECT_EQ(materials->ScannedFileSize, std::int64_t(builder.size()));
}

TEST_P(FileReadingTest, FileCutShortWhileReadShowsNothingPastItsNewEnd)
{
    // The material lies a megabyte on, far past what any read or window holds at first.
    const auto bytes = ByteBuilder()
                           .Chunk("TEXT", 64)
                           .Name("a.dds")
                           .Fill(1 << 20, 'q')
                           .Chunk("MATE", 120)
                           .Record(Plain)
                           .bytes();
    // Cutting the file to 72 bytes keeps only the TEXT header and the first name.
    ASSERT_EQ(ScanChanging(bytes, [&] { std::filesystem::resize_file(path, 72); }),
              ScanOutcome::Scanned);
    EXPECT_EQ(materials->MaterialCount, 0);
    EXPECT_EQ(testing::TextureList(*textures), std::vector<std::string>{"a.dds"});
    EXPECT_LT(materials->ScannedFileSize, std::int64_t(bytes.size()));
    if (GetParam() == FileReading::Mapped) {
        // Mapped reading notices the new size.
        EXPECT_EQ(materials->ScannedFileSize, 72); // read again as it is now
    }
}

TEST_P(FileReadingTest, RecordCutShortWhileReadIsNeverFilledIn)
{
    const auto a = NumberedRecord(1), b = NumberedRecord(2);
    const auto bytes = ByteBuilder()
                           .Chunk("TEXT", 64)
                           .Name("a.dds")
                           .Chunk("MATE", 240)
                           .Record(a)
                           .Record(b)
                           .bytes();
    // The second record starts at 200, and the cut lands 60 bytes into it, at 260.
    const std::int64_t cut = 8 + 64 + 8 + 120 + 60; // inside the second record, same page
    ASSERT_EQ(ScanChanging(bytes, [&] { std::filesystem::resize_file(path, std::uintmax_t(cut)); }),
              ScanOutcome::Scanned);

    // A read that had the whole file already keeps both records; none is ever padded.
    ASSERT_GE(materials->MaterialCount, 1);
    EXPECT_EQ(materials->Records[0], a);
    // Two rows are allowed only if the whole file was already read before the cut.
    if (materials->MaterialCount == 2) {
        EXPECT_EQ(materials->Records[1], b);
        EXPECT_EQ(materials->ScannedFileSize, std::int64_t(bytes.size()));
    } else {
        EXPECT_EQ(materials->ScannedFileSize, cut);
    }
    if (GetParam() == FileReading::Mapped) {
        // Mapped reading always sees the cut.
        EXPECT_EQ(materials->MaterialCount, 1);
    }
}

TEST_P(FileReadingTest, BytesAddedWhileReadAreScanned)
{
    const auto added = ByteBuilder().Chunk("MATE", 120).Record(NumberedRecord(5)).bytes();
    ASSERT_EQ(ScanChanging(ByteBuilder().Chunk("TEXT", 64).Name("a.dds").bytes(),
                           [&] {
                               std::ofstream(path, std::ios::binary | std::ios::app)
                                   .write(reinterpret_cast<const char *>(added.data()),
                                          std::streamsize(added.size()));
                           }),
              ScanOutcome::Scanned);
    ASSERT_EQ(materials->MaterialCount, 1);
    // The appended MATE header starts at 72, the end of the original file, so its record is at 80.
    EXPECT_EQ(materials->Entries[0].FileOffset, 72 + 8);
    EXPECT_EQ(materials->Records[0], NumberedRecord(5));
    EXPECT_EQ(materials->ScannedFileSize, std::int64_t(72 + added.size()));
}

INSTANTIATE_TEST_SUITE_P(Readings, FileReadingTest,
                         ::testing::Values(FileReading::Mapped, FileReading::Buffered),
                         [](const auto &info) {
                             return info.param == FileReading::Mapped ? "Mapped" : "Buffered";
                         });

// A file scan moves past the texture data the table cannot hold instead of reading it; it
// must end where the memory scan, which steps through those bytes, ends.
TEST_F(ScannerTest, UnreadTextureDataIsSkippedInFilesAsInMemory)
{
    // kept is the texture data the table can hold. The chunk declares 200000 bytes more than that.
    const std::uint32_t kept = MaxTextureNames * 64;
    const std::uint32_t size = kept + 200000;
    ByteBuilder within;
    // The first MATE header lies inside the declared chunk, so it is not a tag. The following fill
    // ends the chunk exactly at its size, which puts the second MATE header at 8 + size.
    within.Chunk("TEXT", size).Fill(kept + 100).Chunk("MATE", 120).Record(Plain); // not a tag
    within.Fill(size - (kept + 100 + 128)).Chunk("MATE", 120).Record(NumberedRecord(5));
    ByteBuilder pastTheEnd;
    // This chunk declares more data than the file holds, so the file ends inside the skipped data.
    pastTheEnd.Chunk("TEXT", size).Fill(kept + 5000);

    testing::TempDir dir;
    for (const Bytes &bytes : {within.bytes(), pastTheEnd.bytes()}) {
        testing::WriteFileBytes(dir.file("skip.mdl"), bytes);
        ASSERT_EQ(ScanModelFile(dir.file("skip.mdl"), *materials, *textures), ScanOutcome::Scanned);
        const int fileCount = materials->MaterialCount;
        // This is read even when no row exists, but it is compared only when fileCount is above
        // zero.
        const std::int32_t fileOffset = materials->Entries[0].FileOffset;
        EXPECT_EQ(materials->ScannedFileSize, std::int64_t(bytes.size()));

        ASSERT_EQ(Scan(bytes), ScanOutcome::Scanned);
        EXPECT_EQ(fileCount, materials->MaterialCount);
        if (fileCount > 0) {
            EXPECT_EQ(fileOffset, materials->Entries[0].FileOffset);
        }
    }
    EXPECT_EQ(materials->MaterialCount, 0); // the texture chunk runs past the end
    ASSERT_EQ(Scan(within.bytes()), ScanOutcome::Scanned);
    ASSERT_EQ(materials->MaterialCount, 1);
    // The only row is the one after the chunk, at 8 + size + 8.
    EXPECT_EQ(materials->Entries[0].FileOffset, std::int32_t(8 + size + 8));
    EXPECT_EQ(materials->Records[0], NumberedRecord(5));
}

// Offsets are 32-bit: a material past them fails the scan instead of wrapping around to the
// start of the file.
TEST_F(ScannerTest, AMaterialPastFourGiBFailsTheScan)
{
    testing::TempDir dir;
    const auto path = dir.file("huge.mdl");
    for (const Bytes &tail :
         {ByteBuilder().Chunk("MATE", 120).Record(NumberedRecord(2)).bytes(),
          ByteBuilder().Chunk("MAT3", 124).Record(NumberedRecord(2)).U32(0).bytes()}) {
        // Both tails are tried: one ends in a MATE chunk and the other in a MAT3 chunk.
        if (!testing::WriteModelOverFourGiB(path, NumberedRecord(1), tail))
            GTEST_SKIP() << "this file system holds no file over 4 GiB";

        const ScanResult result = ScanModelFile(path, *materials, *textures);
        EXPECT_EQ(result.Outcome, ScanOutcome::Failed);
        // The tail follows two texture chunks of 2 GiB - 1 after the first chunk's 128 bytes.
        const std::int64_t offset = 128 + 2 * (8 + std::int64_t(0x7FFFFFFF)) + 8;
        EXPECT_EQ(result.Reason, "a material beyond a 32-bit file offset at chunk 2, offset " +
                                     std::to_string(offset));
        // The row stored before the limit is kept.
        ASSERT_EQ(materials->MaterialCount, 1);
        EXPECT_EQ(materials->Entries[0].FileOffset, 8);
        EXPECT_EQ(materials->Records[0], NumberedRecord(1));
    }
}

TEST_F(ScannerTest, AFileOverFourGiBScansToItsEnd)
{
    testing::TempDir dir;
    const auto path = dir.file("huge.mdl");
    // The file ends in an incomplete "MAT" tag, so nothing past 4 GiB forms a material.
    if (!testing::WriteModelOverFourGiB(path, NumberedRecord(1), ByteBuilder().Text("MAT").bytes()))
        GTEST_SKIP() << "this file system holds no file over 4 GiB";

    EXPECT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
    EXPECT_EQ(materials->MaterialCount, 1);
    EXPECT_EQ(materials->ScannedFileSize, std::int64_t(std::filesystem::file_size(path)));
    // The size read is over 2^32, so ScannedFileSize must hold more than 32 bits.
    EXPECT_GT(materials->ScannedFileSize, std::int64_t(1) << 32);
}

} // namespace
} // namespace hueforge
