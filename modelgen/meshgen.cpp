/*
 * Builds one block's test meshes in memory, then writes them as chunks. Each level of detail gets
 * its own vertex buffer, and all levels share one index list. Each material gets a node with its
 * own matrix, under one extra root node. Each box or plane becomes a part that ties a material,
 * node, buffer and index range together, with indices counted from the part's own first vertex.
 */
#include "meshgen.h"

#include <array>
#include <cstdint>
#include <vector>

namespace hueforge::sample {
namespace {

using Vec3 = std::array<float, 3>;

struct Vertex {
    Vec3 position, normal;
    float u, v;
};

struct Part {
    // buffer is the level's number and so its vertex buffer's place in VERB; firstVertex counts
    // within that buffer, firstIndex within the shared index list.
    int material, node, buffer;
    std::uint32_t firstVertex, vertexCount, firstIndex, triangles;
};

struct Level {
    std::vector<Vertex> vertices;
    std::vector<Part> parts;
};

Vec3 Along(const Vec3 &centre, const Vec3 &u, float a, const Vec3 &v, float b)
{
    return {centre[0] + u[0] * a + v[0] * b, centre[1] + u[1] * a + v[1] * b,
            centre[2] + u[2] * a + v[2] * b};
}

// A grid of divisions x divisions quads spanning -half..half along u and v, facing `normal`.
// u, v and the normal are such that, seen from the front, u points right and v up, and each
// triangle runs clockwise, the simulator's front face.
void AddGrid(Level &level, std::vector<std::uint32_t> &indices, const Vec3 &centre,
             const Vec3 &normal, const Vec3 &u, const Vec3 &v, float half, int divisions)
{
    const auto first = std::uint32_t(level.vertices.size());
    const int side = divisions + 1;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const float s = float(i) / float(divisions), t = float(j) / float(divisions);
            level.vertices.push_back(
                {Along(centre, u, (2 * s - 1) * half, v, (2 * t - 1) * half), normal, s, 1 - t});
        }
    }
    // Indices count from the current part's first vertex, so a part must be pushed before its
    // grids are added; with one division, side is 2 and a, b, c, d are base, base + 2, base + 1,
    // base + 3.
    const auto base = std::uint32_t(first - level.parts.back().firstVertex);
    for (int j = 0; j < divisions; ++j) {
        for (int i = 0; i < divisions; ++i) {
            const std::uint32_t a = base + std::uint32_t(j * side + i), b = a + std::uint32_t(side),
                                c = a + 1, d = b + 1;
            indices.insert(indices.end(), {a, b, c, c, b, d});
        }
    }
}

void AddBox(Level &level, std::vector<std::uint32_t> &indices, float half)
{
    // Each face's u x v is the inward normal, so its triangles run clockwise from outside.
    const std::array<std::array<Vec3, 3>, 6> faces{{
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {{{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}},
        {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}},
        {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}},
    }};
    // Each face is a one-division grid centred half a side out along its normal, so a box has 24
    // vertices and 12 triangles.
    for (const auto &[normal, u, v] : faces) {
        const Vec3 centre{normal[0] * half, normal[1] * half, normal[2] * half};
        AddGrid(level, indices, centre, normal, u, v, half, 1);
    }
}

} // namespace

std::array<float, 16> MeshNodeMatrix(int node)
{
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (node == 0)
        return m;
    if (node % 3 == 0) { // a quarter turn about y: x goes to -z, z to x
        m[0] = 0;
        m[2] = -1;
        m[8] = 1;
        m[10] = 0;
    }
    // Nodes 2, 6, 10 and so on are halved; node 6, for instance, is turned, halved and placed at
    // (-6, 0, 6).
    if (node % 4 == 2) {
        for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
            m[std::size_t(i)] *= 0.5f;
    }
    m[12] = node % 2 ? 6.0f : -6.0f;
    m[13] = float(node % 3);
    m[14] = float(2 * (node / 2));
    return m;
}

float MeshBoxHalfSize(int index)
{
    // Cycles through 0.5, 0.75 and 1.0.
    return 0.5f + 0.25f * float(index % 3);
}

void WriteMeshes(Writer &w, int materials, const MeshLayout &meshes, ModelFormat format)
{
    std::vector<Level> levels(std::size_t(std::max(1, meshes.lodLevels)));
    std::vector<std::uint32_t> indices;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        Level &level = levels[l];
        // Each level halves the plane divisions, down to one, and steps materials by l + 1: level
        // 1 keeps 0, 2, 4 and so on, all boxes.
        const int divisions = std::max(1, meshes.planeDivisions >> l);
        for (int m = 0; m < materials; m += int(l) + 1) {
            // Odd materials get planesPerMaterial planes stacked 0.25 apart in y; even ones get a
            // single box.
            const int copies = m % 2 ? std::max(1, meshes.planesPerMaterial) : 1;
            for (int copy = 0; copy < copies; ++copy) {
                level.parts.push_back({m, m + 1, int(l), std::uint32_t(level.vertices.size()), 0,
                                       std::uint32_t(indices.size()), 0});
                if (m % 2)
                    AddGrid(level, indices, {0, float(copy) * 0.25f, 0}, {0, 1, 0}, {1, 0, 0},
                            {0, 0, 1}, 2.0f, divisions);
                else
                    AddBox(level, indices, MeshBoxHalfSize(m));
                Part &part = level.parts.back();
                part.vertexCount = std::uint32_t(level.vertices.size()) - part.firstVertex;
                part.triangles = (std::uint32_t(indices.size()) - part.firstIndex) / 3;
            }
        }
    }

    // Prepar3D gets 32-bit indices; the 16-bit form keeps only the low bits, which holds while
    // each part has under 65536 vertices.
    const bool wide = format == ModelFormat::Prepar3D;
    auto chunk = w.BeginChunk(wide ? "IND3" : "INDE");
    for (std::uint32_t index : indices) {
        if (wide)
            w.U32(index);
        else
            w.U16(std::uint16_t(index));
    }
    w.EndChunk(chunk);

    const auto verb = w.BeginChunk("VERB");
    for (const Level &level : levels) {
        chunk = w.BeginChunk("VERT");
        for (const Vertex &v : level.vertices) {
            for (float f : {v.position[0], v.position[1], v.position[2], v.normal[0], v.normal[1],
                            v.normal[2], v.u, v.v})
                w.F32(f);
        }
        w.EndChunk(chunk);
    }
    w.EndChunk(verb);

    // Node 0 is the root and material m sits on node m + 1; node n's AMAP entry names TRAN matrix
    // n, and its SCEN offset 8n is that entry.
    const int nodes = materials + 1;
    chunk = w.BeginChunk("TRAN");
    for (int n = 0; n < nodes; ++n) {
        for (float f : MeshNodeMatrix(n))
            w.F32(f);
    }
    w.EndChunk(chunk);
    chunk = w.BeginChunk("AMAP");
    for (int n = 0; n < nodes; ++n) {
        w.U32(1);
        w.U32(std::uint32_t(n));
    }
    w.EndChunk(chunk);
    // Node n's children are 2n + 1 and 2n + 2: the first as its child, the second as that
    // one's sibling.
    chunk = w.BeginChunk("SCEN");
    for (int n = 0; n < nodes; ++n) {
        // With four nodes, node 0 has child 1, node 1 has child 3 and sibling 2, and nodes 2 and 3
        // have neither.
        w.U16(std::uint16_t(2 * n + 1 < nodes ? 2 * n + 1 : -1));
        w.U16(std::uint16_t(n % 2 && n + 1 < nodes ? n + 1 : -1));
        w.U32(std::uint32_t(8 * n));
    }
    w.EndChunk(chunk);

    const auto lodt = w.BeginChunk("LODT");
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const auto lode = w.BeginChunk("LODE");
        // The levels' first values are 100, 50, 25 and so on.
        w.U32(std::uint32_t(100 >> l));
        for (const Part &part : levels[l].parts) {
            const auto partChunk = w.BeginChunk("PART");
            for (std::uint32_t v : {1u, std::uint32_t(part.node), std::uint32_t(part.material),
                                    std::uint32_t(part.buffer), part.firstVertex, part.vertexCount,
                                    part.firstIndex, part.triangles, 0xffffffffu})
                w.U32(v);
            w.EndChunk(partChunk);
        }
        w.EndChunk(lode);
    }
    w.EndChunk(lodt);
}

} // namespace hueforge::sample
