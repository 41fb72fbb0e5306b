#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

// The chunk tree of a model file as the geometry reader walks it. Internal to the reader.
namespace hueforge::geometry {

// Why the meshes cannot be read, and where; thrown by the reader's steps.
struct GeometryFault {
    std::string Reason;
    std::int64_t Offset = -1;
};

// The file's bytes, read where they are needed.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::int64_t Size() const = 0;
    // Reads exactly `size` bytes at `offset`; false when the file ends or fails first.
    virtual bool Read(std::int64_t offset, void *into, std::size_t size) = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::int64_t Size() const override { return std::int64_t(bytes_.size()); }
    bool Read(std::int64_t offset, void *into, std::size_t size) override;

private:
    std::span<const std::uint8_t> bytes_;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(std::FILE *file, std::int64_t size) : file_(file), size_(size) {}
    std::int64_t Size() const override { return size_; }
    bool Read(std::int64_t offset, void *into, std::size_t size) override;

private:
    std::FILE *file_;
    std::int64_t size_;
    std::int64_t position_ = -1;
};

struct Chunk {
    std::int64_t Offset = -1; // of its tag; -1 when there is no such chunk
    std::uint32_t Size = 0;   // of its data
    char Tag[5] = {};

    bool Found() const { return Offset >= 0; }
    std::int64_t Data() const { return Offset + 8; }
    std::int64_t End() const { return Data() + Size; }
};

// The chunks one "LODT" draws on: of each kind the last before it in its "MDLD", or the
// first after it.
struct LodTableChunks {
    Chunk LodTable;
    Chunk Materials; // "MATE" or "MAT3"
    std::size_t MaterialRecordSize = 120;
    int FirstMaterialRow = 0; // records of all material chunks before this one
    Chunk Indices;            // "INDE" or "IND3"
    Chunk VertexBuffers;      // "VERB"
    Chunk Transforms;         // "TRAN"
    Chunk AnimationMap;       // "AMAP"
    Chunk SceneGraph;         // "SCEN"
};

// The chunks inside a container, from `first` up to its end. Throws GeometryFault for a
// chunk that runs past the container.
std::vector<Chunk> ChildChunks(ByteSource &source, const Chunk &container, std::int64_t first);

// Every "LODT" of the model, in file order. Throws GeometryFault when the file is no
// "RIFF" model or its tree does not hold together.
std::vector<LodTableChunks> FindLodTables(ByteSource &source);

// Reads a little-endian 32-bit value at p.
std::int32_t ReadInt32(const std::uint8_t *p);
float ReadFloat(const std::uint8_t *p);
// A chunk's data, whole; throws GeometryFault if the file cannot deliver it.
std::vector<std::uint8_t> ChunkData(ByteSource &source, const Chunk &chunk);

std::string DescribeChunk(const Chunk &chunk); // "the PART at offset 1234"

} // namespace hueforge::geometry
