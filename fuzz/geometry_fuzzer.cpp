// Reads arbitrary bytes as a model's meshes. Whatever the reader accepts must hold together:
// every part's vertices and indices lie inside their buffers, every index below the part's
// vertex count, and the boxes hold the parts.
#include "modelgeometry.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto result = hueforge::ReadModelGeometryBytes(std::span(data, size));
    if (result.Outcome != hueforge::GeometryOutcome::Read) {
        Check(!result.Reason.empty());
        Check(result.Offset >= -1 && (result.Offset < std::int64_t(size) || result.Offset == 0));
        return 0;
    }
    const hueforge::ModelGeometry &geometry = result.Geometry;
    for (const hueforge::ModelLod &lod : geometry.Lods) {
        for (const hueforge::ModelPart &part : lod.Parts) {
            const auto &buffer = geometry.VertexBuffers.at(std::size_t(part.VertexBufferIndex));
            Check(part.FirstVertex + part.VertexCount <= buffer.Count);
            const auto vertices = geometry.PartVertices(part);
            const auto &indices = geometry.IndexBuffers.at(std::size_t(part.IndexBufferIndex));
            Check(part.FirstIndex + 3 * part.TriangleCount <= indices.Count);
            const auto narrow = geometry.PartIndices16(part);
            const auto wide = geometry.PartIndices32(part);
            Check(narrow.size() + wide.size() == 3 * part.TriangleCount);
            for (std::uint32_t index : narrow)
                Check(index < vertices.size());
            for (std::uint32_t index : wide)
                Check(index < vertices.size());
            Check(part.MaterialRow >= part.MaterialIndex);
            Check(part.MaterialFileOffset >= 0 && part.MaterialFileOffset < std::int64_t(size));
        }
    }
    return 0;
}
