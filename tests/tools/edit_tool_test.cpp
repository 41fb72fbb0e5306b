// Runs hueforge-edit, and hueforge-list --json beside it, as scripts would.
#include "materialflags.h"
#include "materialrecord.h"
#include "modelgen.h"
#include "runtool.h"
#include "testfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hueforge {
namespace {

using testing::Bytes;
using testing::Quoted;

// Runs the edit and list tools as separate processes on generated model files in a temporary
// folder, then checks their exit status, stdout and stderr, and the exact bytes left on disk. Each
// fixture test starts with two identical copies of the sample model, so any file still equal to
// model.bytes was not touched. Expected results are built by copying a 120-byte MaterialRecord out
// of the generated bytes, applying the same change in-process and comparing whole files. RunEdit
// and RunLister only pair a tool path with testing::RunTool; every test builds the full argument
// string itself.
testing::ToolRun RunEdit(const std::string &arguments)
{
    return testing::RunTool(testing::EditorToolPath(), arguments);
}

// Used both for --json exports that are later fed back to --apply and for --textures listings.
testing::ToolRun RunLister(const std::string &arguments)
{
    return testing::RunTool(testing::ListerPath(), arguments);
}

// Each test gets a fresh TempDir holding a.mdl and b.mdl with the same bytes, so edits from one
// test never leak into another.
class EditToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Besides the bytes, model keeps materialOffsets, the file offset of each material record,
        // which the tests use to find and patch records in their expected copies.
        model = sample::GenerateModel(sample::SampleModelLayout());
        for (const char *name : {"a.mdl", "b.mdl"})
            testing::WriteFileBytes(dir.file(name), model.bytes);
    }

    // File gives the path in the form Quoted makes for a command line; Read returns what is on
    // disk now, so calling it after a run shows what the tool wrote.
    std::string File(const char *name) const { return Quoted(dir.file(name)); }
    Bytes Read(const char *name) const { return testing::ReadFileBytes(dir.file(name)); }

    testing::TempDir dir;
    sample::GeneratedModel model;
};

// The selector names the texture in upper case, yet it matches the materials that use the
// lower-case canopy name, so matching ignores case.
TEST_F(EditToolTest, RecoloursEveryMaterialThatUsesATextureInEachFile)
{
    const auto run = RunEdit("--select texture=CANOPY_T.DDS DiffuseColor=#336699 " + File("a.mdl") +
                             " " + File("b.mdl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string a = dir.file("a.mdl").string(), b = dir.file("b.mdl").string();
    // One summary line per file, in the order the files were given.
    EXPECT_EQ(run.out, a + ": 3 materials changed\n" + b + ": 3 materials changed\n");

    // Only the red, green and blue floats of the canopy materials change.
    Bytes expected = model.bytes;
    int recoloured = 0;
    // The expected bytes are rebuilt record by record, so every byte outside the recoloured
    // records must stay as generated.
    for (const std::int32_t offset : model.materialOffsets) {
        MaterialRecord record;
        // 120 bytes is the record size used everywhere in these tests.
        std::copy_n(model.bytes.begin() + offset, 120, record.Bytes.begin());
        bool usesCanopy = false;
        // A material counts when any slot both points at texture index 3 and is marked as having a
        // texture. An index of 3 in an unused slot does not count.
        for (int slot = 0; slot < TextureSlotCount; ++slot)
            usesCanopy |= TextureIndex(record, TextureSlot(slot)) == 3 &&
                          HasTexture(record, TextureSlot(slot));
        if (!usesCanopy)
            continue;
        ++recoloured;
        // #336699 is split into the bytes 0x33, 0x66 and 0x99, and each is stored in the form
        // ByteToChannel gives. The file therefore holds channel values, not the raw hex bytes.
        const int channels[] = {0x33, 0x66, 0x99};
        for (int c = 0; c < 3; ++c)
            record.SetDiffuseColor(ColourChannel(c), ByteToChannel(channels[c]));
        std::copy(record.Bytes.begin(), record.Bytes.end(), expected.begin() + offset);
    }
    // Guards the expectation itself: a layout change that alters how many materials use the canopy
    // shows up here as well as in the "3 materials changed" output.
    EXPECT_EQ(recoloured, 3);
    EXPECT_TRUE(Read("a.mdl") == expected);
    EXPECT_TRUE(Read("b.mdl") == expected);
    // Without --no-backup, each file gets a .bak copy holding its bytes from before the edit.
    EXPECT_TRUE(Read("a.mdl.bak") == model.bytes);
    EXPECT_TRUE(Read("b.mdl.bak") == model.bytes);
}

TEST_F(EditToolTest, NoBackupMakesNone)
{
    // The EXPECT_FALSE below depends on at least one material having a SpecularPower other than 2.
    const auto run = RunEdit("--no-backup --select all SpecularPower=2 " + File("a.mdl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(Read("a.mdl") == model.bytes);
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.mdl.bak")));
}

TEST_F(EditToolTest, DryRunPrintsEachChangeAndWritesNothing)
{
    // Two --select options are combined, one by block:position and one, written with '=', by file
    // offset. The output shows that the offset picks 1:1. Flags2+=0x4 ORs bit 0x4 into the
    // existing value, so 0x100 becomes 0x104.
    const auto run = RunEdit(
        "--dry-run --select 1:2 --select=@0x1c4 SourceBlend=srcAlpha Flags2+=0x4 " + File("a.mdl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string a = dir.file("a.mdl").string();
    // Lines are grouped by material in file order. Within each material, Flags2 is listed before
    // SourceBlend, although it was given after it.
    EXPECT_EQ(run.out, a + " 1:1 Flags2 0x00000000 -> 0x00000004\n" + a +
                           " 1:1 SourceBlend One -> srcAlpha\n" + a +
                           " 1:2 Flags2 0x00000100 -> 0x00000104\n" + a +
                           " 1:2 SourceBlend One -> srcAlpha\n");
    // A dry run leaves the model byte for byte as it was.
    EXPECT_TRUE(Read("a.mdl") == model.bytes);
}

// Every flag by name, on and then off, and every emissive mode: each time only the intended
// bits of the one selected material change in the whole file.
TEST_F(EditToolTest, EveryFlagAndEmissiveModeByNameChangesOnlyItsBits)
{
    // Selector 1:2 addresses the second material, materialOffsets[1]; positions count from 1.
    const std::size_t at = std::size_t(model.materialOffsets[1]);
    MaterialRecord record;
    std::copy_n(model.bytes.begin() + std::ptrdiff_t(at), 120, record.Bytes.begin());
    // Compares the whole file, not just the record, so a stray write anywhere fails the check.
    const auto expectRecord = [&](const std::string &what) {
        Bytes expected = model.bytes;
        std::copy(record.Bytes.begin(), record.Bytes.end(), expected.begin() + std::ptrdiff_t(at));
        EXPECT_TRUE(Read("a.mdl") == expected) << what;
    };
    // With --no-backup each run edits the file left by the previous run. record takes every change
    // in the same order through SetFlag, so it always mirrors the cumulative state on disk.
    for (const MaterialFlag &flag : MaterialFlags()) {
        for (const char *state : {"on", "off"}) {
            const std::string edit = std::string(flag.Identifier) + "=" + state;
            const auto run = RunEdit("--no-backup --select 1:2 " + edit + " " + File("a.mdl"));
            ASSERT_EQ(run.exitCode, 0) << edit << ": " << run.err;
            SetFlag(record, flag, std::string_view(state) == "on");
            expectRecord(edit);
        }
    }
    // These runs start from the record as the flag loop left it, with every flag last set off.
    for (const EmissiveModeInfo &mode : EmissiveModes()) {
        const std::string edit = "EmissiveMode=" + std::string(mode.Identifier);
        const auto run = RunEdit("--no-backup --select 1:2 " + edit + " " + File("a.mdl"));
        ASSERT_EQ(run.exitCode, 0) << edit << ": " << run.err;
        SetEmissiveMode(record, mode.Mode);
        expectRecord(edit);
    }
}

// Edits given by name are reported as name and on/off or mode names, and the raw Flags1 word must
// not appear in the report.
TEST_F(EditToolTest, DryRunTellsFlagsChangedByNameByName)
{
    const auto run =
        RunEdit("--dry-run --select 1:1 NoZWrite=on EmissiveMode=Additive " + File("a.mdl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string a = dir.file("a.mdl").string();
    EXPECT_EQ(run.out, a + " 1:1 NoZWrite off -> on\n" + a +
                           " 1:1 EmissiveMode AdditiveNightOnly -> Additive\n");
    EXPECT_EQ(run.out.find("Flags1"), std::string::npos) << run.out;
    EXPECT_TRUE(Read("a.mdl") == model.bytes);
}

TEST_F(EditToolTest, ExportEditApply)
{
    // The unmodified export is written to disk and used as the --apply input.
    const auto exported = RunLister("--json " + File("a.mdl"));
    ASSERT_EQ(exported.exitCode, 0);
    testing::WriteFileBytes(dir.file("edits.json"),
                            Bytes(exported.out.begin(), exported.out.end()));

    // Applying an export that matches the file changes no material and leaves every byte as it
    // was.
    const auto unchanged = RunEdit("--apply " + File("edits.json") + " " + File("a.mdl"));
    EXPECT_EQ(unchanged.exitCode, 0) << unchanged.err;
    EXPECT_EQ(unchanged.out, dir.file("a.mdl").string() + ": 0 materials changed\n");
    EXPECT_TRUE(Read("a.mdl") == model.bytes);

    // ordered_json keeps the export's key order, so the rewritten document differs only in the
    // edited value.
    auto document = nlohmann::ordered_json::parse(exported.out);
    document["materials"][4]["DestinationBlend"] = "invSrcAlpha";
    const std::string edited = document.dump(1);
    testing::WriteFileBytes(dir.file("edits.json"), Bytes(edited.begin(), edited.end()));
    // Also covers the --apply=FILE spelling.
    const auto applied = RunEdit("--apply=" + File("edits.json") + " " + File("a.mdl"));
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    Bytes expected = model.bytes;
    // invSrcAlpha is stored as the single byte 6 at DestinationBlend of material 4; nothing else
    // in the file moves.
    expected[std::size_t(model.materialOffsets[4]) + RecordOffset::DestinationBlend] = 6;
    EXPECT_TRUE(Read("a.mdl") == expected);

    // The export no longer matches the file.
    const auto stale = RunEdit("--apply " + File("edits.json") + " " + File("a.mdl"));
    EXPECT_EQ(stale.exitCode, 3);
    EXPECT_NE(stale.err.find("changed since it was exported"), std::string::npos) << stale.err;
    EXPECT_TRUE(Read("a.mdl") == expected);
}

// A Prepar3D build: the tools reach its "MAT3" records and never write the 4 bytes after each.
TEST(EditToolPrepar3D, SelectorsEditsAndAppliedExportsWriteOnlyTheirFields)
{
    testing::TempDir dir;
    // Same checks on a Prepar3D layout, whose offsets differ from the FSX sample's.
    const auto model = sample::GenerateModel(sample::Prepar3DSampleModelLayout());
    testing::WriteFileBytes(dir.file("p.mdl"), model.bytes);
    const std::string file = Quoted(dir.file("p.mdl"));

    // Here the offset selector lands on 1:3, and 3:12 is block 3, position 12. Both values in the
    // report come from the file.
    const auto dry = RunEdit("--dry-run --select @0x2bc --select 3:12 SpecularPower=3 " + file);
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    const std::string name = dir.file("p.mdl").string();
    EXPECT_EQ(dry.out,
              name + " 1:3 SpecularPower 24 -> 3\n" + name + " 3:12 SpecularPower 32 -> 3\n");

    const auto exported = RunLister("--json " + file);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    testing::WriteFileBytes(dir.file("edits.json"),
                            Bytes(exported.out.begin(), exported.out.end()));
    const auto unchanged = RunEdit("--apply " + Quoted(dir.file("edits.json")) + " " + file);
    EXPECT_EQ(unchanged.exitCode, 0) << unchanged.err;
    EXPECT_EQ(unchanged.out, name + ": 0 materials changed\n");
    EXPECT_TRUE(testing::ReadFileBytes(dir.file("p.mdl")) == model.bytes);

    auto document = nlohmann::ordered_json::parse(exported.out);
    document["materials"][2]["DestinationBlend"] = "invSrcAlpha";
    // Only the byte at RecordOffset::Flags1 is expected to change, so the rest of that material's
    // Flags1 is zero in the sample.
    document["materials"][11]["Flags1"] = 0;
    const std::string edited = document.dump(1);
    testing::WriteFileBytes(dir.file("edits.json"), Bytes(edited.begin(), edited.end()));
    const auto applied =
        RunEdit("--no-backup --apply " + Quoted(dir.file("edits.json")) + " " + file);
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    // Two materials were edited in the JSON, and exactly two are reported changed.
    EXPECT_EQ(applied.out, name + ": 2 materials changed\n");
    Bytes expected = model.bytes;
    expected[std::size_t(model.materialOffsets[2]) + RecordOffset::DestinationBlend] = 6;
    expected[std::size_t(model.materialOffsets[11]) + RecordOffset::Flags1] = 0;
    EXPECT_TRUE(testing::ReadFileBytes(dir.file("p.mdl")) == expected);

    // An export whose "Extra" was changed is refused, naming the key.
    document = nlohmann::ordered_json::parse(RunLister("--json " + file).out);
    document["materials"][5]["Extra"] = "0000803f";
    const std::string extra = document.dump(1);
    testing::WriteFileBytes(dir.file("edits.json"), Bytes(extra.begin(), extra.end()));
    const auto refused = RunEdit("--apply " + Quoted(dir.file("edits.json")) + " " + file);
    // Status 64 and the file's own value in the message. expected still matches, so nothing was
    // written.
    EXPECT_EQ(refused.exitCode, 64);
    EXPECT_NE(refused.err.find("key \"Extra\": is \"0000c040\" in the file"), std::string::npos)
        << refused.err;
    EXPECT_TRUE(testing::ReadFileBytes(dir.file("p.mdl")) == expected);
}

TEST_F(EditToolTest, ExitStatusTellsWhatHappened)
{
    // One MATE chunk of 120 * 1025 bytes holds 1025 records, one more than the 1024 limit named in
    // the error.
    testing::ByteBuilder tooMany;
    tooMany.Chunk("MATE", 120 * 1025).Fill(120 * 1025);
    testing::WriteFileBytes(dir.file("many.mdl"), tooMany.bytes());
    // "{]" is JSON that cannot be parsed.
    testing::WriteFileBytes(dir.file("bad.json"), Bytes{'{', ']'});

    // Each row gives the arguments, the expected exit status and a piece of stderr. The table
    // shows 1 for a file that cannot be opened or read, 2 for a failed scan, and 64 for bad
    // arguments, selectors, values or JSON.
    const struct {
        std::string arguments;
        int exitCode;
        std::string error;
    } cases[] = {
        {"--select all SpecularPower=2 " + File("missing.mdl") + " " + File("a.mdl"), 1,
         "missing.mdl: cannot be opened: " + std::string(std::strerror(ENOENT))},
        {"--select all SpecularPower=2 " + File("many.mdl"), 2,
         "many.mdl: the scan failed: more than 1024 materials"},
        {"--select 3:1 SpecularPower=2 " + File("a.mdl"), 64, "'3:1' matches no material"},
        {"--select all DiffuseTexture=5 " + File("a.mdl"), 64, "not below the number of texture"},
        {"--select all SpecularPower=fast " + File("a.mdl"), 64, "'SpecularPower=fast'"},
        {"--select all Shininess=1 " + File("a.mdl"), 64, "unknown field 'Shininess'"},
        {"--select 1:x SpecularPower=1 " + File("a.mdl"), 64, "'1:x' is not a selector"},
        {"SpecularPower=1 " + File("a.mdl"), 64, "no --select"},
        {"--select all " + File("a.mdl"), 64, "no FIELD=VALUE"},
        {"--select all SpecularPower=1", 64, "no model file"},
        {"--frobnicate " + File("a.mdl"), 64, "unknown option '--frobnicate'"},
        {"--apply " + File("bad.json") + " " + File("a.mdl"), 64, "bad.json: "},
        {"--apply " + File("none.json") + " " + File("a.mdl"), 1, "none.json: cannot be read"},
        {"--apply " + File("bad.json") + " --select all " + File("a.mdl"), 64, "--apply takes no"},
    };
    // Each row is a separate process. The files are checked only after all rows have run.
    for (const auto &c : cases) {
        const auto run = RunEdit(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.arguments << "\n" << run.err;
    }
    // The good file beside the missing one was left alone, as every other.
    EXPECT_TRUE(Read("a.mdl") == model.bytes);
    EXPECT_TRUE(Read("b.mdl") == model.bytes);

    // --help exits 0 and its text, on stdout, describes the exit statuses.
    const auto help = RunEdit("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("exit status"), std::string::npos);
}

// One row of the several-files table. errors lists each failing file with the reason printed after
// its path.
struct SeveralFilesCase {
    const char *name;
    std::vector<std::string> files; // "many.mdl" fails its scan, "one.mdl" has one material
    std::string selector;
    int exitCode;
    std::vector<std::pair<std::string, std::string>> errors; // each failing file and why
};

// Makes gtest print the row's name rather than a byte dump of the struct.
void PrintTo(const SeveralFilesCase &row, std::ostream *out)
{
    *out << row.name;
}

class SeveralFilesTest : public EditToolTest,
                         public ::testing::WithParamInterface<SeveralFilesCase> {};

// Every file is opened, scanned, edited and checked before the first byte of any is written:
// one failing file leaves all of them as they were, and every failing file is named.
TEST_P(SeveralFilesTest, OneFailingFileLeavesEveryFileAsItWas)
{
    testing::ByteBuilder tooMany;
    tooMany.Chunk("MATE", 120 * 1025).Fill(120 * 1025);
    testing::WriteFileBytes(dir.file("many.mdl"), tooMany.bytes());
    // A single 120-byte MATE record, so one.mdl has only material 1:1 and the selector 1:2 matches
    // nothing in it.
    testing::WriteFileBytes(dir.file("one.mdl"),
                            testing::ByteBuilder().Chunk("MATE", 120).Fill(120).bytes());
    const Bytes one = Read("one.mdl");

    std::string arguments = "--select " + GetParam().selector + " DetailMapScale=3";
    for (const std::string &file : GetParam().files)
        arguments += " " + File(file.c_str());
    const auto run = RunEdit(arguments);

    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    // On failure nothing goes to stdout, not even the summaries of the files that would have
    // succeeded.
    EXPECT_EQ(run.out, "");
    std::string expected;
    for (const auto &[file, why] : GetParam().errors)
        expected += "hueforge-edit: " + testing::Utf8(dir.file(file)) + ": " + why + "\n";
    expected += "hueforge-edit: no file was written\n";
    EXPECT_EQ(run.err, expected);
    EXPECT_TRUE(Read("a.mdl") == model.bytes);
    EXPECT_TRUE(Read("b.mdl") == model.bytes);
    EXPECT_TRUE(Read("one.mdl") == one);
    for (const char *backup : {"a.mdl.bak", "b.mdl.bak", "one.mdl.bak"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(backup))) << backup;
}

// The statuses show that with several failures the run exits with the highest: 1 for the missing
// file and 2 for the scan give 2.
const SeveralFilesCase SeveralFilesCases[] = {
    {"MissingLast",
     {"a.mdl", "missing.mdl"},
     "all",
     1,
     {{"missing.mdl", "cannot be opened: " + std::string(std::strerror(ENOENT))}}},
    {"MissingFirst",
     {"missing.mdl", "a.mdl", "b.mdl"},
     "all",
     1,
     {{"missing.mdl", "cannot be opened: " + std::string(std::strerror(ENOENT))}}},
    {"EveryFailingFileNamedAndTheHighestStatus",
     {"a.mdl", "missing.mdl", "b.mdl", "many.mdl"},
     "all",
     2,
     {{"missing.mdl", "cannot be opened: " + std::string(std::strerror(ENOENT))},
      {"many.mdl", "the scan failed: more than 1024 materials"}}},
    {"SelectorThatMatchesNothingInOneFile",
     {"a.mdl", "one.mdl", "b.mdl"},
     "1:2",
     64,
     {{"one.mdl", "selector '1:2' matches no material"}}},
};

INSTANTIATE_TEST_SUITE_P(Table, SeveralFilesTest, ::testing::ValuesIn(SeveralFilesCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A backup is made for every file before the first model is written, so one that cannot be
// made stops them all.
TEST_F(EditToolTest, ABackupThatCannotBeMadeLeavesEveryFileAsItWas)
{
    // With ".bak" added, the longest name a folder takes is too long.
    const std::string longName = std::string(251, 'm') + ".mdl";
    // 251 m's plus ".mdl" is a 255-character name. With ".bak" the backup name would be 259
    // characters.
    testing::WriteFileBytes(dir.file(longName), model.bytes);
    const auto run = RunEdit("--select all DetailMapScale=3 " + File("a.mdl") + " " +
                             File(longName.c_str()) + " " + File("b.mdl"));
    // a.mdl comes before the long name and could already have been backed up, yet it is left
    // unchanged like the others.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(longName + ": Could not make the backup copy"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("\nhueforge-edit: no file was written\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    for (const std::string name : {"a.mdl", longName.c_str(), "b.mdl"})
        EXPECT_TRUE(testing::ReadFileBytes(dir.file(name)) == model.bytes) << name;
}

// One row of the read-only table. lastMessage is what stderr must end with after the open failure
// line.
struct ReadOnlyCase {
    const char *name;
    std::vector<std::string> files; // b.mdl is the read-only one
    std::string lastMessage;
};

void PrintTo(const ReadOnlyCase &row, std::ostream *out)
{
    *out << row.name;
}

class ReadOnlyFileTest : public EditToolTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyFileTest, EveryFileIsLeftAloneAndTheMessageSaysWhy)
{
    namespace fs = std::filesystem;
    const auto path = dir.file("b.mdl");
    // Removes every write bit from b.mdl only.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
#ifdef _WIN32
    const std::string reason = "The file is read-only";
#else
    const std::string reason = "Permission denied";
    // Some users, such as root on POSIX, can still open a file without write bits for writing. In
    // that case the test cannot fail the open, so it restores the bit and skips.
    if (std::fstream(path, std::ios::in | std::ios::out)) {
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
        GTEST_SKIP() << "this user may write read-only files";
    }
#endif
    std::string arguments = "--select all SpecularPower=3";
    for (const std::string &file : GetParam().files)
        arguments += " " + File(file.c_str());
    const auto run = RunEdit(arguments);
    // Write permission is restored before the checks, so the file is writable again whatever they
    // find.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);

    EXPECT_EQ(run.exitCode, 1);
    // stderr must be exactly this. Run alone, there is no "no file was written" line after the
    // open failure.
    EXPECT_EQ(run.err, "hueforge-edit: " + testing::Utf8(path) +
                           ": Could not open the file for writing: " + reason + "\n" +
                           GetParam().lastMessage);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Read("a.mdl") == model.bytes);
    EXPECT_TRUE(Read("b.mdl") == model.bytes);
    // No backup of a.mdl either, so the files are opened for writing before any backup is made.
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.mdl.bak")));
}

INSTANTIATE_TEST_SUITE_P(Table, ReadOnlyFileTest,
                         ::testing::Values(ReadOnlyCase{"Alone", {"b.mdl"}, ""},
                                           ReadOnlyCase{"AmongSeveral",
                                                        {"a.mdl", "b.mdl"},
                                                        "hueforge-edit: no file was written\n"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Texture names are Latin-1 in the file; the tools show and read them as UTF-8.
TEST(AccentedTextureNames, ShowWholeSelectInEitherCaseAndAnUnchangedExportApplies)
{
    testing::TempDir dir;
    auto layout = sample::SampleModelLayout();
    // The name is stored as Latin-1 bytes in the file. The lister is expected to give it back as
    // the UTF-8 "Flügel_é.dds".
    layout.textureNames[3] = "Fl\xFCgel_\xE9.dds"; // in place of the canopy's
    const auto model = sample::GenerateModel(layout);
    const auto path = dir.file("wing.mdl");
    testing::WriteFileBytes(path, model.bytes);

    const auto names = RunLister("--textures " + Quoted(path));
    ASSERT_EQ(names.exitCode, 0) << names.err;
    // --textures prints one name per line in table order, with index 3 converted to UTF-8.
    EXPECT_EQ(names.out, "glider_t.dds\nglider_t_bump.dds\nglider_t_spec.dds\nFlügel_é.dds\n"
                         "panel_t.dds\n");

    const auto exported = RunLister("--json " + Quoted(path));
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const auto document = nlohmann::json::parse(exported.out);
    EXPECT_EQ(document["textures"][3], "Flügel_é.dds");
    int shown = 0;
    // Counts the appearances of the name across every material's Textures map. It should be the
    // same three materials that used the canopy texture.
    for (const auto &material : document["materials"])
        for (const auto &[slot, name] : material["Textures"].items())
            shown += name == "Flügel_é.dds";
    EXPECT_EQ(shown, 3);

    testing::WriteFileBytes(dir.file("edits.json"),
                            Bytes(exported.out.begin(), exported.out.end()));
    // An unchanged export with the UTF-8 name must convert back to the same Latin-1 bytes;
    // otherwise the apply would report changes.
    const auto unchanged =
        RunEdit("--apply " + Quoted(dir.file("edits.json")) + " " + Quoted(path));
    EXPECT_EQ(unchanged.exitCode, 0) << unchanged.err;
    EXPECT_EQ(unchanged.out, testing::Utf8(path) + ": 0 materials changed\n");
    EXPECT_TRUE(testing::ReadFileBytes(path) == model.bytes);

    // The upper-case form selects the same materials, so case folding also covers the accented
    // letters.
    for (const char *name : {"Flügel_é.dds", "FLÜGEL_É.DDS"}) {
        const auto selected = RunEdit("--dry-run --select texture=" + std::string(name) +
                                      " SpecularPower=3 " + Quoted(path));
        EXPECT_EQ(selected.exitCode, 0) << name << "\n" << selected.err;
        // Three report lines are expected, as for three matching materials.
        EXPECT_EQ(std::count(selected.out.begin(), selected.out.end(), '\n'), 3) << name;
    }
    // A mixed-case selector also works for a real write.
    const auto written =
        RunEdit("--no-backup --select texture=flügel_é.DDS SpecularPower=3 " + Quoted(path));
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, testing::Utf8(path) + ": 3 materials changed\n");
}

TEST(ListerJson, AFailedScanStillShowsWhatWasRead)
{
    testing::TempDir dir;
    testing::ByteBuilder bytes;
    // A TEXT chunk naming wing.dds precedes a MATE chunk of 1025 records, so the scan fails only
    // after the textures and 1024 materials are read.
    bytes.Chunk("TEXT", 64).Name("wing.dds").Chunk("MATE", 120 * 1025).Fill(120 * 1025);
    testing::WriteFileBytes(dir.file("many.mdl"), bytes.bytes());

    const auto run = RunLister("--json " + Quoted(dir.file("many.mdl")));
    // Exit status 2 and the error go to stderr, while stdout still carries a JSON document with
    // what was read.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "hueforge-list: " + testing::Utf8(dir.file("many.mdl")) +
                           ": the scan failed: more than 1024 materials\n");
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["status"], "Sorry. Having a problem reading this MDL");
    EXPECT_EQ(document["size"], bytes.size());
    EXPECT_EQ(document["textures"], nlohmann::json::array({"wing.dds"}));
    EXPECT_EQ(document["materials"].size(), 1024u);

    // --json together with --textures is rejected as bad arguments.
    EXPECT_EQ(RunLister("--json --textures " + Quoted(dir.file("many.mdl"))).exitCode, 64);
}

} // namespace
} // namespace hueforge
