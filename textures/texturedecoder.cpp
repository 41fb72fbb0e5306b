/*
 * Decodes DDS and BMP texture files into RGBA pixels laid out top row first, or checks only their
 * headers. Decode picks a reader by the first bytes. DecodeDds and DecodeBitmap check the header
 * and the size limits, name the format, and pass the base level to DecodeBlocks (DXT through
 * libsquish), DecodePalette or DecodeMasked. These check that the data is long enough and end in
 * Decoded, which turns rows over where they are stored bottom up. Plain bitmaps are only checked
 * and marked PlainBitmap. A Job carries the bytes, the cancellation test asked between rows, and
 * headerOnly, which stops the decoders at Inspected.
 */
#include "texturedecoder.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <squish.h>
#include <string_view>
#include <utility>

namespace hueforge {
namespace {

using Bytes = std::span<const std::uint8_t>;

// One decoding: the file's bytes, how to learn that it is no longer wanted, and whether only
// its header is read.
struct Job {
    Bytes bytes;
    // This is a reference, so the caller's test must outlive the Job, as it does in DecodeTexture
    // and InspectTexture.
    const DecodeCancelled &cancelled;
    bool headerOnly = false;

    // An empty test never cancels.
    bool Cancelled() const { return cancelled && cancelled(); }
};

constexpr std::size_t DdsHeaderEnd = 128; // "DDS " and the 124-byte header
// 256 palette entries of four bytes each, placed right after the DDS header.
constexpr std::size_t PaletteBytes = 1024;
constexpr std::size_t BitmapHeaderEnd = 54; // file header and 40-byte info header
// The 20-byte FS70 block follows the 54 bytes of headers.
constexpr std::size_t Fs70BlockEnd = 74;
// Where the BMP file header keeps the offset of the pixel data.
constexpr std::size_t BitmapDataOffset = 10;
constexpr std::uint32_t LargestSide = 16384;

namespace DdsPixelFlag {
// Bits of the DDS pixel format's flags field, which is read at byte 80.
constexpr std::uint32_t AlphaPixels = 0x1;
constexpr std::uint32_t Alpha = 0x2;
constexpr std::uint32_t FourCC = 0x4;
constexpr std::uint32_t Palette8 = 0x20;
constexpr std::uint32_t Rgb = 0x40;
constexpr std::uint32_t Luminance = 0x20000;
} // namespace DdsPixelFlag
// The cube-map bit of the DDS header's second caps field, which is read at byte 112.
constexpr std::uint32_t DdsCubeMap = 0x200;

// Little-endian; the caller ensures there are four bytes from `at`. Example: 01 02 03 04 gives
// 0x04030201.
std::uint32_t U32(Bytes bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t U16(Bytes bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | bytes[at + 1] << 8);
}

bool StartsWith(Bytes bytes, std::size_t at, std::string_view text)
{
    return bytes.size() >= at + text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(at));
}

// The first letter goes in the low byte, so the result equals U32 of those four letters as stored
// in a file, and it can serve as a case label.
constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
           std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

// A FourCC as its letters, or as a number where it holds other bytes.
std::string FourCCText(std::uint32_t code)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // Bytes are taken from the lowest up; any byte outside printable ASCII gives the decimal
        // number instead, whichever way char is signed.
        const char c = char(code >> (8 * i));
        if (c < ' ' || c > '~')
            return std::to_string(code);
        text += c;
    }
    return "\"" + text + "\"";
}

// The libsquish flag and the name of a DXT FourCC; none for other codes.
std::optional<std::pair<int, std::string_view>> DxtKind(std::uint32_t code)
{
    // DXT2 and DXT4 decode with libsquish's DXT3 and DXT5 flags; their own names are kept for the
    // description.
    switch (code) {
    case FourCC("DXT1"):
        return std::pair{squish::kDxt1, std::string_view("DXT1")};
    case FourCC("DXT2"):
    case FourCC("DXT3"):
        return std::pair{squish::kDxt3, std::string_view(code == FourCC("DXT2") ? "DXT2" : "DXT3")};
    case FourCC("DXT4"):
    case FourCC("DXT5"):
        return std::pair{squish::kDxt5, std::string_view(code == FourCC("DXT4") ? "DXT4" : "DXT5")};
    default:
        return std::nullopt;
    }
}

DecodedTexture Failed(DecodedTexture texture, std::string error)
{
    // Any pixels are dropped, while Description stays for the message.
    texture.Status = TextureDecodeStatus::Failed;
    texture.Rgba.clear();
    texture.Error = std::move(error);
    return texture;
}

DecodedTexture Cancelled(DecodedTexture texture)
{
    texture.Status = TextureDecodeStatus::Cancelled;
    texture.Rgba.clear();
    // The memory is given back as well, so a cancelled decoding holds no picture-sized buffer.
    texture.Rgba.shrink_to_fit();
    return texture;
}

// The pixels are decoded in stored order; stored from the bottom up, they are turned over.
DecodedTexture Decoded(const Job &job, DecodedTexture texture, bool bottomUp = true)
{
    // Rows are swapped from both ends until they meet: with height 5, rows 0 and 4 swap, then 1
    // and 3, and row 2 stays. Cancellation is asked before each swap.
    const std::size_t row = 4 * std::size_t(texture.Description.Width);
    auto top = texture.Rgba.begin();
    auto bottom = texture.Rgba.end() - std::ptrdiff_t(row);
    for (; bottomUp && top < bottom; top += std::ptrdiff_t(row), bottom -= std::ptrdiff_t(row)) {
        if (job.Cancelled())
            return Cancelled(std::move(texture));
        std::swap_ranges(top, top + std::ptrdiff_t(row), bottom);
    }
    texture.Status = TextureDecodeStatus::Decoded;
    return texture;
}

// Where the header alone is read: the file decodes once it holds the bytes up to `end`.
DecodedTexture Inspected(DecodedTexture texture, std::uint64_t end)
{
    // No pixels are made: Decoded here means the header was accepted, and DataEnd is the byte the
    // file must reach for its data.
    texture.Status = TextureDecodeStatus::Decoded;
    texture.DataEnd = end;
    return texture;
}

std::optional<std::string> PictureTooLarge(std::uint32_t width, std::uint32_t height)
{
    // The product is taken in 64 bits; the message rounds MiB up, so 4 MiB and one byte shows as
    // 5.
    const std::uint64_t bytes = 4 * std::uint64_t(width) * height;
    if (bytes <= LargestPictureBytes)
        return std::nullopt;
    constexpr std::uint64_t MiB = 1 << 20;
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, " + std::to_string((bytes + MiB - 1) / MiB) + " MiB decoded, more than the " +
           std::to_string(LargestPictureBytes / MiB) + " MiB a picture may take";
}

std::optional<std::string> SizeProblem(std::uint32_t width, std::uint32_t height)
{
    // The checks run in this order: no pixels, then a side over 16384, then the decoded size. An 8
    // x 0 picture fails on the first.
    if (width == 0 || height == 0)
        return "the picture has no pixels (" + std::to_string(width) + " x " +
               std::to_string(height) + ")";
    if (width > LargestSide || height > LargestSide)
        return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than " + std::to_string(LargestSide) + " on a side";
    return PictureTooLarge(width, height);
}

// "DXT data cut short at byte 191 (the base level ends at byte 192)": the bytes of `what`
// end at `length`, before `end`.
std::string CutShort(std::string_view what, std::size_t length, std::uint64_t end,
                     std::string_view whose = "the base level")
{
    return std::string(what) + " cut short at byte " + std::to_string(length) + " (" +
           std::string(whose) + " ends at byte " + std::to_string(end) + ")";
}

std::size_t PixelCount(const DecodedTexture &texture)
{
    return std::size_t(texture.Description.Width) * std::size_t(texture.Description.Height);
}

DecodedTexture DecodeBlocks(const Job &job, std::size_t start, int kind, DecodedTexture texture,
                            bool bottomUp = true)
{
    const auto &d = texture.Description;
    // Each block holds 4 x 4 pixels, in 8 bytes for DXT1 and 16 otherwise. Partial blocks at the
    // right and bottom still take whole blocks. Example: 10 x 6 DXT1 has 3 blocks of 8 bytes, 24
    // bytes a row, over 2 block rows, so the data ends 48 bytes after `start`.
    const std::size_t blockBytes = kind == squish::kDxt1 ? 8 : 16;
    const std::size_t blockRow = std::size_t((d.Width + 3) / 4) * blockBytes;
    const std::uint64_t end = start + std::uint64_t(blockRow) * std::uint64_t((d.Height + 3) / 4);
    if (job.headerOnly)
        return Inspected(std::move(texture), end);
    // Only the base level must be present; bytes after it, such as further mip levels, are not
    // looked at.
    if (job.bytes.size() < end)
        return Failed(std::move(texture), CutShort("DXT data", job.bytes.size(), end));
    texture.Rgba.resize(4 * PixelCount(texture));
    // Block by block on this thread: libsquish's own DecompressImage shares the rows among
    // the cores, but each call of it costs a start of its threads, which on a busy machine
    // costs more than the decoding; this way a decoding no longer wanted stops after any row.
    const std::size_t pixelRow = 4 * std::size_t(d.Width);
    const std::uint8_t *in = job.bytes.data() + start;
    std::uint8_t block[64];
    for (int y = 0; y < d.Height; y += 4) {
        if (job.Cancelled())
            return Cancelled(std::move(texture));
        const int rows = std::min(4, d.Height - y);
        for (int x = 0; x < d.Width; x += 4, in += blockBytes) {
            // Decompress writes 16 RGBA pixels as four rows of 16 bytes. Only the part inside the
            // picture is copied: 8 bytes a row from the last block of a 10-pixel-wide picture.
            squish::Decompress(block, in, kind);
            const std::size_t columns = 4 * std::size_t(std::min(4, d.Width - x));
            for (int row = 0; row < rows; ++row) {
                // Each row goes straight to its place in the picture the painter's way up.
                const int to = bottomUp ? d.Height - 1 - (y + row) : y + row;
                std::copy_n(block + 16 * row, columns,
                            texture.Rgba.data() + pixelRow * std::size_t(to) + 4 * std::size_t(x));
            }
        }
    }
    // The rows were already placed in their final order, so Decoded must not turn them over again.
    return Decoded(job, std::move(texture), false);
}

// One channel of a pixel format given by bit masks.
struct Channel {
    std::uint32_t Mask = 0;

    // The masked bits are shifted down. With 8 or more bits the top 8 are kept; with fewer the
    // value is scaled to 0..255 with rounding. Example: a 5-bit value of 16 gives (16 * 255 + 15)
    // / 31 = 132, and 31 gives 255. An empty mask gives 0.
    std::uint8_t Of(std::uint32_t pixel) const
    {
        if (Mask == 0)
            return 0;
        const std::uint32_t value = (pixel & Mask) >> std::countr_zero(Mask);
        const int bits = std::popcount(Mask);
        if (bits >= 8)
            return std::uint8_t(value >> (bits - 8));
        const std::uint32_t largest = (1u << bits) - 1;
        return std::uint8_t((value * 255 + largest / 2) / largest);
    }
};

struct MaskFormat {
    // Bits per pixel; DecodeMasked reads only 8, 16, 24 and 32.
    int BitCount = 0;
    Channel Red, Green, Blue, Alpha;
    // A luminance format keeps its one value in the red mask.
    bool Luminance = false;

    // The format's usual name from its masks, highest bits first: "A8R8G8B8", "R5G6B5", "L8".
    std::string Name() const
    {
        std::string name;
        char last = 0;
        int run = 0;
        const auto endRun = [&] {
            if (run > 0)
                name += last + std::to_string(run);
        };
        // A BitCount over 32 is named from its low 32 bits only.
        for (int bit = std::min(BitCount, 32) - 1; bit >= 0; --bit) {
            const std::uint32_t b = 1u << bit;
            // Alpha bits take precedence over colour bits, and bits in no mask show as X, so 32
            // bits with no alpha mask name as X8R8G8B8.
            const char letter = (Alpha.Mask & b)              ? 'A'
                                : Luminance && (Red.Mask & b) ? 'L'
                                : (Red.Mask & b)              ? 'R'
                                : (Green.Mask & b)            ? 'G'
                                : (Blue.Mask & b)             ? 'B'
                                                              : 'X';
            if (letter != last) {
                endRun();
                last = letter;
                run = 0;
            }
            ++run;
        }
        endRun();
        return name;
    }
};

DecodedTexture DecodeMasked(const Job &job, std::size_t start, const MaskFormat &format,
                            DecodedTexture texture, bool bottomUp = true)
{
    const Bytes bytes = job.bytes;
    if (format.BitCount != 8 && format.BitCount != 16 && format.BitCount != 24 &&
        format.BitCount != 32)
        return Failed(std::move(texture), "uncompressed pixels of " +
                                              std::to_string(format.BitCount) +
                                              " bits are not read");
    const std::size_t pixelBytes = std::size_t(format.BitCount / 8);
    const std::size_t pixels = PixelCount(texture);
    const std::uint64_t end = start + std::uint64_t(pixels) * pixelBytes;
    if (job.headerOnly)
        return Inspected(std::move(texture), end);
    if (bytes.size() < end)
        return Failed(std::move(texture), CutShort("pixel data", bytes.size(), end));
    texture.Rgba.resize(4 * pixels);
    const std::uint8_t *in = bytes.data() + start;
    std::uint8_t *out = texture.Rgba.data();
    const auto width = std::size_t(texture.Description.Width);
    for (std::size_t i = 0; i < pixels; ++i, in += pixelBytes, out += 4) {
        // Cancellation is asked at the start of each row.
        if (i % width == 0 && job.Cancelled())
            return Cancelled(std::move(texture));
        std::uint32_t pixel = 0;
        // Pixels are little-endian: bytes 10 20 30 40 give 0x40302010, which the FS70 masks read
        // as red 0x30, green 0x20, blue 0x10 and alpha 0x40.
        for (std::size_t b = 0; b < pixelBytes; ++b)
            pixel |= std::uint32_t(in[b]) << (8 * b);
        out[0] = format.Red.Of(pixel);
        // Luminance copies red into green and blue; without an alpha mask every pixel is opaque.
        out[1] = format.Luminance ? out[0] : format.Green.Of(pixel);
        out[2] = format.Luminance ? out[0] : format.Blue.Of(pixel);
        out[3] = format.Alpha.Mask ? format.Alpha.Of(pixel) : 255;
    }
    return Decoded(job, std::move(texture), bottomUp);
}

DecodedTexture DecodePalette(const Job &job, DecodedTexture texture)
{
    const Bytes bytes = job.bytes;
    const std::size_t start = DdsHeaderEnd + PaletteBytes;
    const std::size_t pixels = PixelCount(texture);
    // The palette is checked against the bytes given, even when only the header is read.
    if (bytes.size() < start)
        return Failed(std::move(texture), CutShort("palette", bytes.size(), start, "it"));
    if (job.headerOnly)
        return Inspected(std::move(texture), start + std::uint64_t(pixels));
    if (bytes.size() < start + std::uint64_t(pixels))
        return Failed(std::move(texture), CutShort("pixel data", bytes.size(), start + pixels));
    // Entries are red, green, blue and a fourth byte that is alpha, unless it is zero in
    // every entry: then the palette has no alpha.
    const std::uint8_t *palette = bytes.data() + DdsHeaderEnd;
    bool hasAlpha = false;
    for (std::size_t i = 0; i < 256; ++i)
        hasAlpha = hasAlpha || palette[4 * i + 3] != 0;
    texture.Rgba.resize(4 * pixels);
    const auto width = std::size_t(texture.Description.Width);
    for (std::size_t i = 0; i < pixels; ++i) {
        if (i % width == 0 && job.Cancelled())
            return Cancelled(std::move(texture));
        // Each pixel is one byte indexing the palette, so an index cannot leave its 256 entries.
        const std::uint8_t *entry = palette + 4 * std::size_t(bytes[start + i]);
        std::copy(entry, entry + 3, texture.Rgba.begin() + std::ptrdiff_t(4 * i));
        texture.Rgba[4 * i + 3] = hasAlpha ? entry[3] : 255;
    }
    // The default bottomUp turns these rows over, as for the other DDS paths.
    return Decoded(job, std::move(texture));
}

DecodedTexture DecodeDds(const Job &job)
{
    const Bytes bytes = job.bytes;
    DecodedTexture texture;
    if (bytes.size() < DdsHeaderEnd)
        return Failed(std::move(texture), CutShort("DDS header", bytes.size(), DdsHeaderEnd, "it"));
    // These fields sit at their DDS header places: height at 12, width at 16, mip count at 28,
    // pixel-format flags at 80 and FourCC at 84.
    const std::uint32_t height = U32(bytes, 12), width = U32(bytes, 16);
    const std::uint32_t pixelFlags = U32(bytes, 80), code = U32(bytes, 84);
    auto &d = texture.Description;
    // A mip count of 0 or 1 gives one level, and more than 32 is held at 32.
    d.MipLevels = int(std::clamp<std::uint32_t>(U32(bytes, 28), 1, 32));
    d.CubeMap = (U32(bytes, 112) & DdsCubeMap) != 0;
    // The size limits are checked before any format, so a header-only inspection reports them too.
    if (auto problem = SizeProblem(width, height))
        return Failed(std::move(texture), *problem);
    d.Width = int(width);
    d.Height = int(height);
    const std::string cube = d.CubeMap ? ", cube map" : "";

    // Some writers leave the FourCC flag out; a DXT code still says what the blocks are.
    if ((pixelFlags & DdsPixelFlag::FourCC) || DxtKind(code)) {
        const auto dxt = DxtKind(code);
        if (!dxt)
            return Failed(std::move(texture),
                          code == FourCC("DX10")
                              ? "DDS files with the DX10 header are not read"
                              : "DDS files of the format " + FourCCText(code) + " are not read");
        // For a cube map only the data right after the header is decoded; the format name marks it
        // as a cube map.
        d.Format = "DDS " + std::string(dxt->second) + cube;
        return DecodeBlocks(job, DdsHeaderEnd, dxt->first, std::move(texture));
    }
    if (pixelFlags & DdsPixelFlag::Palette8) {
        d.Format = "DDS 8-bit palette" + cube;
        return DecodePalette(job, std::move(texture));
    }
    if (pixelFlags & (DdsPixelFlag::Rgb | DdsPixelFlag::Luminance | DdsPixelFlag::Alpha)) {
        MaskFormat format;
        // The bit count is capped at 64 before conversion to int; DecodeMasked then refuses
        // anything but 8, 16, 24 and 32.
        format.BitCount = int(std::min<std::uint32_t>(U32(bytes, 88), 64));
        format.Red.Mask = U32(bytes, 92);
        format.Green.Mask = U32(bytes, 96);
        format.Blue.Mask = U32(bytes, 100);
        // The alpha mask is read only when a flag says there is alpha; otherwise the pixels come
        // out opaque.
        if (pixelFlags & (DdsPixelFlag::AlphaPixels | DdsPixelFlag::Alpha))
            format.Alpha.Mask = U32(bytes, 104);
        format.Luminance = (pixelFlags & DdsPixelFlag::Luminance) != 0;
        d.Format = "DDS " + format.Name() + cube;
        return DecodeMasked(job, DdsHeaderEnd, format, std::move(texture));
    }
    return Failed(std::move(texture), "the DDS pixel format (flags " + std::to_string(pixelFlags) +
                                          ") is not one that is read");
}

// Where a bitmap's headers say its parts are, refused when they point outside the file.
std::optional<std::string> BitmapOffsetProblem(const Job &job, std::uint64_t fileLength,
                                               bool extended)
{
    // Offsets are judged against the file's length, not the bytes held, so a header-only
    // inspection checks them too. The info header ends at 14 plus the size it states at byte 14.
    const std::uint64_t infoEnd = 14 + std::uint64_t(U32(job.bytes, 14));
    const std::uint64_t data = U32(job.bytes, BitmapDataOffset);
    const std::string fileEnd = ", past the file's end at byte " + std::to_string(fileLength);
    if (infoEnd > fileLength)
        return "the BMP header says its info header ends at byte " + std::to_string(infoEnd) +
               fileEnd;
    if (data > fileLength)
        return "the BMP header puts the pixel data at byte " + std::to_string(data) + fileEnd;
    // With an FS70 block, the pixel data must begin at or after byte 74, where the block ends.
    if (extended && data < Fs70BlockEnd)
        return "the BMP header puts the pixel data at byte " + std::to_string(data) +
               ", inside the headers and the FS70 block, which end at byte " +
               std::to_string(Fs70BlockEnd);
    return std::nullopt;
}

DecodedTexture DecodeBitmap(const Job &job, std::uint64_t fileLength)
{
    const Bytes bytes = job.bytes;
    DecodedTexture texture;
    if (bytes.size() < BitmapHeaderEnd)
        return Failed(std::move(texture),
                      CutShort("BMP header", bytes.size(), BitmapHeaderEnd, "it"));
    auto &d = texture.Description;
    // Width at 18 and height at 22 are signed, with the bit count at 28 and the compression at 30.
    // A DXT FourCC in the compression field marks a DXT bitmap.
    const auto width = std::int32_t(U32(bytes, 18)), height = std::int32_t(U32(bytes, 22));
    const int bitCount = U16(bytes, 28);
    const std::uint32_t compression = U32(bytes, 30);
    const auto dxt = DxtKind(compression);
    const bool extended = StartsWith(bytes, BitmapHeaderEnd, "FS70");
    // The magnitude is taken as unsigned, so the most negative value gives 2147483648 rather than
    // overflowing.
    const auto side = [](std::int32_t v) {
        return v < 0 ? std::uint32_t(0) - std::uint32_t(v) : std::uint32_t(v);
    };
    if (!extended && !dxt) {
        d.Format = "BMP " + std::to_string(bitCount) + "-bit";
        // A negative width shows as 0; a negative height, meaning rows stored top down, shows by
        // its magnitude.
        d.Width = std::max(width, 0);
        d.Height = height < 0 ? int(-std::int64_t(height)) : height;
        if (auto problem = BitmapOffsetProblem(job, fileLength, false))
            return Failed(std::move(texture), *problem);
        // Qt's reader decodes it; the limit on the picture is the same as for every format.
        if (auto problem = PictureTooLarge(side(width), side(height)))
            return Failed(std::move(texture), *problem);
        // No pixels are made and Inspected is not reached, so a plain bitmap comes back without a
        // DataEnd set here.
        texture.Status = TextureDecodeStatus::PlainBitmap;
        return texture;
    }
    if (!extended)
        return Failed(std::move(texture),
                      "a BMP with DXT compression needs an FS70 block at byte " +
                          std::to_string(BitmapHeaderEnd));
    if (bytes.size() < Fs70BlockEnd)
        return Failed(std::move(texture), CutShort("FS70 block", bytes.size(), Fs70BlockEnd, "it"));
    // The FS70 block's 16-bit value at byte 68, plus one, is the mip level count.
    d.MipLevels = U16(bytes, 68) + 1;
    if (auto problem = SizeProblem(side(width), side(height)))
        return Failed(std::move(texture), *problem);
    if (auto problem = BitmapOffsetProblem(job, fileLength, true))
        return Failed(std::move(texture), *problem);
    d.Width = int(side(width));
    d.Height = int(side(height));
    const std::size_t data = U32(bytes, BitmapDataOffset);
    // A negative height: the rows are stored from the top down.
    const bool bottomUp = height > 0;
    // DXT data needs a bit count of 16 here; other combinations fall through to the checks below.
    if (dxt && bitCount == 16) {
        d.Format = "BMP with FS70 block, " + std::string(dxt->second);
        return DecodeBlocks(job, data, dxt->first, std::move(texture), bottomUp);
    }
    // Uncompressed 32-bit pixels are stored blue, green, red, alpha in byte order, as the masks
    // below read them.
    if (compression == 0 && bitCount == 32) {
        MaskFormat format;
        format.BitCount = 32;
        format.Red.Mask = 0x00FF0000;
        format.Green.Mask = 0x0000FF00;
        format.Blue.Mask = 0x000000FF;
        format.Alpha.Mask = 0xFF000000;
        d.Format = "BMP with FS70 block, " + format.Name();
        return DecodeMasked(job, data, format, std::move(texture), bottomUp);
    }
    return Failed(std::move(texture), "a BMP with an FS70 block of " + std::to_string(bitCount) +
                                          " bits a pixel and compression " +
                                          FourCCText(compression) + " is not read");
}

DecodedTexture Decode(const Job &job, std::uint64_t fileLength)
{
    // The first bytes decide the reader; anything else fails with a default Description.
    if (StartsWith(job.bytes, 0, "DDS "))
        return DecodeDds(job);
    if (StartsWith(job.bytes, 0, "BM"))
        return DecodeBitmap(job, fileLength);
    return Failed({}, "not an image: it starts with neither \"DDS \" nor \"BM\"");
}

} // namespace

DecodedTexture DecodeTexture(std::span<const std::uint8_t> bytes, const DecodeCancelled &cancelled)
{
    // The whole file is held, so its length is the span's size.
    return Decode(Job{bytes, cancelled}, bytes.size());
}

DecodedTexture InspectTexture(std::span<const std::uint8_t> header, std::uint64_t fileLength)
{
    // An empty test, so nothing cancels; it lives until Decode returns, as the Job's reference
    // needs.
    const DecodeCancelled never;
    // Only the header bytes are given, and fileLength lets offsets be checked against the whole
    // file. The decoders stop at Inspected instead of reading pixels.
    return Decode(Job{header, never, true}, fileLength);
}

} // namespace hueforge
