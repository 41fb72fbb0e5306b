/*
 * Tests for saving edited material rows back into a model file in place. The WriterTest fixture
 * generates a sample model, writes it to a temporary file and scans it into a material table and a
 * texture-name table. Each test then edits rows by setting a colour and raising the row's Modified
 * mark, passes PendingPatches of the table to WriteMaterialPatches or CheckMaterialPatches, and
 * compares the file's bytes with what it expects. The tests cover refusing a file whose bytes or
 * length changed since the scan, never creating a file, injected write and flush faults followed
 * by a retry, the WrittenRecords log that lets a retry accept its own earlier bytes, backup
 * copies, Prepar3D records with trailing bytes, and platform cases for paths, size, permissions
 * and sharing.
 */
#include "fileaccess.h"
#include "materialwriter.h"
#include "modelbackup.h"
#include "modelgen.h"
#include "modelscanner.h"
#include "testfiles.h"
#include "texturelist.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace hueforge {
namespace {

using testing::Bytes;

// Layout is virtual and is called from SetUp rather than the constructor, so a derived fixture
// such as Prepar3DWriterTest gets its own layout; a virtual call made in the constructor would
// resolve to this base version.
class WriterTest : public ::testing::Test {
protected:
    virtual sample::ModelLayout Layout() const { return sample::SampleModelLayout(); }

    // If either ASSERT fails, googletest skips the test body, so every test can rely on a scanned
    // table of 12 materials that matches the file on disk.
    void SetUp() override
    {
        model = sample::GenerateModel(Layout());
        // original keeps the bytes as first written, the baseline for checking that a refused save
        // left the file unchanged.
        original = model.bytes;
        testing::WriteFileBytes(path, original);
        ASSERT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
        ASSERT_EQ(materials->MaterialCount, 12);
    }

    // Changes a row the way a send back does.
    void Edit(int row, float red)
    {
        // Both steps are needed. The written-bytes checks in these tests, such as Intended, treat
        // only rows with Modified set as rows to write, so a colour change without the mark would
        // not be expected in the file.
        materials->Records[std::size_t(row)].SetDiffuseColor(ColourChannel::Red, red);
        materials->Entries[std::size_t(row)].Modified = 1;
    }

    // dir is declared before path because members are initialised in declaration order, and path's
    // initialiser calls dir.file.
    testing::TempDir dir;
    std::filesystem::path path = dir.file("model.mdl");
    sample::GeneratedModel model;
    Bytes original;
    std::unique_ptr<MaterialTable> materials = std::make_unique<MaterialTable>();
    std::unique_ptr<TextureNameTable> textures = std::make_unique<TextureNameTable>();
};

TEST_F(WriterTest, WritesExactlyTheModifiedRows)
{
    // Rows 1 and 7 are edited; row 7 is edited twice, so only its last value, 0.5, is expected on
    // disk.
    Edit(1, 0.25f);
    Edit(7, 0.75f);
    Edit(7, 0.5f); // sent back twice: its latest content counts

    const SaveResult result = WriteMaterialPatches(path, PendingPatches(*materials));
    ASSERT_EQ(result.Status, SaveStatus::Saved) << result.Reason;

    // The expected image is the original with each edited record's bytes copied in at that row's
    // FileOffset; nothing else may change.
    Bytes expected = original;
    for (int row : {1, 7}) {
        const auto &record = materials->Records[std::size_t(row)];
        std::copy(record.Bytes.begin(), record.Bytes.end(),
                  expected.begin() + materials->Entries[std::size_t(row)].FileOffset);
    }
    const Bytes written = testing::ReadFileBytes(path);
    ASSERT_EQ(written.size(), original.size());
    EXPECT_TRUE(written == expected);
    // Counting the bytes that differ from the original caps the write at 240 bytes in all, so a
    // save that rewrote more of the file would fail even if the two records matched.
    std::size_t changedBytes = 0;
    for (std::size_t i = 0; i < written.size(); ++i)
        changedBytes += written[i] != original[i];
    EXPECT_LE(changedBytes, 240u);

    // A fresh scan reads the saved value back, and it clears the Modified mark on row 7.
    ASSERT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
    EXPECT_EQ(materials->Records[7].DiffuseColor(ColourChannel::Red), 0.5f);
    EXPECT_EQ(materials->Entries[7].Modified, 0);
}

TEST_F(WriterTest, SaveWithoutModifiedRowsLeavesTheFileAlone)
{
    // With no modified rows the save reports Saved and the file stays byte for byte the same.
    EXPECT_EQ(WriteMaterialPatches(path, PendingPatches(*materials)).Status, SaveStatus::Saved);
    EXPECT_TRUE(testing::ReadFileBytes(path) == original);
}

TEST_F(WriterTest, SaveWithoutModifiedRowsNeedsNoCompleteScan)
{
    // A ScannedFileSize of -1 does not block a save that has nothing to write; compare
    // RefusesWhenNoScanCompleted, where one edited row turns the same state into ChangedOnDisk.
    materials->ScannedFileSize = -1; // as after a scan that failed part way
    EXPECT_EQ(WriteMaterialPatches(path, PendingPatches(*materials)).Status, SaveStatus::Saved);
    EXPECT_TRUE(testing::ReadFileBytes(path) == original);
}

TEST_F(WriterTest, RefusesAFileThatChangedOnDisk)
{
    Edit(3, 0.1f);
    Bytes changed = original;
    // Flipping byte 40 of row 3's record on disk makes it differ from what the scan saw, so the
    // save must refuse. Row 3 keeps Modified at 1, so the edit is still pending for a later save.
    changed[std::size_t(materials->Entries[3].FileOffset) + 40] ^= 0xFF;
    testing::WriteFileBytes(path, changed);

    const SaveResult result = WriteMaterialPatches(path, PendingPatches(*materials));
    EXPECT_EQ(result.Status, SaveStatus::ChangedOnDisk);
    EXPECT_NE(result.Reason.find("changed on disk"), std::string::npos);
    EXPECT_TRUE(testing::ReadFileBytes(path) == changed);
    EXPECT_EQ(materials->Entries[3].Modified, 1);
}

TEST_F(WriterTest, RefusesAFileWhoseLengthChanged)
{
    Edit(0, 0.1f);
    Bytes longer = original;
    // One extra zero byte at the end is enough for the length check to refuse the save.
    longer.push_back(0);
    testing::WriteFileBytes(path, longer);
    EXPECT_EQ(WriteMaterialPatches(path, PendingPatches(*materials)).Status,
              SaveStatus::ChangedOnDisk);
    EXPECT_TRUE(testing::ReadFileBytes(path) == longer);
}

TEST_F(WriterTest, NeverCreatesAFile)
{
    Edit(0, 0.1f);
    // Three targets must each give NotOpened: a file that does not exist, which must not be
    // created, the folder itself, and an empty path.
    const auto missing = dir.file("gone.mdl");
    const SaveResult result = WriteMaterialPatches(missing, PendingPatches(*materials));
    EXPECT_EQ(result.Status, SaveStatus::NotOpened);
    EXPECT_FALSE(result.Reason.empty());
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(WriteMaterialPatches(dir.path(), PendingPatches(*materials)).Status,
              SaveStatus::NotOpened);
    EXPECT_EQ(WriteMaterialPatches({}, PendingPatches(*materials)).Status, SaveStatus::NotOpened);
}

TEST_F(WriterTest, RefusesWhenNoScanCompleted)
{
    Edit(0, 0.1f);
    materials->ScannedFileSize = -1;
    EXPECT_EQ(WriteMaterialPatches(path, PendingPatches(*materials)).Status,
              SaveStatus::ChangedOnDisk);
    EXPECT_TRUE(testing::ReadFileBytes(path) == original);
}

// What the file holds once every modified row is written.
Bytes Intended(const Bytes &original, const MaterialTable &materials)
{
    Bytes expected = original;
    // Rows are applied in row order, and only those with Modified set are applied. After edits to
    // rows 2, 5 and 9, the result is the original with those three records copied in at their
    // FileOffsets.
    for (int row = 0; row < materials.MaterialCount; ++row) {
        const auto i = std::size_t(row);
        if (materials.Entries[i].Modified)
            std::copy(materials.Records[i].Bytes.begin(), materials.Records[i].Bytes.end(),
                      expected.begin() + materials.Entries[i].FileOffset);
    }
    return expected;
}

// One fault-injection case: name becomes the test's suffix, faults selects which write fails or
// whether the flush fails, and reasonPart must appear in the reported reason.
struct FaultCase {
    const char *name;
    SaveFaults faults;
    const char *reasonPart;
};

// Combines the WriterTest fixture with a FaultCase parameter.
class SaveRetryTest : public WriterTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaveRetryTest, AFailedSaveReportsWhyAndCanBeRetried)
{
    // Rows 2, 5 and 9 give three writes in that order, so FailingWrite 1, 2 and 3 fail at rows 2,
    // 5 and 9. The reasons count materials from 1 and so name materials 3, 6 and 10. The trailing
    // space in each expected reason keeps "material 3" from matching "material 30".
    Edit(2, 0.1f);
    Edit(5, 0.2f);
    Edit(9, 0.3f);
    SaveOptions options;
    options.Faults = GetParam().faults;
    const SaveResult failed = WriteMaterialPatches(path, PendingPatches(*materials), options);
    EXPECT_EQ(failed.Status, SaveStatus::WriteFailed);
    EXPECT_NE(failed.Reason.find(GetParam().reasonPart), std::string::npos) << failed.Reason;

    // Rows the failed attempt wrote hold their new bytes now; the retry accepts them.
    const SaveResult retried = WriteMaterialPatches(path, PendingPatches(*materials));
    // The retry has no faults and must leave the file exactly as if the first save had succeeded.
    ASSERT_EQ(retried.Status, SaveStatus::Saved) << retried.Reason;
    EXPECT_TRUE(testing::ReadFileBytes(path) == Intended(original, *materials));
}

// The name lambda gives each instance a readable name such as Faults/SaveRetryTest.Flush.
INSTANTIATE_TEST_SUITE_P(
    Faults, SaveRetryTest,
    ::testing::Values(FaultCase{"FirstWrite", {1, false}, "Could not write material 3 "},
                      FaultCase{"SecondWrite", {2, false}, "Could not write material 6 "},
                      FaultCase{"LastWrite", {3, false}, "Could not write material 10 "},
                      FaultCase{"Flush", {0, true}, "Could not write the file to the disk"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WriterTest, RetryStillRefusesBytesThatAreNeitherOldNorNew)
{
    Edit(2, 0.1f);
    SaveOptions options;
    // The first and only write, for row 2, fails.
    options.Faults.FailingWrite = 1;
    ASSERT_EQ(WriteMaterialPatches(path, PendingPatches(*materials), options).Status,
              SaveStatus::WriteFailed);
    // The new record with one more byte changed, as another program might leave it.
    Bytes other = Intended(original, *materials);
    // One bit flipped at byte 100 of row 2's new record gives bytes that match neither the scanned
    // record nor the current one, so the retry refuses them and leaves the file as it was.
    other[std::size_t(materials->Entries[2].FileOffset) + 100] ^= 0x01;
    testing::WriteFileBytes(path, other);
    EXPECT_EQ(WriteMaterialPatches(path, PendingPatches(*materials)).Status,
              SaveStatus::ChangedOnDisk);
    EXPECT_TRUE(testing::ReadFileBytes(path) == other);
}

// After a save that failed part way, a row it wrote is changed and sent back again: the
// retry finds the first attempt's bytes there, which this program wrote itself.
TEST_F(WriterTest, ARetryAcceptsWhatEarlierAttemptsWroteToARowSentBackAgain)
{
    // Passing WrittenRecords through options records each record this program writes, so that a
    // later check can recognise it.
    WrittenRecords written;
    SaveOptions options;
    options.Written = &written;
    Edit(2, 0.1f);
    Edit(5, 0.2f);
    Edit(9, 0.3f);
    // FailingWrite 2 lets row 2 be written with red 0.1 and fails at row 5; firstAttempt keeps
    // that row 2 record.
    options.Faults.FailingWrite = 2;
    ASSERT_EQ(WriteMaterialPatches(path, PendingPatches(*materials), options).Status,
              SaveStatus::WriteFailed);
    const MaterialRecord firstAttempt = materials->Records[2];

    Edit(2, 0.6f);
    // After row 2 is edited to 0.6, its write fails at once, so the disk still holds the 0.1
    // record. After the edit to 0.7, that record matches neither the scan nor the current record;
    // only the log makes it acceptable.
    options.Faults.FailingWrite = 1;
    ASSERT_EQ(WriteMaterialPatches(path, PendingPatches(*materials), options).Status,
              SaveStatus::WriteFailed);
    Edit(2, 0.7f);
    const Bytes beforeRetry = testing::ReadFileBytes(path);
    EXPECT_EQ(CheckMaterialPatches(path, PendingPatches(*materials)).Status,
              SaveStatus::ChangedOnDisk)
        << "without what was written, the first attempt's bytes are not the program's";
    // The same check with the log passes, and checking writes nothing to the file.
    EXPECT_EQ(CheckMaterialPatches(path, PendingPatches(*materials), options).Status,
              SaveStatus::Saved);
    EXPECT_TRUE(testing::ReadFileBytes(path) == beforeRetry) << "a check writes nothing";

    options.Faults = {};
    const SaveResult retried = WriteMaterialPatches(path, PendingPatches(*materials), options);
    ASSERT_EQ(retried.Status, SaveStatus::Saved) << retried.Reason;
    EXPECT_TRUE(testing::ReadFileBytes(path) == Intended(original, *materials));
    // The log holds firstAttempt under row 2 but not under row 5: a logged record is matched only
    // at the row it was written to.
    EXPECT_TRUE(written.Contains(2, firstAttempt));
    EXPECT_FALSE(written.Contains(5, firstAttempt));
}

TEST_F(WriterTest, WhatWasWrittenCountsOnlyAtItsOwnRow)
{
    WrittenRecords written;
    SaveOptions options;
    options.Written = &written;
    Edit(2, 0.1f);
    Edit(5, 0.2f);
    // The existing comment gives the order: row 2 is written, then the write for row 5 fails.
    options.Faults.FailingWrite = 2; // row 2 is written, row 5 is tried
    ASSERT_EQ(WriteMaterialPatches(path, PendingPatches(*materials), options).Status,
              SaveStatus::WriteFailed);

    // Another program puts the record tried at row 5 into row 2.
    Bytes other = testing::ReadFileBytes(path);
    const auto &tried = materials->Records[5].Bytes;
    // Copying row 5's pending record into row 2 on disk must be refused, because the log accepts a
    // record only at its own row.
    std::copy(tried.begin(), tried.end(), other.begin() + materials->Entries[2].FileOffset);
    testing::WriteFileBytes(path, other);
    options.Faults = {};
    EXPECT_EQ(WriteMaterialPatches(path, PendingPatches(*materials), options).Status,
              SaveStatus::ChangedOnDisk);
    EXPECT_TRUE(testing::ReadFileBytes(path) == other);

    written.Clear(); // as a scan does
    // Once the log is cleared, row 2's record is no longer accepted there.
    EXPECT_FALSE(written.Contains(2, materials->Records[2]));
}

TEST_F(WriterTest, TheFirstSaveKeepsTheFileAsItWasInItsBackup)
{
    const auto backup = dir.file("model.mdl.bak");
    // The backup path is the model path with ".bak" appended.
    EXPECT_EQ(BackupPath(path), backup);
    Edit(1, 0.25f);
    ASSERT_EQ(WriteMaterialPatches(path, PendingPatches(*materials)).Status, SaveStatus::Saved);
    EXPECT_TRUE(testing::ReadFileBytes(backup) == original);

    // After a rescan and a second save, the backup still holds the original bytes; the second save
    // does not replace it.
    ASSERT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
    Edit(4, 0.5f);
    ASSERT_EQ(WriteMaterialPatches(path, PendingPatches(*materials)).Status, SaveStatus::Saved);
    EXPECT_TRUE(testing::ReadFileBytes(backup) == original);
    EXPECT_FALSE(testing::ReadFileBytes(path) == original);
}

TEST_F(WriterTest, NoBackupWhenTurnedOffOrWhenNothingIsWritten)
{
    // A save with nothing to write makes no backup, and a save with Backup set to false makes none
    // either.
    ASSERT_EQ(WriteMaterialPatches(path, PendingPatches(*materials)).Status, SaveStatus::Saved);
    Edit(1, 0.25f);
    SaveOptions options;
    options.Backup = false;
    ASSERT_EQ(WriteMaterialPatches(path, PendingPatches(*materials), options).Status,
              SaveStatus::Saved);
    EXPECT_FALSE(std::filesystem::exists(BackupPath(path)));
}

TEST_F(WriterTest, ABackupThatCannotBeMadeBlocksTheSave)
{
    // The longest name a folder takes: with ".bak" added it is too long.
    const auto longPath = dir.file(std::string(251, 'm') + ".mdl");
    testing::WriteFileBytes(longPath, original);
    ASSERT_EQ(ScanModelFile(longPath, *materials, *textures), ScanOutcome::Scanned);
    Edit(1, 0.25f);

    const SaveResult result = WriteMaterialPatches(longPath, PendingPatches(*materials));
    // The failure names the backup and says nothing was written, and the model keeps its original
    // bytes: the backup is made before any record is patched.
    EXPECT_EQ(result.Status, SaveStatus::WriteFailed);
    EXPECT_NE(result.Reason.find("Could not make the backup copy"), std::string::npos)
        << result.Reason;
    EXPECT_NE(result.Reason.find("Nothing was written"), std::string::npos);
    EXPECT_TRUE(testing::ReadFileBytes(longPath) == original);
}

// A Prepar3D model: 124-byte "MAT3" records, of which a save writes the first 120 only.
class Prepar3DWriterTest : public WriterTest {
protected:
    // Swaps in the Prepar3D layout, which SetUp then generates and scans.
    sample::ModelLayout Layout() const override { return sample::Prepar3DSampleModelLayout(); }
};

TEST_F(Prepar3DWriterTest, WritesTheRecordsAndNeverTheirTrailingBytes)
{
    // For every row, the scan must record the Mat3 chunk, the offset the generator used, and
    // trailing bytes equal to the file's bytes from offset plus 120.
    for (int row = 0; row < 12; ++row) {
        const auto offset = std::size_t(model.materialOffsets[std::size_t(row)]);
        const MaterialEntry &entry = materials->Entries[std::size_t(row)];
        EXPECT_EQ(entry.Chunk, MaterialChunk::Mat3);
        EXPECT_EQ(entry.FileOffset, std::int32_t(offset));
        EXPECT_TRUE(std::equal(entry.TrailingBytes.begin(), entry.TrailingBytes.end(),
                               model.bytes.begin() + std::ptrdiff_t(offset + 120)))
            << row;
    }
    Edit(0, 0.25f);
    Edit(2, 0.5f); // its trailing float is not 0
    Edit(11, 0.75f);
    const SaveResult result = WriteMaterialPatches(path, PendingPatches(*materials));
    ASSERT_EQ(result.Status, SaveStatus::Saved) << result.Reason;
    // Intended copies only each record's Bytes, so an exact match shows that the trailing bytes in
    // the file were left as they were.
    EXPECT_TRUE(testing::ReadFileBytes(path) == Intended(model.bytes, *materials));

    // The copy taken before rescanning must equal the rescanned records and trailing bytes row for
    // row.
    const MaterialTable saved = *materials;
    ASSERT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
    for (int row = 0; row < 12; ++row) {
        EXPECT_EQ(materials->Records[std::size_t(row)], saved.Records[std::size_t(row)]) << row;
        EXPECT_EQ(materials->Entries[std::size_t(row)].TrailingBytes,
                  saved.Entries[std::size_t(row)].TrailingBytes)
            << row;
    }
}

TEST_F(Prepar3DWriterTest, RefusesAFileWhoseTrailingBytesChanged)
{
    Edit(2, 0.5f);
    // Bytes 120 and 123 are the first and last trailing bytes of row 2's record. Each pass
    // rewrites the file from model.bytes, so only one byte differs; either change alone must block
    // the save, which names material 3.
    for (const std::size_t byte : {120u, 123u}) {
        Bytes changed = model.bytes;
        changed[std::size_t(materials->Entries[2].FileOffset) + byte] ^= 0x10;
        testing::WriteFileBytes(path, changed);

        const SaveResult result = WriteMaterialPatches(path, PendingPatches(*materials));
        EXPECT_EQ(result.Status, SaveStatus::ChangedOnDisk) << byte;
        EXPECT_NE(result.Reason.find("material 3 "), std::string::npos) << result.Reason;
        EXPECT_TRUE(testing::ReadFileBytes(path) == changed) << byte;
    }
}

TEST(WriterPaths, ScansAndSavesUnderANonAsciiPath)
{
    testing::TempDir dir;
    // PathFromUtf8 builds each path from UTF-8 text, so the scan and the save both have to handle
    // accented names.
    const auto folder = dir.path() / testing::PathFromUtf8("Modèles");
    std::filesystem::create_directories(folder);
    const auto path = folder / testing::PathFromUtf8("Ä320.mdl");
    testing::WriteFileBytes(path, sample::GenerateModel(sample::SampleModelLayout()).bytes);

    auto materials = std::make_unique<MaterialTable>();
    auto textures = std::make_unique<TextureNameTable>();
    ASSERT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
    ASSERT_EQ(materials->MaterialCount, 12);
    materials->Records[5].SetSpecularPower(7.5f);
    materials->Entries[5].Modified = 1;
    const SaveResult result = WriteMaterialPatches(path, PendingPatches(*materials));
    ASSERT_EQ(result.Status, SaveStatus::Saved) << result.Reason;

    ASSERT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
    EXPECT_EQ(materials->Records[5].SpecularPower(), 7.5f);
}

// The length check and the write both work past 32-bit offsets.
TEST(WriterPaths, SavesIntoAFileOverFourGiB)
{
    testing::TempDir dir;
    const auto path = dir.file("huge.mdl");
    MaterialRecord first;
    first.SetSpecularPower(4.0f);
    const Bytes tail{'M', 'A', 'T'};
    // The helper writes a one-material model past the 4 GiB mark; the test is skipped where the
    // file system cannot hold such a file.
    if (!testing::WriteModelOverFourGiB(path, first, tail))
        GTEST_SKIP() << "this file system holds no file over 4 GiB";
    const auto length = std::int64_t(std::filesystem::file_size(path));

    auto materials = std::make_unique<MaterialTable>();
    auto textures = std::make_unique<TextureNameTable>();
    ASSERT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
    ASSERT_EQ(materials->MaterialCount, 1);
    materials->Records[0].SetSpecularPower(9.0f);
    materials->Entries[0].Modified = 1;
    SaveOptions noBackup; // a copy would write out every byte of the sparse file
    noBackup.Backup = false;
    const SaveResult result = WriteMaterialPatches(path, PendingPatches(*materials), noBackup);
    ASSERT_EQ(result.Status, SaveStatus::Saved) << result.Reason;

    // The save must leave the file's length as it was and must write the new specular power where
    // a rescan finds it.
    EXPECT_EQ(std::int64_t(std::filesystem::file_size(path)), length);
    ASSERT_EQ(ScanModelFile(path, *materials, *textures), ScanOutcome::Scanned);
    EXPECT_EQ(materials->Records[0].SpecularPower(), 9.0f);
}

TEST_F(WriterTest, ReadOnlyFileIsRefusedWithItsReason)
{
    Edit(2, 0.3f);
    namespace fs = std::filesystem;
    // Removing every write bit makes the file read-only for the test.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
#ifdef _WIN32
    const bool writable = false; // the read-only mark holds for every user
#else
    // On POSIX a privileged user can still open the file read-write, so the test probes that first
    // and calls WriteMaterialPatches only when the probe fails.
    const bool writable = bool(std::fstream(path, std::ios::in | std::ios::out));
#endif
    const SaveResult result =
        writable ? SaveResult{} : WriteMaterialPatches(path, PendingPatches(*materials));
    // Write permission is restored before the skip and the expectations, so the read-only state
    // does not outlast the test even when a check fails.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    if (writable)
        GTEST_SKIP() << "this user may write read-only files";

    EXPECT_EQ(result.Status, SaveStatus::NotOpened);
#ifdef _WIN32
    EXPECT_EQ(result.Reason, "Could not open the file for writing: The file is read-only");
#else
    EXPECT_EQ(result.Reason, "Could not open the file for writing: Permission denied");
#endif
    EXPECT_TRUE(testing::ReadFileBytes(path) == original);
}

#ifdef _WIN32
// Windows lets a program open a file without sharing it; a save must then wait its turn.
TEST_F(WriterTest, FileHeldOpenWithoutSharingIsRefusedWithItsReason)
{
    Edit(2, 0.3f);
    // Sharing nothing and sharing only reading both deny a writer, so both must give NotOpened
    // with the same reason.
    for (const DWORD share : {DWORD(0), DWORD(FILE_SHARE_READ)}) {
        HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const SaveResult result = WriteMaterialPatches(path, PendingPatches(*materials));
        // The handle is closed before the results are checked, so the next pass and the final save
        // are not blocked by it.
        CloseHandle(held);

        EXPECT_EQ(result.Status, SaveStatus::NotOpened) << share;
        EXPECT_EQ(result.Reason, "Could not open the file for writing: Another program has the "
                                 "file open and does not allow writing")
            << share;
        EXPECT_TRUE(testing::ReadFileBytes(path) == original) << share;
    }
    // Once the other program lets go, the save goes through.
    EXPECT_EQ(WriteMaterialPatches(path, PendingPatches(*materials)).Status, SaveStatus::Saved);
}

// While a save has the file open, other programs may read it but not write it.
TEST_F(WriterTest, OpenForUpdateSharesTheFileForReadingOnly)
{
    // While OpenFile holds the file open for update, a reader that shares everything still opens
    // it, but a writer fails with a sharing violation. GetLastError is read right after
    // CreateFileW, before any other call can overwrite it.
    const FileHandle file = OpenFile(path, "r+b");
    ASSERT_TRUE(file);
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    if (writer != INVALID_HANDLE_VALUE)
        CloseHandle(writer);
}
#endif

} // namespace
} // namespace hueforge
