// Runs the hueforge-list executable as a script would.
#include "materialrecord.h"
#include "modelgen.h"
#include "runtool.h"
#include "testfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hueforge {
namespace {

using testing::Bytes;
using testing::Quoted;

// Passes `arguments` on as the rest of a command line, so every path in it must go through Quoted,
// and on POSIX the shell also acts on redirections in it such as ">/dev/full".
testing::ToolRun RunLister(const std::string &arguments)
{
    return testing::RunTool(testing::ListerPath(), arguments);
}

TEST(Lister, ListsTheSampleModel)
{
    const auto diffuse = RunLister(Quoted(testing::SamplePath()));
    EXPECT_EQ(diffuse.exitCode, 0);
    // "12 Materials found" is 18 characters with its line feed at index 18, so searching from 20
    // finds the end of the second line and the check covers the first two lines; with no second
    // line, find gives npos, npos + 1 wraps to 0, and the empty prefix fails.
    EXPECT_EQ(diffuse.out.substr(0, diffuse.out.find('\n', 20) + 1),
              "12 Materials found\nLOD 01 01 000001C4  FF 7F 00 FF\n");

    const auto power = RunLister("--show 2 --filter 2 " + Quoted(testing::SamplePath()));
    EXPECT_EQ(power.exitCode, 0);
    // The line feeds on both sides make this match one whole output line, not part of a longer
    // one.
    EXPECT_NE(power.out.find("\nOBJ 03 12 00002BD4 32.0000\n"), std::string::npos);

    const auto textures = RunLister("--textures " + Quoted(testing::SamplePath()));
    EXPECT_EQ(textures.exitCode, 0);
    // The whole output is compared, so an extra name or a missing final line feed fails.
    EXPECT_EQ(textures.out, "glider_t.dds\nglider_t_bump.dds\nglider_t_spec.dds\ncanopy_t.dds\n"
                            "panel_t.dds\n");
}

TEST(Lister, ExitStatusTellsWhatHappened)
{
    testing::TempDir dir;
    testing::ByteBuilder tooMany;
    // 120 * 1025 is 123000 bytes, room for 1025 records of the 120 bytes copied into
    // MaterialRecord below, one more than the 1024 the expected message names.
    tooMany.Chunk("MATE", 120 * 1025).Fill(120 * 1025);
    testing::WriteFileBytes(dir.file("many.mdl"), tooMany.bytes());
    // A zero-byte file still exits with status 0, with the message below on standard output.
    testing::WriteFileBytes(dir.file("empty.mdl"), {});

    // Messages name a path in UTF-8, so the expectations are built from the same conversion.
    const std::string many = testing::Utf8(dir.file("many.mdl"));
    const std::string missing = testing::Utf8(dir.file("missing.mdl"));

    struct Case {
        std::string arguments;
        int exitCode;
        std::string out;
        std::string err; // what the messages start with
    };
    // Status 1 is a file that cannot be opened, 2 a failed scan, and 64 a usage error: no file,
    // two files, an option without its value, an unknown option, or the values "--show 3" and
    // "--filter 0".
    const Case cases[] = {
        {Quoted(dir.file("missing.mdl")), 1, "",
         "hueforge-list: cannot open '" + missing + "': " + std::strerror(ENOENT) + "\n"},
        {Quoted(dir.file("many.mdl")), 2, "",
         "hueforge-list: " + many + ": the scan failed: more than 1024 materials\n"},
        {"--textures " + Quoted(dir.file("many.mdl")), 2, "",
         "hueforge-list: " + many + ": the scan failed: more than 1024 materials\n"},
        {Quoted(dir.file("empty.mdl")), 0, "No materials found. This may be an old format MDL\n",
         ""},
        {"", 64, "", "usage: "},
        {"--show 3 " + Quoted(dir.file("empty.mdl")), 64, "", "usage: "},
        {"--filter 0 " + Quoted(dir.file("empty.mdl")), 64, "", "usage: "},
        {"--show " + Quoted(dir.file("empty.mdl")), 64, "", "usage: "},
        {"--colour " + Quoted(dir.file("empty.mdl")), 64, "", "usage: "},
        {Quoted(dir.file("empty.mdl")) + " " + Quoted(dir.file("empty.mdl")), 64, "", "usage: "},
    };
    for (const auto &c : cases) {
        const auto result = RunLister(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(result.out, c.out) << c.arguments;
        // Only as much of standard error as the expectation's length is compared; an empty
        // expectation would match anything, so the next check requires both to be empty or both to
        // be non-empty.
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err) << c.arguments;
        EXPECT_EQ(result.err.empty(), c.err.empty()) << c.arguments << "\n" << result.err;
    }
}

#ifndef _WIN32
// A full disk or a reader that went away is no failed scan: the output has its own status.
TEST(Lister, OutputThatCannotBeWrittenHasItsOwnExitStatus)
{
    // Each option string ends in a space so it joins the quoted path; the shell sends standard
    // output to /dev/full, where every write fails with ENOSPC.
    for (const std::string options : {"", "--textures ", "--json "}) {
        const auto full = RunLister(options + Quoted(testing::SamplePath()) + " >/dev/full");
        EXPECT_EQ(full.exitCode, 74) << options;
        EXPECT_EQ(full.err, std::string("hueforge-list: cannot write the output: ") +
                                std::strerror(ENOSPC) + "\n")
            << options;
    }

    // An export far larger than a pipe holds, read by a reader that stops after one byte. The
    // shell ignores SIGPIPE, as a script's host may, so the write itself fails.
    testing::TempDir dir;
    testing::ByteBuilder large;
    // 120 * 1024 is 1024 records, exactly the count that many.mdl exceeds by one, so this scan
    // passes and --json has a long export to write.
    large.Chunk("MATE", 120 * 1024).Fill(120 * 1024);
    testing::WriteFileBytes(dir.file("large.mdl"), large.bytes());
    // The pipeline's status is head's, so the echo inside the braces writes the lister's own
    // status to this file.
    const auto status = dir.file("status");
    // head -c 1 exits after one byte and closes the pipe's read end; the trap makes the shell
    // ignore SIGPIPE, the lister inherits that, and its later writes fail with EPIPE instead of
    // ending it.
    const std::string script = "trap '' PIPE\n{ " + Quoted(testing::ListerPath()) + " --json " +
                               Quoted(dir.file("large.mdl")) + "; echo $? >" + Quoted(status) +
                               "; } | head -c 1 >/dev/null\n";
    testing::WriteFileBytes(dir.file("run.sh"), Bytes(script.begin(), script.end()));
    const auto closed = testing::RunTool("sh", Quoted(dir.file("run.sh")));
    // Status 0 belongs to the pipeline, so it comes from head; the lister's standard error reaches
    // this run's error stream through sh.
    EXPECT_EQ(closed.exitCode, 0) << closed.err;
    // ReadAndRemove also deletes the status file, so no leftover stays in the temporary folder.
    EXPECT_EQ(testing::ReadAndRemove(status), "74\n");
    EXPECT_EQ(closed.err, std::string("hueforge-list: cannot write the output: ") +
                              std::strerror(EPIPE) + "\n");
}
#endif

// One choice on every system: the tools write "\n" line ends and UTF-8, byte for byte the
// same on Windows as on Linux, in output and in messages.
TEST(Lister, LinesEndInALineFeedAlone)
{
    testing::TempDir dir;
    const std::string runs[] = {
        Quoted(testing::SamplePath()),
        "--textures " + Quoted(testing::SamplePath()),
        "--json " + Quoted(testing::SamplePath()),
        "--help",
        "--show 9 " + Quoted(testing::SamplePath()),
        Quoted(dir.file("missing.mdl")),
    };
    for (const auto &arguments : runs) {
        const auto run = RunLister(arguments);
        // Takes whichever stream got text: standard output for a listing or help, standard error
        // for the failing runs. The assertion keeps back() from being called on an empty string.
        const std::string &text = run.out.empty() ? run.err : run.out;
        ASSERT_FALSE(text.empty()) << arguments;
        EXPECT_EQ(text.back(), '\n') << arguments;
        // A carriage return anywhere fails, not only one before a line feed.
        EXPECT_EQ(run.out.find('\r'), std::string::npos) << arguments;
        EXPECT_EQ(run.err.find('\r'), std::string::npos) << arguments;
    }
    EXPECT_EQ(RunLister(Quoted(dir.file("missing.mdl"))).err,
              "hueforge-list: cannot open '" + testing::Utf8(dir.file("missing.mdl")) +
                  "': " + std::strerror(ENOENT) + "\n");
}

// File names reach the tools whole, whatever their letters, and come back out as UTF-8. The
// omega is in no Western code page: only arguments read as UTF-16 carry it on Windows.
TEST(ToolsWithNonAsciiNames, GenerateListAndEditAModel)
{
    testing::TempDir dir;
    // The folder and file names hold letters outside ASCII and a space, so each tool must pass the
    // path through intact.
    const auto folder = dir.path() / testing::PathFromUtf8("Modèles");
    std::filesystem::create_directories(folder);
    const auto model = folder / testing::PathFromUtf8("Ä320 Ω.mdl");
    const std::string name = testing::Utf8(model);
    const auto sampleBytes = sample::GenerateModel(sample::SampleModelLayout());

    const auto generated = testing::RunTool(testing::GeneratorPath(), Quoted(model));
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    // The generator, given only a path, must write the same bytes as the sample layout built in
    // this process.
    ASSERT_TRUE(testing::ReadFileBytes(model) == sampleBytes.bytes);

    const auto listed = RunLister(Quoted(model));
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.substr(0, listed.out.find('\n') + 1), "12 Materials found\n");
    // Thirteen line feeds: the header line and twelve more.
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 13);

    const auto exported = RunLister("--json " + Quoted(model));
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    // The export's "file" field must equal the path in UTF-8.
    EXPECT_EQ(nlohmann::json::parse(exported.out)["file"], name);

    // The test expects "--select 1:1" to reach the record at materialOffsets[0] and to change
    // nothing else in the file.
    const auto edited = testing::RunTool(testing::EditorToolPath(),
                                         "--select 1:1 SpecularPower=2 " + Quoted(model));
    EXPECT_EQ(edited.exitCode, 0) << edited.err;
    EXPECT_EQ(edited.out, name + ": 1 materials changed\n");
    MaterialRecord record;
    const auto offset = std::size_t(sampleBytes.materialOffsets[0]);
    // Builds the expected file: the first record's 120 bytes are copied out, given the new
    // specular power by MaterialRecord and copied back, so the editor must write that record
    // exactly as MaterialRecord does.
    std::copy_n(sampleBytes.bytes.begin() + std::ptrdiff_t(offset), 120, record.Bytes.begin());
    record.SetSpecularPower(2.0f);
    auto expected = sampleBytes.bytes;
    std::copy(record.Bytes.begin(), record.Bytes.end(), expected.begin() + std::ptrdiff_t(offset));
    EXPECT_TRUE(testing::ReadFileBytes(model) == expected);

    const auto missing = folder / testing::PathFromUtf8("Ö.mdl");
    // A missing file with a non-ASCII name gives status 1 and a message that names the path in
    // UTF-8.
    const auto notFound = RunLister(Quoted(missing));
    EXPECT_EQ(notFound.exitCode, 1);
    EXPECT_EQ(notFound.err, "hueforge-list: cannot open '" + testing::Utf8(missing) +
                                "': " + std::strerror(ENOENT) + "\n");
}

TEST(SampleModel, MatchesItsGenerator)
{
    // The checked-in samples must equal freshly generated bytes; the failure text says how to
    // regenerate them.
    const auto generated = sample::GenerateModel(sample::SampleModelLayout()).bytes;
    EXPECT_TRUE(testing::ReadFileBytes(testing::SamplePath()) == generated)
        << "samples/sample.mdl is out of date: run hueforge-mdlgen samples/sample.mdl";
    const auto prepar3d = sample::GenerateModel(sample::Prepar3DSampleModelLayout()).bytes;
    EXPECT_TRUE(testing::ReadFileBytes(testing::Prepar3DSamplePath()) == prepar3d)
        << "samples/sample-p3d.mdl is out of date: run "
           "hueforge-mdlgen --p3d samples/sample-p3d.mdl";
}

TEST(Lister, ListsAPrepar3DModelAndExportsItsForm)
{
    const auto listed = RunLister(Quoted(testing::Prepar3DSamplePath()));
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    // The Prepar3D sample begins with the same two lines as the plain sample.
    EXPECT_EQ(listed.out.substr(0, listed.out.find('\n', 20) + 1),
              "12 Materials found\nLOD 01 01 000001C4  FF 7F 00 FF\n");
    EXPECT_NE(listed.out.find("\nLOD 03 12 00003670  91 7F 6D FF\n"), std::string::npos);

    const auto exported = RunLister("--json " + Quoted(testing::Prepar3DSamplePath()));
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const auto document = nlohmann::json::parse(exported.out);
    // The Prepar3D sample reports the form "PV20" and a "MAT3" chunk for its twelfth material; the
    // plain sample below reports "MDLX".
    EXPECT_EQ(document["form"], "PV20");
    EXPECT_EQ(document["materials"][11]["Chunk"], "MAT3");
    EXPECT_EQ(document["materials"][11]["Extra"], "00000041"); // 8.0

    EXPECT_EQ(
        nlohmann::json::parse(RunLister("--json " + Quoted(testing::SamplePath())).out)["form"],
        "MDLX");
    testing::TempDir dir;
    // A file holding only the four bytes "RIFF" still exports, with a null "form".
    testing::WriteFileBytes(dir.file("bare.mdl"), testing::ByteBuilder().Text("RIFF").bytes());
    EXPECT_TRUE(
        nlohmann::json::parse(RunLister("--json " + Quoted(dir.file("bare.mdl"))).out)["form"]
            .is_null());
}

TEST(ModelGenerator, WritesThePrepar3DBuildOfTheSample)
{
    testing::TempDir dir;
    // With --p3d the generator writes the Prepar3D layout instead of the plain one.
    const auto run =
        testing::RunTool(testing::GeneratorPath(), "--p3d " + Quoted(dir.file("p.mdl")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(testing::ReadFileBytes(dir.file("p.mdl")) ==
                sample::GenerateModel(sample::Prepar3DSampleModelLayout()).bytes);
}

// A size is read whole: a negative, huge or partly numeric one used to ask for an enormous
// model, or an empty one.
TEST(ModelGenerator, RefusesASizeThatIsNotAWholeNumberOfMiBInRange)
{
    testing::TempDir dir;
    // "0" and "1025" are refused as out of range; the shell quoting in "''" and "' 5'" hands the
    // tool an empty argument and one with a leading space.
    for (const std::string size :
         {"-5", "abc", "1.5", "0", "1025", "99999999999", "4x", "''", "' 5'"}) {
        const auto run =
            testing::RunTool(testing::GeneratorPath(), Quoted(dir.file("big.mdl")) + " " + size);
        EXPECT_EQ(run.exitCode, 64) << size;
        EXPECT_NE(run.err.find("usage: hueforge-mdlgen"), std::string::npos) << size;
        // A refused size must leave no file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.file("big.mdl"))) << size;
    }
    // "--large" with only a path is also a usage error.
    EXPECT_EQ(
        testing::RunTool(testing::GeneratorPath(), "--large " + Quoted(dir.file("x.mdl"))).exitCode,
        64);
}

} // namespace
} // namespace hueforge
