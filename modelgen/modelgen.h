#pragma once

#include "materialrecord.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hueforge::sample {

// Which simulator's compiler the generated file looks as if it came from.
enum class ModelFormat { Fsx, Prepar3D };

// Meshes a generated model may carry instead of its filler vertices. Each material of a block
// gets a part on a scene graph node of its own: a box for an even index within the block, a
// square plane of planeDivisions x planeDivisions quads (planesPerMaterial of them) for an
// odd one. Node n (from 1) hangs under node (n - 1) / 2, node 0 being the root, and carries
// MeshNodeMatrix(n). Level L of the lodLevels levels (100, 50, 25, ...) holds the parts of
// every (L + 1)-th material, its planes with planeDivisions >> L divisions, in vertex buffer
// L; all indices of a block are in one chunk, 16-bit ("INDE") for FSX, 32-bit ("IND3") for
// Prepar3D.
struct MeshLayout {
    int lodLevels = 3;
    int planeDivisions = 4;
    int planesPerMaterial = 1;
};

// What a generated model holds. Each material block becomes one material chunk followed by
// that level of detail's geometry, as in real models with several levels of detail.
struct ModelLayout {
    std::string name = "Sample";
    std::vector<std::string> textureNames;
    std::vector<std::vector<MaterialRecord>> materialBlocks;
    int verticesPerBlock = 96;
    std::uint32_t seed = 1;
    ModelFormat format = ModelFormat::Fsx;
    std::optional<MeshLayout> meshes;
};

struct GeneratedModel {
    std::vector<std::uint8_t> bytes;
    std::vector<std::int32_t> materialOffsets; // file offset of every record, in file order
};

// Lays a model out as the simulator writes it: "RIFF" size "MDLX", then "MDLH", "MDLG",
// "MDLN" and "MDLD" holding "TEXT", then per block "MATE", "INDE", "VERB"/"VERT", "TRAN",
// "AMAP" and "LODT". A Prepar3D model has the form "PV20"; each block's materials are a
// "MAT3" chunk of 124-byte records (the record, then the float Mat3TrailingFloat gives),
// followed by an "EMT1" table of 124-byte entries, one per material, and its indices are
// 32-bit in "IND3". Vertex data is pseudo-random but fixed by the seed. With meshes, each
// block's "AMAP" is followed by "SCEN" and its "LODT" holds a "LODE" per level.
GeneratedModel GenerateModel(const ModelLayout &layout);

// A plausible material: the diffuse colour, scales and flags vary with the index.
MaterialRecord MakeMaterial(int index);

// The float after the 120 bytes of the index-th "MAT3" record of a file (from 0): mostly 0,
// otherwise 1 to 10.
float Mat3TrailingFloat(int index);

// The same layout as the Prepar3D compiler would write it: its form and chunks, and its
// non-zero defaults for scales FSX leaves at 0 (DetailMapScale 1, BumpMapScale 1,
// ReflectionScale 100, Unknown1 64).
ModelLayout Prepar3DLayout(ModelLayout layout);

// The model shipped as samples/sample.mdl, and its Prepar3D build, samples/sample-p3d.mdl.
ModelLayout SampleModelLayout();
ModelLayout Prepar3DSampleModelLayout();

// A model of about targetBytes bytes, mostly vertex data, for benchmarks.
ModelLayout LargeModelLayout(std::size_t targetBytes);

// The sample's materials with meshes (MeshLayout's defaults), and a model of about
// targetBytes bytes with meshes: one level of detail of planes, for benchmarks.
ModelLayout MeshSampleModelLayout();
ModelLayout LargeMeshModelLayout(std::size_t targetBytes);

// The matrix of scene graph node n of a generated mesh model (row vectors, translation in
// elements 12 to 14): node 0 the identity, the others a move, some a quarter turn about the
// vertical axis or a halving.
std::array<float, 16> MeshNodeMatrix(int node);
// Half the edge of the box of the block's index-th material (planes are 4 units wide).
float MeshBoxHalfSize(int index);

} // namespace hueforge::sample
