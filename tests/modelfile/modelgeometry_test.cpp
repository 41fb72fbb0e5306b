// The geometry reader: chunk layouts, transforms through nested nodes, both index kinds, the
// generated models' meshes, and every count or number that points outside its chunk.
#include "craftedmodel.h"
#include "modelgen.h"
#include "modelgeometry.h"
#include "modelscanner.h"
#include "testfiles.h"

#include <gtest/gtest.h>
#include <memory>

namespace hueforge {
namespace {

using testing::CraftedModel;

// 28 bytes before the first material record: 12 for the RIFF tag, length and form, 8 for the MDLD
// header and 8 for the MATE header.
constexpr std::int64_t FirstRecord = 12 + 8 + 8; // RIFF header and form, MDLD header, MATE header

GeometryResult Read(const CraftedModel &model)
{
    return ReadModelGeometryBytes(model.Bytes());
}

void ExpectNear(const Vector3 &actual, const Vector3 &expected)
{
    // A tolerance of 1e-4 absorbs float rounding from matrix products.
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], 1e-4f) << "component " << c;
}

TEST(ModelGeometry, ReadsTheCraftedModel)
{
    // The default model puts one part with material 1 on node 1, whose matrix moves it by (10, 20,
    // 30).
    const GeometryResult result = Read(CraftedModel{});
    ASSERT_EQ(result.Outcome, GeometryOutcome::Read) << result.Reason;
    ASSERT_EQ(result.Geometry.Lods.size(), 1u);
    const ModelLod &lod = result.Geometry.Lods[0];
    EXPECT_EQ(lod.Level, 100);
    ASSERT_EQ(lod.Parts.size(), 1u);
    const ModelPart &part = lod.Parts[0];
    EXPECT_EQ(part.MaterialIndex, 1);
    EXPECT_EQ(part.MaterialRow, 1);
    // Records are 120 bytes each, so material 1 starts at 28 + 120 = 148.
    EXPECT_EQ(part.MaterialFileOffset, FirstRecord + 120);
    EXPECT_EQ(part.SceneNode, 1);
    EXPECT_EQ(part.TriangleCount, 2u);
    const auto vertices = result.Geometry.PartVertices(part);
    ASSERT_EQ(vertices.size(), 4u);
    // Vertex 3 is Position(3) = (1, 0, 1) in model space, before any node transform.
    ExpectNear(vertices[3].Position, {1, 0, 1});
    const auto indices = result.Geometry.PartIndices16(part);
    EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.end()),
              (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
    // A 16-bit index chunk leaves the 32-bit view empty, so callers choose the view by the
    // buffer's width.
    EXPECT_TRUE(result.Geometry.PartIndices32(part).empty());
    // The unit square spans x and z from 0 to 1 at y 0; moved by (10, 20, 30), it spans (10, 20,
    // 30) to (11, 20, 31). The whole model's bounds match because this is its only part.
    ExpectNear(part.Bounds.Min, {10, 20, 30});
    ExpectNear(part.Bounds.Max, {11, 20, 31});
    ExpectNear(result.Geometry.Bounds.Max, {11, 20, 31});
}

TEST(ModelGeometry, ReadsWideIndices)
{
    CraftedModel model;
    model.order = {"MATE", "IND3", "VERB", "TRAN", "AMAP", "SCEN", "LODT"};
    // The values are not in sorted order, so the test shows they are returned as stored in IND3.
    model.indices = {3, 2, 1, 0, 1, 2};
    const GeometryResult result = Read(model);
    ASSERT_EQ(result.Outcome, GeometryOutcome::Read) << result.Reason;
    const ModelPart &part = result.Geometry.Lods[0].Parts[0];
    const auto indices = result.Geometry.PartIndices32(part);
    EXPECT_EQ(std::vector<std::uint32_t>(indices.begin(), indices.end()),
              (std::vector<std::uint32_t>{3, 2, 1, 0, 1, 2}));
    EXPECT_TRUE(result.Geometry.PartIndices16(part).empty());
    EXPECT_TRUE(result.Geometry.IndexBuffers[0].Wide);
}

// Each case reorders or repeats chunks and gives where the part's material record must be found.
struct LayoutCase {
    const char *name;
    std::vector<std::string> order;
    int materials;
    std::int64_t recordOffset; // of the part's material
    int row;
    bool moved; // whether the part's node transform applies
};

class ChunkLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChunkLayout, FindsTheChunksOfItsTable)
{
    const LayoutCase &c = GetParam();
    CraftedModel model;
    model.order = c.order;
    model.materials = c.materials;
    const GeometryResult result = Read(model);
    ASSERT_EQ(result.Outcome, GeometryOutcome::Read) << result.Reason;
    // The last level is used so that, with two MDLD chunks, the part read belongs to the second
    // one.
    const ModelPart &part = result.Geometry.Lods.back().Parts[0];
    EXPECT_EQ(part.MaterialFileOffset, c.recordOffset);
    EXPECT_EQ(part.MaterialRow, c.row);
    // With a node transform, the square's corner (0, 0, 0) moves to (10, 20, 30); without one, it
    // stays at the origin.
    ExpectNear(part.Bounds.Min, c.moved ? Vector3{10, 20, 30} : Vector3{0, 0, 0});

    // The scan numbers the same record with the same row.
    const auto bytes = model.Bytes();
    auto materials = std::make_unique<MaterialTable>();
    auto names = std::make_unique<TextureNameTable>();
    // The scanner must give the row that the geometry reader assigned to the record at this
    // offset, so the two agree on numbering.
    ASSERT_EQ(ScanModelBytes(bytes, *materials, *names).Outcome, ScanOutcome::Scanned);
    EXPECT_EQ(MaterialRowAt(*materials, part.MaterialFileOffset), c.row);
}

// 248 bytes: an 8-byte header and two 120-byte records.
constexpr std::int64_t Mate2 = 8 + 240; // a "MATE" chunk of two records

// Chunk sizes with headers: INDE 8 + 12 for six 16-bit indices, VERB 8 + 8 + 128 for four vertices
// of eight floats inside VERT, TRAN 8 + 128 for two matrices, AMAP and SCEN 8 + 16 each, and LODT
// 8 + 8 + 4 + 8 + 36. A part takes its material from the last MATE before its LODT, while rows
// count every record in file order. That is why a second MATE gives row 3 and a second MDLD
// continues the rows too. The second MDLD has no TRAN, AMAP or SCEN, so its part is not moved.
// Unknown tags are empty chunks that are skipped.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ChunkLayout,
    ::testing::Values(
        LayoutCase{"MaterialsFirst",
                   {"MATE", "INDE", "VERB", "TRAN", "AMAP", "SCEN", "LODT"},
                   2,
                   FirstRecord + 120,
                   1,
                   true},
        LayoutCase{"MaterialsAfterTheTable",
                   {"INDE", "VERB", "TRAN", "AMAP", "SCEN", "LODT", "MATE"},
                   2,
                   FirstRecord + 120 + (8 + 12) + (8 + 8 + 128) + (8 + 128) + (8 + 16) + (8 + 16) +
                       (8 + 8 + 4 + 8 + 36),
                   1,
                   true},
        LayoutCase{"LastMaterialsBeforeTheTable",
                   {"MATE", "MATE", "INDE", "VERB", "TRAN", "AMAP", "SCEN", "LODT", "MATE"},
                   2,
                   FirstRecord + Mate2 + 120,
                   3,
                   true},
        LayoutCase{"TwoModelDataChunks",
                   {"MATE", "INDE", "VERB", "TRAN", "AMAP", "SCEN", "LODT", "|", "MATE", "INDE",
                    "VERB", "LODT"},
                   2,
                   FirstRecord + Mate2 + (8 + 12) + (8 + 8 + 128) + (8 + 128) + (8 + 16) +
                       (8 + 16) + (8 + 8 + 4 + 8 + 36) + 8 + 120,
                   3,
                   false},
        LayoutCase{
            "NoSceneGraph", {"MATE", "INDE", "VERB", "LODT"}, 2, FirstRecord + 120, 1, false},
        LayoutCase{"OtherChunksBetween",
                   {"MATE", "SGAL", "INDE", "VERB", "SGBR", "TRAN", "AMAP", "SCEN", "LODT", "ANIB"},
                   2,
                   FirstRecord + 120,
                   1,
                   true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ModelGeometry, TransformsThroughNestedNodes)
{
    // Matrix 2 halves the size. The new AMAP entry at byte 16 points at it, and node 2 uses that
    // entry.
    CraftedModel model;
    // Node 2 hangs under node 1, which hangs under node 0: a half scale, then a move.
    model.matrices.push_back({0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1});
    model.map.push_back({1, 2});
    model.nodes = {{1, -1, 0}, {2, -1, 8}, {-1, -1, 16}};
    // Moving the part to node 2 makes it go through node 2's matrix, then node 1's, then node 0's.
    model.part[1] = 2;
    const GeometryResult result = Read(model);
    ASSERT_EQ(result.Outcome, GeometryOutcome::Read) << result.Reason;
    const ModelPart &part = result.Geometry.Lods[0].Parts[0];
    // (1, 0, 1) is halved to (0.5, 0, 0.5) and then moved by (10, 20, 30), which shows the child's
    // matrix is applied before its parent's.
    ExpectNear(TransformPoint(part.WorldTransform, {1, 0, 1}), {10.5f, 20, 30.5f});
    ExpectNear(part.Bounds.Max, {10.5f, 20, 30.5f});
}

// The generated models: each block a table of three levels; boxes for even materials,
// planes for odd ones; node n under node (n - 1) / 2.
class GeneratedMeshes : public ::testing::TestWithParam<bool> {};

TEST_P(GeneratedMeshes, HoldTheLayoutTheGeneratorDescribes)
{
    // The Prepar3D layout differs in index width, which is checked at each part below.
    const bool prepar3d = GetParam();
    auto layout = sample::MeshSampleModelLayout();
    if (prepar3d)
        layout = sample::Prepar3DLayout(layout);
    const auto model = sample::GenerateModel(layout);
    const GeometryResult result = ReadModelGeometryBytes(model.bytes);
    ASSERT_EQ(result.Outcome, GeometryOutcome::Read) << result.Reason;
    const ModelGeometry &geometry = result.Geometry;
    // Three blocks of three levels each give nine levels in all.
    ASSERT_EQ(geometry.Lods.size(), 9u);

    const int divisions = sample::MeshLayout{}.planeDivisions;
    int firstRow = 0;
    for (int block = 0; block < 3; ++block) {
        const int materials = int(layout.materialBlocks[std::size_t(block)].size());
        for (int level = 0; level < 3; ++level) {
            const ModelLod &lod = geometry.Lods[std::size_t(block * 3 + level)];
            EXPECT_EQ(lod.Table, block);
            // The levels are 100, 50 and 25.
            EXPECT_EQ(lod.Level, 100 >> level);
            // Level l keeps every (l + 1)th material, which is ceil(materials / (l + 1)) parts;
            // for example, five materials at level 2 give (5 + 2) / 3 = 2 parts, with materials 0
            // and 3.
            ASSERT_EQ(int(lod.Parts.size()), (materials + level) / (level + 1));
            for (std::size_t p = 0; p < lod.Parts.size(); ++p) {
                const ModelPart &part = lod.Parts[p];
                const int m = int(p) * (level + 1);
                EXPECT_EQ(part.MaterialIndex, m);
                // Rows run on across blocks, so a block's rows start after all the records of the
                // blocks before it.
                EXPECT_EQ(part.MaterialRow, firstRow + m);
                EXPECT_EQ(part.MaterialFileOffset,
                          model.materialOffsets[std::size_t(firstRow + m)]);
                EXPECT_EQ(part.SceneNode, m + 1);
                // Plane divisions halve at each level but never go below 1.
                const int d = std::max(1, divisions >> level);
                // A plane of d divisions has (d + 1) squared grid vertices and 2d squared
                // triangles. A box has 24 vertices and 12 triangles, four vertices and two
                // triangles per face.
                EXPECT_EQ(part.VertexCount, std::size_t(m % 2 ? (d + 1) * (d + 1) : 24));
                EXPECT_EQ(part.TriangleCount, std::size_t(m % 2 ? 2 * d * d : 12));
                EXPECT_EQ(geometry.IndexBuffers[std::size_t(part.IndexBufferIndex)].Wide, prepar3d);

                // The expected world matrix is built from the part's node up through its parents
                // to node 1 or 2, in the child-then-parent order the reader uses. The walk stops
                // before node 0. For m = 4, node 5's matrix comes first, then node 2's.
                Matrix4 world = IdentityMatrix();
                for (int n = m + 1; n > 0; n = (n - 1) / 2)
                    world = Combine(world, sample::MeshNodeMatrix(n));
                for (std::size_t i = 0; i < 16; ++i)
                    EXPECT_NEAR(part.WorldTransform[i], world[i], 1e-5f) << "element " << i;
                // Bounds are checked only for boxes, whose corners at plus or minus h are
                // transformed and enclosed.
                if (m % 2 == 0) {
                    const float h = sample::MeshBoxHalfSize(m);
                    const Box3 expected = TransformBox(world, {{-h, -h, -h}, {h, h, h}});
                    ExpectNear(part.Bounds.Min, expected.Min);
                    ExpectNear(part.Bounds.Max, expected.Max);
                }
            }
        }
        firstRow += materials;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, GeneratedMeshes, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Prepar3D" : "Fsx"; });

TEST(ModelGeometry, ReadsTheLargeGeneratedModels)
{
    // mib << 20 turns 1 and 6 into byte counts, and the generated file must come within 30 % of
    // each.
    for (std::size_t mib : {1u, 6u}) {
        const auto model = sample::GenerateModel(sample::LargeMeshModelLayout(mib << 20));
        EXPECT_NEAR(double(model.bytes.size()), double(mib << 20), 0.3 * double(mib << 20));
        const GeometryResult result = ReadModelGeometryBytes(model.bytes);
        ASSERT_EQ(result.Outcome, GeometryOutcome::Read) << result.Reason;
        ASSERT_EQ(result.Geometry.Lods.size(), 4u);
        // The first level holds 20 parts plus 20 times planesPerMaterial.
        EXPECT_EQ(result.Geometry.Lods[0].Parts.size(),
                  20 + 20 * std::size_t(
                                sample::LargeMeshModelLayout(mib << 20).meshes->planesPerMaterial));
    }
}

TEST(ModelGeometry, ReadsAFileAsItsBytes)
{
    testing::TempDir dir;
    const auto model = sample::GenerateModel(sample::MeshSampleModelLayout());
    const auto path = dir.path() / "meshes.mdl";
    testing::WriteFileBytes(path, model.bytes);
    // The file path and the byte path must give the same levels and bounds.
    const GeometryResult fromFile = ReadModelGeometry(path);
    ASSERT_EQ(fromFile.Outcome, GeometryOutcome::Read) << fromFile.Reason;
    const GeometryResult fromBytes = ReadModelGeometryBytes(model.bytes);
    ASSERT_EQ(fromFile.Geometry.Lods.size(), fromBytes.Geometry.Lods.size());
    EXPECT_EQ(fromFile.Geometry.Bounds.Min, fromBytes.Geometry.Bounds.Min);
    EXPECT_EQ(fromFile.Geometry.Bounds.Max, fromBytes.Geometry.Bounds.Max);

    // A missing file is reported as NotOpened, with a reason, rather than as Failed.
    const GeometryResult missing = ReadModelGeometry(dir.path() / "none.mdl");
    EXPECT_EQ(missing.Outcome, GeometryOutcome::NotOpened);
    EXPECT_FALSE(missing.Reason.empty());
}

// Buffers that lie 4-aligned in a mapped file are used where they lie; others are copied.
// Either way the same vertices come out, also once the geometry lets the file go.
TEST(ModelGeometry, MapsAlignedBuffersAndCopiesOthers)
{
    for (const bool aligned : {true, false}) {
        testing::TempDir dir;
        CraftedModel model;
        if (!aligned)
            model.indices.insert(model.indices.end(), {0, 0, 0}); // 18 bytes: VERT moves by 2
        const auto path = dir.path() / "crafted.mdl";
        testing::WriteFileBytes(path, model.Bytes());
        GeometryResult result = ReadModelGeometry(path);
        ASSERT_EQ(result.Outcome, GeometryOutcome::Read) << result.Reason;
        ModelGeometry &geometry = result.Geometry;
        const VertexBuffer &buffer = geometry.VertexBuffers[0];
#ifndef _WIN32
        // On non-Windows systems, an aligned vertex buffer is read where it lies in the mapping,
        // so it has no owned copy; an unaligned one is copied.
        EXPECT_EQ(buffer.Owned == nullptr, aligned);
        EXPECT_NE(geometry.Mapping, nullptr);
#endif
        // After DetachFromFile, the mapping is released and every buffer owns its data, so reads
        // no longer depend on the file.
        geometry.DetachFromFile();
        EXPECT_EQ(geometry.Mapping, nullptr);
        EXPECT_NE(buffer.Owned, nullptr);
        EXPECT_NE(geometry.IndexBuffers[0].Owned16, nullptr);
        const auto vertices = geometry.PartVertices(geometry.Lods[0].Parts[0]);
        ASSERT_EQ(vertices.size(), 4u);
        for (int v = 0; v < 4; ++v)
            ExpectNear(vertices[std::size_t(v)].Position, CraftedModel::Position(v));
        // The sixth index of the square is still 3 once the data is owned.
        EXPECT_EQ(geometry.PartIndices16(geometry.Lods[0].Parts[0])[5], 3);
    }
}

TEST(ModelGeometry, TheSamplesWithoutMeshesSayWhy)
{
    // The shipped samples carry filler geometry whose parts are shorter than a real part.
    const auto model = sample::GenerateModel(sample::SampleModelLayout());
    // The filler parts are shorter than the 36 bytes of nine 32-bit values that a real part takes.
    const GeometryResult result = ReadModelGeometryBytes(model.bytes);
    EXPECT_EQ(result.Outcome, GeometryOutcome::Failed);
    EXPECT_NE(result.Reason.find("a part takes 36"), std::string::npos) << result.Reason;
}

struct BoundsCase {
    const char *name;
    std::function<void(CraftedModel &)> change;
    std::string reason; // a part of the reason given
};

class BoundsError : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsError, IsReportedWithItsPlace)
{
    CraftedModel model;
    GetParam().change(model);
    const auto bytes = model.Bytes();
    // Each case must fail with its reason, keep no partly read levels, and report an offset that
    // lies inside the file.
    const GeometryResult result = ReadModelGeometryBytes(bytes);
    ASSERT_EQ(result.Outcome, GeometryOutcome::Failed);
    EXPECT_NE(result.Reason.find(GetParam().reason), std::string::npos) << result.Reason;
    EXPECT_TRUE(result.Geometry.Lods.empty());
    EXPECT_LT(result.Offset, std::int64_t(bytes.size()));
}

// Reads a little-endian 32-bit chunk length.
std::uint32_t Length(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return std::uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                         bytes[at + 3] << 24);
}

// Writes a value as four little-endian bytes.
void SetLength(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

// The part fields are, in order: type, node, material, vertex buffer, first vertex, vertex count,
// first index, triangles and mouse rectangle. Vertex ranges are first to first + count, so first 1
// with 4 vertices gives 1 to 5, past a buffer of 4. Index ranges are first to first + 3 ×
// triangles, so 3 triangles give 0 to 9, past 6 indices, and first -3 gives -3 to 3. Indices are
// checked against the part's own vertex count. That makes index 4 bad with 4 vertices, and index 3
// bad once the count drops to 3.
INSTANTIATE_TEST_SUITE_P(Errors, BoundsError,
                         ::
                             testing::Values(BoundsCase{"NotRiff",
                                                        [](CraftedModel &m) {
                                                            m.afterwards = [](auto &b) {
                                                                b[0] = 'X';
                                                            };
                                                        },
                                                        "no RIFF model"},
                                             BoundsCase{"FileCutShort",
                                                        [](CraftedModel &m) {
                                                            m.afterwards = [](auto &b) {
                                                                b.resize(b.size() - 10);
                                                            };
                                                        },
                                                        "the RIFF chunk holds"},
                                             BoundsCase{"ChunkPastItsContainer",
                                                        [](CraftedModel &m) {
                                                            m.afterwards = [](auto &b) {
                                                                // The MATE header starts at 20, after 12 RIFF bytes
                                                                // and 8 MDLD bytes, so its length field is at byte
                                                                // 24.
                                                                SetLength(b, 24, 100000);
                                                            };
                                                        },
                                                        "the MATE at offset 20 holds 100000 bytes, "
                                                        "past the end of the MDLD"},
                                             BoundsCase{"NoLodTable",
                                                        [](CraftedModel &m) {
                                                            // Without LODT there is no level to read.
                                                            m.order = {"MATE", "INDE", "VERB"};
                                                        },
                                                        "no LODT"},
                                             BoundsCase{"ShortPart",
                                                        [](CraftedModel &m) { m.part.resize(7); },
                                                        "holds 28 bytes; a part takes 36"},
                                             BoundsCase{"NotATriangleList",
                                                        [](CraftedModel &m) { m.part[0] = 2; },
                                                        "of type 2"},
                                             BoundsCase{"SceneNodeBeyond",
                                                        [](CraftedModel &m) { m.part[1] = 2; },
                                                        "uses scene graph node 2 of 2"},
                                             BoundsCase{"NegativeSceneNode",
                                                        [](CraftedModel &m) { m.part[1] = -1; },
                                                        "uses scene graph node -1 of 2"},
                                             BoundsCase{"MaterialBeyond",
                                                        [](CraftedModel &m) { m.part[2] = 2; },
                                                        "uses material 2 of 2"},
                                             BoundsCase{"NoMaterialChunk",
                                                        [](CraftedModel &m) {
                                                            // Without MATE there are 0 materials, so material 1
                                                            // is out of range.
                                                            m.order = {"INDE", "VERB", "TRAN",
                                                                       "AMAP", "SCEN", "LODT"};
                                                        },
                                                        "uses material 1 of 0"},
                                             BoundsCase{"VertexBufferBeyond",
                                                        [](CraftedModel &m) { m.part[3] = 1; },
                                                        "uses vertex buffer 1 of 1"},
                                             BoundsCase{"VerticesPastTheBuffer",
                                                        [](CraftedModel &m) { m.part[4] = 1; },
                                                        "uses vertices 1 to 5 of a buffer of 4"},
                                             BoundsCase{"NegativeFirstVertex",
                                                        [](CraftedModel &m) { m.part[4] = -1; },
                                                        "uses vertices -1 to 3"},
                                             BoundsCase{"NegativeVertexCount",
                                                        [](CraftedModel &m) { m.part[5] = -4; },
                                                        "uses vertices 0 to -4"},
                                             BoundsCase{"IndicesPastTheChunk",
                                                        [](CraftedModel &m) { m.part[7] = 3; },
                                                        "uses indices 0 to 9 of 6"},
                                             BoundsCase{"NegativeFirstIndex",
                                                        [](CraftedModel &m) { m.part[6] = -3; },
                                                        "uses indices -3 to 3 of 6"},
                                             BoundsCase{"IndexBeyondThePart",
                                                        [](CraftedModel &m) { m.indices[4] = 4; },
                                                        "has index 4 at index position 4, beyond "
                                                        "its 4 vertices"},
                                             BoundsCase{"IndexBeyondAShorterPart",
                                                        [](CraftedModel &m) { m.part[5] = 3; },
                                                        "has index 3 at index position 5, beyond "
                                                        "its 3 vertices"},
                                             BoundsCase{"NoIndexChunk",
                                                        [](CraftedModel &m) {
                                                            // Without INDE or IND3 the part's indices have no
                                                            // chunk.
                                                            m.order = {"MATE", "VERB", "TRAN",
                                                                       "AMAP", "SCEN", "LODT"};
                                                        },
                                                        "has no index chunk"},
                                             BoundsCase{
                                                 "NodeChildBeyond",
                                                 [](CraftedModel &m) { m.nodes[1].child = 5; },
                                                 "node 1 lists node 5 of 2"},
                                             BoundsCase{
                                                 "NodeReachedTwice",
                                                 [](CraftedModel &m) { m.nodes[1].sibling = 1; },
                                                 "node 1 is reached twice"},
                                             BoundsCase{"NodeItsOwnAncestor",
                                                        [](CraftedModel &m) {
                                                            // Node 0's child is node 1 and node 1's child is
                                                            // node 0, a cycle. In the AMAP cases that follow,
                                                            // entries are 8 bytes in a 16-byte chunk, so byte 16
                                                            // lies past the end and byte 4 falls between two
                                                            // entries.
                                                            m.nodes = {{1, -1, 0}, {0, -1, 8}};
                                                        },
                                                        "is its own ancestor"},
                                             BoundsCase{
                                                 "MapEntryBeyond",
                                                 [](CraftedModel &m) { m.nodes[1].mapOffset = 16; },
                                                 "node 1 has its AMAP entry at byte 16 of 16"},
                                             BoundsCase{
                                                 "MapEntryBetween",
                                                 [](CraftedModel &m) { m.nodes[1].mapOffset = 4; },
                                                 "node 1 has its AMAP entry at byte 4 of 16"},
                                             BoundsCase{"MatrixBeyond",
                                                        [](CraftedModel &m) { m.map[1][1] = 2; },
                                                        "node 1 uses TRAN matrix 2 of 2"},
                                             BoundsCase{"LevelWithoutItsNumber",
                                                        [](CraftedModel &m) {
                                                            // The last "LODE" cut down to 2 bytes,
                                                            // and its containers with it.
                                                            m.afterwards = [](auto &b) {
                                                                // The LODE holds 4 + 8 + 36 = 48 bytes; cutting 46
                                                                // leaves 2, too few for the 4-byte level number.
                                                                constexpr std::uint32_t cut =
                                                                    4 + 8 + 36 - 2;
                                                                // The LODE is the last chunk in the file, so its
                                                                // header starts 8 + 48 bytes before the end; this is
                                                                // taken before the cut.
                                                                const std::size_t lode =
                                                                    b.size() - (8 + 4 + 8 + 36);
                                                                b.resize(b.size() - cut);
                                                                SetLength(b, lode + 4, 2);
                                                                // The LODT length field sits 8 bytes before the LODE
                                                                // header, plus 4 for its tag. The MDLD length is at
                                                                // 16 and the RIFF length at 4, and each shrinks by
                                                                // the same 46 so the containers still end where the
                                                                // bytes end.
                                                                for (std::size_t at :
                                                                     {lode - 8 + 4, std::size_t(16),
                                                                      std::size_t(4)})
                                                                    SetLength(b, at,
                                                                              Length(b, at) - cut);
                                                            };
                                                        },
                                                        "holds no level"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace hueforge
