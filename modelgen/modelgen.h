#pragma once

#include "materialrecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hueforge::sample {

// Which simulator's compiler the generated file looks as if it came from.
enum class ModelFormat { Fsx, Prepar3D };

// What a generated model holds. Each material block becomes one material chunk followed by
// that level of detail's geometry, as in real models with several levels of detail.
struct ModelLayout {
    std::string name = "Sample";
    std::vector<std::string> textureNames;
    std::vector<std::vector<MaterialRecord>> materialBlocks;
    int verticesPerBlock = 96;
    std::uint32_t seed = 1;
    ModelFormat format = ModelFormat::Fsx;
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
// 32-bit in "IND3". Vertex data is pseudo-random but fixed by the seed.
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

} // namespace hueforge::sample
