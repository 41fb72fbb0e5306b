/*
 * Checks DecodeTexture, which turns the bytes of a DDS file or of a BMP carrying an FS70 block
 * into top-down RGBA pixels and a Description, and ReadTextureFile, which loads those bytes from
 * disk. Test files are built in memory by the helpers in texturefiles.h, so each case controls
 * every header field and byte count. Parameterized suites cross every format with every size, read
 * one masked pixel per uncompressed layout, and feed damaged files that must fail with an exact
 * message. Other tests pin row order, agreement with libsquish, mip chains and cube maps,
 * palettes, and the refusal of any cut file short of its base level.
 */
#include "fileaccess.h"
#include "texturedecoder.h"
#include "texturefile.h"
#include "texturefiles.h"

#include <functional>
#include <gtest/gtest.h>

namespace hueforge {
namespace {

using testing::Bytes;
using testing::RgbaImage;

// Pairs a writer with the Format text the decoder must report and the two flags passed to
// ExactDxtImage; the test demands pixel-exact output, so the picture built from the flags must
// survive the format unchanged.
struct Format {
    const char *name;
    // Called once per test with the picture; the lambdas fix the squish kind for the DXT writers.
    std::function<Bytes(const RgbaImage &)> write;
    bool alpha;          // the format keeps transparent pixels
    bool blackWhenClear; // transparent pixels decode as black (DXT1)
    std::string description;
};

// DXT1 appears twice for DDS, once with an opaque picture and once with clear pixels that come
// back black, while the FS70 DXT1 entry uses only the clear one. name becomes part of each test
// name, so it must be unique and a valid identifier.
const Format Formats[] = {
    {"DdsDxt1", [](const RgbaImage &i) { return testing::DxtDds(i, squish::kDxt1); }, false, false,
     "DDS DXT1"},
    {"DdsDxt1Alpha", [](const RgbaImage &i) { return testing::DxtDds(i, squish::kDxt1); }, true,
     true, "DDS DXT1"},
    {"DdsDxt3", [](const RgbaImage &i) { return testing::DxtDds(i, squish::kDxt3); }, true, false,
     "DDS DXT3"},
    {"DdsDxt5", [](const RgbaImage &i) { return testing::DxtDds(i, squish::kDxt5); }, true, false,
     "DDS DXT5"},
    {"DdsA8R8G8B8", testing::A8R8G8B8Dds, true, false, "DDS A8R8G8B8"},
    {"Fs70Dxt1", [](const RgbaImage &i) { return testing::DxtFs70Bitmap(i, squish::kDxt1); }, true,
     true, "BMP with FS70 block, DXT1"},
    {"Fs70Dxt3", [](const RgbaImage &i) { return testing::DxtFs70Bitmap(i, squish::kDxt3); }, true,
     false, "BMP with FS70 block, DXT3"},
    {"Fs70Dxt5", [](const RgbaImage &i) { return testing::DxtFs70Bitmap(i, squish::kDxt5); }, true,
     false, "BMP with FS70 block, DXT5"},
    {"Fs70Bgra32", testing::Bgra32Fs70Bitmap, true, false, "BMP with FS70 block, A8R8G8B8"},
};

struct Size {
    int width, height;
};

// Gives gtest a short name for a parameter in failure messages instead of a dump of its bytes.
void PrintTo(const Format &format, std::ostream *os)
{
    *os << format.name;
}
void PrintTo(const Size &size, std::ostream *os)
{
    *os << size.width << " x " << size.height;
}
// Several sizes are not multiples of four ({6, 10}, {3, 2}, {1, 1}), so DXT blocks that hang over
// the edge must be cut to the picture; {256, 4} is a wide strip and {4, 8} a tall one.
const Size Sizes[] = {{8, 8}, {256, 4}, {4, 8}, {1, 1}, {6, 10}, {12, 20}, {3, 2}};

// Runs GivesThePaintersPicture for each pair in the product of Formats and Sizes, 9 x 7 = 63
// cases.
class DecodeEveryFormat : public ::testing::TestWithParam<std::tuple<Format, Size>> {};

// Every format at every size decodes to the painter's picture, pixel for pixel: the stored
// rows run from the bottom up, so a picture that is upside down or mirrored fails.
TEST_P(DecodeEveryFormat, GivesThePaintersPicture)
{
    const auto &[format, size] = GetParam();
    const RgbaImage picture =
        testing::ExactDxtImage(size.width, size.height, format.alpha, format.blackWhenClear);
    // ASSERT on the status because a failed decode has no pixels to compare; Error says why.
    const DecodedTexture decoded = DecodeTexture(format.write(picture));
    ASSERT_EQ(decoded.Status, TextureDecodeStatus::Decoded) << decoded.Error;
    EXPECT_EQ(decoded.Description.Format, format.description);
    EXPECT_EQ(decoded.Description.Width, size.width);
    EXPECT_EQ(decoded.Description.Height, size.height);
    EXPECT_EQ(decoded.Description.MipLevels, 1);
    // Four bytes per pixel in both; checking the size first keeps the loop below from reading past
    // decoded.Rgba.
    ASSERT_EQ(decoded.Rgba.size(), picture.pixels.size());
    // Decoded pixel (x, y) starts at byte 4 * (y * width + x): at 6 x 10, pixel (2, 1) starts at 4
    // * (6 + 2) = 32. ASSERT stops at the first wrong pixel, so a bad format gives one message,
    // not hundreds.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            ASSERT_TRUE(std::equal(picture.at(x, y), picture.at(x, y) + 4,
                                   decoded.Rgba.data() + 4 * (y * size.width + x)))
                << "pixel " << x << ", " << y;
}

// The name joins format and size, for example Fs70Dxt3_12x20, so a failing case can be rerun alone
// with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Textures, DecodeEveryFormat,
                         ::testing::Combine(::testing::ValuesIn(Formats),
                                            ::testing::ValuesIn(Sizes)),
                         [](const auto &info) {
                             const Size size = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(size.width) + "x" + std::to_string(size.height);
                         });

// The stored bytes are laid out here rather than by a writer, so the expected order can be read
// straight off the test.
TEST(DecodeTexture, TheFirstStoredRowIsTheBottomOfThePicture)
{
    // Stored: a red row, then a blue and green row. The painter sees blue and green on top.
    Bytes stored;
    // Each value is written as B, G, R, A bytes: 0xFFFF0000 becomes 00 00 FF FF, which the red
    // mask 0xFF0000 reads as opaque red; 0xFF0000FF is blue and 0xFF00FF00 green.
    for (const std::uint32_t bgra : {0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u}) {
        const Bytes pixel = {std::uint8_t(bgra), std::uint8_t(bgra >> 8), std::uint8_t(bgra >> 16),
                             std::uint8_t(bgra >> 24)};
        stored.insert(stored.end(), pixel.begin(), pixel.end());
    }
    const Bytes file = testing::Joined(
        testing::DdsHeader(2, 2, {0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}), stored);
    const DecodedTexture decoded = DecodeTexture(file);
    ASSERT_EQ(decoded.Status, TextureDecodeStatus::Decoded) << decoded.Error;
    // Top row first: blue, then green, then the two reds that were stored first.
    const Bytes painter = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    EXPECT_EQ(decoded.Rgba, painter);
}

// Blocks of any content land where libsquish puts them, turned the painter's way up.
TEST(DecodeTexture, NoiseMatchesLibsquishBlockForBlock)
{
    // A noise picture gives blocks unlike the exact test pictures; libsquish's own decode of the
    // same blocks is the reference.
    for (const int kind : {squish::kDxt1, squish::kDxt3, squish::kDxt5}) {
        // 20 x 12 is 5 x 3 whole blocks, so no block is cut and rows compare one to one.
        const RgbaImage noise = testing::NoiseImage(20, 12);
        const Bytes blocks = testing::DxtBlocks(noise, kind);
        Bytes stored(noise.pixels.size());
        // stored holds libsquish's output with the first stored row first; the decoder turns that
        // order over.
        squish::DecompressImage(stored.data(), noise.width, noise.height, blocks.data(), kind);
        const DecodedTexture decoded = DecodeTexture(testing::DxtDds(noise, kind));
        ASSERT_EQ(decoded.Status, TextureDecodeStatus::Decoded) << decoded.Error;
        // Decoded row y must equal stored row height - 1 - y: decoded row 0 is stored row 11, the
        // last of the 12.
        for (int y = 0; y < noise.height; ++y)
            EXPECT_TRUE(std::equal(decoded.Rgba.begin() + 4 * y * noise.width,
                                   decoded.Rgba.begin() + 4 * (y + 1) * noise.width,
                                   stored.begin() + 4 * (noise.height - 1 - y) * noise.width))
                << testing::DxtName(kind) << " row " << y;
    }
}

// Only the first face's base level may come out; the other face and every smaller level hold other
// pictures or noise, so decoding any of them in its place breaks the final comparison.
TEST(DecodeTexture, MipLevelsCubeMapsAndBytesAfterTheBaseLevel)
{
    // Two faces of a cube map, four levels each: the first face's base level is shown.
    const RgbaImage face = testing::ExactDxtImage(8, 8, true, false, 3);
    const RgbaImage otherFace = testing::ExactDxtImage(8, 8, true, false, 4);
    Bytes cube = testing::DdsHeader(8, 8, {0x4, testing::FourCC("DXT5"), 0, {}}, 4, 0xFE00);
    for (const RgbaImage *picture : {&face, &otherFace}) {
        cube = testing::Joined(cube, testing::DxtBlocks(*picture, squish::kDxt5));
        // side runs 4, 2, 1 and stops when 1 / 2 gives 0, adding the three levels below each 8 x 8
        // base.
        for (int side = 4; side >= 1; side /= 2)
            cube = testing::Joined(
                cube, testing::DxtBlocks(testing::NoiseImage(side, side), squish::kDxt5));
    }
    const DecodedTexture decoded = DecodeTexture(cube);
    ASSERT_EQ(decoded.Status, TextureDecodeStatus::Decoded) << decoded.Error;
    EXPECT_EQ(decoded.Description.MipLevels, 4);
    EXPECT_TRUE(decoded.Description.CubeMap);
    // The cube map shows in the Format text as well as in the CubeMap flag.
    EXPECT_EQ(decoded.Description.Format, "DDS DXT5, cube map");
    EXPECT_EQ(decoded.Rgba, face.pixels);

    // An FS70 bitmap whose size fields say less than the file holds, with its mip count.
    const RgbaImage picture = testing::ExactDxtImage(16, 8, false, false, 5);
    Bytes bitmap = testing::DxtFs70Bitmap(picture, squish::kDxt1);
    // Byte 68 lies inside the FS70 block that starts at byte 54; the test expects the 4 written
    // there to be reported as 5 mip levels.
    bitmap[68] = 4;
    // Bytes 2 to 5 of a BMP hold the file size; 100 is less than the file, and 32 filler bytes are
    // added at the end, yet the base level must still decode exactly.
    testing::PutU32(bitmap, 2, 100);
    bitmap.resize(bitmap.size() + 32, 0xAB);
    const DecodedTexture fs70 = DecodeTexture(bitmap);
    ASSERT_EQ(fs70.Status, TextureDecodeStatus::Decoded) << fs70.Error;
    EXPECT_EQ(fs70.Description.MipLevels, 5);
    EXPECT_EQ(fs70.Rgba, picture.pixels);
}

TEST(DecodeTexture, PalettesWithAndWithoutAlpha)
{
    // 256 entries of four bytes, R, G, B, A in that order, as entry writes them.
    Bytes palette(1024, 0);
    const auto entry = [&palette](int i, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                  std::uint8_t a) {
        palette[std::size_t(4 * i)] = r;
        palette[std::size_t(4 * i + 1)] = g;
        palette[std::size_t(4 * i + 2)] = b;
        palette[std::size_t(4 * i + 3)] = a;
    };
    entry(0, 10, 20, 30, 0);
    entry(7, 200, 100, 50, 0);
    entry(255, 1, 2, 3, 0);
    const Bytes stored = {255, 7, 0, 7}; // 2 x 2: bottom row 255, 7; top row 0, 7

    // Every entry's alpha is zero here, and every pixel comes out opaque at 255.
    const DecodedTexture opaque = DecodeTexture(testing::PaletteDds(2, 2, palette, stored));
    ASSERT_EQ(opaque.Status, TextureDecodeStatus::Decoded) << opaque.Error;
    EXPECT_EQ(opaque.Description.Format, "DDS 8-bit palette");
    EXPECT_EQ(opaque.Rgba,
              (Bytes{10, 20, 30, 255, 200, 100, 50, 255, 1, 2, 3, 255, 200, 100, 50, 255}));

    // Once one entry has a nonzero alpha, the stored alphas are used as they are: entries 0 and
    // 255 now give 0 and entry 7 gives 128.
    palette[4 * 7 + 3] = 128;
    const DecodedTexture clear = DecodeTexture(testing::PaletteDds(2, 2, palette, stored));
    ASSERT_EQ(clear.Status, TextureDecodeStatus::Decoded) << clear.Error;
    EXPECT_EQ(clear.Rgba, (Bytes{10, 20, 30, 0, 200, 100, 50, 128, 1, 2, 3, 0, 200, 100, 50, 128}));
}

// One uncompressed 1 x 1 DDS: the pixel format for DdsHeader, the bytes of its one pixel, the RGBA
// that must come back and the Format text.
struct MaskCase {
    const char *name;
    testing::DdsPixelFormat format;
    Bytes pixel; // one stored pixel
    Bytes rgba;  // as decoded
    const char *description;
};

void PrintTo(const MaskCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecodeMaskedPixels : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DecodeMaskedPixels, ReadEachChannelByItsMask)
{
    // A 1 x 1 picture has no row order to get wrong, so only the channel masks decide the result.
    const MaskCase &c = GetParam();
    const DecodedTexture decoded =
        DecodeTexture(testing::Joined(testing::DdsHeader(1, 1, c.format), c.pixel));
    ASSERT_EQ(decoded.Status, TextureDecodeStatus::Decoded) << decoded.Error;
    EXPECT_EQ(decoded.Description.Format, c.description);
    EXPECT_EQ(decoded.Rgba, c.rgba);
}

// Pixels are read low byte first. R5G6B5: bytes 1F F8 make 0xF81F; red under 0xF800 and blue under
// 0x001F are both 31, widened to 255, green 0. A4R4G4B4: 0x708F gives alpha 7, red 0, green 8 and
// blue 15, widened by 17 to 119, 0, 136 and 255. A zero alpha mask gives 255. L8 copies its one
// byte into red, green and blue.
INSTANTIATE_TEST_SUITE_P(
    Textures, DecodeMaskedPixels,
    ::testing::Values(
        MaskCase{"X8R8G8B8",
                 {0x40, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}},
                 {1, 2, 3, 4},
                 {3, 2, 1, 255},
                 "DDS X8R8G8B8"},
        MaskCase{"A8B8G8R8",
                 {0x41, 0, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
                 {1, 2, 3, 4},
                 {1, 2, 3, 4},
                 "DDS A8B8G8R8"},
        MaskCase{"R8G8B8",
                 {0x40, 0, 24, {0xFF0000, 0xFF00, 0xFF, 0}},
                 {1, 2, 3},
                 {3, 2, 1, 255},
                 "DDS R8G8B8"},
        MaskCase{"R5G6B5",
                 {0x40, 0, 16, {0xF800, 0x07E0, 0x001F, 0}},
                 {0x1F, 0xF8},
                 {255, 0, 255, 255},
                 "DDS R5G6B5"},
        MaskCase{"A1R5G5B5",
                 {0x41, 0, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}},
                 {0x00, 0x7C},
                 {255, 0, 0, 0},
                 "DDS A1R5G5B5"},
        MaskCase{"A4R4G4B4",
                 {0x41, 0, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}},
                 {0x8F, 0x70},
                 {0, 136, 255, 119},
                 "DDS A4R4G4B4"},
        MaskCase{"L8", {0x20000, 0, 8, {0xFF, 0, 0, 0}}, {77}, {77, 77, 77, 255}, "DDS L8"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DecodeTexture, PlainBitmapsAreLeftToTheImageReader)
{
    // A 54-byte header with BM at 0, width at 18, height at 22 and bits per pixel at 28; the zero
    // bytes at 54 hold no FS70 block.
    Bytes bitmap(54 + 12, 0);
    testing::PutText(bitmap, 0, "BM");
    testing::PutU32(bitmap, 18, 2);
    testing::PutU32(bitmap, 22, 2);
    bitmap[28] = 24;
    // Only the header is read: the status hands the file on, yet the size and Format text are
    // still filled.
    const DecodedTexture decoded = DecodeTexture(bitmap);
    EXPECT_EQ(decoded.Status, TextureDecodeStatus::PlainBitmap);
    EXPECT_EQ(decoded.Description.Format, "BMP 24-bit");
    EXPECT_EQ(decoded.Description.Width, 2);
    EXPECT_EQ(decoded.Description.Height, 2);
}

// A damaged file, built fresh by file on each run, and the exact Error text it must give.
struct DamageCase {
    const char *name;
    std::function<Bytes()> file;
    std::string error;
};

// An 8 x 8 DXT5 DDS: a 128-byte header, then 4 blocks of 16 bytes, 192 bytes in all.
Bytes Dxt5Dds8x8()
{
    return testing::DxtDds(testing::ExactDxtImage(8, 8, true, false), squish::kDxt5);
}

// Takes the bytes by value, so the caller's file stays whole.
Bytes Truncated(Bytes bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

// Writes value as four bytes at offset at in a copy, leaving the other bytes as they were.
Bytes WithU32(Bytes bytes, std::size_t at, std::uint32_t value)
{
    testing::PutU32(bytes, at, value);
    return bytes;
}

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecodeDamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DecodeDamagedFile, SaysWhatIsWrong)
{
    const DecodedTexture decoded = DecodeTexture(GetParam().file());
    EXPECT_EQ(decoded.Status, TextureDecodeStatus::Failed);
    EXPECT_EQ(decoded.Error, GetParam().error);
    // A failed decode must leave no pixels, not a partial picture.
    EXPECT_TRUE(decoded.Rgba.empty());
}

// The offsets in the messages follow from the layouts: an 8 x 8 DXT5 base level ends at 128 + 4 x
// 16 = 192, a 2 x 2 A8R8G8B8 one at 128 + 16 = 144, a palette at 128 + 1024 = 1152 and its 2 x 2
// indices at 1156, the FS70 block at 54 + 20 = 74, and 8 x 4 DXT1 data at 74 + 2 x 8 = 90.
INSTANTIATE_TEST_SUITE_P(
    Textures, DecodeDamagedFile,
    ::testing::Values(
        DamageCase{"Empty", [] { return Bytes{}; },
                   "not an image: it starts with neither \"DDS \" nor \"BM\""},
        DamageCase{"Text",
                   [] {
                       return Bytes{'h', 'e', 'l', 'l', 'o'};
                   },
                   "not an image: it starts with neither \"DDS \" nor \"BM\""},
        DamageCase{"DdsHeaderCut", [] { return Truncated(Dxt5Dds8x8(), 100); },
                   "DDS header cut short at byte 100 (it ends at byte 128)"},
        DamageCase{"DxtDataCut", [] { return Truncated(Dxt5Dds8x8(), 128 + 63); },
                   "DXT data cut short at byte 191 (the base level ends at byte 192)"},
        DamageCase{"NoWidth", [] { return WithU32(Dxt5Dds8x8(), 16, 0); },
                   "the picture has no pixels (0 x 8)"},
        DamageCase{"HugeHeight", [] { return WithU32(Dxt5Dds8x8(), 12, 0x80000000); },
                   "the picture is 8 x 2147483648 pixels, more than 16384 on a side"},
        DamageCase{"Dx10", [] { return WithU32(Dxt5Dds8x8(), 84, testing::FourCC("DX10")); },
                   "DDS files with the DX10 header are not read"},
        DamageCase{"OtherFourCC", [] { return WithU32(Dxt5Dds8x8(), 84, testing::FourCC("ATI2")); },
                   "DDS files of the format \"ATI2\" are not read"},
        DamageCase{"NoPixelFormat", [] { return WithU32(WithU32(Dxt5Dds8x8(), 84, 0), 80, 0); },
                   "the DDS pixel format (flags 0) is not one that is read"},
        DamageCase{"OddBitCount",
                   [] {
                       // Two pixel bytes follow, so the refusal comes from the 12-bit count, not
                       // from a short file.
                       return testing::Joined(
                           testing::DdsHeader(1, 1, {0x40, 0, 12, {0xF00, 0xF0, 0xF, 0}}),
                           Bytes(2));
                   },
                   "uncompressed pixels of 12 bits are not read"},
        DamageCase{"WiderThan32Bits",
                   [] {
                       // Eight pixel bytes follow, so the refusal comes from the 64-bit count
                       // alone.
                       return testing::Joined(
                           testing::DdsHeader(1, 1, {0x41, 0, 64, {1, 2, 4, 0x80000000}}),
                           Bytes(8));
                   },
                   "uncompressed pixels of 64 bits are not read"},
        DamageCase{"PixelsCut",
                   [] { return Truncated(testing::A8R8G8B8Dds(testing::NoiseImage(2, 2)), 140); },
                   "pixel data cut short at byte 140 (the base level ends at byte 144)"},
        DamageCase{"PaletteCut",
                   [] { return Truncated(testing::PaletteDds(2, 2, Bytes(1024), Bytes(4)), 600); },
                   "palette cut short at byte 600 (it ends at byte 1152)"},
        DamageCase{"PaletteIndicesCut",
                   [] { return Truncated(testing::PaletteDds(2, 2, Bytes(1024), Bytes(4)), 1154); },
                   "pixel data cut short at byte 1154 (the base level ends at byte 1156)"},
        DamageCase{"BitmapHeaderCut",
                   [] {
                       // The BM signature is there, but only 4 of the 54 header bytes are.
                       return Bytes{'B', 'M', 0, 0};
                   },
                   "BMP header cut short at byte 4 (it ends at byte 54)"},
        DamageCase{"Fs70BlockCut",
                   [] {
                       // Cut at 60, inside the FS70 block that runs from byte 54 to byte 74.
                       return Truncated(
                           testing::DxtFs70Bitmap(testing::ExactDxtImage(4, 4, false, false),
                                                  squish::kDxt1),
                           60);
                   },
                   "FS70 block cut short at byte 60 (it ends at byte 74)"},
        DamageCase{"Fs70DxtCut",
                   [] {
                       // 8 x 4 DXT1 needs two 8-byte blocks after byte 74; a cut at 80 leaves only
                       // six of those bytes.
                       return Truncated(
                           testing::DxtFs70Bitmap(testing::ExactDxtImage(8, 4, false, false),
                                                  squish::kDxt1),
                           80);
                   },
                   "DXT data cut short at byte 80 (the base level ends at byte 90)"},
        DamageCase{"DxtBitmapWithoutFs70",
                   [] {
                       // A header announcing DXT1, with XXXX written at 54 where the FS70 block
                       // should begin, and one 8-byte block after it.
                       Bytes file = testing::Fs70Header(4, 4, 16, testing::FourCC("DXT1"));
                       testing::PutText(file, 54, "XXXX");
                       return testing::Joined(file, Bytes(8));
                   },
                   "a BMP with DXT compression needs an FS70 block at byte 54"},
        DamageCase{"Fs70With24Bits",
                   [] { return testing::Joined(testing::Fs70Header(1, 1, 24, 0), Bytes(3)); },
                   "a BMP with an FS70 block of 24 bits a pixel and compression 0 is not read"}),
    [](const auto &info) { return std::string(info.param.name); });

// Every length a file can be cut to is refused with a reason until the base level is whole;
// nothing reads past the bytes given (the sanitizer build checks).
TEST(DecodeTexture, EveryTruncationFailsCleanlyUntilTheBaseLevelIsWhole)
{
    // 8 x 4 is two DXT blocks across and one down, so DXT5 and DXT3 take 2 x 16 bytes, A8R8G8B8
    // takes 4 bytes a pixel, and the palette file needs 1024 palette bytes plus one index byte a
    // pixel.
    const RgbaImage picture = testing::ExactDxtImage(8, 4, true, false);
    const struct {
        const char *name;
        Bytes file;
        std::size_t baseEnd;
    } files[] = {
        {"dds", testing::DxtDds(picture, squish::kDxt5), 128 + 2 * 16},
        {"fs70", testing::DxtFs70Bitmap(picture, squish::kDxt3), 74 + 2 * 16},
        {"argb", testing::A8R8G8B8Dds(picture), 128 + 8 * 4 * 4},
        {"palette", testing::PaletteDds(8, 4, Bytes(1024, 9), Bytes(32, 1)), 128 + 1024 + 32},
    };
    // Every length from 0 up to and including the whole file, so the last pass decodes the file
    // unharmed.
    for (const auto &f : files)
        for (std::size_t length = 0; length <= f.file.size(); ++length) {
            // A copy of exactly that length, so that a read past it is a read out of bounds.
            const Bytes cut(f.file.begin(), f.file.begin() + std::ptrdiff_t(length));
            const DecodedTexture decoded = DecodeTexture(cut);
            // Lengths from baseEnd up must decode, so the decoder may ask for no byte beyond the
            // base level.
            if (length < f.baseEnd) {
                EXPECT_EQ(decoded.Status, TextureDecodeStatus::Failed) << f.name << " " << length;
                EXPECT_FALSE(decoded.Error.empty());
            } else {
                EXPECT_EQ(decoded.Status, TextureDecodeStatus::Decoded) << f.name << " " << length;
            }
        }
}

TEST(ReadTextureFile, ReadsTheBytesOrSaysWhy)
{
    testing::TempDir dir;
    const Bytes bytes = Dxt5Dds8x8();
    testing::WriteFileBytes(dir.file("a.dds"), bytes);
    // A file read whole comes back byte for byte with an empty Error.
    const TextureFileBytes read = ReadTextureFile(dir.file("a.dds"));
    EXPECT_EQ(read.Error, "");
    EXPECT_EQ(read.Bytes, bytes);

    const TextureFileBytes missing = ReadTextureFile(dir.file("missing.dds"));
    EXPECT_TRUE(missing.Bytes.empty());
    EXPECT_TRUE(missing.Error.starts_with("cannot be opened: ")) << missing.Error;
    // Opening a folder as a file fails; the text after the prefix must be exactly what
    // OpenFailureReason returns, and that must not be empty.
    const std::string folder = ReadTextureFile(dir.path()).Error;
    EXPECT_FALSE(OpenFailureReason().empty());
    EXPECT_EQ(folder, "cannot be opened: " + OpenFailureReason());
}

} // namespace
} // namespace hueforge
