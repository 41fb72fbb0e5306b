#pragma once

#include "geometrychunks.h"
#include "geometrymath.h"

#include <vector>

namespace hueforge::geometry {

// The world transform of every node of a "SCEN" scene graph. A node (8 bytes) holds its
// first child's and its next sibling's numbers (16-bit, -1 for none) and the byte offset of
// its "AMAP" entry; an "AMAP" entry (8 bytes) holds a type and the number of its "TRAN"
// matrix. A node's world transform is its matrix, then its parent's world transform; nodes
// no other node lists are roots. Throws GeometryFault for a number outside its chunk and for
// a graph in which a node is reached twice.
std::vector<Matrix4> SceneWorldTransforms(ByteSource &source, const Chunk &sceneGraph,
                                          const Chunk &animationMap, const Chunk &transforms);

} // namespace hueforge::geometry
