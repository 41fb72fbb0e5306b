#include "modelscanner.h"

#include "fileaccess.h"
#include "mappedfilereader.h"
#include "tagsearch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace hueforge {
namespace {

constexpr std::int64_t MaxTextureBytes = std::int64_t(MaxTextureNames) * TextureNameSize;

class ScanFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure of the system, with its reason.
ScanFailure SystemFailure(const std::string &what)
{
    const int error = errno;
    return ScanFailure(error ? what + ": " + std::strerror(error) : what);
}

FileReading fileReading = FileReading::Mapped;
std::size_t windowBytes = DefaultWindowBytes;
std::function<void()> changeDuringScan;

// The buffer of a file that is read rather than mapped, made when it is first needed.
class ReadBuffer {
public:
    std::span<std::uint8_t> Get()
    {
        if (!bytes_)
            bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(ReadBlockBytes);
        return {bytes_.get(), ReadBlockBytes};
    }

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
};

// A forward-only byte stream over a block of memory, or over a file: first through its
// mapped windows, if any, then through a buffer.
class ByteStream {
public:
    ByteStream(std::FILE *file, MappedFileReader *windows, ReadBuffer &buffer)
        : file_(file), windows_(windows), buffer_(&buffer)
    {
    }
    explicit ByteStream(std::span<const std::uint8_t> bytes)
        : bufferStart_(bytes.data()), next_(bytes.data()), end_(bytes.data() + bytes.size())
    {
    }

    // The next byte, or -1 at the end of the data.
    int Get()
    {
        if (next_ == end_ && !Refill())
            return -1;
        return *next_++;
    }

    // Consumes bytes up to the next 'T' or 'M' that the following byte does not already
    // rule out as a tag, and returns it; -1 at the end.
    int NextTagStart()
    {
        for (;;) {
            const std::uint8_t *end = end_;
            const std::uint8_t *p = FindTagStart(next_, end);
            if (p != end) {
                // Most starts fail at the second letter; that byte is consumed with them.
                if (end - p > 1 && p[1] != (*p == 'T' ? 'E' : 'A')) {
                    next_ = p + 2;
                    continue;
                }
                next_ = p + 1;
                return *p;
            }
            next_ = end;
            if (!Refill())
                return -1;
        }
    }

    // Copies up to count bytes into target; returns how many the data still held.
    std::size_t Read(std::uint8_t *target, std::size_t count)
    {
        std::size_t done = 0;
        while (done < count) {
            if (next_ == end_ && !Refill())
                break;
            const auto chunk = std::min<std::size_t>(count - done, std::size_t(end_ - next_));
            std::memcpy(target + done, next_, chunk);
            next_ += chunk;
            done += chunk;
        }
        return done;
    }

    void Skip(std::uint64_t count)
    {
        if (file_ && count > std::uint64_t(end_ - next_)) {
            SkipInFile(count - std::uint64_t(end_ - next_));
            return;
        }
        while (count > 0) {
            if (next_ == end_ && !Refill())
                return;
            const auto chunk = std::min<std::uint64_t>(count, std::uint64_t(end_ - next_));
            next_ += chunk;
            count -= chunk;
        }
    }

    // Offset of the next byte from the start of the data.
    std::int64_t Position() const { return consumedBefore_ + (next_ - bufferStart_); }

private:
    // Moves the file position past bytes nobody looks at instead of reading them; it stops
    // at the end of the file, as reading would. Reading goes on from there through the
    // buffer, since the mapped windows only follow one another.
    void SkipInFile(std::uint64_t count)
    {
        consumedBefore_ += end_ - bufferStart_;
        bufferStart_ = next_ = end_ = nullptr;
        windows_ = nullptr;
        const std::int64_t length = FileLength(file_);
        if (length < 0)
            throw SystemFailure("cannot find the end of the file");
        const std::int64_t target =
            consumedBefore_ + std::int64_t(std::min<std::uint64_t>(count, std::uint64_t(length)));
        const std::int64_t position = std::min(target, length);
        if (!SeekFile(file_, position))
            throw SystemFailure("cannot move through the file");
        consumedBefore_ = position;
    }

    bool Refill()
    {
        if (!file_)
            return false;
        consumedBefore_ += end_ - bufferStart_;
        if (windows_) {
            const auto window = windows_->Next();
            if (!window.empty()) {
                bufferStart_ = next_ = window.data();
                end_ = window.data() + window.size();
                return true;
            }
            // Past the mapped length: read on, which also sees what was added since.
            const std::int64_t mappedEnd = windows_->End();
            windows_ = nullptr;
            if (mappedEnd > 0 && !SeekFile(file_, mappedEnd))
                throw SystemFailure("cannot move through the file");
        }
        const std::span<std::uint8_t> buffer = buffer_->Get();
        // The C library may keep returning nothing once it met the end of the file; forget
        // that, so bytes added since are read on every system alike. On Windows only a seek
        // makes it forget.
#ifdef _WIN32
        _fseeki64(file_, 0, SEEK_CUR);
#else
        std::clearerr(file_);
#endif
        errno = 0;
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file_);
        if (got == 0 && std::ferror(file_))
            throw SystemFailure("cannot read the file");
        bufferStart_ = next_ = buffer.data();
        end_ = buffer.data() + got;
        return got > 0;
    }

    std::FILE *file_ = nullptr;
    MappedFileReader *windows_ = nullptr;
    const std::uint8_t *bufferStart_ = nullptr;
    const std::uint8_t *next_ = nullptr;
    const std::uint8_t *end_ = nullptr;
    std::int64_t consumedBefore_ = 0;
    ReadBuffer *buffer_ = nullptr;
};

class Scanner {
public:
    Scanner(ByteStream &stream, MaterialTable &materials, TextureNameTable &textures)
        : stream_(stream), materials_(materials), textures_(textures)
    {
    }

    void Run()
    {
        for (;;) {
            const int byte = stream_.NextTagStart();
            if (byte < 0)
                break;
            if (byte == 'T' && MatchRest("EXT"))
                ReadTextureChunk(ReadChunkSize());
            else if (byte == 'M' && MatchRest("AT"))
                MaterialTagEnd(stream_.Get());
        }
        materials_.ScannedFileSize = stream_.Position();
    }

private:
    // Compares the following bytes one at a time; the first that differs is consumed.
    bool MatchRest(const char *rest)
    {
        for (; *rest; ++rest) {
            if (stream_.Get() != static_cast<unsigned char>(*rest))
                return false;
        }
        return true;
    }

    // After "MAT": 'E' ends a "MATE" tag, '3' a "MAT3" tag; any other byte is a mismatch,
    // consumed like any other.
    void MaterialTagEnd(int fourth)
    {
        if (fourth == 'E')
            ReadMaterialChunk(ReadChunkSize(), MaterialChunk::Mate);
        else if (fourth == '3')
            ReadMaterialChunk(ReadChunkSize(), MaterialChunk::Mat3);
    }

    // Little-endian signed size; negative when the data ends inside it.
    std::int32_t ReadChunkSize()
    {
        std::uint32_t size = 0;
        for (int i = 0; i < 4; ++i) {
            const int byte = stream_.Get();
            if (byte < 0)
                return -1;
            size |= std::uint32_t(byte) << (8 * i);
        }
        return static_cast<std::int32_t>(size);
    }

    void ReadTextureChunk(std::int32_t size)
    {
        textures_.TextureCount = 0;
        if (size <= 0)
            return;

        // Names beyond the table's capacity are consumed but not kept.
        const auto wanted = std::min<std::int64_t>(size, MaxTextureBytes);
        auto *names = reinterpret_cast<std::uint8_t *>(textures_.Names.data());
        const auto got = std::int64_t(stream_.Read(names, std::size_t(wanted)));
        stream_.Skip(std::uint64_t(size - wanted));

        // A name cut short by the end of the file keeps what was read; the rest of its
        // slot is cleared so nothing of an earlier file shows through.
        const auto wholeNames = wanted / TextureNameSize;
        const auto namesTouched = (got + TextureNameSize - 1) / TextureNameSize;
        const auto count = std::min(wholeNames, namesTouched);
        std::fill(names + got, names + std::max(got, count * TextureNameSize), std::uint8_t(0));

        textures_.TextureCount = int(count);
        if (count > 0 && changeDuringScan)
            std::exchange(changeDuringScan, nullptr)();
    }

    void ReadMaterialChunk(std::int32_t size, MaterialChunk chunk)
    {
        const auto recordSize = std::int32_t(ChunkRecordSize(chunk));
        const std::int32_t count = size / recordSize;
        const std::int64_t firstOffset = stream_.Position();
        ++blockNumber_;
        for (std::int32_t j = 0; j < count; ++j) {
            const std::int64_t offset = firstOffset + std::int64_t(recordSize) * j;
            if (materials_.MaterialCount == MaxMaterials)
                throw ScanFailure("more than " + std::to_string(MaxMaterials) + " materials");
            if (offset > std::numeric_limits<std::int32_t>::max())
                throw ScanFailure("a material beyond a 32-bit file offset at chunk " +
                                  std::to_string(blockNumber_) + ", offset " +
                                  std::to_string(offset));

            const int row = materials_.MaterialCount;
            MaterialRecord &record = materials_.Records[std::size_t(row)];
            MaterialEntry &entry = materials_.Entries[std::size_t(row)];
            entry.TrailingBytes = {};
            const std::size_t trailing = TrailingByteCount(chunk);
            if (stream_.Read(record.Bytes.data(), MaterialRecordSize) < MaterialRecordSize ||
                stream_.Read(entry.TrailingBytes.data(), trailing) < trailing)
                return; // cut short by the end of the file: not a material
            materials_.ScannedRecords[std::size_t(row)] = record;

            entry.FileOffset = std::int32_t(offset);
            entry.Modified = 0;
            entry.BlockNumber = blockNumber_;
            entry.Chunk = chunk;
            FillDisplayCopies(entry, record);
            ++materials_.MaterialCount;
        }
    }

    ByteStream &stream_;
    MaterialTable &materials_;
    TextureNameTable &textures_;
    std::int32_t blockNumber_ = 0;
};

// A mapped scan may be abandoned part way without unwinding (RunMapped).
static_assert(std::is_trivially_destructible_v<ByteStream>);
static_assert(std::is_trivially_destructible_v<Scanner>);

struct FileScan {
    std::FILE *file;
    MappedFileReader *windows;
    ReadBuffer &buffer;
    MaterialTable &materials;
    TextureNameTable &textures;
};

void RunFileScan(void *context)
{
    auto &scan = *static_cast<FileScan *>(context);
    ByteStream stream(scan.file, scan.windows, scan.buffer);
    Scanner(stream, scan.materials, scan.textures).Run();
}

// Scans the open file, mapped where the system allows. Returns false when the file shrank
// while it was mapped: then the tables may hold bytes the file no longer has.
bool ScanOpenFile(std::FILE *file, ReadBuffer &buffer, MaterialTable &materials,
                  TextureNameTable &textures)
{
    if (fileReading == FileReading::Buffered) {
        FileScan scan{file, nullptr, buffer, materials, textures};
        RunFileScan(&scan);
        return true;
    }
    MappedFileReader windows(file, windowBytes);
    FileScan scan{file, &windows, buffer, materials, textures};
    return RunMapped(windows, RunFileScan, &scan) && !windows.Shrank();
}

void BeginScan(MaterialTable &materials, TextureNameTable &textures)
{
    materials.MaterialCount = 0;
    materials.ScannedFileSize = -1;
    textures.TextureCount = 0;
}

// The reason of the error being handled.
std::string CurrentErrorReason()
{
    try {
        throw;
    } catch (const std::bad_alloc &) {
        return "not enough memory";
    } catch (const std::exception &error) {
        return error.what();
    } catch (...) {
        return "an unknown error";
    }
}

} // namespace

bool UseFileReading(FileReading reading, std::size_t windowSize)
{
#ifdef _WIN32
    if (reading == FileReading::Mapped)
        return false;
#endif
    fileReading = reading;
    windowBytes = windowSize;
    return true;
}

ScanResult ScanModelFile(const std::filesystem::path &path, MaterialTable &materials,
                         TextureNameTable &textures)
{
    BeginScan(materials, textures);
    try {
        FileHandle file = OpenFile(path, "rb");
        if (!file)
            return {ScanOutcome::NotOpened, OpenFailureReason()};
        std::setvbuf(file.get(), nullptr, _IONBF, 0); // the scanner buffers for itself
        ReadBuffer buffer;
        if (!ScanOpenFile(file.get(), buffer, materials, textures)) {
            // Read the file again from its start as it is now, without mapping it.
            BeginScan(materials, textures);
            if (!SeekFile(file.get(), 0))
                throw SystemFailure("cannot move through the file");
            FileScan scan{file.get(), nullptr, buffer, materials, textures};
            RunFileScan(&scan);
        }
        return {};
    } catch (...) {
        return {ScanOutcome::Failed, CurrentErrorReason()};
    }
}

ScanResult ScanModelBytes(std::span<const std::uint8_t> bytes, MaterialTable &materials,
                          TextureNameTable &textures)
{
    BeginScan(materials, textures);
    try {
        ByteStream stream(bytes);
        Scanner(stream, materials, textures).Run();
        return {};
    } catch (...) {
        return {ScanOutcome::Failed, CurrentErrorReason()};
    }
}

void ChangeFileDuringNextScan(std::function<void()> change)
{
    changeDuringScan = std::move(change);
}

} // namespace hueforge
