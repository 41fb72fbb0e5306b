/*
 * Reads texture files from disk for the decoder. ReadTextureFile loads a whole file of up to 1 GiB
 * at once, with no way to stop it. DecodeTextureFile reads only the header bytes first and lets
 * InspectTexture judge them and say where the base level ends. It then reads just that much more
 * in 8 MiB steps that ask the cancel callback, closes the file and hands the bytes to
 * DecodeTexture; a plain bitmap's whole file is returned as read.
 */
#include "texturefile.h"

#include "fileaccess.h"

#include <algorithm>

namespace hueforge {
namespace {

// 1 GiB. This limit applies to ReadTextureFile and to plain bitmaps, whose whole file is kept.
constexpr std::int64_t LargestFile = std::int64_t(1) << 30;
// Reading stops between parts of this size when the texture is no longer wanted.
constexpr std::size_t ReadStep = std::size_t(8) << 20;

struct OpenedFile {
    FileHandle File;
    std::int64_t Length = -1;
    std::string Error;
};

OpenedFile Open(const std::filesystem::path &path)
{
    OpenedFile opened;
    opened.File = OpenFile(path, "rb");
    if (!opened.File) {
        opened.Error = "cannot be opened: " + OpenFailureReason();
        return opened;
    }
    opened.Length = FileLength(opened.File.get());
    // The position goes back to the start so the first read gets the header; a failed seek is
    // reported like an unknown length.
    if (opened.Length < 0 || !SeekFile(opened.File.get(), 0))
        opened.Error = "cannot be read: its length is unknown";
    return opened;
}

enum class ReadOutcome { Read, Failed, Cancelled };

// Appends the file's next `count` bytes.
ReadOutcome ReadMore(std::FILE *file, std::vector<std::uint8_t> &bytes, std::size_t count,
                     const DecodeCancelled &cancelled)
{
    std::size_t at = bytes.size();
    // The vector grows first and fread fills it in place. On a failed or cancelled read the grown
    // part stays, so callers clear or drop the bytes.
    bytes.resize(at + count);
    while (at < bytes.size()) {
        if (cancelled && cancelled())
            return ReadOutcome::Cancelled;
        const std::size_t step = std::min(ReadStep, bytes.size() - at);
        if (std::fread(bytes.data() + at, 1, step, file) != step)
            return ReadOutcome::Failed;
        at += step;
    }
    return ReadOutcome::Read;
}

} // namespace

TextureFileBytes ReadTextureFile(const std::filesystem::path &path)
{
    TextureFileBytes result;
    OpenedFile opened = Open(path);
    if (!opened.Error.empty()) {
        result.Error = opened.Error;
        return result;
    }
    if (opened.Length > LargestFile) {
        result.Error = "is too large for a texture (" + std::to_string(opened.Length) + " bytes)";
        return result;
    }
    if (ReadMore(opened.File.get(), result.Bytes, std::size_t(opened.Length), {}) !=
        ReadOutcome::Read) {
        result.Bytes.clear();
        result.Error = "cannot be read to its end";
    }
    return result;
}

DecodedTextureFile DecodeTextureFile(const std::filesystem::path &path,
                                     const DecodeCancelled &cancelled)
{
    DecodedTextureFile result;
    OpenedFile opened = Open(path);
    if (!opened.Error.empty()) {
        result.ReadError = opened.Error;
        return result;
    }
    const auto length = std::uint64_t(opened.Length);
    std::vector<std::uint8_t> bytes;
    // Why reading stopped short, once it did.
    const auto stoppedReading = [&result](ReadOutcome outcome) {
        if (outcome == ReadOutcome::Cancelled)
            result.Texture.Status = TextureDecodeStatus::Cancelled;
        else
            result.ReadError = "cannot be read to its end";
        // The result is moved out with whatever was set so far. On cancel, ReadError stays empty
        // and the status alone says why reading stopped.
        return std::move(result);
    };
    // A 500-byte file gives 500 header bytes, and any file larger than 1152 bytes gives 1152. This
    // small read is not cancellable.
    const auto headerBytes = std::size_t(std::min<std::uint64_t>(length, TextureHeaderBytes));
    if (const auto outcome = ReadMore(opened.File.get(), bytes, headerBytes, {});
        outcome != ReadOutcome::Read)
        return stoppedReading(outcome);
    const DecodedTexture header = InspectTexture(bytes, length);
    std::uint64_t needed = header.DataEnd;
    if (header.Status == TextureDecodeStatus::Failed) {
        result.Texture = header;
        return result;
    }
    if (header.Status == TextureDecodeStatus::PlainBitmap) {
        // A plain bitmap goes whole to the caller's image reader, so only its file length bounds
        // it, as in ReadTextureFile.
        if (opened.Length > LargestFile) {
            result.ReadError =
                "is too large for a texture (" + std::to_string(opened.Length) + " bytes)";
            return result;
        }
        needed = length;
    }
    // A file shorter than its base level is decoded as it is, which says where it ends.
    needed = std::min(needed, length);
    // With a DataEnd of 2 MiB in a 3 MiB file, 2 MiB less the header is read and the last MiB
    // never is.
    if (needed > bytes.size()) {
        const auto outcome =
            ReadMore(opened.File.get(), bytes, std::size_t(needed - bytes.size()), cancelled);
        if (outcome != ReadOutcome::Read)
            return stoppedReading(outcome);
    }
    // The handle is closed before a possibly long decode.
    opened.File.reset();
    if (header.Status == TextureDecodeStatus::PlainBitmap) {
        result.Texture = header;
        result.PlainBitmap = std::move(bytes);
        return result;
    }
    result.Texture = DecodeTexture(bytes, cancelled);
    return result;
}

} // namespace hueforge
