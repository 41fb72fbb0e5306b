/*
 * Walks a RIFF model file's chunk tree and, for each "LODT" of each "MDLD", picks the chunks its
 * meshes are built from. Bytes come through a ByteSource, either a span in memory or a FILE read
 * at offsets. Each read is checked against the source's size, and a short read or a chunk running
 * past its container throws GeometryFault with the offset. FindLodTables reads the RIFF header and
 * lists each MDLD's children with ChildChunks. It numbers material rows across all material chunks
 * of the file, so each table knows where its rows start.
 */
#include "geometrychunks.h"

#include "fileaccess.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

namespace hueforge::geometry {
namespace {

// Bytes per material record. A chunk's row count is its size divided by this, with any remainder
// dropped.
constexpr std::size_t MateRecordSize = 120;
constexpr std::size_t Mat3RecordSize = 124;

bool Is(const Chunk &chunk, std::string_view tag)
{
    return std::string_view(chunk.Tag, 4) == tag;
}

// Bytes outside printable ASCII become '?', so a damaged tag still prints in messages as exactly
// four characters.
std::string TagText(const std::uint8_t *tag)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = char(tag[i]);
        text += c >= 0x20 && c < 0x7f ? c : '?';
    }
    return text;
}

// The last chunk of a kind before `before`, else the first after it.
Chunk Nearest(const std::vector<Chunk> &chunks, std::int64_t before,
              std::initializer_list<std::string_view> tags)
{
    Chunk found;
    for (const Chunk &chunk : chunks) {
        if (std::none_of(tags.begin(), tags.end(), [&](auto tag) { return Is(chunk, tag); }))
            continue;
        // Example: material chunks at 100 and 500 with the LODT at 300. The chunk at 100 is taken;
        // 500 comes after, is not taken, and stops the scan. With the LODT at 50, the chunk at 100
        // is taken as the first one after, and the scan stops.
        if (chunk.Offset < before || !found.Found())
            found = chunk;
        if (chunk.Offset > before)
            break;
    }
    return found;
}

} // namespace

bool MemorySource::Read(std::int64_t offset, void *into, std::size_t size)
{
    // Offset and size are each checked against the remaining bytes, without adding them, so huge
    // values cannot overflow. A zero-size read at the very end succeeds.
    if (offset < 0 || offset > Size() || size > std::size_t(Size() - offset))
        return false;
    // An empty span's data() may be null, and memcpy does not allow that even for zero bytes.
    if (size)
        std::memcpy(into, bytes_.data() + offset, size);
    return true;
}

bool FileSource::Read(std::int64_t offset, void *into, std::size_t size)
{
    if (offset < 0 || offset > size_ || size > std::size_t(size_ - offset))
        return false;
    // position_ is where the stream stands after the last whole read, so back-to-back reads skip
    // the seek. Setting it to -1 forces a seek after any failure.
    if (offset != position_ && !SeekFile(file_, offset)) {
        position_ = -1;
        return false;
    }
    const bool whole = std::fread(into, 1, size, file_) == size;
    position_ = whole ? offset + std::int64_t(size) : -1;
    return whole;
}

std::int32_t ReadInt32(const std::uint8_t *p)
{
    // Assembled byte by byte so the value is little-endian on any host. For example, the bytes 10
    // 00 00 00 give 16.
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

float ReadFloat(const std::uint8_t *p)
{
    // The same 32 bits reinterpreted as an IEEE float, without conversion.
    return std::bit_cast<float>(ReadInt32(p));
}

std::string DescribeChunk(const Chunk &chunk)
{
    return "the " + std::string(chunk.Tag) + " at offset " + std::to_string(chunk.Offset);
}

std::vector<std::uint8_t> ChunkData(ByteSource &source, const Chunk &chunk)
{
    // All Size bytes are allocated before the read. Chunks from ChildChunks have already been
    // checked to fit their container.
    std::vector<std::uint8_t> data(chunk.Size);
    if (!source.Read(chunk.Data(), data.data(), data.size()))
        throw GeometryFault{DescribeChunk(chunk) + " cannot be read", chunk.Offset};
    return data;
}

std::vector<Chunk> ChildChunks(ByteSource &source, const Chunk &container, std::int64_t first)
{
    std::vector<Chunk> children;
    // Chunks start at even offsets, as in every RIFF file; a container whose last bytes are
    // too few for a header ends there.
    for (std::int64_t at = first; container.End() - at >= 8;) {
        std::uint8_t header[8];
        if (!source.Read(at, header, sizeof header))
            throw GeometryFault{
                "the file ends inside the chunk header at offset " + std::to_string(at), at};
        Chunk chunk;
        chunk.Offset = at;
        // Read as unsigned, so a size with the top bit set becomes a large length that the
        // container check rejects.
        chunk.Size = std::uint32_t(ReadInt32(header + 4));
        const std::string tag = TagText(header);
        std::memcpy(chunk.Tag, tag.data(), 4);
        if (chunk.End() > container.End())
            throw GeometryFault{DescribeChunk(chunk) + " holds " + std::to_string(chunk.Size) +
                                    " bytes, past the end of " + DescribeChunk(container) +
                                    " (at offset " + std::to_string(container.End()) + ")",
                                at};
        children.push_back(chunk);
        at = chunk.End() + (chunk.Size & 1);
    }
    return children;
}

std::vector<LodTableChunks> FindLodTables(ByteSource &source)
{
    std::uint8_t header[12];
    if (!source.Read(0, header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0)
        throw GeometryFault{"the file is no RIFF model", 0};
    Chunk riff;
    riff.Offset = 0;
    riff.Size = std::uint32_t(ReadInt32(header + 4));
    std::memcpy(riff.Tag, "RIFF", 4);
    if (riff.End() > source.Size())
        throw GeometryFault{"the RIFF chunk holds " + std::to_string(riff.Size) +
                                " bytes, past the end of the file at offset " +
                                std::to_string(source.Size()),
                            0};

    std::vector<LodTableChunks> tables;
    // A running count across every MDLD, so rows number the material records of the whole file.
    int materialRows = 0;
    for (const Chunk &modelData : ChildChunks(source, riff, 12)) {
        if (!Is(modelData, "MDLD"))
            continue;
        std::vector<Chunk> kinds;
        std::vector<int> rows;
        for (const Chunk &chunk : ChildChunks(source, modelData, modelData.Data())) {
            if (Is(chunk, "MATE") || Is(chunk, "MAT3")) {
                // The row where this chunk's records begin. For example, a 240-byte MATE holds 2
                // rows, so a material chunk after it starts at row 2.
                rows.push_back(materialRows);
                materialRows +=
                    int(chunk.Size / (Is(chunk, "MAT3") ? Mat3RecordSize : MateRecordSize));
            }
            kinds.push_back(chunk);
        }
        // A second pass, because Nearest needs the full list, including chunks that follow the
        // LODT.
        for (const Chunk &chunk : kinds) {
            if (!Is(chunk, "LODT"))
                continue;
            LodTableChunks table;
            table.LodTable = chunk;
            table.Materials = Nearest(kinds, chunk.Offset, {"MATE", "MAT3"});
            if (table.Materials.Found()) {
                table.MaterialRecordSize =
                    Is(table.Materials, "MAT3") ? Mat3RecordSize : MateRecordSize;
                // ordinal counts material chunks in the same order rows was filled in, so
                // rows[ordinal] is where the chosen chunk starts.
                int ordinal = 0;
                for (const Chunk &other : kinds) {
                    if (other.Offset == table.Materials.Offset)
                        table.FirstMaterialRow = rows[std::size_t(ordinal)];
                    if (Is(other, "MATE") || Is(other, "MAT3"))
                        ++ordinal;
                }
            }
            table.Indices = Nearest(kinds, chunk.Offset, {"INDE", "IND3"});
            table.VertexBuffers = Nearest(kinds, chunk.Offset, {"VERB"});
            table.Transforms = Nearest(kinds, chunk.Offset, {"TRAN"});
            table.AnimationMap = Nearest(kinds, chunk.Offset, {"AMAP"});
            table.SceneGraph = Nearest(kinds, chunk.Offset, {"SCEN"});
            tables.push_back(table);
        }
    }
    // Offset -1, since this fault belongs to no single place in the file.
    if (tables.empty())
        throw GeometryFault{"the model has no LODT chunk (no meshes)", -1};
    return tables;
}

} // namespace hueforge::geometry
