#include "modelgeometry.h"

#include "fileaccess.h"
#include "geometrychunks.h"
#include "scenegraph.h"

#include <algorithm>
#include <bit>
#include <map>
#include <string_view>
#include <utility>

namespace hueforge {
namespace {

using geometry::ByteSource;
using geometry::Chunk;
using geometry::GeometryFault;

constexpr std::size_t PartSize = 36;
constexpr std::int32_t TriangleList = 1;

[[noreturn]] void Fail(const Chunk &chunk, const std::string &what)
{
    throw GeometryFault{geometry::DescribeChunk(chunk) + " " + what, chunk.Offset};
}

std::string OutOf(std::int64_t value, std::size_t count)
{
    return std::to_string(value) + " of " + std::to_string(count);
}

// Vertices and 32-bit indices are runs of 32-bit words, read as they lie.
template <typename T> void FromLittleEndian(T *values, std::size_t count)
{
    if constexpr (std::endian::native == std::endian::big) {
        auto *bytes = reinterpret_cast<std::uint8_t *>(values);
        for (std::size_t i = 0; i < count * sizeof(T); i += 4) {
            std::swap(bytes[i], bytes[i + 3]);
            std::swap(bytes[i + 1], bytes[i + 2]);
        }
    }
}

// Reads the chunks the tables draw on, each once however many tables share it.
class GeometryReader {
public:
    explicit GeometryReader(ByteSource &source) : source_(source) {}

    ModelGeometry Read()
    {
        int tableNumber = 0;
        for (const auto &table : geometry::FindLodTables(source_))
            ReadTable(table, tableNumber++);
        for (const ModelLod &lod : geometry_.Lods)
            geometry_.Bounds.Add(lod.Bounds);
        return std::move(geometry_);
    }

private:
    // The vertex buffers of a "VERB": the index of its first in the geometry, and how many.
    std::pair<int, int> VertexBuffers(const Chunk &verb)
    {
        if (!verb.Found())
            return {0, 0};
        if (auto known = vertexBuffers_.find(verb.Offset); known != vertexBuffers_.end())
            return known->second;
        const int first = int(geometry_.VertexBuffers.size());
        for (const Chunk &chunk : geometry::ChildChunks(source_, verb, verb.Data())) {
            if (std::string_view(chunk.Tag) != "VERT")
                continue;
            VertexBuffer buffer;
            buffer.Count = chunk.Size / sizeof(ModelVertex);
            buffer.FileOffset = chunk.Data();
            buffer.Data = std::make_unique_for_overwrite<ModelVertex[]>(buffer.Count);
            if (!source_.Read(chunk.Data(), buffer.Data.get(), buffer.Count * sizeof(ModelVertex)))
                Fail(chunk, "cannot be read");
            FromLittleEndian(buffer.Data.get(), buffer.Count);
            geometry_.VertexBuffers.push_back(std::move(buffer));
        }
        return vertexBuffers_[verb.Offset] = {first, int(geometry_.VertexBuffers.size()) - first};
    }

    int Indices(const Chunk &chunk)
    {
        if (!chunk.Found())
            return -1;
        if (auto known = indexBuffers_.find(chunk.Offset); known != indexBuffers_.end())
            return known->second;
        IndexBuffer buffer;
        buffer.Wide = std::string_view(chunk.Tag) == "IND3";
        buffer.FileOffset = chunk.Data();
        bool read = false;
        if (buffer.Wide) {
            buffer.Count = chunk.Size / 4;
            buffer.Wide32 = std::make_unique_for_overwrite<std::uint32_t[]>(buffer.Count);
            read = source_.Read(chunk.Data(), buffer.Wide32.get(), buffer.Count * 4);
            FromLittleEndian(buffer.Wide32.get(), buffer.Count);
        } else {
            buffer.Count = chunk.Size / 2;
            buffer.Narrow16 = std::make_unique_for_overwrite<std::uint16_t[]>(buffer.Count);
            read = source_.Read(chunk.Data(), buffer.Narrow16.get(), buffer.Count * 2);
            if constexpr (std::endian::native == std::endian::big) {
                for (std::size_t i = 0; i < buffer.Count; ++i)
                    buffer.Narrow16[i] =
                        std::uint16_t(buffer.Narrow16[i] << 8 | buffer.Narrow16[i] >> 8);
            }
        }
        if (!read)
            Fail(chunk, "cannot be read");
        geometry_.IndexBuffers.push_back(std::move(buffer));
        return indexBuffers_[chunk.Offset] = int(geometry_.IndexBuffers.size()) - 1;
    }

    void ReadTable(const geometry::LodTableChunks &table, int tableNumber)
    {
        const auto [firstBuffer, bufferCount] = VertexBuffers(table.VertexBuffers);
        const int indexBuffer = Indices(table.Indices);
        std::vector<Matrix4> world;
        if (table.SceneGraph.Found())
            world = geometry::SceneWorldTransforms(source_, table.SceneGraph, table.AnimationMap,
                                                   table.Transforms);
        const std::size_t materials =
            table.Materials.Found() ? table.Materials.Size / table.MaterialRecordSize : 0;

        for (const Chunk &entry :
             geometry::ChildChunks(source_, table.LodTable, table.LodTable.Data())) {
            if (std::string_view(entry.Tag) != "LODE")
                continue;
            if (entry.Size < 4)
                Fail(entry, "holds no level");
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
                lod.Bounds.Add(part.Bounds);
                lod.Parts.push_back(part);
            }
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
        part.MaterialRow = table.FirstMaterialRow + field[2];
        part.MaterialFileOffset = table.Materials.Data() +
                                  std::int64_t(field[2]) * std::int64_t(table.MaterialRecordSize);
        if (field[3] < 0 || field[3] >= bufferCount)
            Fail(chunk, "uses vertex buffer " + OutOf(field[3], std::size_t(bufferCount)));
        part.VertexBufferIndex = firstBuffer + field[3];
        const VertexBuffer &vertices = geometry_.VertexBuffers[std::size_t(part.VertexBufferIndex)];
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
        if (field[6] < 0 || field[7] < 0 ||
            std::size_t(field[6]) + 3 * std::size_t(field[7]) > indices.Count)
            Fail(chunk, "uses indices " + std::to_string(field[6]) + " to " +
                            std::to_string(std::int64_t(field[6]) + 3 * std::int64_t(field[7])) +
                            " of " + std::to_string(indices.Count));
        part.IndexBufferIndex = indexBuffer;
        part.FirstIndex = std::size_t(field[6]);
        part.TriangleCount = std::size_t(field[7]);
        CheckIndices(chunk, part, indices);

        Box3 local;
        for (const ModelVertex &v : geometry_.PartVertices(part))
            local.Add(v.Position);
        part.Bounds = TransformBox(part.WorldTransform, local);
        return part;
    }

    static void CheckIndices(const Chunk &chunk, const ModelPart &part, const IndexBuffer &indices)
    {
        const std::size_t count = 3 * part.TriangleCount;
        std::uint32_t highest = 0;
        if (indices.Wide) {
            const std::uint32_t *p = indices.Wide32.get() + part.FirstIndex;
            highest = count ? *std::max_element(p, p + count) : 0;
        } else {
            const std::uint16_t *p = indices.Narrow16.get() + part.FirstIndex;
            highest = count ? *std::max_element(p, p + count) : 0;
        }
        if (count && highest >= part.VertexCount) {
            std::size_t at = part.FirstIndex;
            while (indices[at] < part.VertexCount)
                ++at;
            Fail(chunk, "has index " + std::to_string(indices[at]) + " at index position " +
                            std::to_string(at) + ", beyond its " +
                            std::to_string(part.VertexCount) + " vertices");
        }
    }

    ByteSource &source_;
    ModelGeometry geometry_;
    std::map<std::int64_t, std::pair<int, int>> vertexBuffers_;
    std::map<std::int64_t, int> indexBuffers_;
};

GeometryResult ReadFrom(ByteSource &source)
{
    GeometryResult result;
    try {
        result.Geometry = GeometryReader(source).Read();
    } catch (const GeometryFault &fault) {
        result.Outcome = GeometryOutcome::Failed;
        result.Reason = fault.Reason;
        result.Offset = fault.Offset;
    } catch (const std::bad_alloc &) {
        result.Outcome = GeometryOutcome::Failed;
        result.Reason = "the meshes do not fit into memory";
    }
    return result;
}

} // namespace

std::span<const ModelVertex> ModelGeometry::PartVertices(const ModelPart &part) const
{
    return VertexBuffers[std::size_t(part.VertexBufferIndex)].Vertices().subspan(part.FirstVertex,
                                                                                 part.VertexCount);
}

std::span<const std::uint16_t> ModelGeometry::PartIndices16(const ModelPart &part) const
{
    const auto all = IndexBuffers[std::size_t(part.IndexBufferIndex)].Indices16();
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
    return ReadFrom(source);
}

int MaterialRowAt(const MaterialTable &materials, std::int64_t fileOffset)
{
    const auto begin = materials.Entries.begin();
    const auto end = begin + materials.MaterialCount;
    const auto found =
        std::lower_bound(begin, end, fileOffset, [](const MaterialEntry &e, std::int64_t offset) {
            return e.FileOffset < offset;
        });
    return found != end && found->FileOffset == fileOffset ? int(found - begin) : -1;
}

} // namespace hueforge
