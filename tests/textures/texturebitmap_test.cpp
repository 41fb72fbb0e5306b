// The simulator's bitmaps read as their headers say, pictures over the memory limit refused from
// their header, decoding that stops when asked, and files read no further than needed.
#include "texturedecoder.h"
#include "texturefile.h"
#include "texturefiles.h"

#include <functional>
#include <gtest/gtest.h>

namespace hueforge {
namespace {

using testing::Bytes;
using testing::RgbaImage;

// The picture with its rows in the opposite order.
RgbaImage Flipped(const RgbaImage &image)
{
    // StoredRows gives the bottom row first, so using it as the pixels turns the picture upside
    // down; the zeroed pixels made here are replaced on the next line.
    RgbaImage flipped(image.width, image.height);
    flipped.pixels = image.StoredRows();
    return flipped;
}

// An FS70 bitmap whose data starts `gap` bytes after the FS70 block, stored top-down when
// `topDown` (a negative height).
Bytes Fs70Bitmap(const RgbaImage &image, int kind, std::size_t gap, bool topDown)
{
    // A negative height marks the rows as stored top-down; Fs70Header writes it as its 32-bit
    // two's complement, so -8 becomes 0xFFFFFFF8.
    const int height = topDown ? -image.height : image.height;
    // Kind 0 gives 32-bit pixels with compression 0; any other kind gives 16 bits with that kind's
    // DXT FourCC.
    Bytes file = kind == 0 ? testing::Fs70Header(image.width, height, 32, 0)
                           : testing::Fs70Header(image.width, height, 16,
                                                 testing::FourCC(testing::DxtName(kind)));
    // Byte 10 holds where the pixel data starts: a gap of 16 moves it from 74 to 90.
    testing::PutU32(file, 10, std::uint32_t(74 + gap));
    // The gap is filled with 0xEE so that reading from the wrong place shows up as wrong pixels.
    file.resize(file.size() + gap, 0xEE);
    // Stored bottom-up, the stored rows are the picture's turned over; top-down, they are not.
    const RgbaImage stored = topDown ? Flipped(image) : image;
    // DXT blocks and BGRA rows both flip their input, so a top-down file ends up with the top row
    // first and a bottom-up file with the bottom row first.
    return testing::Joined(file,
                           kind == 0 ? testing::Bgra(stored) : testing::DxtBlocks(stored, kind));
}

struct BitmapCase {
    const char *name;
    // 0 selects the uncompressed 32-bit BGRA layout.
    int kind; // a squish DXT kind, or 0 for 32-bit pixels
    // Filler bytes between the FS70 block and the data.
    std::size_t gap;
    bool topDown;
};

void PrintTo(const BitmapCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadBitmapAsItsHeaderSays : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(ReadBitmapAsItsHeaderSays, GivesThePaintersPicture)
{
    const BitmapCase &c = GetParam();
    // A 16 x 8 picture that DXT holds exactly, so the decoded pixels can be compared byte for
    // byte; alpha is left out only for DXT1.
    const RgbaImage picture = testing::ExactDxtImage(16, 8, c.kind != squish::kDxt1, false, 21);
    const DecodedTexture decoded = DecodeTexture(Fs70Bitmap(picture, c.kind, c.gap, c.topDown));
    ASSERT_EQ(decoded.Status, TextureDecodeStatus::Decoded) << decoded.Error;
    EXPECT_EQ(decoded.Description.Width, 16);
    EXPECT_EQ(decoded.Description.Height, 8);
    // The decoded pixels must be top row first, whatever order the file stored them in.
    EXPECT_EQ(decoded.Rgba, picture.pixels);
}

// A gap of 6 is not a multiple of 4, so the data is not aligned to the block or pixel size.
INSTANTIATE_TEST_SUITE_P(Textures, ReadBitmapAsItsHeaderSays,
                         ::testing::Values(BitmapCase{"Dxt1AfterAGap", squish::kDxt1, 16, false},
                                           BitmapCase{"Dxt5TopDown", squish::kDxt5, 0, true},
                                           BitmapCase{"Dxt3TopDownAfterAGap", squish::kDxt3, 6,
                                                      true},
                                           BitmapCase{"Bgra32AfterAGap", 0, 100, false},
                                           BitmapCase{"Bgra32TopDown", 0, 0, true}),
                         [](const auto &info) { return std::string(info.param.name); });

struct RefusedCase {
    const char *name;
    // Builds the file afresh for each run rather than storing its bytes in the parameter.
    std::function<Bytes()> file;
    // The exact message that DecodeTexture and InspectTexture must both give.
    std::string error;
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

// 74 header bytes plus two 8-byte DXT1 blocks for 8 x 4 pixels: 90.
Bytes Fs70Dxt1() // 90 bytes
{
    return testing::DxtFs70Bitmap(testing::ExactDxtImage(8, 4, false, false), squish::kDxt1);
}

// 54 header bytes plus two rows of 6 pixel bytes, each padded to 8: 70.
Bytes PlainBitmap() // 2 x 2, 24-bit: 70 bytes
{
    Bytes bitmap(54 + 16, 0);
    testing::PutText(bitmap, 0, "BM");
    // The data starts straight after the 54-byte header.
    testing::PutU32(bitmap, 10, 54);
    testing::PutU32(bitmap, 14, 40);
    testing::PutU32(bitmap, 18, 2);
    testing::PutU32(bitmap, 22, 2);
    // One plane, 24 bits a pixel, and compression left at 0.
    bitmap[26] = 1;
    bitmap[28] = 24;
    return bitmap;
}

// Works on a copy, so the builders above can be changed in place and the result still returned.
Bytes WithU32(Bytes bytes, std::size_t at, std::uint32_t value)
{
    testing::PutU32(bytes, at, value);
    return bytes;
}

// 128 bytes of DXT1 header with no data behind it.
Bytes DdsHeaderOnly(int width, int height)
{
    return testing::DdsHeader(width, height, {0x4, testing::FourCC("DXT1"), 0, {}});
}

class RefuseFromTheHeader : public ::testing::TestWithParam<RefusedCase> {};

// Refused with a reason, by the decoding and by the header alone.
TEST_P(RefuseFromTheHeader, SaysWhy)
{
    const Bytes file = GetParam().file();
    const DecodedTexture decoded = DecodeTexture(file);
    EXPECT_EQ(decoded.Status, TextureDecodeStatus::Failed);
    EXPECT_EQ(decoded.Error, GetParam().error);
    // The header alone must reach the same verdict, given the whole file's size.
    const DecodedTexture header = InspectTexture(file, file.size());
    EXPECT_EQ(header.Status, TextureDecodeStatus::Failed);
    EXPECT_EQ(header.Error, GetParam().error);
}

// 0xFFFFFFF0 at byte 14 ends the info header at 14 + 4294967280 = 4294967294. Decoded sizes are 4
// bytes a pixel, rounded up to whole MiB: 16384 x 16384 is exactly 1024 MiB; 16384 x 8193 is
// 512.06, reported as 513. 0xFFFFDFFF read as a signed height is -8193, so that picture is 8193
// rows stored top-down, and 8192 x 8193 is 256.03 MiB, reported as 257.
INSTANTIATE_TEST_SUITE_P(
    Textures, RefuseFromTheHeader,
    ::testing::Values(
        RefusedCase{"Fs70DataPastTheEnd", [] { return WithU32(Fs70Dxt1(), 10, 5000); },
                    "the BMP header puts the pixel data at byte 5000, past the file's end at "
                    "byte 90"},
        RefusedCase{"Fs70DataInsideTheHeaders", [] { return WithU32(Fs70Dxt1(), 10, 20); },
                    "the BMP header puts the pixel data at byte 20, inside the headers and the "
                    "FS70 block, which end at byte 74"},
        RefusedCase{"Fs70InfoHeaderPastTheEnd", [] { return WithU32(Fs70Dxt1(), 14, 0xFFFFFFF0); },
                    "the BMP header says its info header ends at byte 4294967294, past the "
                    "file's end at byte 90"},
        RefusedCase{"PlainDataPastTheEnd", [] { return WithU32(PlainBitmap(), 10, 71); },
                    "the BMP header puts the pixel data at byte 71, past the file's end at "
                    "byte 70"},
        RefusedCase{"DdsOverTheLimit", [] { return DdsHeaderOnly(16384, 16384); },
                    "the picture is 16384 x 16384 pixels, 1024 MiB decoded, more than the 256 "
                    "MiB a picture may take"},
        RefusedCase{"Fs70OverTheLimit",
                    [] { return WithU32(WithU32(Fs70Dxt1(), 18, 16384), 22, 8193); },
                    "the picture is 16384 x 8193 pixels, 513 MiB decoded, more than the 256 MiB "
                    "a picture may take"},
        RefusedCase{"PlainOverTheLimit",
                    [] { return WithU32(WithU32(PlainBitmap(), 18, 8192), 22, 0xFFFFDFFF); },
                    "the picture is 8192 x 8193 pixels, 257 MiB decoded, more than the 256 MiB "
                    "a picture may take"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(InspectTexture, TellsWhereTheBaseLevelEnds)
{
    // The largest picture allowed, told from its header alone.
    const DecodedTexture largest = InspectTexture(DdsHeaderOnly(8192, 8192), 128);
    // 8192 x 8192 x 4 bytes is exactly 256 MiB, which the limit still allows.
    EXPECT_EQ(largest.Status, TextureDecodeStatus::Decoded);
    // DXT1 takes half a byte per pixel (8 bytes per 4 x 4 block), after the 128-byte header.
    EXPECT_EQ(largest.DataEnd, 128 + 8192ull * 8192 / 2);
    EXPECT_TRUE(largest.Rgba.empty());
    const Bytes gap = WithU32(Fs70Dxt1(), 10, 80);
    // With the data moved to byte 80, the two 16 bytes of DXT1 blocks end at 96.
    EXPECT_EQ(InspectTexture(gap, gap.size()).DataEnd, 80u + 16);
}

// Each format asks between rows whether to go on, and stops when told, without pixels.
TEST(DecodeTexture, StopsBetweenRowsWhenAsked)
{
    // 512 rows, so every format has many rows between which it can ask.
    const RgbaImage picture = testing::NoiseImage(64, 512);
    const struct {
        const char *name;
        Bytes file;
    } files[] = {
        {"dxt", testing::DxtDds(picture, squish::kDxt5)},
        {"fs70 top-down", Fs70Bitmap(picture, squish::kDxt1, 0, true)},
        {"argb", testing::A8R8G8B8Dds(picture)},
        {"palette", testing::PaletteDds(64, 512, Bytes(1024, 9), Bytes(64 * 512, 1))},
    };
    for (const auto &f : files) {
        int asked = 0;
        // asked starts at 0 and only grows, so the callback never cancels; it only counts how
        // often it is asked.
        const DecodedTexture whole = DecodeTexture(f.file, [&asked] { return ++asked < 0; });
        ASSERT_EQ(whole.Status, TextureDecodeStatus::Decoded) << f.name;
        // At least two asks keep the stop points 1, asked / 2 and asked from all being the same.
        EXPECT_GE(asked, 2) << f.name;
        for (int stopAt : {1, asked / 2, asked}) {
            int count = 0;
            const DecodedTexture stopped =
                DecodeTexture(f.file, [&count, stopAt] { return ++count == stopAt; });
            EXPECT_EQ(stopped.Status, TextureDecodeStatus::Cancelled) << f.name << " " << stopAt;
            // The count must stop at stopAt, so decoding asks nothing more once it is told to
            // stop.
            EXPECT_EQ(count, stopAt) << f.name;
            EXPECT_TRUE(stopped.Rgba.empty());
        }
    }
}

TEST(DecodeTextureFile, ReadsNoMoreThanTheHeaderSays)
{
    testing::TempDir dir;
    // A legal texture too large to show: refused from its header, the rest never read.
    const auto large = dir.file("large.dds");
    testing::WriteFileBytes(large, DdsHeaderOnly(16384, 16384));
    // The file is given the full legal DXT1 size for 16384 x 16384, so only the size in its header
    // can be the reason for refusing it.
    std::filesystem::resize_file(large, 128 + 16384ull * 16384 / 2);
    const DecodedTextureFile refused = DecodeTextureFile(large);
    // No read error: the file opened, and the refusal comes from the decoding.
    EXPECT_EQ(refused.ReadError, "");
    EXPECT_EQ(refused.Texture.Status, TextureDecodeStatus::Failed);
    EXPECT_TRUE(refused.Texture.Error.starts_with("the picture is 16384 x 16384 pixels, 1024 MiB"))
        << refused.Texture.Error;

    // Mip levels after the base level are not read: a file that ends there decodes the same.
    const RgbaImage picture = testing::ExactDxtImage(8, 8, false, false);
    const auto withMips = dir.file("mips.dds");
    // 1 MiB of 0xAB follows the base level; if any of it were decoded, the pixels would not match.
    testing::WriteFileBytes(
        withMips, testing::Joined(testing::DxtDds(picture, squish::kDxt1), Bytes(1 << 20, 0xAB)));
    int asked = 0;
    // Counts the asks and never cancels, so decoding a file also asks between rows.
    const DecodedTextureFile decoded = DecodeTextureFile(withMips, [&asked] {
        ++asked;
        return false;
    });
    ASSERT_EQ(decoded.Texture.Status, TextureDecodeStatus::Decoded) << decoded.Texture.Error;
    EXPECT_EQ(decoded.Texture.Rgba, picture.pixels);
    EXPECT_GT(asked, 0);
    // PlainBitmap is filled only for plain bitmaps, as the next check shows.
    EXPECT_TRUE(decoded.PlainBitmap.empty());

    // A plain bitmap is handed over whole; a file that cannot be opened says so.
    testing::WriteFileBytes(dir.file("plain.bmp"), PlainBitmap());
    // The plain bitmap comes back byte for byte as it was written.
    EXPECT_EQ(DecodeTextureFile(dir.file("plain.bmp")).PlainBitmap, PlainBitmap());
    // none.dds is never written, so opening it fails.
    EXPECT_TRUE(
        DecodeTextureFile(dir.file("none.dds")).ReadError.starts_with("cannot be opened: "));
}

} // namespace
} // namespace hueforge
