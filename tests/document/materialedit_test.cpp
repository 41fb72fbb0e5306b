// Field edits by name: value syntax, byte exactness, selectors and whole-file writes.
#include "materialedit.h"
#include "modelbackup.h"
#include "modeledit.h"
#include "modelgen.h"
#include "testfiles.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace hueforge {
namespace {

using testing::Bytes;

// A record of random bytes, with a NaN carrying a payload in every float.
MaterialRecord NoisyRecord()
{
    // The fixed seed 7 makes the record the same on every run. Each colour and float word then
    // becomes a NaN whose payload grows with its field's offset and channel. A rewrite that
    // changed any of those bits would show in the byte comparisons.
    MaterialRecord record;
    std::mt19937 random(7);
    for (auto &byte : record.Bytes)
        byte = std::uint8_t(random());
    for (const MaterialField &field : MaterialFields())
        if (field.Kind == FieldKind::Colour || field.Kind == FieldKind::Float)
            for (std::size_t c = 0; c < field.Width() / 4; ++c)
                record.SetWord(field.Offset + 4 * c, 0x7FC01234u + std::uint32_t(field.Offset + c));
    // Gives the flag rows below a known starting word: for example, +=0x3 turns it into 0x13.
    record.SetFlags1(0x10);
    return record;
}

struct EditCase {
    const char *argument;
    const char *field;
    // Flag names such as NoZWrite report the whole Flags1 word here.
    const char *after; // FieldValueText of the field afterwards
};

class FieldEditSyntax : public ::testing::TestWithParam<EditCase> {};

// Every byte outside the edited field's offset and width must stay as NoisyRecord made it. So a
// flag named on its own may change only its own word.
TEST_P(FieldEditSyntax, WritesOnlyThatFieldsBytes)
{
    const EditCase &c = GetParam();
    const auto edit = ParseFieldEdit(c.argument);
    ASSERT_TRUE(edit) << edit.Error;
    ASSERT_EQ(edit.Value->Field, FindMaterialField(c.field));

    const MaterialRecord before = NoisyRecord();
    MaterialRecord after = before;
    // The 3 is the file's texture count: indices 0 to 2 are accepted, and 3 is refused
    // (TextureIndexMustNameATextureOfTheFile).
    ASSERT_FALSE(ApplyFieldEdit(*edit.Value, after, 3));
    const MaterialField &field = *edit.Value->Field;
    EXPECT_EQ(FieldValueText(after, field), c.after);
    for (std::size_t i = 0; i < MaterialRecordSize; ++i) {
        if (i < field.Offset || i >= field.Offset + field.Width()) {
            ASSERT_EQ(after.Bytes[i], before.Bytes[i]) << "byte " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, FieldEditSyntax,
    ::testing::Values(EditCase{"DiffuseColor=#FF8000", "DiffuseColor", "1,0.5019608,0,nan"},
                      EditCase{"diffusecolor=#ff800040", "DiffuseColor", "1,0.5019608,0,0.2509804"},
                      EditCase{"SpecularColor=0.1, 0.2 ,0.3,1", "SpecularColor", "0.1,0.2,0.3,1"},
                      EditCase{"SpecularColor=nan,inf,-inf,2", "SpecularColor", "nan,inf,-inf,2"},
                      EditCase{"SpecularPower=nan", "SpecularPower", "nan"},
                      EditCase{"Unknown1=+2.5", "Unknown1", "2.5"},
                      EditCase{"FinalAlphaMultiply=1e-3", "FinalAlphaMultiply", "0.001"},
                      EditCase{"AlphaTestThreshold=-0", "AlphaTestThreshold", "-0"},
                      EditCase{"SourceBlend=  invdestcolor ", "SourceBlend", "invDestColor"},
                      EditCase{"SourceBlend=-----", "SourceBlend", "-----"},
                      EditCase{"DestinationBlend=-7", "DestinationBlend", "-7"},
                      EditCase{"AlphaTestFunction=greaterEQUAL", "AlphaTestFunction",
                               "GreaterEqual"},
                      EditCase{"AlphaTestFunction=12", "AlphaTestFunction", "12"},
                      EditCase{"Flags1=0x10A", "Flags1", "0x0000010A"},
                      EditCase{"Flags2=-1", "Flags2", "0xFFFFFFFF"},
                      EditCase{"Flags2=0x1FFFFFFFE", "Flags2", "0xFFFFFFFE"},
                      EditCase{"Flags1+=0x3", "Flags1", "0x00000013"},
                      EditCase{"FLAGS1-=16", "Flags1", "0x00000000"},
                      EditCase{"FresnelTexture=2", "FresnelTexture", "2"},
                      EditCase{"NoZWrite=on", "Flags1", "0x00020010"},
                      EditCase{"hasdetailtexture=OFF", "Flags1", "0x00000000"},
                      EditCase{"AllowBloom= On ", "Flags1", "0x08000010"}),
    [](const auto &info) {
        // The index prefix keeps names unique when two arguments collapse to the same letters.
        // Other characters become underscores because gtest allows only letters, digits and
        // underscores.
        std::string name = std::to_string(info.index) + "_";
        for (const char *c = info.param.argument; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Each error must contain the phrase given. 1e39 is above the largest float, and
// 99999999999999999999 is above any 64-bit integer. += works only on Flags1 and Flags2, and a flag
// name with += counts as an unknown field.
TEST(FieldEditSyntax, BadArgumentsSayWhatIsWrong)
{
    const struct {
        const char *argument;
        const char *error;
    } cases[] = {
        {"SpecularPower", "is not FIELD=VALUE"},
        {"Shininess=3", "unknown field 'Shininess'"},
        {"SpecularPower+=1", "Flags1 and Flags2 only"},
        {"SpecularPower=abc", "expected a number"},
        {"SpecularPower=1e39", "expected a number"},
        {"SpecularPower=", "expected a number"},
        {"DiffuseColor=#FF00", "expected #RRGGBB"},
        {"DiffuseColor=#GG0000", "expected #RRGGBB"},
        {"DiffuseColor=1,2,3", "four numbers"},
        {"DiffuseColor=1,2,3,4,5", "four numbers"},
        {"SourceBlend=Zeroo", "blend factor name"},
        {"SourceBlend=3000000000", "blend factor name"},
        {"AlphaTestFunction=Sometimes", "alpha test function"},
        {"Flags1=0x", "expected an integer"},
        {"Flags1=12abc", "expected an integer"},
        {"Flags1=99999999999999999999", "expected an integer"},
        {"DiffuseTexture=-1", "texture index of 0 or more"},
        {"NoZWrite=yes", "expected on or off"},
        {"NoZWrite+=1", "unknown field 'NoZWrite'"},
        {"EmissiveMode=Glow", "expected an emissive mode"},
    };
    for (const auto &c : cases) {
        const auto edit = ParseFieldEdit(c.argument);
        ASSERT_FALSE(edit) << c.argument;
        EXPECT_NE(edit.Error.find(c.error), std::string::npos) << c.argument << ": " << edit.Error;
        // Unless the field is unknown, an error for an argument with '=' quotes the whole argument
        // back.
        if (std::strchr(c.argument, '=') && edit.Error.find("unknown field") == std::string::npos) {
            EXPECT_NE(edit.Error.find(c.argument), std::string::npos) << edit.Error;
        }
    }
}

// The mode's bits are spread over both flag words: naming one mode clears the others' bits in
// Flags1 and Flags2 and sets its own. Every byte after the first eight must match the record as it
// was before.
TEST(FieldEdit, AnEmissiveModeByNameReplacesTheOthersInBothWords)
{
    const auto edit = ParseFieldEdit("emissivemode=MultiplyBlend");
    ASSERT_TRUE(edit) << edit.Error;
    MaterialRecord record = NoisyRecord();
    record.SetWord(RecordOffset::Flags1, 0x00800010u);
    record.SetWord(RecordOffset::Flags2, 0xFFFF0300u);
    const MaterialRecord before = record;
    ASSERT_FALSE(ApplyFieldEdit(*edit.Value, record, 3));
    EXPECT_EQ(EmissiveModeOf(record), EmissiveMode::MultiplyBlend);
    EXPECT_EQ(record.Word(RecordOffset::Flags1), 0x00000010u);
    EXPECT_EQ(record.Word(RecordOffset::Flags2), 0xFFFF0040u);
    EXPECT_TRUE(std::equal(record.Bytes.begin() + 8, record.Bytes.end(), before.Bytes.begin() + 8));
}

TEST(FieldEdit, TextureIndexMustNameATextureOfTheFile)
{
    const auto edit = ParseFieldEdit("DiffuseTexture=3");
    ASSERT_TRUE(edit);
    MaterialRecord record = NoisyRecord();
    const MaterialRecord before = record;
    // A refused edit returns its message, which names the index in parentheses, and leaves the
    // record untouched.
    const auto error = ApplyFieldEdit(*edit.Value, record, 3);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("(3)"), std::string::npos) << *error;
    EXPECT_EQ(record, before);
}

// Three materials over two texture names, each slot rule once.
class SelectorTest : public ::testing::Test {
protected:
    // File offsets are 100, 220 and 340, and blocks are 1, 1 and 2. That lets "@220" and "1:2"
    // both reach row 1 by different rules.
    void SetUp() override
    {
        std::strcpy(textures->Names[0].data(), "hull.dds");
        std::strcpy(textures->Names[1].data(), "Glass.DDS");
        textures->TextureCount = 2;
        materials->MaterialCount = 3;
        const int blocks[] = {1, 1, 2};
        for (std::size_t row = 0; row < 3; ++row) {
            materials->Entries[row].FileOffset = std::int32_t(100 + 120 * row);
            materials->Entries[row].BlockNumber = blocks[row];
        }
        auto &records = materials->Records;
        records[0].SetFlags1(0x2); // diffuse index 0 with its bit: the first name
        records[1].SetInt(RecordOffset::DetailTexture, 1);
        // The texture=hull.dds match on row 2 therefore has to come through the Fresnel slot.
        records[2].SetFlags1(0x200); // Fresnel index 0 through one of its three bits
        records[2].SetInt(RecordOffset::DiffuseTexture, 7); // out of range: names nothing
    }

    // Uses EXPECT rather than ASSERT, so a selector that fails to parse reports its error and
    // matches no rows; the loop condition then skips the table.
    std::vector<int> Matches(const char *text)
    {
        const auto selector = ParseSelector(text);
        EXPECT_TRUE(selector) << selector.Error;
        std::vector<int> rows;
        for (int row = 0; selector && row < materials->MaterialCount; ++row)
            if (SelectorMatches(*selector.Value, *materials, *textures, row))
                rows.push_back(row);
        return rows;
    }

    std::unique_ptr<MaterialTable> materials = std::make_unique<MaterialTable>();
    std::unique_ptr<TextureNameTable> textures = std::make_unique<TextureNameTable>();
};

TEST_F(SelectorTest, PicksMaterialsByPositionOffsetAndTexture)
{
    using Rows = std::vector<int>;
    // A:B means block A and material B, counted from 1 over the whole table. "1:3" names row 2,
    // which is in block 2, so it matches nothing. Leading zeros are accepted.
    EXPECT_EQ(Matches("1:2"), Rows{1});
    EXPECT_EQ(Matches("02:03"), Rows{2});
    EXPECT_EQ(Matches("1:3"), Rows{}); // row 3 is in block 2
    // Row 1 starts at 100 + 120 = 220, which is 0xDC. An offset inside a record matches nothing.
    EXPECT_EQ(Matches("@220"), Rows{1});
    EXPECT_EQ(Matches("@0xDC"), Rows{1});
    EXPECT_EQ(Matches("@221"), Rows{});
    EXPECT_EQ(Matches("ALL"), (Rows{0, 1, 2}));
    // Texture names compare in any case but must be whole: "hull" without its extension matches
    // nothing.
    EXPECT_EQ(Matches("texture=HULL.dds"), (Rows{0, 2}));
    EXPECT_EQ(Matches("texture=glass.dds"), Rows{1});
    EXPECT_EQ(Matches("texture=hull"), Rows{});
    // Sets DoubleSided on row 2 only, so the flag selector picks that row whatever case the flag
    // name uses.
    materials->Records[2].SetFlags2(0x8);
    EXPECT_EQ(Matches("flag=DoubleSided"), Rows{2});
    EXPECT_EQ(Matches("FLAG=doublesided"), Rows{2});
    EXPECT_EQ(Matches("flag=NoZWrite"), Rows{});
    EXPECT_NE(ParseSelector("flag=Shiny").Error.find("names no flag"), std::string::npos);
}

// Names are Latin-1 in the file and UTF-8 on the command line.
TEST_F(SelectorTest, AnAccentedNameMatchesInEitherCase)
{
    using Rows = std::vector<int>;
    // The stored name holds single Latin-1 bytes for its accented letters, while the selector
    // below is written in UTF-8. The match must convert between the two and fold case for those
    // letters as well.
    std::strcpy(textures->Names[2].data(), "Fl\xFCgel_\xE9.dds");
    textures->TextureCount = 3;
    // Row 1's bump slot now names index 2, the accented name.
    materials->Records[1].SetInt(RecordOffset::BumpTexture, 2);
    EXPECT_EQ(Matches("texture=Flügel_é.dds"), Rows{1});
    EXPECT_EQ(Matches("texture=FLÜGEL_É.DDS"), Rows{1});
    EXPECT_EQ(Matches("texture=flügel_É.dds"), Rows{1});
    EXPECT_EQ(Matches("texture=flugel_e.dds"), Rows{}); // the accents count
}

TEST(SelectorSyntax, ANameNoModelCanHoldIsRefused)
{
    // The first name has a character Latin-1 lacks. The second holds a raw byte that is never
    // valid in UTF-8. Both are refused for that reason.
    for (const char *text : {"texture=wing_Ω.dds", "texture=Fl\xFCgel.dds"}) {
        const auto selector = ParseSelector(text);
        EXPECT_FALSE(selector) << text;
        EXPECT_NE(selector.Error.find("texture names are Latin-1 text"), std::string::npos)
            << selector.Error;
    }
}

TEST(SelectorSyntax, RefusesWhatIsNoSelector)
{
    // Zero as a block or material shows both are counted from 1. A bare number, missing halves, an
    // empty texture name, words other than all, and three parts are all refused.
    for (const char *text : {"", "1", "1:", ":2", "0:1", "1:0", "a:b", "@", "@-5", "@0x",
                             "texture=", "every", "1:2:3"}) {
        const auto selector = ParseSelector(text);
        EXPECT_FALSE(selector) << text;
        EXPECT_NE(selector.Error.find("is not a selector"), std::string::npos) << text;
    }
}

TEST(DescribeChanges, ListsTheChangedFieldsInRecordOrder)
{
    const MaterialRecord before = NoisyRecord();
    MaterialRecord after = before;
    // Changing one channel reports the whole colour. Its text starts "nan,nan,0.5," because the
    // other channels keep NoisyRecord's NaNs.
    after.SetFloat(RecordOffset::SpecularColor + 8, 0.5f); // one channel
    after.SetSourceBlend(5);
    const auto changes = DescribeChanges(before, after);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].Name, "SpecularColor");
    EXPECT_EQ(changes[0].New.substr(0, 12), "nan,nan,0.5,");
    EXPECT_EQ(changes[1].Name, "SourceBlend");
    EXPECT_EQ(changes[1].New, "srcAlpha");
}

// With the third argument true, the flag words are split into named bits and listed before the
// other fields in record order. Without it, the first change is the whole Flags1 word.
TEST(DescribeChanges, TellsFlagBitsByNameWhenAskedTo)
{
    MaterialRecord before = NoisyRecord();
    before.SetWord(RecordOffset::Flags1, 0x02000010u);
    before.SetWord(RecordOffset::Flags2, 0);
    MaterialRecord after = before;
    // Flags1 goes from 0x02000010 to 0x00820000.
    after.SetWord(RecordOffset::Flags1, 0x00820000u); // NoZWrite on, bit 25 and detail off
    after.SetWord(RecordOffset::Flags2, 0x8u);        // DoubleSided on
    after.SetSourceBlend(5);
    std::vector<std::string> lines;
    for (const FieldChange &change : DescribeChanges(before, after, true))
        lines.push_back(change.Name + " " + change.Old + " -> " + change.New);
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "HasDetailTexture on -> off", "NoZWrite off -> on", "Flags1Bit25 on -> off",
                  "DoubleSided off -> on", "EmissiveMode AdditiveNightOnly -> Blend",
                  "SourceBlend " + FieldValueText(before, *FindMaterialField("SourceBlend")) +
                      " -> srcAlpha"}));
    EXPECT_EQ(DescribeChanges(before, after).front().Name, "Flags1");
}

class ModelEditTest : public ::testing::Test {
protected:
    // ScanForEditing returns an error only when it fails, so ASSERT_FALSE means the scan
    // succeeded.
    void SetUp() override
    {
        original = sample::GenerateModel(sample::SampleModelLayout()).bytes;
        testing::WriteFileBytes(path, original);
        ASSERT_FALSE(ScanForEditing(path, model));
    }

    // Takes each parsed value without checking it, so every argument given here must parse.
    std::optional<EditError> Apply(std::vector<const char *> selectors,
                                   std::vector<const char *> edits)
    {
        std::vector<MaterialSelector> parsedSelectors;
        for (const char *s : selectors)
            parsedSelectors.push_back(*ParseSelector(s).Value);
        std::vector<FieldEdit> parsedEdits;
        for (const char *e : edits)
            parsedEdits.push_back(*ParseFieldEdit(e).Value);
        return ApplyToSelection(model, parsedSelectors, parsedEdits);
    }

    testing::TempDir dir;
    std::filesystem::path path = dir.file("model.mdl");
    Bytes original;
    EditedModel model;
};

TEST_F(ModelEditTest, WritesExactlyTheEditedFieldsOfTheSelectedMaterials)
{
    // The two selectors pick two different materials. Each one's SpecularPower becomes 64 and bit
    // 31 of its Flags2 is set.
    ASSERT_FALSE(Apply({"1:2", "@0x2bd4"}, {"SpecularPower=64", "Flags2+=0x80000000"}));
    const ModelPatches changes = CollectChanges(model);
    ASSERT_EQ(changes.Materials.size(), 2u);
    ASSERT_FALSE(WriteChanges(model));

    // Only the four SpecularPower bytes and the top byte of Flags2 may differ. Flags2 is stored
    // little-endian, so bit 31 is 0x80 in its fourth byte.
    Bytes expected = original;
    for (const MaterialPatch &change : changes.Materials) {
        for (std::size_t i = 0; i < 4; ++i) {
            expected[std::size_t(change.FileOffset) + RecordOffset::SpecularPower + i] =
                change.After.Bytes[RecordOffset::SpecularPower + i];
        }
        expected[std::size_t(change.FileOffset) + RecordOffset::Flags2 + 3] |= 0x80;
        EXPECT_EQ(change.After.SpecularPower(), 64.0f);
    }
    EXPECT_TRUE(testing::ReadFileBytes(path) == expected);
}

TEST_F(ModelEditTest, ASelectorThatMatchesNothingIsAnError)
{
    // "all" matches, but "7:1" matches nothing, and one selector that matches nothing is enough to
    // refuse the whole edit.
    const auto error = Apply({"all", "7:1"}, {"SpecularPower=1"});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Outcome, EditOutcome::Invalid);
    EXPECT_NE(error->Message.find("'7:1' matches no material"), std::string::npos);
}

TEST_F(ModelEditTest, SettingTheValuesAlreadyThereChangesNothing)
{
    // Values equal to those already stored produce no patch at all.
    ASSERT_FALSE(Apply({"1:1"}, {"SourceBlend=One", "Flags1+=0x2"}));
    EXPECT_TRUE(CollectChanges(model).Materials.empty());
}

TEST_F(ModelEditTest, AFileChangedSinceTheScanIsLeftAlone)
{
    ASSERT_FALSE(Apply({"all"}, {"DiffuseColor=#102030"}));
    const ModelPatches changes = CollectChanges(model);
    Bytes changed = original;
    // Flips one bit inside the last planned record on disk. The write refuses it as Changed, names
    // that record as material 12 counting from one, and leaves the changed file as it is.
    changed[std::size_t(changes.Materials.back().FileOffset) + 40] ^= 1;
    testing::WriteFileBytes(path, changed);

    const auto error = WriteChanges(model);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Outcome, EditOutcome::Changed);
    EXPECT_NE(error->Message.find("material 12 "), std::string::npos) << error->Message;
    EXPECT_TRUE(testing::ReadFileBytes(path) == changed);
}

// Three copies of the sample model, each with its own edit planned.
class WriteEveryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        original = sample::GenerateModel(sample::SampleModelLayout()).bytes;
        // The middle selector picks three materials and the other two one each, which the later
        // fault test relies on.
        const char *selectors[] = {"1:1", "texture=canopy_t.dds", "@0x2bd4"};
        for (int i = 0; i < 3; ++i) {
            FileEdit &file = files.emplace_back();
            file.Path = dir.file("model" + std::to_string(i) + ".mdl");
            testing::WriteFileBytes(file.Path, original);
            EditedModel &model = file.Model;
            ASSERT_FALSE(ScanForEditing(file.Path, model));
            ASSERT_FALSE(ApplyToSelection(model, {*ParseSelector(selectors[i]).Value},
                                          {*ParseFieldEdit("SpecularPower=7").Value}));
            file.Changes = CollectChanges(model);
        }
        ASSERT_EQ(files[1].Changes.Materials.size(), 3u);
    }

    // The file's bytes once the first `count` of its changes are written.
    Bytes WithChanges(const FileEdit &file, std::size_t count) const
    {
        Bytes bytes = original;
        for (std::size_t i = 0; i < count; ++i) {
            const MaterialPatch &change = file.Changes.Materials[i];
            std::copy(change.After.Bytes.begin(), change.After.Bytes.end(),
                      bytes.begin() + change.FileOffset);
        }
        return bytes;
    }

    testing::TempDir dir;
    Bytes original;
    std::vector<FileEdit> files;
};

TEST_F(WriteEveryFileTest, WritesEveryFileAndItsBackup)
{
    // Every file is written and its backup holds the original bytes.
    WriteEveryFile(files);
    for (const FileEdit &file : files) {
        EXPECT_FALSE(file.Error) << file.Error->Message;
        EXPECT_TRUE(file.Written);
        EXPECT_TRUE(testing::ReadFileBytes(file.Path) ==
                    WithChanges(file, file.Changes.Materials.size()));
        EXPECT_TRUE(testing::ReadFileBytes(BackupPath(file.Path)) == original);
    }
}

TEST_F(WriteEveryFileTest, AFileThatFailsItsChecksStopsEveryWriteAndEveryBackup)
{
    // File 2 changes on disk after planning, and file 0 already carries an error. Neither writes,
    // and neither does file 1, which passed its own checks. No file gets a backup.
    Bytes changed = original;
    changed[std::size_t(files[2].Changes.Materials[0].FileOffset) + 50] ^= 1;
    testing::WriteFileBytes(files[2].Path, changed);
    files[0].Error = EditError{EditOutcome::Invalid, "planned badly"};

    WriteEveryFile(files);
    EXPECT_EQ(files[0].Error->Message, "planned badly");
    EXPECT_FALSE(files[1].Error);
    ASSERT_TRUE(files[2].Error);
    EXPECT_EQ(files[2].Error->Outcome, EditOutcome::Changed);
    for (const FileEdit &file : files) {
        EXPECT_FALSE(file.Written);
        EXPECT_FALSE(std::filesystem::exists(BackupPath(file.Path)));
    }
    EXPECT_TRUE(testing::ReadFileBytes(files[1].Path) == original);
    EXPECT_TRUE(testing::ReadFileBytes(files[2].Path) == changed);
}

// After every check passed, the second file's save fails at its second record: the first
// file stays written, the third is still written, and the second holds its first record.
TEST_F(WriteEveryFileTest, AWriteThatFailsPartWayLeavesTheOtherFilesToTheirOwnSaves)
{
    SaveOptions options;
    // The second record write fails. Files 0 and 2 have one patch each and never reach it; file 1
    // fails after its first record, with outcome NotOpened.
    options.Faults.FailingWrite = 2; // the first and last files have one record each
    WriteEveryFile(files, options);

    EXPECT_TRUE(files[0].Written);
    EXPECT_FALSE(files[1].Written);
    ASSERT_TRUE(files[1].Error);
    EXPECT_EQ(files[1].Error->Outcome, EditOutcome::NotOpened);
    EXPECT_NE(files[1].Error->Message.find("Could not write material"), std::string::npos);
    EXPECT_TRUE(files[2].Written);
    EXPECT_TRUE(testing::ReadFileBytes(files[0].Path) == WithChanges(files[0], 1));
    EXPECT_TRUE(testing::ReadFileBytes(files[1].Path) == WithChanges(files[1], 1));
    EXPECT_TRUE(testing::ReadFileBytes(files[2].Path) == WithChanges(files[2], 1));
}

// Every selector reaches "MAT3" records, and a write leaves the bytes after each record alone.
TEST(ModelEditPrepar3D, WritesExactlyTheEditedFieldsAndNeverTheTrailingBytes)
{
    testing::TempDir dir;
    const auto path = dir.file("model.mdl");
    const auto generated = sample::GenerateModel(sample::Prepar3DSampleModelLayout());
    testing::WriteFileBytes(path, generated.bytes);
    EditedModel model;
    ASSERT_FALSE(ScanForEditing(path, model));

    char offset[16];
    // Builds the offset selector from row 11's actual offset in the generated Prepar3D layout,
    // written in hex.
    std::snprintf(offset, sizeof offset, "@0x%x", unsigned(generated.materialOffsets[11]));
    std::vector<MaterialSelector> selectors;
    for (const char *s : {"1:2", "texture=canopy_t.dds", static_cast<const char *>(offset)})
        selectors.push_back(*ParseSelector(s).Value);
    ASSERT_FALSE(
        ApplyToSelection(model, selectors, {*ParseFieldEdit("AlphaTestThreshold=0.5").Value}));
    const ModelPatches changes = CollectChanges(model);
    std::vector<int> rows;
    for (const MaterialPatch &change : changes.Materials)
        rows.push_back(change.Row);
    // Rows come from the three selectors together, each row once and in table order.
    EXPECT_EQ(rows, (std::vector<int>{1, 3, 7, 11}));
    ASSERT_FALSE(WriteChanges(model));

    Bytes expected = generated.bytes;
    // The float's bits are written low byte first, the same little-endian order as the file.
    const auto half = std::bit_cast<std::uint32_t>(0.5f);
    for (const int row : rows)
        for (std::size_t i = 0; i < 4; ++i)
            expected[std::size_t(generated.materialOffsets[std::size_t(row)]) +
                     RecordOffset::AlphaTestThreshold + i] = std::uint8_t(half >> (8 * i));
    EXPECT_TRUE(testing::ReadFileBytes(path) == expected);

    // The save's check covers the bytes after the record too.
    EditedModel again;
    ASSERT_FALSE(ScanForEditing(path, again));
    ASSERT_FALSE(
        ApplyToSelection(again, selectors, {*ParseFieldEdit("AlphaTestThreshold=0.25").Value}));
    Bytes changed = expected;
    // Byte 122 from row 3's start lies among the bytes after its record, which the save's check
    // also compares, so the write is refused.
    changed[std::size_t(generated.materialOffsets[3]) + 122] ^= 1;
    testing::WriteFileBytes(path, changed);
    const auto error = WriteChanges(again);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Outcome, EditOutcome::Changed);
    EXPECT_TRUE(testing::ReadFileBytes(path) == changed);
}

TEST(ModelEdit, ScanErrorsHaveTheirOutcomes)
{
    testing::TempDir dir;
    testing::ByteBuilder tooMany;
    // 1025 records of 120 bytes is one more than the 1024-material limit.
    tooMany.Chunk("MATE", 120 * 1025).Fill(120 * 1025);
    testing::WriteFileBytes(dir.file("many.mdl"), tooMany.bytes());
    EditedModel model;
    EXPECT_EQ(ScanForEditing(dir.file("missing.mdl"), model)->Outcome, EditOutcome::NotOpened);
    // The same model object is scanned twice. A missing file gives NotOpened and an oversized one
    // gives ScanFailed.
    EXPECT_EQ(ScanForEditing(dir.file("many.mdl"), model)->Outcome, EditOutcome::ScanFailed);
}

} // namespace
} // namespace hueforge
