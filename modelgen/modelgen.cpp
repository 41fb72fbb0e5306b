/*
 * Generates synthetic model files from a ModelLayout. Each file is a RIFF wrapper holding header
 * chunks and an MDLD chunk. MDLD holds the texture names, then for each material block a material
 * chunk followed by random geometry or meshgen's meshes. One seeded generator feeds every random
 * value, so a layout gives the same bytes each time. The other layout builders start from the
 * small sample and edit it into Prepar3D, large and mesh variants.
 */
#include "modelgen.h"

#include "chunkwriter.h"
#include "meshgen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <random>

namespace hueforge::sample {
namespace {

constexpr std::size_t VertexSize = 32; // position, normal, texture coordinate

void WriteGeometry(Writer &w, int vertexCount, ModelFormat format, std::mt19937 &random)
{
    std::uniform_real_distribution<float> position(-18.0f, 18.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);

    // Triangle t uses vertices t, t + 1 and t + 2, so 120 vertices give 118 triangles and 354
    // indices; the 16-bit form wraps values past 65535.
    const auto triangles = std::max(1, vertexCount - 2);
    const bool wideIndices = format == ModelFormat::Prepar3D;
    auto chunk = w.BeginChunk(wideIndices ? "IND3" : "INDE");
    for (int t = 0; t < triangles; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            if (wideIndices)
                w.U32(std::uint32_t(t + corner));
            else
                w.U16(std::uint16_t((t + corner) % 65536));
        }
    }
    w.EndChunk(chunk);

    const auto verb = w.BeginChunk("VERB");
    chunk = w.BeginChunk("VERT");
    for (int v = 0; v < vertexCount; ++v) {
        // x and z span -18..18 and y a quarter of that; the normal points from the origin through
        // the position, and the added 1e-3 keeps a vertex at the origin from dividing by zero.
        const float x = position(random), y = position(random) / 4, z = position(random);
        const float length = std::sqrt(x * x + y * y + z * z) + 1e-3f;
        for (float f : {x, y, z, x / length, y / length, z / length, unit(random), unit(random)})
            w.F32(f);
    }
    w.EndChunk(chunk);
    w.EndChunk(verb);

    chunk = w.BeginChunk("TRAN");
    for (int i = 0; i < 16; ++i)
        w.F32(i % 5 == 0 ? 1.0f : 0.0f);
    w.EndChunk(chunk);

    chunk = w.BeginChunk("AMAP");
    w.U32(0);
    w.U32(0);
    w.EndChunk(chunk);

    const auto lodt = w.BeginChunk("LODT");
    const auto lode = w.BeginChunk("LODE");
    w.U32(100);
    const auto part = w.BeginChunk("PART");
    // Seven values, two fewer than the parts meshgen writes.
    for (std::uint32_t v :
         {1u, 0u, 0u, 0u, std::uint32_t(vertexCount), 0u, std::uint32_t(triangles)})
        w.U32(v);
    w.EndChunk(part);
    w.EndChunk(lode);
    w.EndChunk(lodt);
}

// The table Prepar3D keeps beside its materials: one 124-byte entry per material, which this
// editor reads past.
void WriteEmissiveTable(Writer &w, int materials)
{
    const auto chunk = w.BeginChunk("EMT1");
    for (int m = 0; m < materials; ++m) {
        // Each entry is the material's number, then 30 floats, every fourth of them 1.
        w.U32(std::uint32_t(m));
        for (int i = 1; i < 31; ++i)
            w.F32(i % 4 == 0 ? 1.0f : 0.0f);
    }
    w.EndChunk(chunk);
}

} // namespace

GeneratedModel GenerateModel(const ModelLayout &layout)
{
    std::mt19937 random(layout.seed);
    GeneratedModel model;
    Writer w;

    const bool prepar3d = layout.format == ModelFormat::Prepar3D;
    const auto riff = w.BeginChunk("RIFF");
    w.Tag(prepar3d ? "PV20" : "MDLX");

    auto chunk = w.BeginChunk("MDLH");
    for (std::uint32_t v : {36u, 0u, 0u, 0u, 0u, 1u, 0x3f800000u, 0x41c80000u})
        w.U32(v);
    w.EndChunk(chunk);

    chunk = w.BeginChunk("MDLG");
    // These 16 draws come before any geometry's, so changing their count shifts every random
    // position that follows.
    for (int i = 0; i < 16; ++i)
        w.bytes.push_back(std::uint8_t(random()));
    w.EndChunk(chunk);

    chunk = w.BeginChunk("MDLN");
    // Includes the terminating zero; EndChunk then pads to an even length.
    w.Raw(layout.name.c_str(), layout.name.size() + 1);
    w.EndChunk(chunk);

    const auto mdld = w.BeginChunk("MDLD");
    if (!layout.textureNames.empty()) {
        chunk = w.BeginChunk("TEXT");
        for (const std::string &name : layout.textureNames) {
            char slot[64] = {};
            // Each name fills a zero-padded 64-byte slot; a name of 64 bytes or more is cut to 64
            // with no terminating zero.
            std::memcpy(slot, name.data(), std::min<std::size_t>(name.size(), sizeof slot));
            w.Raw(slot, sizeof slot);
        }
        w.EndChunk(chunk);
    }
    int materialIndex = 0;
    for (const auto &block : layout.materialBlocks) {
        chunk = w.BeginChunk(prepar3d ? "MAT3" : "MATE");
        for (const MaterialRecord &record : block) {
            // Offsets count from the start of the whole file; materialIndex keeps counting across
            // blocks.
            model.materialOffsets.push_back(std::int32_t(w.bytes.size()));
            w.Raw(record.Bytes.data(), record.Bytes.size());
            if (prepar3d)
                w.F32(Mat3TrailingFloat(materialIndex));
            ++materialIndex;
        }
        w.EndChunk(chunk);
        if (prepar3d)
            WriteEmissiveTable(w, int(block.size()));
        if (layout.meshes)
            WriteMeshes(w, int(block.size()), *layout.meshes, layout.format);
        else
            WriteGeometry(w, layout.verticesPerBlock, layout.format, random);
    }
    w.EndChunk(mdld);
    w.EndChunk(riff);

    model.bytes = std::move(w.bytes);
    return model;
}

MaterialRecord MakeMaterial(int index)
{
    MaterialRecord r;
    // shade runs 0..1 over every eight indices, lowering red and raising blue; index 3 gets flags1
    // 0xA, flags2 0x100, diffuse texture 3, specular texture 1 and specular power 32.
    const float shade = float(index % 8) / 7.0f;
    r.SetFlags1(0x2 | (index % 3 == 0 ? 0x8 : 0) | (index % 4 == 1 ? 0x20 : 0));
    r.SetFlags2(index % 2 ? 0x100 : 0);
    r.SetInt(RecordOffset::DiffuseTexture, index % 4);
    r.SetInt(RecordOffset::SpecularTexture, index % 3 == 0 ? 1 : 0);
    r.SetDiffuseColor(ColourChannel::Red, 1.0f - shade);
    r.SetDiffuseColor(ColourChannel::Green, 0.5f);
    r.SetDiffuseColor(ColourChannel::Blue, shade);
    r.SetDiffuseColor(ColourChannel::Alpha, 1.0f);
    for (int c = 0; c < 3; ++c)
        r.SetSpecularColor(ColourChannel(c), 0.8f);
    r.SetSpecularColor(ColourChannel::Alpha, 1.0f);
    r.SetSpecularPower(8.0f * float(1 + index % 4));
    r.SetDetailMapScale(1.0f);
    r.SetBumpMapScale(1.0f);
    r.SetReflectionScale(index % 4 == 1 ? 0.5f : 0.0f);
    r.SetPrecipitationOffset(0.0f);
    r.SetSpecularBloomFloor(0.9f);
    r.SetAmbientLightScale(1.0f);
    r.SetSourceBlend(2);
    r.SetDestinationBlend(1);
    r.SetAlphaTestFunction(8);
    r.SetAlphaTestThreshold(0.0f);
    r.SetFinalAlphaMultiply(1.0f);
    return r;
}

float Mat3TrailingFloat(int index)
{
    // Every third index gets 1 to 10: index 2 gives 1 + 14 % 10 = 5, index 5 gives 6.
    return index % 3 == 2 ? float(1 + index * 7 % 10) : 0.0f;
}

ModelLayout Prepar3DLayout(ModelLayout layout)
{
    layout.format = ModelFormat::Prepar3D;
    for (auto &block : layout.materialBlocks) {
        for (MaterialRecord &r : block) {
            // Only zero values change, so MakeMaterial's reflection scale 0 becomes 100 while 0.5
            // stays.
            if (r.DetailMapScale() == 0.0f)
                r.SetDetailMapScale(1.0f);
            if (r.BumpMapScale() == 0.0f)
                r.SetBumpMapScale(1.0f);
            if (r.ReflectionScale() == 0.0f)
                r.SetReflectionScale(100.0f);
            if (r.Unknown1() == 0.0f)
                r.SetUnknown1(64.0f);
        }
    }
    return layout;
}

ModelLayout SampleModelLayout()
{
    ModelLayout layout;
    layout.name = "Hueforge sample glider";
    layout.textureNames = {"glider_t.dds", "glider_t_bump.dds", "glider_t_spec.dds", "canopy_t.dds",
                           "panel_t.dds"};
    int index = 0;
    for (int count : {6, 4, 2}) {
        std::vector<MaterialRecord> block;
        for (int i = 0; i < count; ++i)
            block.push_back(MakeMaterial(index++));
        layout.materialBlocks.push_back(std::move(block));
    }
    layout.verticesPerBlock = 120;
    return layout;
}

ModelLayout Prepar3DSampleModelLayout()
{
    return Prepar3DLayout(SampleModelLayout());
}

ModelLayout LargeModelLayout(std::size_t targetBytes)
{
    ModelLayout layout = SampleModelLayout();
    constexpr int blocks = 4;
    layout.materialBlocks.clear();
    int index = 0;
    // Four blocks of 40 materials share targetBytes: 38,000,000 bytes give 250,000 vertices a
    // block.
    for (int b = 0; b < blocks; ++b) {
        std::vector<MaterialRecord> block;
        for (int i = 0; i < 40; ++i)
            block.push_back(MakeMaterial(index++));
        layout.materialBlocks.push_back(std::move(block));
    }
    // Each vertex costs its 32 bytes plus three 16-bit indices.
    layout.verticesPerBlock = int(targetBytes / blocks / (VertexSize + 6));
    return layout;
}

ModelLayout MeshSampleModelLayout()
{
    ModelLayout layout = SampleModelLayout();
    layout.meshes = MeshLayout{};
    return layout;
}

ModelLayout LargeMeshModelLayout(std::size_t targetBytes)
{
    // verticesPerBlock stays but is unused, since GenerateModel writes meshes whenever they are
    // set.
    ModelLayout layout = LargeModelLayout(targetBytes);
    // The odd half of the materials get planes sharing the bytes: each vertex costs its 32
    // bytes and, at six 16-bit indices a quad, about 12 more. Planes stay below 65536
    // vertices; beyond that each material gets more of them.
    const std::size_t planes = layout.materialBlocks.size() * layout.materialBlocks[0].size() / 2;
    const auto perPlane = double(targetBytes) / double(planes);
    // d divisions cost about 44 d squared bytes. For 800,000,000 bytes, each of 80 planes gets
    // 10,000,000, so d is capped at 200 (40,401 vertices). A plane then costs 1,772,832 bytes, so
    // each material gets 6 planes.
    const int divisions = std::clamp(int(std::sqrt(perPlane / 44)), 1, 200);
    const auto planeBytes =
        double((divisions + 1) * (divisions + 1) * int(VertexSize) + divisions * divisions * 12);
    layout.meshes = MeshLayout{1, divisions, std::max(1, int(std::lround(perPlane / planeBytes)))};
    return layout;
}

} // namespace hueforge::sample
