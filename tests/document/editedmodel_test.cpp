// A model being edited: scan, patches, save, rescan, and the retry after a save that failed
// part way. The window and hueforge-edit save through it.
#include "editedmodel.h"
#include "materialedit.h"
#include "modelbackup.h"
#include "modeledit.h"
#include "modelgen.h"
#include "testfiles.h"

#include <gtest/gtest.h>

namespace hueforge {
namespace {

using testing::Bytes;

class EditedModelTest : public ::testing::TestWithParam<sample::ModelFormat> {
protected:
    void SetUp() override
    {
        const sample::ModelLayout layout = GetParam() == sample::ModelFormat::Prepar3D
                                               ? sample::Prepar3DSampleModelLayout()
                                               : sample::SampleModelLayout();
        generated = sample::GenerateModel(layout);
        testing::WriteFileBytes(path, generated.bytes);
        ASSERT_EQ(model.Scan(), ScanOutcome::Scanned);
        ASSERT_EQ(model.Materials().MaterialCount, 12);
    }

    // Changes a row the way the window's send back does.
    void SendBack(int row, float red)
    {
        MaterialTable &materials = model.Materials();
        materials.Records[std::size_t(row)].SetDiffuseColor(ColourChannel::Red, red);
        FillDisplayCopies(materials.Entries[std::size_t(row)], materials.Records[std::size_t(row)]);
        materials.Entries[std::size_t(row)].Modified = 1;
    }

    // The file as it would be with the table's records at the given rows.
    Bytes WithRecords(std::initializer_list<int> rows) const
    {
        Bytes bytes = generated.bytes;
        for (const int row : rows) {
            const auto &record = model.Materials().Records[std::size_t(row)].Bytes;
            std::copy(record.begin(), record.end(),
                      bytes.begin() + generated.materialOffsets[std::size_t(row)]);
        }
        return bytes;
    }

    static std::vector<int> Rows(const ModelPatches &patches)
    {
        std::vector<int> rows;
        for (const MaterialPatch &patch : patches.Materials)
            rows.push_back(patch.Row);
        return rows;
    }

    testing::TempDir dir;
    std::filesystem::path path = dir.file("model.mdl");
    sample::GeneratedModel generated;
    EditedModel model{path};
};

TEST_P(EditedModelTest, ScanPatchSaveAndRescanRoundTrip)
{
    EXPECT_TRUE(model.Patches().Materials.empty());
    EXPECT_EQ(model.LastScan().Outcome, ScanOutcome::Scanned);
    EXPECT_TRUE(model.LastScan().Reason.empty());
    EXPECT_EQ(model.Textures().TextureCount, 5);

    // A field edit as the edit tool makes it, and a send back as the window makes it.
    ASSERT_FALSE(ApplyToSelection(model, {*ParseSelector("2:8").Value},
                                  {*ParseFieldEdit("SpecularPower=64").Value}));
    SendBack(1, 0.25f);
    const ModelPatches patches = model.Patches();
    ASSERT_EQ(Rows(patches), (std::vector<int>{1, 7}));
    EXPECT_EQ(patches.FileSize, std::int64_t(generated.bytes.size()));
    for (const MaterialPatch &patch : patches.Materials) {
        EXPECT_EQ(patch.FileOffset, generated.materialOffsets[std::size_t(patch.Row)]);
        EXPECT_EQ(patch.Before, model.Materials().ScannedRecords[std::size_t(patch.Row)]);
        EXPECT_EQ(patch.After, model.Materials().Records[std::size_t(patch.Row)]);
    }
    const Bytes expected = WithRecords({1, 7});

    const SaveResult saved = model.Save();
    ASSERT_EQ(saved.Status, SaveStatus::Saved) << saved.Reason;
    EXPECT_TRUE(testing::ReadFileBytes(path) == expected); // also the 4 bytes after a "MAT3"
    EXPECT_TRUE(testing::ReadFileBytes(BackupPath(path)) == generated.bytes);

    ASSERT_EQ(model.Scan(), ScanOutcome::Scanned);
    EXPECT_TRUE(model.Patches().Materials.empty());
    EXPECT_EQ(model.Materials().Records[7].SpecularPower(), 64.0f);
    EXPECT_EQ(model.Materials().ScannedRecords[1].DiffuseColor(ColourChannel::Red), 0.25f);
    EXPECT_EQ(model.Materials().Entries[1].Modified, 0);

    // A second save makes no second backup: the first keeps the original.
    SendBack(3, 0.5f);
    ASSERT_EQ(model.Save().Status, SaveStatus::Saved);
    EXPECT_TRUE(testing::ReadFileBytes(BackupPath(path)) == generated.bytes);
    EXPECT_TRUE(testing::ReadFileBytes(path) == WithRecords({1, 3, 7}));
}

// The second of three records fails to write; the row written is then sent back again. The
// retry finds the first attempt's bytes there and accepts them as this program's own, until
// the next scan.
TEST_P(EditedModelTest, ARetryAfterAPartialSaveAcceptsWhatTheFailedAttemptWrote)
{
    SendBack(2, 0.1f);
    SendBack(5, 0.2f);
    SendBack(9, 0.3f);
    SaveOptions failing;
    failing.Faults.FailingWrite = 2;
    const SaveResult failed = model.Save(failing);
    ASSERT_EQ(failed.Status, SaveStatus::WriteFailed);
    EXPECT_NE(failed.Reason.find("Could not write material 6 "), std::string::npos)
        << failed.Reason;
    const Bytes afterFailure = testing::ReadFileBytes(path);
    EXPECT_TRUE(afterFailure == WithRecords({2})) << "written up to the failing record";

    SendBack(2, 0.6f);
    // A check that knows nothing of earlier saves refuses the file now.
    EXPECT_EQ(CheckMaterialPatches(path, model.Patches()).Status, SaveStatus::ChangedOnDisk);
    EXPECT_EQ(model.Check().Status, SaveStatus::Saved);
    EXPECT_TRUE(testing::ReadFileBytes(path) == afterFailure) << "a check writes nothing";

    const SaveResult retried = model.Save();
    ASSERT_EQ(retried.Status, SaveStatus::Saved) << retried.Reason;
    EXPECT_TRUE(testing::ReadFileBytes(path) == WithRecords({2, 5, 9}));

    // A scan forgets what saves wrote: a record another program then puts where a save
    // wrote before is not this program's.
    ASSERT_EQ(model.Scan(), ScanOutcome::Scanned);
    const MaterialRecord firstAttempt = model.Materials().Records[5];
    SendBack(5, 0.9f);
    ASSERT_EQ(model.Save(failing).Status, SaveStatus::Saved); // one record: no second write
    ASSERT_EQ(model.Scan(), ScanOutcome::Scanned);
    SendBack(5, 0.8f);
    Bytes other = testing::ReadFileBytes(path);
    std::copy(firstAttempt.Bytes.begin(), firstAttempt.Bytes.end(),
              other.begin() + generated.materialOffsets[5]);
    testing::WriteFileBytes(path, other);
    EXPECT_EQ(model.Save().Status, SaveStatus::ChangedOnDisk);
    EXPECT_TRUE(testing::ReadFileBytes(path) == other);
}

INSTANTIATE_TEST_SUITE_P(Formats, EditedModelTest,
                         ::testing::Values(sample::ModelFormat::Fsx, sample::ModelFormat::Prepar3D),
                         [](const auto &info) {
                             return info.param == sample::ModelFormat::Fsx ? "Fsx" : "Prepar3D";
                         });

TEST(EditedModel, AFailedScanKeepsItsReasonAndWhatWasReadBeforeIt)
{
    testing::TempDir dir;
    testing::ByteBuilder bytes;
    bytes.Chunk("TEXT", 128).Name("wing.dds").Name("tail.dds");
    bytes.Chunk("MATE", 120 * (MaxMaterials + 1)).Fill(120 * (MaxMaterials + 1));
    testing::WriteFileBytes(dir.file("many.mdl"), bytes.bytes());

    EditedModel model(dir.file("many.mdl"));
    EXPECT_EQ(model.Scan().Outcome, ScanOutcome::Failed);
    EXPECT_EQ(model.LastScan().Reason, "more than 1024 materials");
    EXPECT_EQ(model.Textures().TextureCount, 2);
    EXPECT_EQ(model.Textures().Name(1), "tail.dds");
    EXPECT_EQ(model.Materials().MaterialCount, MaxMaterials);

    model.SetPath(dir.file("missing.mdl"));
    EXPECT_EQ(model.Path(), dir.file("missing.mdl"));
    EXPECT_EQ(model.Scan().Outcome, ScanOutcome::NotOpened);
    EXPECT_FALSE(model.LastScan().Reason.empty());
    EXPECT_EQ(model.Textures().TextureCount, 0);
    EXPECT_EQ(model.Materials().MaterialCount, 0);
    EXPECT_EQ(model.Save().Status, SaveStatus::NotOpened);
}

} // namespace
} // namespace hueforge
