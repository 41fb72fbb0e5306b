// hueforge-export run as a user runs it: the glTF it writes read back with tinygltf, its
// usage and its exit codes.
#include "modelgen.h"
#include "modelgeometry.h"
#include "modelscanner.h"
#include "runtool.h"
#include "testfiles.h"
#include "texturefiles.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <tiny_gltf.h>

namespace hueforge {
namespace {

using testing::Quoted;

// Runs the export tool on a generated add-on and reads the glTF or GLB it writes back with
// tinygltf. The result is compared with what the project's own scanner and geometry reader find in
// the same model bytes. AddOn lays out model/glider.mdl with texture/glider_t.dds beside it, and
// the other textures the model names are absent, so the tool's missing-texture warnings are part
// of what is checked. Further tests cover --lod, the generator tool's output, and exit statuses
// from a table whose placeholder words become quoted paths. TextureSize is the width and height of
// the one texture written and expected back.
constexpr int TextureSize = 8;

// HUEFORGE_EXPORT_PATH is a build-time macro giving the tool's location.
testing::ToolRun Export(const std::string &arguments)
{
    return testing::RunTool(HUEFORGE_EXPORT_PATH, arguments);
}

// An add-on as the simulator lays it out: the model in its folder, "texture" beside it with
// the first of the model's textures in it.
struct AddOn {
    testing::TempDir dir;
    std::filesystem::path model;
    sample::GeneratedModel generated;

    // generated is kept so tests can scan the same bytes in-process. Only glider_t.dds is written,
    // as an A8R8G8B8 DDS of TextureSize square.
    explicit AddOn(const sample::ModelLayout &layout) : generated(sample::GenerateModel(layout))
    {
        std::filesystem::create_directories(dir.path() / "model");
        std::filesystem::create_directories(dir.path() / "texture");
        model = dir.path() / "model" / "glider.mdl";
        testing::WriteFileBytes(model, generated.bytes);
        const auto picture = testing::ExactDxtImage(TextureSize, TextureSize, false, false);
        testing::WriteFileBytes(dir.path() / "texture" / "glider_t.dds",
                                testing::A8R8G8B8Dds(picture));
    }
};

// Chooses the binary loader for a .glb extension and the text loader otherwise. Warnings are
// appended to problems, so a failed load reports both, and the loader's result is returned.
bool Load(const std::filesystem::path &file, tinygltf::Model &model, std::string &problems)
{
    tinygltf::TinyGLTF loader;
    std::string warnings;
    const std::string name = testing::Utf8(file);
    const bool loaded = file.extension() == ".glb"
                            ? loader.LoadBinaryFromFile(&model, &problems, &warnings, name)
                            : loader.LoadASCIIFromFile(&model, &problems, &warnings, name);
    problems += warnings;
    return loaded;
}

struct ExportCase {
    const char *name;
    bool prepar3d;
    const char *extension;
};

class ExportedModel : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportedModel, HoldsEachMaterialsTrianglesExtentsAndExtras)
{
    const ExportCase &c = GetParam();
    auto layout = sample::MeshSampleModelLayout();
    if (c.prepar3d)
        layout = sample::Prepar3DLayout(layout);
    AddOn addOn(layout);
    const auto out = addOn.dir.path() / (std::string("glider.") + c.extension);
    const auto run = Export("-o " + Quoted(out) + " " + Quoted(addOn.model));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.empty());
    // The other textures are not there, and the tool says so.
    EXPECT_NE(run.err.find("texture 'canopy_t.dds': missing"), std::string::npos) << run.err;

    tinygltf::Model gltf;
    std::string problems;
    ASSERT_TRUE(Load(out, gltf, problems)) << problems;

    // What the export should hold: the first level of each table, by material row.
    auto materials = std::make_unique<MaterialTable>();
    auto names = std::make_unique<TextureNameTable>();
    ASSERT_EQ(ScanModelBytes(addOn.generated.bytes, *materials, *names).Outcome,
              ScanOutcome::Scanned);
    const auto geometry = ReadModelGeometryBytes(addOn.generated.bytes);
    ASSERT_EQ(geometry.Outcome, GeometryOutcome::Read);
    std::map<int, std::size_t> expectedTriangles;
    Box3 expectedBox;
    for (const ModelLod &lod : geometry.Geometry.Lods) {
        // Only parts at level 100 are counted, so the export is expected to hold that level when
        // --lod is not given.
        if (lod.Level != 100)
            continue;
        for (const ModelPart &part : lod.Parts) {
            // Several parts can share a material row, so their triangle counts are summed per row.
            expectedTriangles[part.MaterialRow] += part.TriangleCount;
            expectedBox.Add(part.Bounds);
        }
    }

    std::map<int, std::size_t> triangles;
    Box3 box;
    for (const tinygltf::Mesh &mesh : gltf.meshes) {
        for (const tinygltf::Primitive &primitive : mesh.primitives) {
            const tinygltf::Material &material = gltf.materials[std::size_t(primitive.material)];
            EXPECT_EQ(material.name, mesh.name);
            // Each primitive's material carries its row in extras, which ties it back to the
            // reference maps.
            const int row = material.extras.Get("Row").GetNumberAsInt();
            // Triangle lists: three indices per triangle.
            triangles[row] += gltf.accessors[std::size_t(primitive.indices)].count / 3;
            // Prepar3D exports use 32-bit indices and FSX exports 16-bit ones.
            EXPECT_EQ(gltf.accessors[std::size_t(primitive.indices)].componentType,
                      c.prepar3d ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT
                                 : TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
            const auto &positions =
                gltf.accessors[std::size_t(primitive.attributes.at("POSITION"))];
            // Mirrored in x: the simulator's space is left-handed.
            box.Add(Vector3{-float(positions.maxValues[0]), float(positions.minValues[1]),
                            float(positions.minValues[2])});
            box.Add(Vector3{-float(positions.minValues[0]), float(positions.maxValues[1]),
                            float(positions.maxValues[2])});
        }
    }
    EXPECT_EQ(triangles, expectedTriangles);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // Float positions after mirroring are compared within 1e-4.
        EXPECT_NEAR(box.Min[axis], expectedBox.Min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(box.Max[axis], expectedBox.Max[axis], 1e-4f) << "axis " << axis;
    }

    // One glTF material per material row that has triangles at that level.
    ASSERT_EQ(gltf.materials.size(), expectedTriangles.size());
    for (const tinygltf::Material &material : gltf.materials) {
        const int row = material.extras.Get("Row").GetNumberAsInt();
        const MaterialEntry &entry = materials->Entries[std::size_t(row)];
        EXPECT_EQ(material.extras.Get("Block").GetNumberAsInt(), entry.BlockNumber);
        // Position is the row counted from 1.
        EXPECT_EQ(material.extras.Get("Position").GetNumberAsInt(), row + 1);
        EXPECT_EQ(material.extras.Get("FileOffset").GetNumberAsInt(), entry.FileOffset);
        EXPECT_EQ(material.extras.Get("Chunk").Get<std::string>(), c.prepar3d ? "MAT3" : "MATE");
        const int texture = materials->Records[std::size_t(row)].Int(RecordOffset::DiffuseTexture);
        EXPECT_EQ(material.extras.Get("DiffuseTexture").Get<std::string>(),
                  std::string(names->Name(texture)));
        const int gltfTexture = material.pbrMetallicRoughness.baseColorTexture.index;
        // Only materials whose diffuse texture index is 0, glider_t.dds, the one file on disk, get
        // a base colour texture. The rest must have none.
        if (texture != 0) {
            EXPECT_EQ(gltfTexture, -1) << material.name;
            continue;
        }
        ASSERT_GE(gltfTexture, 0) << material.name;
        const auto &image =
            gltf.images[std::size_t(gltf.textures[std::size_t(gltfTexture)].source)];
        // The DDS comes back embedded as a PNG of the same size.
        EXPECT_EQ(image.mimeType, "image/png");
        EXPECT_EQ(image.width, TextureSize);
        EXPECT_EQ(image.height, TextureSize);
    }
}

// Both index widths and both container forms are covered for each layout.
INSTANTIATE_TEST_SUITE_P(Formats, ExportedModel,
                         ::testing::Values(ExportCase{"FsxGltf", false, "gltf"},
                                           ExportCase{"FsxGlb", false, "glb"},
                                           ExportCase{"Prepar3DGlb", true, "glb"},
                                           ExportCase{"Prepar3DGltf", true, "gltf"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ExportTool, ChoosesTheLevelOfDetail)
{
    AddOn addOn(sample::MeshSampleModelLayout());
    const auto out = addOn.dir.path() / "low.glb";
    // --no-textures leaves no images and no warnings on stderr.
    auto run = Export("--no-textures --lod 2 -o " + Quoted(out) + " " + Quoted(addOn.model));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    tinygltf::Model gltf;
    std::string problems;
    ASSERT_TRUE(Load(out, gltf, problems)) << problems;
    // Every third material of each block: 2 + 2 + 1.
    EXPECT_EQ(gltf.materials.size(), 5u);
    EXPECT_TRUE(gltf.images.empty());

    // The model has three levels, so --lod 2 is the last and 3 fails with status 2.
    run = Export("--lod 3 -o " + Quoted(out) + " " + Quoted(addOn.model));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("has no level of detail 3 (it has 3)"), std::string::npos) << run.err;
}

TEST(GeneratorTool, WritesTheModelWithMeshes)
{
    testing::TempDir dir;
    // The generator's --meshes output must equal GenerateModel byte for byte, with --p3d giving
    // the Prepar3D form.
    for (const bool prepar3d : {false, true}) {
        const auto file = dir.path() / "meshes.mdl";
        const auto run =
            testing::RunTool(testing::GeneratorPath(),
                             std::string(prepar3d ? "--p3d " : "") + "--meshes " + Quoted(file));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        auto layout = sample::MeshSampleModelLayout();
        if (prepar3d)
            layout = sample::Prepar3DLayout(layout);
        EXPECT_EQ(testing::ReadFileBytes(file), sample::GenerateModel(layout).bytes);
    }
}

// One exit-status case. The placeholder words in arguments are replaced by quoted paths before the
// run.
struct ExitCase {
    const char *name;
    std::string arguments; // MODEL and OUT stand for a model with meshes and a place to write
    int exitCode;
    std::string message; // a part of stderr, or of stdout for exit code 0
};

class ExportExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExportExit, SaysWhy)
{
    AddOn addOn(sample::MeshSampleModelLayout());
    std::string arguments = GetParam().arguments;
    // NOWHERE lies in a folder that does not exist, MISSING is a model never written, and SAMPLE
    // is the sample model, which has no meshes.
    const std::map<std::string, std::string> places{
        {"MODEL", Quoted(addOn.model)},
        {"OUT", Quoted(addOn.dir.path() / "out.gltf")},
        {"NOWHERE", Quoted(addOn.dir.path() / "no folder" / "out.gltf")},
        {"MISSING", Quoted(addOn.dir.path() / "missing.mdl")},
        {"SAMPLE", Quoted(testing::SamplePath())}};
    for (const auto &[word, place] : places) {
        // Every occurrence of each word is replaced.
        for (auto at = arguments.find(word); at != std::string::npos; at = arguments.find(word))
            arguments.replace(at, word.size(), place);
    }
    const auto run = Export(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    // Cases that exit 0 print to stdout, so the message is looked for there instead of stderr.
    const std::string &text = GetParam().exitCode == 0 ? run.out : run.err;
    EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
}

// The statuses seen are 0 on success, 1 when the model cannot be opened, 2 when it cannot be
// exported as asked, 64 for bad arguments and 74 when the output cannot be written.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportExit,
    ::testing::Values(
        ExitCase{"Help", "--help", 0, "exit status: 0 written, 1 the model cannot be opened"},
        ExitCase{"Version", "--version", 0, "hueforge-export 1."},
        ExitCase{"NoOutput", "MODEL", 64, "usage: hueforge-export"},
        ExitCase{"NoModel", "-o OUT", 64, "MODEL is required"},
        ExitCase{"UnknownOption", "--colour -o OUT MODEL", 64, "usage: hueforge-export"},
        ExitCase{"LevelNotANumber", "--lod two -o OUT MODEL", 64, "usage: hueforge-export"},
        ExitCase{"NoSuchLivery", "--livery red -o OUT MODEL", 64, "red"},
        ExitCase{"MissingModel", "-o OUT MISSING", 1, "cannot open"},
        ExitCase{"ModelWithoutMeshes", "-o OUT SAMPLE", 2,
                 "the meshes cannot be read: the PART at offset"},
        ExitCase{"OutputNowhere", "--no-textures -o NOWHERE MODEL", 74, "cannot write"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace hueforge
