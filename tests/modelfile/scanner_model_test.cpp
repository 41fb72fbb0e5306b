// Compares the buffered scanner with a plain, index-based reading of the same rules on
// random files rich in tag fragments.
#include "modelscanner.h"
#include "tagsearch.h"
#include "testfiles.h"
#include "texturelist.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <tuple>

namespace hueforge {
namespace {

using testing::Bytes;

// Parallel vectors with one entry per kept record. blocks holds how many material tags had been
// seen when each record was read.
struct ReferenceResult {
    std::vector<std::int32_t> offsets;
    std::vector<int> blocks;
    std::vector<Bytes> records; // each with its trailing bytes
    std::vector<std::string> names;
};

// Reads the same rules byte by byte with i as the only cursor. Each letter that fails a match is
// consumed, so "MMATE" yields nothing: the 'A' check eats the second 'M'.
ReferenceResult ReferenceScan(const Bytes &b)
{
    ReferenceResult result;
    std::size_t i = 0;
    int block = 0;
    // Returns -1 at the end of the data, so every letter check fails there and the outer loop
    // stops.
    auto get = [&]() -> int { return i < b.size() ? b[i++] : -1; };
    // Reads a little-endian 32-bit size and returns -1 if the data ends inside it. Sizes of 2 GiB
    // or more turn negative as well, so they read no data.
    auto size = [&]() -> std::int32_t {
        std::uint32_t s = 0;
        for (int k = 0; k < 4; ++k) {
            const int c = get();
            if (c < 0)
                return -1;
            s |= std::uint32_t(c) << (8 * k);
        }
        return std::int32_t(s);
    };
    for (int c; (c = get()) >= 0;) {
        if (c == 'T') {
            if (get() != 'E' || get() != 'X' || get() != 'T')
                continue;
            const std::int32_t s = size();
            // The names are cleared on every TEXT tag, even one whose size is cut short, so only
            // the last texture chunk counts.
            result.names.clear();
            const std::size_t start = i;
            // The cursor skips the whole chunk data, clamped to the end of the bytes. A zero or
            // negative size consumes nothing.
            i = std::min(b.size(), s > 0 ? i + std::size_t(s) : i);
            // Only whole 64-byte slots become names, and only those starting before the clamped
            // end. For example, a size of 100 gives one name and skips 36 bytes.
            for (std::int32_t n = 0; s > 0 && n < s / 64 && start + 64 * std::size_t(n) < i; ++n) {
                std::string name;
                // A name stops at a NUL, at the end of its slot or at the end of the data. A slot
                // with no NUL therefore keeps all 64 bytes.
                for (std::size_t k = start + 64 * std::size_t(n);
                     k < std::min(i, start + 64 * std::size_t(n + 1)) && b[k]; ++k)
                    name.push_back(char(b[k]));
                result.names.push_back(name);
            }
        } else if (c == 'M') {
            if (get() != 'A' || get() != 'T')
                continue;
            const int fourth = get();
            if (fourth != 'E' && fourth != '3')
                continue;
            // A MAT3 row is the 120-byte record plus four trailing bytes.
            const std::size_t recordSize = fourth == 'E' ? 120 : 124;
            const std::int32_t s = size();
            // Every material tag counts as a block, even one with no records or a size cut short.
            ++block;
            // Only whole records are consumed. Leftover bytes, such as 10 of a 250-byte MATE
            // chunk, are scanned for tags like any other bytes.
            for (std::int32_t j = 0; j < s / std::int32_t(recordSize); ++j) {
                if (i + recordSize > b.size()) { // a record cut short is read but not kept
                    i = b.size();
                    break;
                }
                result.offsets.push_back(std::int32_t(i));
                result.blocks.push_back(block);
                result.records.emplace_back(b.begin() + std::ptrdiff_t(i),
                                            b.begin() + std::ptrdiff_t(i + recordSize));
                i += recordSize;
            }
        }
    }
    return result;
}

// Builds up to 40 pieces. Each piece has a 20% chance of being a chunk header with a size of
// 0..400, a 20% chance of being a tag fragment and a 60% chance of being a run of lowercase
// letters and NULs. Lowercase letters and NULs never match a tag letter, so only headers and
// fragments create or break tags.
Bytes RandomModel(std::mt19937 &random)
{
    static const std::vector<std::string> fragments = {
        "TEXT", "MATE",  "MAT3",  "T",     "M",     "TE",      "TEX",     "MA",
        "MAT",  "E",     "X",     "A",     "3",     "TT",      "MM",      "TM",
        "MT",   "TTEXT", "MMATE", "MMAT3", "TMAT3", "TEXMATE", "MATMAT3", "MAT33"};
    std::uniform_int_distribution<int> pick(0, 9);
    Bytes bytes;
    const int pieces = std::uniform_int_distribution<int>(0, 40)(random);
    for (int p = 0; p < pieces; ++p) {
        switch (pick(random)) {
        case 0:
        case 1: { // a plausible chunk header
            const int kind = pick(random);
            // kind is 0..9, so MATE, MAT3 and TEXT come out at 30%, 30% and 40%.
            const char *tag = kind < 3 ? "MATE" : kind < 6 ? "MAT3" : "TEXT";
            bytes.insert(bytes.end(), tag, tag + 4);
            // Sizes up to 400 cover empty chunks, up to three records, partial records and texture
            // slots with leftover bytes.
            const std::uint32_t size = std::uniform_int_distribution<std::uint32_t>(0, 400)(random);
            for (int k = 0; k < 4; ++k)
                bytes.push_back(std::uint8_t(size >> (8 * k)));
            break;
        }
        case 2:
        case 3: {
            std::uniform_int_distribution<std::size_t> fragment(0, fragments.size() - 1);
            const auto &f = fragments[fragment(random)];
            bytes.insert(bytes.end(), f.begin(), f.end());
            break;
        }
        default: {
            const int n = std::uniform_int_distribution<int>(0, 150)(random);
            for (int k = 0; k < n; ++k)
                bytes.push_back(std::uint8_t(pick(random) < 2 ? 0 : 'a' + random() % 26));
        }
        }
    }
    return bytes;
}

class ScannerModel : public ::testing::TestWithParam<TagSearchKind> {
protected:
    void SetUp() override
    {
        if (!UseTagSearch(GetParam()))
            GTEST_SKIP() << "this processor lacks that search";
    }
    // Restores the widest search the processor accepts. The || chain stops at the first
    // UseTagSearch call that returns true, so the next test does not inherit the parameter's
    // search.
    void TearDown() override
    {
        UseTagSearch(TagSearchKind::Avx512) || UseTagSearch(TagSearchKind::Avx2) ||
            UseTagSearch(TagSearchKind::Sse2);
    }
};

// For each reference row, checks the count, file offset, block, chunk kind, the 120 record bytes
// and the trailing bytes, then checks the texture names.
void ExpectSameAsPlainReading(const Bytes &bytes, const MaterialTable &materials,
                              const TextureNameTable &textures, int round)
{
    const ReferenceResult expected = ReferenceScan(bytes);
    ASSERT_EQ(std::size_t(materials.MaterialCount), expected.offsets.size()) << "round " << round;
    for (std::size_t r = 0; r < expected.offsets.size(); ++r) {
        const auto &entry = materials.Entries[r];
        ASSERT_EQ(entry.FileOffset, expected.offsets[r]) << "round " << round;
        ASSERT_EQ(entry.BlockNumber, expected.blocks[r]) << "round " << round;
        const Bytes &record = expected.records[r];
        // A 124-byte reference record can only come from a MAT3 tag.
        ASSERT_EQ(entry.Chunk, record.size() == 124 ? MaterialChunk::Mat3 : MaterialChunk::Mate)
            << "round " << round;
        ASSERT_TRUE(
            std::equal(record.begin(), record.begin() + 120, materials.Records[r].Bytes.begin()))
            << "round " << round;
        // For MATE rows this range is empty, so only MAT3 rows compare trailing bytes.
        ASSERT_TRUE(std::equal(record.begin() + 120, record.end(), entry.TrailingBytes.begin()))
            << "round " << round;
    }
    ASSERT_EQ(testing::TextureList(textures), expected.names) << "round " << round;
}

TEST_P(ScannerModel, AgreesWithPlainReadingOnRandomFiles)
{
    std::mt19937 random(20261211);
    // One pair of tables is reused in every round, so each scan has to reset whatever the previous
    // round left.
    auto materials = std::make_unique<MaterialTable>();
    auto textures = std::make_unique<TextureNameTable>();
    for (int round = 0; round < 3000; ++round) {
        const Bytes bytes = RandomModel(random);
        ASSERT_EQ(ScanModelBytes(bytes, *materials, *textures), ScanOutcome::Scanned);
        ExpectSameAsPlainReading(bytes, *materials, *textures, round);
    }
}

// The same comparison through files, read with every search and every way of reading a
// file; one-page windows put many tags and records across the boundary of two windows.
struct FileReadingCase {
    const char *name;
    FileReading reading;
    // This is the window size passed to UseFileReading. A 4096-byte window makes many tags and
    // records straddle two windows.
    std::size_t windowBytes;
};

class FileScannerModel
    : public ::testing::TestWithParam<std::tuple<TagSearchKind, FileReadingCase>> {
protected:
    void SetUp() override
    {
        if (!UseTagSearch(std::get<0>(GetParam())))
            GTEST_SKIP() << "this processor lacks that search";
        const FileReadingCase &reading = std::get<1>(GetParam());
        // Reading mode is global state, so it is set here and undone in TearDown.
        if (!UseFileReading(reading.reading, reading.windowBytes))
            GTEST_SKIP() << "this system cannot map files";
    }
    void TearDown() override
    {
        UseTagSearch(TagSearchKind::Avx512) || UseTagSearch(TagSearchKind::Avx2) ||
            UseTagSearch(TagSearchKind::Sse2);
        // Goes back to mapped reading, or to buffered reading where mapping is refused.
        UseFileReading(FileReading::Mapped) || UseFileReading(FileReading::Buffered);
    }
};

TEST_P(FileScannerModel, AgreesWithPlainReadingOnRandomFiles)
{
    std::mt19937 random(20261212);
    auto materials = std::make_unique<MaterialTable>();
    auto textures = std::make_unique<TextureNameTable>();
    testing::TempDir dir;
    const auto path = dir.file("random.mdl");
    for (int round = 0; round < 500; ++round) {
        Bytes bytes;
        // Several models in one file reach past a page now and then.
        for (int part = std::uniform_int_distribution<int>(1, 4)(random); part > 0; --part) {
            const Bytes more = RandomModel(random);
            bytes.insert(bytes.end(), more.begin(), more.end());
        }
        // A new file each time: rewriting one in place makes the file system flush it.
        std::filesystem::remove(path);
        testing::WriteFileBytes(path, bytes);
        ASSERT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
        // The reported size must equal the bytes written, which shows the scan reached the end of
        // the file.
        ASSERT_EQ(materials->ScannedFileSize, std::int64_t(bytes.size()));
        ExpectSameAsPlainReading(bytes, *materials, *textures, round);
    }
}

// Gives each search a readable test name. "Unknown" is returned only for a value outside the enum.
std::string SearchName(const ::testing::TestParamInfo<TagSearchKind> &info)
{
    switch (info.param) {
    case TagSearchKind::Plain:
        return "Plain";
    case TagSearchKind::Sse2:
        return "Sse2";
    case TagSearchKind::Avx2:
        return "Avx2";
    case TagSearchKind::Avx512:
        return "Avx512";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Searches, ScannerModel,
                         ::testing::Values(TagSearchKind::Plain, TagSearchKind::Sse2,
                                           TagSearchKind::Avx2, TagSearchKind::Avx512),
                         SearchName);

std::string
FileCaseName(const ::testing::TestParamInfo<std::tuple<TagSearchKind, FileReadingCase>> &info)
{
    // Reuses SearchName on the tuple's first element and appends the reading's name, for example
    // "Sse2OnePageWindows".
    return SearchName({std::get<0>(info.param), info.index}) + std::get<1>(info.param).name;
}

// Four searches times three readings gives twelve instantiations.
INSTANTIATE_TEST_SUITE_P(
    Readings, FileScannerModel,
    ::testing::Combine(
        ::testing::Values(TagSearchKind::Plain, TagSearchKind::Sse2, TagSearchKind::Avx2,
                          TagSearchKind::Avx512),
        ::testing::Values(FileReadingCase{"OnePageWindows", FileReading::Mapped, 4096},
                          FileReadingCase{"Mapped", FileReading::Mapped, DefaultWindowBytes},
                          FileReadingCase{"Buffered", FileReading::Buffered, DefaultWindowBytes})),
    FileCaseName);

} // namespace
} // namespace hueforge
