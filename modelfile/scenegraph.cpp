/*
 * Turns the scene graph into one world matrix per node in two passes. The first pass reads each
 * node's own matrix through its AMAP entry and records each child's parent from the first-child
 * and sibling links. The second pass climbs from each node to a root or an already finished node,
 * then fills world matrices from the top down. Any bad number or shape ends in GeometryFault,
 * which carries the scene chunk's offset.
 */
#include "scenegraph.h"

#include <string>

namespace hueforge::geometry {
namespace {

constexpr std::size_t NodeSize = 8;
constexpr std::size_t MapEntrySize = 8;
constexpr std::size_t MatrixSize = 64;

std::int16_t ReadInt16(const std::uint8_t *p)
{
    // Little-endian and signed, so a stored 0xFFFF reads back as -1, the mark for no node.
    return std::int16_t(std::uint16_t(p[0] | p[1] << 8));
}

[[noreturn]] void Fail(const Chunk &chunk, const std::string &what)
{
    throw GeometryFault{DescribeChunk(chunk) + ": " + what, chunk.Offset};
}

} // namespace

std::vector<Matrix4> SceneWorldTransforms(ByteSource &source, const Chunk &sceneGraph,
                                          const Chunk &animationMap, const Chunk &transforms)
{
    const auto nodes = ChunkData(source, sceneGraph);
    // Trailing bytes too few for a whole node are ignored; a missing AMAP or TRAN chunk reads as
    // empty, so any node then fails the checks below.
    const std::size_t count = nodes.size() / NodeSize;
    const auto map =
        animationMap.Found() ? ChunkData(source, animationMap) : std::vector<std::uint8_t>{};
    const auto matrices =
        transforms.Found() ? ChunkData(source, transforms) : std::vector<std::uint8_t>{};

    std::vector<Matrix4> local(count);
    std::vector<int> parent(count, -1);
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint8_t *node = nodes.data() + n * NodeSize;
        const std::int32_t mapOffset = ReadInt32(node + 4);
        if (mapOffset < 0 || std::size_t(mapOffset) % MapEntrySize ||
            std::size_t(mapOffset) + MapEntrySize > map.size())
            Fail(sceneGraph, "node " + std::to_string(n) + " has its AMAP entry at byte " +
                                 std::to_string(mapOffset) + " of " + std::to_string(map.size()));
        const std::int32_t matrix = ReadInt32(map.data() + mapOffset + 4);
        if (matrix < 0 || std::size_t(matrix) >= matrices.size() / MatrixSize)
            Fail(sceneGraph, "node " + std::to_string(n) + " uses TRAN matrix " +
                                 std::to_string(matrix) + " of " +
                                 std::to_string(matrices.size() / MatrixSize));
        for (std::size_t i = 0; i < 16; ++i)
            local[n][i] = ReadFloat(matrices.data() + std::size_t(matrix) * MatrixSize + 4 * i);

        // Children are the first child and its chain of siblings.
        std::size_t steps = 0;
        for (int child = ReadInt16(node); child != -1;
             child = ReadInt16(nodes.data() + std::size_t(child) * NodeSize + 2)) {
            if (child < 0 || std::size_t(child) >= count)
                Fail(sceneGraph, "node " + std::to_string(n) + " lists node " +
                                     std::to_string(child) + " of " + std::to_string(count));
            // Rejects a node listed by two parents, a node listing itself, or a chain longer than
            // the node count, each before its parent is set.
            if (parent[std::size_t(child)] != -1 || std::size_t(child) == n || ++steps > count)
                Fail(sceneGraph, "node " + std::to_string(child) + " is reached twice");
            parent[std::size_t(child)] = int(n);
        }
    }

    // Each node after its parent; a chain that leads back to itself is a loop.
    std::vector<Matrix4> world(count);
    std::vector<char> state(count, 0); // 0 not yet, 1 on the current path, 2 done
    std::vector<int> path;
    for (std::size_t start = 0; start < count; ++start) {
        // Climbs from start, marking nodes as on the path, until a root or a finished node;
        // meeting a marked node means a cycle, such as 0 listing 1 and 1 listing 0, which the
        // first pass accepts.
        for (int n = int(start); n != -1 && state[std::size_t(n)] != 2;
             n = parent[std::size_t(n)]) {
            if (state[std::size_t(n)] == 1)
                Fail(sceneGraph, "node " + std::to_string(n) + " is its own ancestor");
            state[std::size_t(n)] = 1;
            path.push_back(n);
        }
        // Reversed, the path runs top down, so each parent's world matrix is ready first: starting
        // at 2 in a chain 0 to 1 to 2, the path 2, 1, 0 is filled as 0, 1, 2.
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const auto n = std::size_t(*it);
            world[n] =
                parent[n] == -1 ? local[n] : Combine(local[n], world[std::size_t(parent[n])]);
            state[n] = 2;
        }
        path.clear();
    }
    return world;
}

} // namespace hueforge::geometry
