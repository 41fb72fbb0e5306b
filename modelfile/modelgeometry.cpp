/*
 * Reads the meshes of a model: each level-of-detail table, its levels and their triangle-list
 * parts. Vertex and index buffers are used straight from the memory-mapped file when their data
 * lies aligned there, and copied otherwise. GeometryReader builds the structure, reading each
 * buffer chunk once by file offset and checking every count and range except the index values.
 * ScanBuffers then walks all vertices and indices, under RunMapped when the file is mapped, so a
 * file cut short becomes a fault. Indices are then checked against each part's vertex count, and
 * bounds are transformed and merged into levels and the whole model.
 */
#include "modelgeometry.h"

#include "fileaccess.h"
#include "geometrychunks.h"
#include "mappedfilereader.h"
#include "scenegraph.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>

namespace hueforge {
namespace {

using geometry::ByteSource;
using geometry::Chunk;
using geometry::GeometryFault;

// A part's nine 32-bit fields take 36 bytes; a larger PART chunk is accepted and its extra bytes
// are ignored.
constexpr std::size_t PartSize = 36;
// Only this part type is read; a part of any other type fails the whole model.
constexpr std::int32_t TriangleList = 1;

[[noreturn]] void Fail(const Chunk &chunk, const std::string &what)
{
    // Each structural fault unwinds to ReadFrom, which turns it into a failed result carrying this
    // chunk's offset.
    throw GeometryFault{geometry::DescribeChunk(chunk) + " " + what, chunk.Offset};
}

std::string OutOf(std::int64_t value, std::size_t count)
{
    // For example, OutOf(5, 3) gives "5 of 3", as in "uses material 5 of 3".
    return std::to_string(value) + " of " + std::to_string(count);
}

// Vertices and 32-bit indices are runs of 32-bit words, read as they lie.
template <typename T> void FromLittleEndian(T *values, std::size_t count)
{
    // A no-op on little-endian hosts. The loop steps by 4 bytes whatever T is, so sizeof(T) must
    // be a multiple of 4.
    if constexpr (std::endian::native == std::endian::big) {
        auto *bytes = reinterpret_cast<std::uint8_t *>(values);
        for (std::size_t i = 0; i < count * sizeof(T); i += 4) {
            std::swap(bytes[i], bytes[i + 3]);
            std::swap(bytes[i + 1], bytes[i + 2]);
        }
    }
}

// Plain loops the compiler turns into vector instructions: they touch every vertex and
// index of a model.
template <typename Index> std::uint32_t Highest(const Index *indices, std::size_t count)
{
    // Starting at 0 suits unsigned indices; a part with no indices yields 0.
    Index highest = 0;
    for (std::size_t i = 0; i < count; ++i)
        highest = std::max(highest, indices[i]);
    return highest;
}

Box3 PositionBounds(std::span<const ModelVertex> vertices)
{
    // An empty span returns the default Box3 unchanged.
    Box3 box;
    if (vertices.empty())
        return box;
    // Seeding with the first vertex, rather than with infinities, makes the box exactly the
    // vertices' extent.
    box.Min = box.Max = vertices[0].Position;
    for (const ModelVertex &v : vertices) {
        for (std::size_t c = 0; c < 3; ++c) {
            box.Min[c] = std::min(box.Min[c], v.Position[c]);
            box.Max[c] = std::max(box.Max[c], v.Position[c]);
        }
    }
    return box;
}

// Reads the chunks the tables draw on, each once however many tables share it.
class GeometryReader {
public:
    // `mapped`, when not empty, is the whole file mapped: buffers whose data lies aligned
    // in it are used where they lie.
    GeometryReader(ByteSource &source, std::span<const std::uint8_t> mapped)
        : source_(source), mapped_(mapped)
    {
    }

    // The tables, levels and parts, with every number checked but the indices themselves;
    // nothing of the buffers is touched yet.
    ModelGeometry Read()
    {
        int tableNumber = 0;
        for (const auto &table : geometry::FindLodTables(source_))
            ReadTable(table, tableNumber++);
        return std::move(geometry_);
    }

private:
    const void *Mapped(const Chunk &chunk, std::size_t alignment) const
    {
        // Only little-endian hosts can use file bytes as they lie. A chunk ending past the mapped
        // window falls back to a copy.
        if (std::endian::native != std::endian::little || mapped_.empty() ||
            std::uint64_t(chunk.End()) > mapped_.size())
            return nullptr;
        const void *data = mapped_.data() + chunk.Data();
        // A misaligned address is copied instead, because the typed pointer needs the element's
        // alignment.
        return reinterpret_cast<std::uintptr_t>(data) % alignment ? nullptr : data;
    }

    // The vertex buffers of a "VERB": the index of its first in the geometry, and how many.
    std::pair<int, int> VertexBuffers(const Chunk &verb)
    {
        // A table without a "VERB" chunk has no vertex buffers, so any part it holds fails its
        // buffer range check.
        if (!verb.Found())
            return {0, 0};
        // Tables that share one "VERB" chunk get the same range, so its buffers are stored once.
        if (auto known = vertexBuffers_.find(verb.Offset); known != vertexBuffers_.end())
            return known->second;
        const int first = int(geometry_.VertexBuffers.size());
        for (const Chunk &chunk : geometry::ChildChunks(source_, verb, verb.Data())) {
            if (std::string_view(chunk.Tag) != "VERT")
                continue;
            VertexBuffer buffer;
            // Integer division drops trailing bytes that do not fill a whole vertex.
            buffer.Count = chunk.Size / sizeof(ModelVertex);
            buffer.FileOffset = chunk.Data();
            // A mapped buffer points into the file and stays valid only while the mapping does;
            // DetachFromFile copies such buffers out.
            if (const void *inFile = Mapped(chunk, alignof(ModelVertex))) {
                buffer.Data = static_cast<const ModelVertex *>(inFile);
            } else {
                buffer.Owned = std::make_unique_for_overwrite<ModelVertex[]>(buffer.Count);
                if (!source_.Read(chunk.Data(), buffer.Owned.get(),
                                  buffer.Count * sizeof(ModelVertex)))
                    Fail(chunk, "cannot be read");
                FromLittleEndian(buffer.Owned.get(), buffer.Count);
                buffer.Data = buffer.Owned.get();
            }
            geometry_.VertexBuffers.push_back(std::move(buffer));
        }
        // The range is cached even when no "VERT" child was found, giving a count of 0.
        return vertexBuffers_[verb.Offset] = {first, int(geometry_.VertexBuffers.size()) - first};
    }

    int Indices(const Chunk &chunk)
    {
        // -1 means no index chunk; MakePart fails any part that then needs indices.
        if (!chunk.Found())
            return -1;
        if (auto known = indexBuffers_.find(chunk.Offset); known != indexBuffers_.end())
            return known->second;
        IndexBuffer buffer;
        // An "IND3" chunk holds 32-bit indices; any other tag is read as 16-bit.
        buffer.Wide = std::string_view(chunk.Tag) == "IND3";
        buffer.FileOffset = chunk.Data();
        const std::size_t width = buffer.Wide ? 4 : 2;
        buffer.Count = chunk.Size / width;
        const void *inFile = Mapped(chunk, width);
        bool read = true;
        if (buffer.Wide && inFile) {
            buffer.Wide32 = static_cast<const std::uint32_t *>(inFile);
        } else if (buffer.Wide) {
            buffer.Owned32 = std::make_unique_for_overwrite<std::uint32_t[]>(buffer.Count);
            // The read's result is kept and checked once, after all four branches.
            read = source_.Read(chunk.Data(), buffer.Owned32.get(), buffer.Count * 4);
            FromLittleEndian(buffer.Owned32.get(), buffer.Count);
            buffer.Wide32 = buffer.Owned32.get();
        } else if (inFile) {
            buffer.Narrow16 = static_cast<const std::uint16_t *>(inFile);
        } else {
            buffer.Owned16 = std::make_unique_for_overwrite<std::uint16_t[]>(buffer.Count);
            read = source_.Read(chunk.Data(), buffer.Owned16.get(), buffer.Count * 2);
            // 16-bit values are swapped here by hand, because FromLittleEndian works on 4-byte
            // groups.
            if constexpr (std::endian::native == std::endian::big) {
                for (std::size_t i = 0; i < buffer.Count; ++i)
                    buffer.Owned16[i] =
                        std::uint16_t(buffer.Owned16[i] << 8 | buffer.Owned16[i] >> 8);
            }
            buffer.Narrow16 = buffer.Owned16.get();
        }
        if (!read)
            Fail(chunk, "cannot be read");
        geometry_.IndexBuffers.push_back(std::move(buffer));
        // Cached by chunk offset, so tables that share the chunk reuse the same buffer index.
        return indexBuffers_[chunk.Offset] = int(geometry_.IndexBuffers.size()) - 1;
    }

    void ReadTable(const geometry::LodTableChunks &table, int tableNumber)
    {
        // Buffers are resolved before the levels, so each part can check its buffer numbers
        // against them.
        const auto [firstBuffer, bufferCount] = VertexBuffers(table.VertexBuffers);
        const int indexBuffer = Indices(table.Indices);
        std::vector<Matrix4> world;
        // Without a scene graph, world stays empty; parts keep their default transform, and their
        // node field is not checked.
        if (table.SceneGraph.Found())
            world = geometry::SceneWorldTransforms(source_, table.SceneGraph, table.AnimationMap,
                                                   table.Transforms);
        // A 1200-byte materials chunk of 120-byte records gives 10 materials. A missing chunk
        // gives 0, which fails every part's material check.
        const std::size_t materials =
            table.Materials.Found() ? table.Materials.Size / table.MaterialRecordSize : 0;

        for (const Chunk &entry :
             geometry::ChildChunks(source_, table.LodTable, table.LodTable.Data())) {
            if (std::string_view(entry.Tag) != "LODE")
                continue;
            if (entry.Size < 4)
                Fail(entry, "holds no level");
            // The first 4 bytes of a "LODE" hold its level number, and its child chunks start
            // after them.
            std::uint8_t level[4];
            if (!source_.Read(entry.Data(), level, sizeof level))
                Fail(entry, "cannot be read");
            ModelLod lod;
            lod.FileOffset = entry.Offset;
            lod.Table = tableNumber;
            lod.Level = geometry::ReadInt32(level);
            for (const Chunk &chunk : geometry::ChildChunks(source_, entry, entry.Data() + 4)) {
                if (std::string_view(chunk.Tag) != "PART")
                    continue;
                if (chunk.Size < PartSize)
                    Fail(chunk, "holds " + std::to_string(chunk.Size) + " bytes; a part takes " +
                                    std::to_string(PartSize));
                const auto data = geometry::ChunkData(source_, chunk);
                std::int32_t field[9];
                for (std::size_t i = 0; i < 9; ++i)
                    field[i] = geometry::ReadInt32(data.data() + 4 * i);
                ModelPart part = MakePart(chunk, field, table, materials, world, firstBuffer,
                                          bufferCount, indexBuffer);
                lod.Parts.push_back(part);
            }
            // Levels are appended in file order across all tables; lod.Table records which table
            // each came from.
            geometry_.Lods.push_back(std::move(lod));
        }
    }

    // Fields: type, scene node, material, vertex buffer, first vertex, vertex count, first
    // index, triangle count, mouse rectangle.
    ModelPart MakePart(const Chunk &chunk, const std::int32_t *field,
                       const geometry::LodTableChunks &table, std::size_t materials,
                       const std::vector<Matrix4> &world, int firstBuffer, int bufferCount,
                       int indexBuffer)
    {
        ModelPart part;
        part.FileOffset = chunk.Offset;
        // For example, a type-2 part stops the read with "is of type 2; only triangle lists (1)
        // are read".
        if (field[0] != TriangleList)
            Fail(chunk,
                 "is of type " + std::to_string(field[0]) + "; only triangle lists (1) are read");
        if (!world.empty()) {
            if (field[1] < 0 || std::size_t(field[1]) >= world.size())
                Fail(chunk, "uses scene graph node " + OutOf(field[1], world.size()));
            part.SceneNode = field[1];
            part.WorldTransform = world[std::size_t(field[1])];
        }
        if (field[2] < 0 || std::size_t(field[2]) >= materials)
            Fail(chunk, "uses material " + OutOf(field[2], materials));
        part.MaterialIndex = field[2];
        // Adding the table's first row makes the index address the whole material table.
        part.MaterialRow = table.FirstMaterialRow + field[2];
        // The multiply is done in 64 bits, so a large index times the record size cannot overflow
        // int32.
        part.MaterialFileOffset = table.Materials.Data() +
                                  std::int64_t(field[2]) * std::int64_t(table.MaterialRecordSize);
        if (field[3] < 0 || field[3] >= bufferCount)
            Fail(chunk, "uses vertex buffer " + OutOf(field[3], std::size_t(bufferCount)));
        part.VertexBufferIndex = firstBuffer + field[3];
        const VertexBuffer &vertices = geometry_.VertexBuffers[std::size_t(part.VertexBufferIndex)];
        // Both fields are known to be non-negative before the size_t sum. For example, first 10
        // and count 5 in a buffer of 12 gives 15 > 12, which fails.
        if (field[4] < 0 || field[5] < 0 ||
            std::size_t(field[4]) + std::size_t(field[5]) > vertices.Count)
            Fail(chunk, "uses vertices " + std::to_string(field[4]) + " to " +
                            std::to_string(std::int64_t(field[4]) + field[5]) + " of a buffer of " +
                            std::to_string(vertices.Count));
        part.FirstVertex = std::size_t(field[4]);
        part.VertexCount = std::size_t(field[5]);
        if (indexBuffer < 0)
            Fail(chunk, "has no index chunk");
        const IndexBuffer &indices = geometry_.IndexBuffers[std::size_t(indexBuffer)];
        // Each triangle takes three indices, so first 30 with 4 triangles needs 30 + 12 = 42
        // indices at most.
        if (field[6] < 0 || field[7] < 0 ||
            std::size_t(field[6]) + 3 * std::size_t(field[7]) > indices.Count)
            Fail(chunk, "uses indices " + std::to_string(field[6]) + " to " +
                            std::to_string(std::int64_t(field[6]) + 3 * std::int64_t(field[7])) +
                            " of " + std::to_string(indices.Count));
        part.IndexBufferIndex = indexBuffer;
        part.FirstIndex = std::size_t(field[6]);
        part.TriangleCount = std::size_t(field[7]);

        // The index values themselves are checked later by CheckIndices, after the buffer pass.
        return part;
    }

    ByteSource &source_;
    std::span<const std::uint8_t> mapped_;
    ModelGeometry geometry_;
    // Keyed by chunk file offset, which identifies a chunk shared by several tables.
    std::map<std::int64_t, std::pair<int, int>> vertexBuffers_;
    std::map<std::int64_t, int> indexBuffers_;
};

// What the pass over the buffers finds for each part, in the order of the parts.
struct PartScan {
    std::uint32_t HighestIndex = 0;
    Box3 Bounds; // before the part's transform
};

struct BufferPass {
    const ModelGeometry *Geometry;
    PartScan *Scans;
};

// Touches every vertex and index the parts use. Where they lie in the mapped file, a file
// cut short meanwhile abandons it, so it keeps nothing on the stack that needs destroying.
void ScanBuffers(void *context)
{
    // The context is a BufferPass, passed as void* so that RunMapped can call this function.
    const auto &pass = *static_cast<BufferPass *>(context);
    // Scans are written in the same level-and-part order that ReadGeometry later walks, one entry
    // per part.
    PartScan *scan = pass.Scans;
    for (const ModelLod &lod : pass.Geometry->Lods) {
        for (const ModelPart &part : lod.Parts) {
            const std::size_t count = 3 * part.TriangleCount;
            // The 16-bit span is empty for a 32-bit buffer, and the 32-bit span is used instead.
            const auto narrow = pass.Geometry->PartIndices16(part);
            scan->HighestIndex = narrow.empty()
                                     ? Highest(pass.Geometry->PartIndices32(part).data(), count)
                                     : Highest(narrow.data(), count);
            // The bounds cover the part's whole vertex range, not only the vertices its indices
            // reference.
            scan->Bounds = PositionBounds(pass.Geometry->PartVertices(part));
            ++scan;
        }
    }
}

void CheckIndices(const ModelPart &part, std::uint32_t highest, const IndexBuffer &indices)
{
    // Indices are unsigned and relative to the part's vertices, so highest < VertexCount proves
    // all are in range. Otherwise a linear search finds the first bad index for the message.
    if (part.TriangleCount == 0 || highest < part.VertexCount)
        return;
    std::size_t at = part.FirstIndex;
    // This loop ends within the part, because the highest index, which is at least VertexCount,
    // lies among its indices.
    while (indices[at] < part.VertexCount)
        ++at;
    throw GeometryFault{"the PART at offset " + std::to_string(part.FileOffset) + " has index " +
                            std::to_string(indices[at]) + " at index position " +
                            std::to_string(at) + ", beyond its " +
                            std::to_string(part.VertexCount) + " vertices",
                        part.FileOffset};
}

// Reads the structure, then checks the indices and bounds every part in one pass over the
// buffers.
ModelGeometry ReadGeometry(ByteSource &source, std::unique_ptr<MappedFileReader> mapping)
{
    std::span<const std::uint8_t> mapped;
    if (mapping)
        mapped = mapping->Next();
    ModelGeometry geometry = GeometryReader(source, mapped).Read();
    std::size_t parts = 0;
    for (const ModelLod &lod : geometry.Lods)
        parts += lod.Parts.size();
    std::vector<PartScan> scans(parts);
    BufferPass pass{&geometry, scans.data()};
    // Only a mapped read can touch file pages that vanish, so only it runs under RunMapped.
    if (!mapped.empty()) {
        if (!RunMapped(*mapping, ScanBuffers, &pass))
            throw GeometryFault{"the file was cut short while it was read", -1};
        // The geometry keeps the mapping, since its buffers may point into it.
        geometry.Mapping = std::move(mapping);
    } else {
        ScanBuffers(&pass);
    }

    const PartScan *scan = scans.data();
    for (ModelLod &lod : geometry.Lods) {
        for (ModelPart &part : lod.Parts) {
            CheckIndices(part, scan->HighestIndex,
                         geometry.IndexBuffers[std::size_t(part.IndexBufferIndex)]);
            // The part's local box goes through its world transform before it is merged into the
            // level's bounds and then the model's.
            part.Bounds = TransformBox(part.WorldTransform, scan->Bounds);
            lod.Bounds.Add(part.Bounds);
            ++scan;
        }
        geometry.Bounds.Add(lod.Bounds);
    }
    return geometry;
}

GeometryResult ReadFrom(ByteSource &source, std::unique_ptr<MappedFileReader> mapping = {})
{
    GeometryResult result;
    try {
        result.Geometry = ReadGeometry(source, std::move(mapping));
    } catch (const GeometryFault &fault) {
        result.Outcome = GeometryOutcome::Failed;
        result.Reason = fault.Reason;
        // -1 when the fault is not tied to a chunk, as for a file cut short.
        result.Offset = fault.Offset;
    } catch (const std::bad_alloc &) {
        // Running out of memory for buffers ends as a failed result instead of propagating.
        result.Outcome = GeometryOutcome::Failed;
        result.Reason = "the meshes do not fit into memory";
    }
    return result;
}

} // namespace

ModelGeometry::ModelGeometry() = default;
ModelGeometry::~ModelGeometry() = default;
ModelGeometry::ModelGeometry(ModelGeometry &&) noexcept = default;
ModelGeometry &ModelGeometry::operator=(ModelGeometry &&) noexcept = default;

void ModelGeometry::DetachFromFile()
{
    // Without a mapping, every buffer already owns its data.
    if (!Mapping)
        return;
    for (VertexBuffer &buffer : VertexBuffers) {
        if (buffer.Owned)
            continue;
        // Copies each borrowed buffer so the geometry outlives the file. Mapping.reset() must come
        // last, because these copies read from the mapping.
        buffer.Owned = std::make_unique_for_overwrite<ModelVertex[]>(buffer.Count);
        std::copy_n(buffer.Data, buffer.Count, buffer.Owned.get());
        buffer.Data = buffer.Owned.get();
    }
    for (IndexBuffer &buffer : IndexBuffers) {
        if (buffer.Wide && !buffer.Owned32) {
            buffer.Owned32 = std::make_unique_for_overwrite<std::uint32_t[]>(buffer.Count);
            std::copy_n(buffer.Wide32, buffer.Count, buffer.Owned32.get());
            buffer.Wide32 = buffer.Owned32.get();
        } else if (!buffer.Wide && !buffer.Owned16) {
            buffer.Owned16 = std::make_unique_for_overwrite<std::uint16_t[]>(buffer.Count);
            std::copy_n(buffer.Narrow16, buffer.Count, buffer.Owned16.get());
            buffer.Narrow16 = buffer.Owned16.get();
        }
    }
    Mapping.reset();
}

std::span<const ModelVertex> ModelGeometry::PartVertices(const ModelPart &part) const
{
    // MakePart has already checked FirstVertex + VertexCount against the buffer's count.
    return VertexBuffers[std::size_t(part.VertexBufferIndex)].Vertices().subspan(part.FirstVertex,
                                                                                 part.VertexCount);
}

std::span<const std::uint16_t> ModelGeometry::PartIndices16(const ModelPart &part) const
{
    const auto all = IndexBuffers[std::size_t(part.IndexBufferIndex)].Indices16();
    // Empty for a 32-bit buffer; ScanBuffers relies on this to pick the index width.
    return all.empty() ? all : all.subspan(part.FirstIndex, 3 * part.TriangleCount);
}

std::span<const std::uint32_t> ModelGeometry::PartIndices32(const ModelPart &part) const
{
    const auto all = IndexBuffers[std::size_t(part.IndexBufferIndex)].Indices32();
    return all.empty() ? all : all.subspan(part.FirstIndex, 3 * part.TriangleCount);
}

GeometryResult ReadModelGeometryBytes(std::span<const std::uint8_t> bytes)
{
    geometry::MemorySource source(bytes);
    return ReadFrom(source);
}

GeometryResult ReadModelGeometry(const std::filesystem::path &path)
{
    const FileHandle file = OpenFile(path, "rb");
    if (!file) {
        GeometryResult result;
        // NotOpened separates a file that could not be opened from one whose contents failed to
        // read.
        result.Outcome = GeometryOutcome::NotOpened;
        result.Reason = OpenFailureReason();
        return result;
    }
    const std::int64_t size = FileLength(file.get());
    if (size < 0) {
        GeometryResult result;
        result.Outcome = GeometryOutcome::Failed;
        result.Reason = "the file's length cannot be read";
        return result;
    }
    geometry::FileSource source(file.get(), size);
    // The whole file as one window (rounded down to whole pages, so a page more is asked
    // for): its buffers are used where they lie.
    auto mapping = std::make_unique<MappedFileReader>(file.get(), std::size_t(size) + (64u << 10));
    return ReadFrom(source, std::move(mapping));
}

int MaterialRowAt(const MaterialTable &materials, std::int64_t fileOffset)
{
    const auto begin = materials.Entries.begin();
    // lower_bound requires the rows below MaterialCount to be in ascending FileOffset order.
    const auto end = begin + materials.MaterialCount;
    const auto found =
        std::lower_bound(begin, end, fileOffset, [](const MaterialEntry &e, std::int64_t offset) {
            return e.FileOffset < offset;
        });
    // With row offsets 100, 220 and 344, offset 220 gives row 1 and offset 221 gives -1.
    return found != end && found->FileOffset == fileOffset ? int(found - begin) : -1;
}

} // namespace hueforge
