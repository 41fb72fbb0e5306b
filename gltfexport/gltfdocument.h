#pragma once

#include "materialtable.h"
#include "modelgeometry.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace hueforge {

// A texture's picture as PNG bytes, asked for by its number in the model's texture list;
// empty when there is none to show.
using TexturePngSource = std::function<std::vector<std::uint8_t>(int textureIndex)>;

struct GltfExport {
    std::unique_ptr<tinygltf::Model> Model;
    std::string Error;              // why nothing can be exported
    std::vector<std::string> Notes; // parts left out, materials outside the list, ...

    GltfExport();
    ~GltfExport();
    GltfExport(GltfExport &&) noexcept;
};

// One level of detail of a model as a glTF 2.0 scene: `level` counts from 0, the most
// detailed, within each "LODT". Each material row drawn there becomes a mesh named as the
// material list shows it (its parts its primitives) and a material whose base colour is the
// diffuse colour and, where `textures` gives a picture, the diffuse texture; its extras
// carry Row, Block, Position, FileOffset, Chunk and the texture's name. Positions are in
// model space with each part's world transform applied, mirrored in x and the triangles
// turned round, since the simulator's space is left-handed and glTF's right-handed.
GltfExport BuildGltf(const ModelGeometry &geometry, int level, const MaterialTable &materials,
                     const TextureNameTable &textureNames, const TexturePngSource &textures);

// Writes the document as JSON with its buffer inline (".gltf") or as binary glTF (".glb").
bool WriteGltf(const tinygltf::Model &model, std::ostream &out, bool binary);

} // namespace hueforge
