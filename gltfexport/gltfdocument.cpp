/*
 * Turns one level of detail of a model's geometry into an in-memory glTF model and writes it out
 * as text glTF or binary GLB. BuildGltf counts the levels of each table and passes each part of
 * the chosen level to GltfBuilder. GltfBuilder appends vertex data, indices and images to one
 * shared buffer. On first use it creates a mesh and node per material row, a material per row and
 * a texture per texture index, and keeps each in a map. A part whose material offset is not in the
 * list is left out and noted.
 */
#include "gltfdocument.h"

#include "latin1text.h"
#include "materiallines.h"

#include <cmath>
#include <cstring>
#include <map>
#include <tiny_gltf.h>

namespace hueforge {
namespace {

// The builder keeps references to the tables and the texture source, so these must outlive it.
class GltfBuilder {
public:
    GltfBuilder(const MaterialTable &materials, const TextureNameTable &names,
                const TexturePngSource &textures)
        : materials_(materials), names_(names), textures_(textures)
    {
        model_.asset.version = "2.0";
        model_.asset.generator = "Hueforge";
        // All data goes into this single buffer, index 0, and every view points into it.
        model_.buffers.emplace_back();
        // The single scene lists one node per mesh.
        model_.scenes.emplace_back();
        model_.defaultScene = 0;
    }

    tinygltf::Model &Model() { return model_; }

    // The mesh (and node) of a material row, made at its first use.
    tinygltf::Mesh &MeshOf(int row)
    {
        auto known = meshes_.find(row);
        if (known == meshes_.end()) {
            // The index is taken before emplace_back, so it is the new mesh's position.
            const int mesh = int(model_.meshes.size());
            model_.meshes.emplace_back().name = MaterialName(row);
            tinygltf::Node node;
            node.mesh = mesh;
            node.name = model_.meshes.back().name;
            // The node's index is the current count because the node is pushed right after.
            model_.scenes[0].nodes.push_back(int(model_.nodes.size()));
            model_.nodes.push_back(node);
            known = meshes_.emplace(row, mesh).first;
        }
        return model_.meshes[std::size_t(known->second)];
    }

    void AddPart(const ModelGeometry &geometry, const ModelPart &part)
    {
        const auto vertices = geometry.PartVertices(part);
        const Matrix4 &m = part.WorldTransform;
        std::vector<float> positions, normals, texCoords;
        positions.reserve(vertices.size() * 3);
        normals.reserve(vertices.size() * 3);
        texCoords.reserve(vertices.size() * 2);
        // The bounds start at the infinities so that the first vertex sets both; glTF requires min
        // and max on POSITION.
        std::vector<double> low(3, INFINITY), high(3, -INFINITY);
        for (const ModelVertex &v : vertices) {
            Vector3 p = TransformPoint(m, v.Position);
            Vector3 n = TransformDirection(m, v.Normal);
            // Positions and normals are mirrored in x alike. Mirroring reverses which way each
            // triangle faces, and AddTriangles undoes that by swapping corners.
            p[0] = -p[0];
            n[0] = -n[0];
            // Normals are renormalised after the transform. A zero-length normal becomes (0, 1,
            // 0), so a normal of (0, 0, 0) gives length 0 and the result (0, 1, 0).
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (std::size_t c = 0; c < 3; ++c) {
                positions.push_back(p[c]);
                low[c] = std::min(low[c], double(p[c]));
                high[c] = std::max(high[c], double(p[c]));
                normals.push_back(length > 0 ? n[c] / length : c == 1 ? 1.0f : 0.0f);
            }
            texCoords.insert(texCoords.end(), {v.TexCoord[0], v.TexCoord[1]});
        }

        tinygltf::Primitive primitive;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        // Byte sizes are 4 per float, while counts are in vertices.
        primitive.attributes["POSITION"] =
            AddAccessor(positions.data(), positions.size() * 4, vertices.size(), TINYGLTF_TYPE_VEC3,
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER, low, high);
        primitive.attributes["NORMAL"] =
            AddAccessor(normals.data(), normals.size() * 4, vertices.size(), TINYGLTF_TYPE_VEC3,
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.attributes["TEXCOORD_0"] =
            AddAccessor(texCoords.data(), texCoords.size() * 4, vertices.size(), TINYGLTF_TYPE_VEC2,
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER);
        primitive.indices = AddIndices(geometry, part);
        primitive.material = MaterialOf(part.MaterialRow);
        MeshOf(part.MaterialRow).primitives.push_back(primitive);
    }

private:
    std::string MaterialName(int row) const
    {
        // The name is the row's material line at level 0 with a one-based position, and it serves
        // as the mesh, node and material name alike.
        return FormatMaterialLine("LOD", 0, materials_.Entries[std::size_t(row)], row + 1);
    }

    int AddView(const void *data, std::size_t bytes, int target)
    {
        auto &buffer = model_.buffers[0].data;
        // Each view starts on a 4-byte boundary, as float and 32-bit accessors need. For example,
        // three triangles of 16-bit indices take 18 bytes, and two zero bytes move the next view
        // to 20.
        while (buffer.size() % 4)
            buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        view.target = target;
        const auto *p = static_cast<const unsigned char *>(data);
        buffer.insert(buffer.end(), p, p + bytes);
        model_.bufferViews.push_back(view);
        return int(model_.bufferViews.size()) - 1;
    }

    int AddAccessor(const void *data, std::size_t bytes, std::size_t count, int type,
                    int componentType, int target, std::vector<double> low = {},
                    std::vector<double> high = {})
    {
        tinygltf::Accessor accessor;
        accessor.bufferView = AddView(data, bytes, target);
        accessor.count = count;
        accessor.type = type;
        accessor.componentType = componentType;
        // min and max stay empty for normals and texture coordinates.
        accessor.minValues = std::move(low);
        accessor.maxValues = std::move(high);
        model_.accessors.push_back(accessor);
        return int(model_.accessors.size()) - 1;
    }

    // The part's triangles with their second and third corners swapped, in the file's width.
    template <typename Index> int AddTriangles(std::span<const Index> indices, int componentType)
    {
        std::vector<Index> turned(indices.begin(), indices.end());
        // An empty list gives min and max of 0.
        Index low = turned.empty() ? 0 : turned[0], high = low;
        // Swapping the second and third corners turns 0 1 2 into 0 2 1, making up for the mirrored
        // x. A trailing incomplete triangle is left as it is.
        for (std::size_t i = 0; i + 2 < turned.size(); i += 3)
            std::swap(turned[i + 1], turned[i + 2]);
        for (Index index : turned) {
            low = std::min(low, index);
            high = std::max(high, index);
        }
        return AddAccessor(turned.data(), turned.size() * sizeof(Index), turned.size(),
                           TINYGLTF_TYPE_SCALAR, componentType,
                           TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, {double(low)}, {double(high)});
    }

    int AddIndices(const ModelGeometry &geometry, const ModelPart &part)
    {
        const auto narrow = geometry.PartIndices16(part);
        // A part's indices are 16-bit whenever PartIndices16 returns any, and 32-bit otherwise.
        if (!narrow.empty())
            return AddTriangles(narrow, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
        return AddTriangles(geometry.PartIndices32(part), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    }

    int MaterialOf(int row)
    {
        if (auto known = materialOfRow_.find(row); known != materialOfRow_.end())
            return known->second;
        const MaterialEntry &entry = materials_.Entries[std::size_t(row)];
        const MaterialRecord &record = materials_.Records[std::size_t(row)];
        tinygltf::Material material;
        material.name = MaterialName(row);
        auto &pbr = material.pbrMetallicRoughness;
        pbr.baseColorFactor.clear();
        for (int c = 0; c < 4; ++c) {
            // Each channel is clamped to 0..1, and a NaN or infinite one becomes 1. For example,
            // 1.3 becomes 1 and -0.2 becomes 0.
            const float channel = record.DiffuseColor(ColourChannel(c));
            pbr.baseColorFactor.push_back(std::isfinite(channel) ? std::clamp(channel, 0.0f, 1.0f)
                                                                 : 1.0);
        }
        // No record field feeds these factors, so every material gets the same ones.
        pbr.metallicFactor = 0;
        pbr.roughnessFactor = 0.8;
        // An alpha below 1 after clamping switches the material to blending; otherwise glTF's
        // default opaque mode applies.
        if (pbr.baseColorFactor[3] < 1)
            material.alphaMode = "BLEND";

        // The extras record the row's place in the file: its zero-based row, block, one-based
        // position, offset and chunk tag.
        tinygltf::Value::Object extras;
        extras["Row"] = tinygltf::Value(row);
        extras["Block"] = tinygltf::Value(entry.BlockNumber);
        extras["Position"] = tinygltf::Value(row + 1);
        extras["FileOffset"] = tinygltf::Value(entry.FileOffset);
        extras["Chunk"] = tinygltf::Value(std::string(MaterialChunkTag(entry.Chunk)));
        const int texture = record.Int(RecordOffset::DiffuseTexture);
        // The name is recorded only for an index inside the name table, and the image is attached
        // only when TextureOf made one.
        if (HasTexture(record, TextureSlot::Diffuse) && texture >= 0 &&
            texture < names_.TextureCount) {
            extras["DiffuseTexture"] = tinygltf::Value(Latin1ToUtf8(names_.Name(texture)));
            const int gltfTexture = TextureOf(texture);
            if (gltfTexture >= 0)
                pbr.baseColorTexture.index = gltfTexture;
        }
        material.extras = tinygltf::Value(std::move(extras));
        model_.materials.push_back(material);
        return materialOfRow_[row] = int(model_.materials.size()) - 1;
    }

    int TextureOf(int textureIndex)
    {
        if (auto known = textureOfIndex_.find(textureIndex); known != textureOfIndex_.end())
            return known->second;
        int result = -1;
        // A missing source or an empty PNG means no texture. The -1 is cached as well, so the
        // source is asked only once per index.
        const std::vector<std::uint8_t> png =
            textures_ ? textures_(textureIndex) : std::vector<std::uint8_t>{};
        if (!png.empty()) {
            tinygltf::Image image;
            image.name = Latin1ToUtf8(names_.Name(textureIndex));
            image.mimeType = "image/png";
            // An image view uses target 0, meaning neither a vertex nor an index target.
            image.bufferView = AddView(png.data(), png.size(), 0);
            model_.images.push_back(image);
            // One linear, mipmapped sampler is made on first use and shared by every texture.
            if (model_.samplers.empty()) {
                tinygltf::Sampler sampler;
                sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
                sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
                model_.samplers.push_back(sampler);
            }
            tinygltf::Texture texture;
            texture.source = int(model_.images.size()) - 1;
            texture.sampler = 0;
            model_.textures.push_back(texture);
            result = int(model_.textures.size()) - 1;
        }
        return textureOfIndex_[textureIndex] = result;
    }

    const MaterialTable &materials_;
    const TextureNameTable &names_;
    const TexturePngSource &textures_;
    tinygltf::Model model_;
    // The keys are material rows or texture indices, and the values are indices into model_'s
    // arrays.
    std::map<int, int> meshes_, materialOfRow_, textureOfIndex_;
};

} // namespace

GltfExport::GltfExport() = default;
GltfExport::~GltfExport() = default;
GltfExport::GltfExport(GltfExport &&) noexcept = default;

GltfExport BuildGltf(const ModelGeometry &geometry, int level, const MaterialTable &materials,
                     const TextureNameTable &textureNames, const TexturePngSource &textures)
{
    GltfExport result;
    GltfBuilder builder(materials, textureNames, textures);
    // Counts the LODs seen so far in each table, so a level number picks each table's LOD with
    // that count. For example, with LODs of tables 0, 0, 1 and level 1, only the second LOD of
    // table 0 is exported.
    std::map<int, int> levelsOfTable;
    bool any = false;
    for (const ModelLod &lod : geometry.Lods) {
        if (levelsOfTable[lod.Table]++ != level)
            continue;
        any = true;
        for (const ModelPart &part : lod.Parts) {
            // A part names its material by file offset, and the lookup turns that into a row of
            // the list.
            const int row = MaterialRowAt(materials, part.MaterialFileOffset);
            if (row < 0) {
                result.Notes.push_back("the part at offset " + std::to_string(part.FileOffset) +
                                       " is left out: its material at offset " +
                                       std::to_string(part.MaterialFileOffset) +
                                       " is not in the material list");
                continue;
            }
            // Empty parts are skipped silently, but after the material check, so a missing
            // material is still noted.
            if (part.TriangleCount == 0 || part.VertexCount == 0)
                continue;
            // The row goes on a copy, leaving the geometry unchanged.
            ModelPart listed = part;
            listed.MaterialRow = row;
            builder.AddPart(geometry, listed);
        }
    }
    // The largest LOD count of any table is reported when the level is missing. For example,
    // asking for level 3 when no table has more than 2 gives "(it has 2)".
    int most = 0;
    for (const auto &[table, count] : levelsOfTable)
        most = std::max(most, count);
    if (!any) {
        result.Error = "the model has no level of detail " + std::to_string(level) + " (it has " +
                       std::to_string(most) + ")";
        return result;
    }
    // The model is moved out of the builder, which is destroyed on return.
    result.Model = std::make_unique<tinygltf::Model>(std::move(builder.Model()));
    return result;
}

bool WriteGltf(const tinygltf::Model &model, std::ostream &out, bool binary)
{
    tinygltf::TinyGLTF writer;
    // Text output is pretty-printed, and success needs both the writer and the stream's flush to
    // succeed.
    return writer.WriteGltfSceneToStream(&model, out, !binary, binary) && bool(out.flush());
}

} // namespace hueforge
