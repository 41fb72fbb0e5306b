// hueforge-texture writes a texture's picture as PNG, run as a script would run it.
#include "addonfolders.h"
#include "runtool.h"
#include "samepicture.h"

#include <QImage>
#include <gtest/gtest.h>
#include <iterator>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace hueforge {
namespace {

using testing::Quoted;
using testing::Utf8;

// The tree is built in dir/"sim", so dir holds only "sim" and out.png, which the folder count in
// ReplacesAnExistingPictureWhole relies on.
class TextureTool : public ::testing::Test {
protected:
    testing::ToolRun Run(const std::string &arguments) const
    {
        // TestFile lets the environment variable HUEFORGE_TEXTURE_PATH name another copy of the
        // tool.
        return testing::RunTool(testing::TestFile("HUEFORGE_TEXTURE_PATH", HUEFORGE_TEXTURE_PATH),
                                arguments);
    }
    std::string Model() const { return Quoted(tree.model); }

    // Whether the PNG holds the picture the texture file holds, pixel for pixel.
    ::testing::AssertionResult HoldsPictureOf(const QByteArray &png,
                                              const std::filesystem::path &file) const
    {
        // QImage::fromData gives a null image for bytes that are not a PNG, and tree.pictures.at
        // throws if `file` is not one of the pictures the tree recorded.
        return testing::SamePicture(QImage::fromData(png, "PNG"), tree.pictures.at(file));
    }
    QByteArray Written() const
    {
        // Reads the whole output file as raw bytes for QImage to decode.
        const testing::Bytes bytes = testing::ReadFileBytes(out);
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }

    testing::TempDir dir;
    const testing::AddonFolders tree = testing::MakeAddonFolders(dir.path() / "sim");
    const std::filesystem::path out = dir.file("out.png");
};

TEST_F(TextureTool, WritesThePictureTheWayItsPainterSeesIt)
{
    const auto blue = tree.aircraft / "Texture.Blue";
    // A texture is picked by its name in any letter case or by its index. "CANOPY_T.DDS" is
    // expected to come from a .BMP file, and --livery or --simulator change where the tool looks.
    const struct {
        std::string arguments;
        std::filesystem::path file;
    } cases[] = {
        {Model() + " glider_t.dds", blue / "Glider_T.dds"},
        {Model() + " 0", blue / "Glider_T.dds"},
        {Model() + " CANOPY_T.DDS", blue / "canopy_t.BMP"},
        {Model() + " 2", tree.aircraft / "texture" / "Shared_T.dds"},
        {"--livery red " + Model() + " 0", tree.aircraft / "texture.red" / "GLIDER_T.DDS"},
        {"--simulator " + Quoted(tree.simulator) + " " + Model() + " GLOBAL_T.DDS",
         tree.simulator / "Texture" / "global_t.dds"},
    };
    for (const auto &c : cases) {
        // Removing the output first keeps a picture left by the previous case from passing this
        // one.
        std::filesystem::remove(out);
        const auto run = Run("-o " + Quoted(out) + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_TRUE(HoldsPictureOf(Written(), c.file)) << c.arguments;
    }

    // "-o -" sends the PNG to standard output.
    const auto toOutput = Run("-o - " + Model() + " 0");
    EXPECT_EQ(toOutput.exitCode, 0) << toOutput.err;
    EXPECT_TRUE(HoldsPictureOf(QByteArray::fromStdString(toOutput.out), blue / "Glider_T.dds"));
}

TEST_F(TextureTool, ExitStatusTellsWhatWentWrong)
{
    // 1025 records of 120 bytes, one more than the scan's limit, as in the lister's test.
    testing::ByteBuilder tooMany;
    tooMany.Chunk("MATE", 120 * 1025).Fill(120 * 1025);
    testing::WriteFileBytes(dir.file("many.mdl"), tooMany.bytes());
    const std::string o = "-o " + Quoted(out) + " ";
    const auto blue = Utf8(tree.aircraft / "Texture.Blue");
    // Status 1 is a texture that cannot be found or a model that cannot be read, 2 a file that is
    // not an image, 74 an output that cannot be written, and 64 a usage error such as a missing -o
    // value, an extra argument or an unknown option.
    const struct {
        std::string arguments;
        int exitCode;
        std::string error; // the start of the message
    } cases[] = {
        {o + Model() + " " + Quoted("$PANEL_DISPLAY"), 1,
         "hueforge-texture: $PANEL_DISPLAY: panel texture: drawn by the simulator, no file\n"},
        {o + Model() + " NOWHERE.DDS", 1,
         "hueforge-texture: NOWHERE.DDS: in the simulator's folders (texture.cfg fallback.2 "},
        {o + "--livery red " + Model() + " CANOPY_T.DDS", 1,
         "hueforge-texture: CANOPY_T.DDS: missing; looked in "},
        {o + Model() + " 8", 1,
         "hueforge-texture: " + Utf8(tree.model) + " has no texture \"8\"\n"},
        {o + Model() + " other.dds", 1,
         "hueforge-texture: " + Utf8(tree.model) + " has no texture \"other.dds\"\n"},
        {o + Quoted(dir.file("missing.mdl")) + " 0", 1, "hueforge-texture: cannot open '"},
        {o + Quoted(dir.file("many.mdl")) + " 0", 1,
         "hueforge-texture: " + Utf8(dir.file("many.mdl")) +
             ": the scan failed: more than 1024 materials\n"},
        {o + Model() + " BROKEN_T.DDS", 2,
         "hueforge-texture: " + Utf8(tree.aircraft / "Texture.Blue" / "broken_t.dds") +
             ": not an image: it starts with neither \"DDS \" nor \"BM\"\n"},
        {"-o " + Quoted(dir.file("no folder") / "out.png") + " " + Model() + " 0", 74,
         "hueforge-texture: cannot write '"},
        {o + "--livery green " + Model() + " 0", 64,
         "hueforge-texture: no livery \"green\" uses the model; its liveries: \"Glider Blue\" "
         "\"Glider Red\"\n"},
        {Model() + " 0", 64, "usage: hueforge-texture"},
        {o + Model(), 64, "usage: hueforge-texture"},
        {o + Model() + " 0 1", 64, "usage: hueforge-texture"},
        {o + "--colour " + Model() + " 0", 64, "usage: hueforge-texture"},
        {Model() + " 0 -o", 64, "usage: hueforge-texture"},
    };
    for (const auto &c : cases) {
        const auto run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        // Only the start of each message is compared, since some go on to name the folders
        // searched.
        EXPECT_EQ(run.err.substr(0, c.error.size()), c.error) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        // No failure, whatever its status, may print to standard output or leave an output file
        // behind.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.arguments;
    }

    // --help and --version print to standard output and exit with status 0.
    const auto help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("usage: hueforge-texture")) << help.out;
    const auto version = Run("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("hueforge-texture ")) << version.out;
}

TEST_F(TextureTool, WarnsOfLiveriesTheSimulatorSkips)
{
    // [fltsim.1] is missing, and the expected warning says reading stops there, so [fltsim.2] is
    // reported as skipped while the picture is still written.
    testing::WriteText(tree.aircraft / "Aircraft.CFG", "[fltsim.0]\ntexture=Blue\n"
                                                       "[fltsim.2]\ntexture=red\n");
    const auto run = Run("-o " + Quoted(out) + " " + Model() + " 0");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "hueforge-texture: warning: Aircraft.CFG has no [fltsim.1], where the "
                       "simulator stops reading; skipped: [fltsim.2]\n");
}

TEST_F(TextureTool, ReplacesAnExistingPictureWhole)
{
    // A file already at the output path must be overwritten by the PNG.
    testing::WriteText(out, "the old picture");
    const auto run = Run("-o " + Quoted(out) + " " + Model() + " 0");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(HoldsPictureOf(Written(), tree.aircraft / "Texture.Blue" / "Glider_T.dds"));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2); // sim, out
}

#ifndef _WIN32
TEST_F(TextureTool, WritesToDevicesAndPipes)
{
    // Writing to a device must succeed with nothing on standard error.
    const auto toNull = Run("-o /dev/null " + Model() + " 0");
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    EXPECT_EQ(toNull.err, "");

    // The tool's standard output is the test's pipe.
    const auto toPipe = Run("-o /dev/stdout " + Model() + " 0");
    EXPECT_EQ(toPipe.exitCode, 0) << toPipe.err;
    // The PNG arrives on the tool's own standard output, which is the pipe RunTool reads.
    EXPECT_TRUE(HoldsPictureOf(QByteArray::fromStdString(toPipe.out),
                               tree.aircraft / "Texture.Blue" / "Glider_T.dds"));
}

// Run as an unprivileged user: root writes into any folder.
TEST_F(TextureTool, KeepsTheOldPictureInAReadOnlyFolder)
{
    const auto folder = dir.path() / "pictures";
    const auto old = folder / "out.png";
    testing::WriteText(old, "the old picture");
    // Without owner write permission, the folder refuses new or renamed files, while the old file
    // can still be read.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    // Restores write permission when the test ends, whether it passes, fails or is skipped, so the
    // temporary folder can be removed afterwards.
    struct Writable {
        std::filesystem::path folder;
        ~Writable()
        {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        }
    } restore{folder};
    // Write access is checked rather than assumed, since a privileged user passes the check even
    // on a read-only folder.
    if (::access(folder.c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user may write into a read-only folder";

    const auto run = Run("-o " + Quoted(old) + " " + Model() + " 0");
    // The write is refused with status 74, the old content is kept, and no second file is left in
    // the folder.
    EXPECT_EQ(run.exitCode, 74);
    EXPECT_TRUE(run.err.starts_with("hueforge-texture: cannot write '" + Utf8(old) + "': "))
        << run.err;
    const testing::Bytes kept = testing::ReadFileBytes(old);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}
#endif

} // namespace
} // namespace hueforge
