#include "texturedecoder.h"

#include "fileaccess.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <squish.h>
#include <string_view>
#include <utility>

namespace hueforge {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t DdsHeaderEnd = 128; // "DDS " and the 124-byte header
constexpr std::size_t PaletteBytes = 1024;
constexpr std::size_t BitmapHeaderEnd = 54; // file header and 40-byte info header
constexpr std::size_t Fs70BlockEnd = 74;
constexpr std::uint32_t LargestSide = 16384;
constexpr std::int64_t LargestFile = std::int64_t(1) << 30;

namespace DdsPixelFlag {
constexpr std::uint32_t AlphaPixels = 0x1;
constexpr std::uint32_t Alpha = 0x2;
constexpr std::uint32_t FourCC = 0x4;
constexpr std::uint32_t Palette8 = 0x20;
constexpr std::uint32_t Rgb = 0x40;
constexpr std::uint32_t Luminance = 0x20000;
} // namespace DdsPixelFlag
constexpr std::uint32_t DdsCubeMap = 0x200;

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
    texture.Status = TextureDecodeStatus::Failed;
    texture.Rgba.clear();
    texture.Error = std::move(error);
    return texture;
}

DecodedTexture Decoded(DecodedTexture texture)
{
    // Stored rows run from the bottom of the picture up.
    const std::size_t row = 4 * std::size_t(texture.Description.Width);
    auto top = texture.Rgba.begin();
    auto bottom = texture.Rgba.end() - std::ptrdiff_t(row);
    for (; top < bottom; top += std::ptrdiff_t(row), bottom -= std::ptrdiff_t(row))
        std::swap_ranges(top, top + std::ptrdiff_t(row), bottom);
    texture.Status = TextureDecodeStatus::Decoded;
    return texture;
}

std::optional<std::string> SizeProblem(std::uint32_t width, std::uint32_t height)
{
    if (width == 0 || height == 0)
        return "the picture has no pixels (" + std::to_string(width) + " x " +
               std::to_string(height) + ")";
    if (width > LargestSide || height > LargestSide)
        return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than " + std::to_string(LargestSide) + " on a side";
    return std::nullopt;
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

DecodedTexture DecodeBlocks(Bytes bytes, std::size_t start, int kind, DecodedTexture texture)
{
    const auto &d = texture.Description;
    const std::uint64_t blocks =
        std::uint64_t((d.Width + 3) / 4) * std::uint64_t((d.Height + 3) / 4);
    const std::uint64_t end = start + blocks * (kind == squish::kDxt1 ? 8 : 16);
    if (bytes.size() < end)
        return Failed(std::move(texture), CutShort("DXT data", bytes.size(), end));
    texture.Rgba.resize(4 * PixelCount(texture));
    squish::DecompressImage(texture.Rgba.data(), d.Width, d.Height, bytes.data() + start, kind);
    return Decoded(std::move(texture));
}

// One channel of a pixel format given by bit masks.
struct Channel {
    std::uint32_t Mask = 0;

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
    int BitCount = 0;
    Channel Red, Green, Blue, Alpha;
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
        for (int bit = std::min(BitCount, 32) - 1; bit >= 0; --bit) {
            const std::uint32_t b = 1u << bit;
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

DecodedTexture DecodeMasked(Bytes bytes, std::size_t start, const MaskFormat &format,
                            DecodedTexture texture)
{
    if (format.BitCount != 8 && format.BitCount != 16 && format.BitCount != 24 &&
        format.BitCount != 32)
        return Failed(std::move(texture), "uncompressed pixels of " +
                                              std::to_string(format.BitCount) +
                                              " bits are not read");
    const std::size_t pixelBytes = std::size_t(format.BitCount / 8);
    const std::size_t pixels = PixelCount(texture);
    const std::uint64_t end = start + std::uint64_t(pixels) * pixelBytes;
    if (bytes.size() < end)
        return Failed(std::move(texture), CutShort("pixel data", bytes.size(), end));
    texture.Rgba.resize(4 * pixels);
    const std::uint8_t *in = bytes.data() + start;
    std::uint8_t *out = texture.Rgba.data();
    for (std::size_t i = 0; i < pixels; ++i, in += pixelBytes, out += 4) {
        std::uint32_t pixel = 0;
        for (std::size_t b = 0; b < pixelBytes; ++b)
            pixel |= std::uint32_t(in[b]) << (8 * b);
        out[0] = format.Red.Of(pixel);
        out[1] = format.Luminance ? out[0] : format.Green.Of(pixel);
        out[2] = format.Luminance ? out[0] : format.Blue.Of(pixel);
        out[3] = format.Alpha.Mask ? format.Alpha.Of(pixel) : 255;
    }
    return Decoded(std::move(texture));
}

DecodedTexture DecodePalette(Bytes bytes, DecodedTexture texture)
{
    const std::size_t start = DdsHeaderEnd + PaletteBytes;
    const std::size_t pixels = PixelCount(texture);
    if (bytes.size() < start)
        return Failed(std::move(texture), CutShort("palette", bytes.size(), start, "it"));
    if (bytes.size() < start + std::uint64_t(pixels))
        return Failed(std::move(texture), CutShort("pixel data", bytes.size(), start + pixels));
    // Entries are red, green, blue and a fourth byte that is alpha, unless it is zero in
    // every entry: then the palette has no alpha.
    const std::uint8_t *palette = bytes.data() + DdsHeaderEnd;
    bool hasAlpha = false;
    for (std::size_t i = 0; i < 256; ++i)
        hasAlpha = hasAlpha || palette[4 * i + 3] != 0;
    texture.Rgba.resize(4 * pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t *entry = palette + 4 * std::size_t(bytes[start + i]);
        std::copy(entry, entry + 3, texture.Rgba.begin() + std::ptrdiff_t(4 * i));
        texture.Rgba[4 * i + 3] = hasAlpha ? entry[3] : 255;
    }
    return Decoded(std::move(texture));
}

DecodedTexture DecodeDds(Bytes bytes)
{
    DecodedTexture texture;
    if (bytes.size() < DdsHeaderEnd)
        return Failed(std::move(texture), CutShort("DDS header", bytes.size(), DdsHeaderEnd, "it"));
    const std::uint32_t height = U32(bytes, 12), width = U32(bytes, 16);
    const std::uint32_t pixelFlags = U32(bytes, 80), code = U32(bytes, 84);
    auto &d = texture.Description;
    d.MipLevels = int(std::clamp<std::uint32_t>(U32(bytes, 28), 1, 32));
    d.CubeMap = (U32(bytes, 112) & DdsCubeMap) != 0;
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
        d.Format = "DDS " + std::string(dxt->second) + cube;
        return DecodeBlocks(bytes, DdsHeaderEnd, dxt->first, std::move(texture));
    }
    if (pixelFlags & DdsPixelFlag::Palette8) {
        d.Format = "DDS 8-bit palette" + cube;
        return DecodePalette(bytes, std::move(texture));
    }
    if (pixelFlags & (DdsPixelFlag::Rgb | DdsPixelFlag::Luminance | DdsPixelFlag::Alpha)) {
        MaskFormat format;
        format.BitCount = int(std::min<std::uint32_t>(U32(bytes, 88), 64));
        format.Red.Mask = U32(bytes, 92);
        format.Green.Mask = U32(bytes, 96);
        format.Blue.Mask = U32(bytes, 100);
        if (pixelFlags & (DdsPixelFlag::AlphaPixels | DdsPixelFlag::Alpha))
            format.Alpha.Mask = U32(bytes, 104);
        format.Luminance = (pixelFlags & DdsPixelFlag::Luminance) != 0;
        d.Format = "DDS " + format.Name() + cube;
        return DecodeMasked(bytes, DdsHeaderEnd, format, std::move(texture));
    }
    return Failed(std::move(texture), "the DDS pixel format (flags " + std::to_string(pixelFlags) +
                                          ") is not one that is read");
}

DecodedTexture DecodeBitmap(Bytes bytes)
{
    DecodedTexture texture;
    if (bytes.size() < BitmapHeaderEnd)
        return Failed(std::move(texture),
                      CutShort("BMP header", bytes.size(), BitmapHeaderEnd, "it"));
    auto &d = texture.Description;
    const auto width = std::int32_t(U32(bytes, 18)), height = std::int32_t(U32(bytes, 22));
    const int bitCount = U16(bytes, 28);
    const std::uint32_t compression = U32(bytes, 30);
    const auto dxt = DxtKind(compression);
    const bool extended = StartsWith(bytes, BitmapHeaderEnd, "FS70");
    if (!extended && !dxt) {
        d.Format = "BMP " + std::to_string(bitCount) + "-bit";
        d.Width = std::max(width, 0);
        d.Height = height < 0 ? int(-std::int64_t(height)) : height;
        texture.Status = TextureDecodeStatus::PlainBitmap;
        return texture;
    }
    if (!extended)
        return Failed(std::move(texture),
                      "a BMP with DXT compression needs an FS70 block at byte " +
                          std::to_string(BitmapHeaderEnd));
    if (bytes.size() < Fs70BlockEnd)
        return Failed(std::move(texture), CutShort("FS70 block", bytes.size(), Fs70BlockEnd, "it"));
    d.MipLevels = U16(bytes, 68) + 1;
    const auto side = [](std::int32_t v) {
        return v < 0 ? std::uint32_t(0) - std::uint32_t(v) : std::uint32_t(v);
    };
    if (auto problem = SizeProblem(side(width), side(height)))
        return Failed(std::move(texture), *problem);
    d.Width = int(side(width));
    d.Height = int(side(height));
    if (dxt && bitCount == 16) {
        d.Format = "BMP with FS70 block, " + std::string(dxt->second);
        return DecodeBlocks(bytes, Fs70BlockEnd, dxt->first, std::move(texture));
    }
    if (compression == 0 && bitCount == 32) {
        MaskFormat format;
        format.BitCount = 32;
        format.Red.Mask = 0x00FF0000;
        format.Green.Mask = 0x0000FF00;
        format.Blue.Mask = 0x000000FF;
        format.Alpha.Mask = 0xFF000000;
        d.Format = "BMP with FS70 block, " + format.Name();
        return DecodeMasked(bytes, Fs70BlockEnd, format, std::move(texture));
    }
    return Failed(std::move(texture), "a BMP with an FS70 block of " + std::to_string(bitCount) +
                                          " bits a pixel and compression " +
                                          FourCCText(compression) + " is not read");
}

} // namespace

DecodedTexture DecodeTexture(std::span<const std::uint8_t> bytes)
{
    if (StartsWith(bytes, 0, "DDS "))
        return DecodeDds(bytes);
    if (StartsWith(bytes, 0, "BM"))
        return DecodeBitmap(bytes);
    return Failed({}, "not an image: it starts with neither \"DDS \" nor \"BM\"");
}

TextureFileBytes ReadTextureFile(const std::filesystem::path &path)
{
    TextureFileBytes result;
    const FileHandle file = OpenFile(path, "rb");
    if (!file) {
        result.Error = "cannot be opened: " + OpenFailureReason();
        return result;
    }
    const std::int64_t length = FileLength(file.get());
    if (length < 0 || !SeekFile(file.get(), 0)) {
        result.Error = "cannot be read: its length is unknown";
        return result;
    }
    if (length > LargestFile) {
        result.Error = "is too large for a texture (" + std::to_string(length) + " bytes)";
        return result;
    }
    result.Bytes.resize(std::size_t(length));
    if (std::fread(result.Bytes.data(), 1, result.Bytes.size(), file.get()) !=
        result.Bytes.size()) {
        result.Bytes.clear();
        result.Error = "cannot be read to its end";
    }
    return result;
}

} // namespace hueforge
