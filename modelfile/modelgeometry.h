#pragma once

#include "geometrymath.h"
#include "materialtable.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hueforge {

// One vertex as a model stores it in a "VERT" chunk: 32 bytes, little-endian floats.
struct ModelVertex {
    Vector3 Position;
    Vector3 Normal;
    std::array<float, 2> TexCoord;
};
static_assert(sizeof(ModelVertex) == 32);

// A "VERT" chunk's vertices, in file order. Data points into the mapped model file, or into
// Owned where the buffer was read.
struct VertexBuffer {
    const ModelVertex *Data = nullptr;
    std::size_t Count = 0;
    std::int64_t FileOffset = 0; // of the chunk's first vertex
    std::unique_ptr<ModelVertex[]> Owned;

    std::span<const ModelVertex> Vertices() const { return {Data, Count}; }
};

// The indices of an "INDE" (16-bit) or "IND3" (32-bit, Prepar3D) chunk, kept in the width
// the file has, so that a viewer uploads them as they are; mapped or owned like vertices.
struct IndexBuffer {
    bool Wide = false; // 32-bit indices
    const std::uint16_t *Narrow16 = nullptr;
    const std::uint32_t *Wide32 = nullptr;
    std::size_t Count = 0;
    std::int64_t FileOffset = 0;
    std::unique_ptr<std::uint16_t[]> Owned16;
    std::unique_ptr<std::uint32_t[]> Owned32;

    std::uint32_t operator[](std::size_t i) const { return Wide ? Wide32[i] : Narrow16[i]; }
    std::span<const std::uint16_t> Indices16() const { return {Narrow16, Wide ? 0 : Count}; }
    std::span<const std::uint32_t> Indices32() const { return {Wide32, Wide ? Count : 0}; }
};

class MappedFileReader;

// One "PART": a triangle list drawn with one material. Its vertices are
// VertexBuffers[VertexBufferIndex][FirstVertex, FirstVertex + VertexCount); its indices are
// IndexBuffers[IndexBufferIndex][FirstIndex, FirstIndex + 3 * TriangleCount), each counted
// from FirstVertex and below VertexCount (the reader checks every one).
struct ModelPart {
    std::int64_t FileOffset = 0; // of the "PART" tag
    int MaterialIndex = 0;       // as the part stores it: a record of its material chunk
    // The same material as a row of the material list: the records of every material chunk
    // of the file before its chunk, plus its index. That is ScanModelFile's row wherever the
    // scan met the same chunks; MaterialRowAt checks it against a scan.
    int MaterialRow = 0;
    std::int64_t MaterialFileOffset = 0; // FileOffset of that record
    int SceneNode = -1; // its scene graph node; -1 for a model without a scene graph
    Matrix4 WorldTransform = IdentityMatrix(); // the node's matrix times its ancestors'
    int VertexBufferIndex = 0;
    std::size_t FirstVertex = 0;
    std::size_t VertexCount = 0;
    int IndexBufferIndex = 0;
    std::size_t FirstIndex = 0;
    std::size_t TriangleCount = 0;
    Box3 Bounds; // in model space, the world transform applied; holds every vertex
};

// One "LODE" of a "LODT": the parts drawn at that level of detail.
struct ModelLod {
    std::int64_t FileOffset = 0;
    int Table = 0; // which "LODT" of the file, from 0, in file order
    int Level = 0; // the value the "LODE" stores (100 for the most detailed in most models)
    std::vector<ModelPart> Parts;
    Box3 Bounds;
};

// The meshes of a model file. Move-only: the parts' buffers belong to it. Read from a file
// where the system maps files (not on Windows), the buffers are the file's own bytes, mapped
// read-only and never copied; the file must then keep its length while they are used (a
// file cut short under a mapping ends the program with a bus error), or DetachFromFile
// copies them first.
struct ModelGeometry {
    std::vector<ModelLod> Lods; // every level of every table, in file order
    std::vector<VertexBuffer> VertexBuffers;
    std::vector<IndexBuffer> IndexBuffers;
    Box3 Bounds;                               // of all levels
    std::unique_ptr<MappedFileReader> Mapping; // the mapped file, when the buffers lie in it

    ModelGeometry();
    ~ModelGeometry();
    ModelGeometry(ModelGeometry &&) noexcept;
    ModelGeometry &operator=(ModelGeometry &&) noexcept;

    // Copies mapped buffers into memory of the geometry's own and lets the file go.
    void DetachFromFile();

    std::span<const ModelVertex> PartVertices(const ModelPart &part) const;
    // The part's indices of its buffer's width; the other span is empty.
    std::span<const std::uint16_t> PartIndices16(const ModelPart &part) const;
    std::span<const std::uint32_t> PartIndices32(const ModelPart &part) const;
};

enum class GeometryOutcome {
    Read,
    NotOpened, // the file could not be opened (Reason holds the system's reason)
    Failed,    // the file is no model whose meshes can be read (Reason and Offset say why)
};

struct GeometryResult {
    GeometryOutcome Outcome = GeometryOutcome::Read;
    std::string Reason;       // "the PART at offset 1234 uses vertex buffer 3 of 2"
    std::int64_t Offset = -1; // where in the file the problem lies, -1 when nowhere
    ModelGeometry Geometry;   // empty unless Read
};

// Reads every level of detail of a model: walks its chunk tree from the "RIFF" header
// ("MDLX" or "PV20"), into "MDLD", "VERB", "LODT" and "LODE", and checks every count,
// offset and index against the chunk it points into. Each "LODT" draws on the chunks of its
// own "MDLD": of each kind (material, index, vertex, "TRAN", "AMAP", "SCEN") the last one
// before the "LODT", or failing that the first after it. Only the chunks the meshes need are
// read, each once; the file is not held open. A file cut short while it is read fails.
GeometryResult ReadModelGeometry(const std::filesystem::path &path);
GeometryResult ReadModelGeometryBytes(std::span<const std::uint8_t> bytes);

// The row of the material list (as ScanModelFile numbers it) whose record starts at
// fileOffset, or -1 when the scan found none there.
int MaterialRowAt(const MaterialTable &materials, std::int64_t fileOffset);

} // namespace hueforge
