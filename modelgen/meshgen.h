#pragma once

#include "chunkwriter.h"
#include "modelgen.h"

namespace hueforge::sample {

// Writes one block's meshes after its material chunk: indices, vertex buffers, "TRAN",
// "AMAP", "SCEN" and "LODT", as MeshLayout describes.
void WriteMeshes(Writer &w, int materials, const MeshLayout &meshes, ModelFormat format);

} // namespace hueforge::sample
