// Runs the hueforge-list executable as a script would.
#include "materialrecord.h"
#include "modelgen.h"
#include "runtool.h"
#include "testfiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hueforge {
namespace {

using testing::Quoted;

testing::ToolRun RunLister(const std::string &arguments)
{
    return testing::RunTool(HUEFORGE_LIST_PATH, arguments);
}

TEST(Lister, ListsTheSampleModel)
{
    const auto diffuse = RunLister(Quoted(HUEFORGE_SAMPLE_PATH));
    EXPECT_EQ(diffuse.exitCode, 0);
    EXPECT_EQ(diffuse.out.substr(0, diffuse.out.find('\n', 20) + 1),
              "12 Materials found\nLOD 01 01 000001C4  FF 7F 00 FF\n");

    const auto power = RunLister("--show 2 --filter 2 " + Quoted(HUEFORGE_SAMPLE_PATH));
    EXPECT_EQ(power.exitCode, 0);
    EXPECT_NE(power.out.find("\nOBJ 03 12 00002BD4 32.0000\n"), std::string::npos);

    const auto textures = RunLister("--textures " + Quoted(HUEFORGE_SAMPLE_PATH));
    EXPECT_EQ(textures.exitCode, 0);
    EXPECT_EQ(textures.out, "glider_t.dds\nglider_t_bump.dds\nglider_t_spec.dds\ncanopy_t.dds\n"
                            "panel_t.dds\n");
}

TEST(Lister, ExitStatusTellsWhatHappened)
{
    testing::TempDir dir;
    testing::ByteBuilder tooMany;
    tooMany.Chunk("MATE", 120 * 1025).Fill(120 * 1025);
    testing::WriteFileBytes(dir.file("many.mdl"), tooMany.bytes());
    testing::WriteFileBytes(dir.file("empty.mdl"), {});

    struct Case {
        std::string arguments;
        int exitCode;
        std::string out;
    };
    const Case cases[] = {
        {Quoted(dir.file("missing.mdl")), 1, ""},
        {Quoted(dir.file("many.mdl")), 2, ""},
        {Quoted(dir.file("empty.mdl")), 0, "No materials found. This may be an old format MDL\n"},
        {"", 64, ""},
        {"--show 3 " + Quoted(dir.file("empty.mdl")), 64, ""},
        {"--filter 0 " + Quoted(dir.file("empty.mdl")), 64, ""},
        {"--show " + Quoted(dir.file("empty.mdl")), 64, ""},
        {"--colour " + Quoted(dir.file("empty.mdl")), 64, ""},
        {Quoted(dir.file("empty.mdl")) + " " + Quoted(dir.file("empty.mdl")), 64, ""},
    };
    for (const auto &c : cases) {
        const auto result = RunLister(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(result.out, c.out) << c.arguments;
    }
}

// One choice on every system: the tools write "\n" line ends and UTF-8, byte for byte the
// same on Windows as on Linux, in output and in messages.
TEST(Lister, LinesEndInALineFeedAlone)
{
    testing::TempDir dir;
    const std::string runs[] = {
        Quoted(HUEFORGE_SAMPLE_PATH),
        "--textures " + Quoted(HUEFORGE_SAMPLE_PATH),
        "--json " + Quoted(HUEFORGE_SAMPLE_PATH),
        "--help",
        "--show 9 " + Quoted(HUEFORGE_SAMPLE_PATH),
        Quoted(dir.file("missing.mdl")),
    };
    for (const auto &arguments : runs) {
        const auto run = RunLister(arguments);
        const std::string &text = run.out.empty() ? run.err : run.out;
        ASSERT_FALSE(text.empty()) << arguments;
        EXPECT_EQ(text.back(), '\n') << arguments;
        EXPECT_EQ(run.out.find('\r'), std::string::npos) << arguments;
        EXPECT_EQ(run.err.find('\r'), std::string::npos) << arguments;
    }
    EXPECT_EQ(RunLister(Quoted(dir.file("missing.mdl"))).err,
              "hueforge-list: cannot open '" + testing::Utf8(dir.file("missing.mdl")) + "'\n");
}

// File names reach the tools whole, whatever their letters, and come back out as UTF-8. The
// omega is in no Western code page: only arguments read as UTF-16 carry it on Windows.
TEST(ToolsWithNonAsciiNames, GenerateListAndEditAModel)
{
    testing::TempDir dir;
    const auto folder = dir.path() / testing::PathFromUtf8("Modèles");
    std::filesystem::create_directories(folder);
    const auto model = folder / testing::PathFromUtf8("Ä320 Ω.mdl");
    const std::string name = testing::Utf8(model);
    const auto sampleBytes = sample::GenerateModel(sample::SampleModelLayout());

    const auto generated = testing::RunTool(HUEFORGE_MDLGEN_PATH, Quoted(model));
    ASSERT_EQ(generated.exitCode, 0) << generated.err;
    ASSERT_TRUE(testing::ReadFileBytes(model) == sampleBytes.bytes);

    const auto listed = RunLister(Quoted(model));
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.substr(0, listed.out.find('\n') + 1), "12 Materials found\n");
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 13);

    const auto exported = RunLister("--json " + Quoted(model));
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(nlohmann::json::parse(exported.out)["file"], name);

    const auto edited =
        testing::RunTool(HUEFORGE_EDIT_PATH, "--select 1:1 SpecularPower=2 " + Quoted(model));
    EXPECT_EQ(edited.exitCode, 0) << edited.err;
    EXPECT_EQ(edited.out, name + ": 1 materials changed\n");
    MaterialRecord record;
    const auto offset = std::size_t(sampleBytes.materialOffsets[0]);
    std::copy_n(sampleBytes.bytes.begin() + std::ptrdiff_t(offset), 120, record.Bytes.begin());
    record.SetSpecularPower(2.0f);
    auto expected = sampleBytes.bytes;
    std::copy(record.Bytes.begin(), record.Bytes.end(), expected.begin() + std::ptrdiff_t(offset));
    EXPECT_TRUE(testing::ReadFileBytes(model) == expected);

    const auto missing = folder / testing::PathFromUtf8("Ö.mdl");
    const auto notFound = RunLister(Quoted(missing));
    EXPECT_EQ(notFound.exitCode, 1);
    EXPECT_EQ(notFound.err, "hueforge-list: cannot open '" + testing::Utf8(missing) + "'\n");
}

TEST(SampleModel, MatchesItsGenerator)
{
    const auto generated = sample::GenerateModel(sample::SampleModelLayout()).bytes;
    EXPECT_TRUE(testing::ReadFileBytes(HUEFORGE_SAMPLE_PATH) == generated)
        << "samples/sample.mdl is out of date: run hueforge-mdlgen samples/sample.mdl";
    const auto prepar3d = sample::GenerateModel(sample::Prepar3DSampleModelLayout()).bytes;
    EXPECT_TRUE(testing::ReadFileBytes(HUEFORGE_P3D_SAMPLE_PATH) == prepar3d)
        << "samples/sample-p3d.mdl is out of date: run "
           "hueforge-mdlgen --p3d samples/sample-p3d.mdl";
}

TEST(Lister, ListsAPrepar3DModelAndExportsItsForm)
{
    const auto listed = RunLister(Quoted(HUEFORGE_P3D_SAMPLE_PATH));
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.substr(0, listed.out.find('\n', 20) + 1),
              "12 Materials found\nLOD 01 01 000001C4  FF 7F 00 FF\n");
    EXPECT_NE(listed.out.find("\nLOD 03 12 00003670  91 7F 6D FF\n"), std::string::npos);

    const auto exported = RunLister("--json " + Quoted(HUEFORGE_P3D_SAMPLE_PATH));
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const auto document = nlohmann::json::parse(exported.out);
    EXPECT_EQ(document["form"], "PV20");
    EXPECT_EQ(document["materials"][11]["Chunk"], "MAT3");
    EXPECT_EQ(document["materials"][11]["Extra"], "00000041"); // 8.0

    EXPECT_EQ(
        nlohmann::json::parse(RunLister("--json " + Quoted(HUEFORGE_SAMPLE_PATH)).out)["form"],
        "MDLX");
    testing::TempDir dir;
    testing::WriteFileBytes(dir.file("bare.mdl"), testing::ByteBuilder().Text("RIFF").bytes());
    EXPECT_TRUE(
        nlohmann::json::parse(RunLister("--json " + Quoted(dir.file("bare.mdl"))).out)["form"]
            .is_null());
}

TEST(ModelGenerator, WritesThePrepar3DBuildOfTheSample)
{
    testing::TempDir dir;
    const auto run = testing::RunTool(HUEFORGE_MDLGEN_PATH, "--p3d " + Quoted(dir.file("p.mdl")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(testing::ReadFileBytes(dir.file("p.mdl")) ==
                sample::GenerateModel(sample::Prepar3DSampleModelLayout()).bytes);
}

// A size is read whole: a negative, huge or partly numeric one used to ask for an enormous
// model, or an empty one.
TEST(ModelGenerator, RefusesASizeThatIsNotAWholeNumberOfMiBInRange)
{
    testing::TempDir dir;
    for (const std::string size :
         {"-5", "abc", "1.5", "0", "1025", "99999999999", "4x", "''", "' 5'"}) {
        const auto run =
            testing::RunTool(HUEFORGE_MDLGEN_PATH, Quoted(dir.file("big.mdl")) + " " + size);
        EXPECT_EQ(run.exitCode, 64) << size;
        EXPECT_NE(run.err.find("usage: hueforge-mdlgen"), std::string::npos) << size;
        EXPECT_FALSE(std::filesystem::exists(dir.file("big.mdl"))) << size;
    }
    EXPECT_EQ(
        testing::RunTool(HUEFORGE_MDLGEN_PATH, "--large " + Quoted(dir.file("x.mdl"))).exitCode,
        64);
}

} // namespace
} // namespace hueforge
