/*
 * Turns a texture name into an RGBA picture, and a picture into PNG bytes. LoadTexturePicture asks
 * the finder for the file and lets DecodeTextureFile handle the formats it knows. Only when the
 * decoder hands back a plain bitmap does it fall back to stb_image. Every failure ends with the
 * reason in Error and no pixels. EncodePng writes that RGBA through stb_image_write into a growing
 * byte vector.
 */
#include "texturepicture.h"

#include "texturefile.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace hueforge {

TexturePicture LoadTexturePicture(TextureFinder &finder, std::string_view latin1Name)
{
    TexturePicture picture;
    const TextureFileResult found = finder.Find(latin1Name);
    if (found.Status != TextureFileStatus::Found) {
        picture.Error = found.How;
        return picture;
    }
    DecodedTextureFile file = DecodeTextureFile(found.File);
    if (!file.ReadError.empty()) {
        picture.Error = file.ReadError;
        return picture;
    }
    DecodedTexture &decoded = file.Texture;
    if (decoded.Status == TextureDecodeStatus::Decoded) {
        picture.Width = decoded.Description.Width;
        picture.Height = decoded.Description.Height;
        picture.Rgba = std::move(decoded.Rgba);
        return picture;
    }
    if (decoded.Status == TextureDecodeStatus::Failed) {
        picture.Error = decoded.Error;
        return picture;
    }
    // Reached when the status is neither Decoded nor Failed, so the bytes are read as an ordinary
    // image format. Asking for 4 components makes stb_image convert to RGBA whatever the file
    // holds.
    int width = 0, height = 0, channels = 0;
    stbi_uc *pixels = stbi_load_from_memory(file.PlainBitmap.data(), int(file.PlainBitmap.size()),
                                            &width, &height, &channels, 4);
    if (!pixels) {
        picture.Error = std::string("the bitmap cannot be read: ") + stbi_failure_reason();
        return picture;
    }
    picture.Width = width;
    picture.Height = height;
    // Copied out of stb's buffer so it can be freed at once. The size is 4 bytes per pixel, e.g.
    // 256 by 128 gives 131072 bytes, multiplied in size_t so large pictures do not overflow int.
    picture.Rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return picture;
}

std::vector<std::uint8_t> EncodePng(const TexturePicture &picture)
{
    std::vector<std::uint8_t> png;
    if (!picture.Ok() || picture.Width <= 0 || picture.Height <= 0)
        return png;
    // stb calls this for each piece of output it produces, with the png vector as context, so the
    // pieces accumulate in order.
    const auto append = [](void *context, void *data, int size) {
        auto *bytes = static_cast<std::uint8_t *>(data);
        static_cast<std::vector<std::uint8_t> *>(context)->insert(
            static_cast<std::vector<std::uint8_t> *>(context)->end(), bytes, bytes + size);
    };
    // The row stride is Width*4 because rows are packed RGBA. Partial output is cleared on
    // failure, so an empty result always means no PNG.
    if (!stbi_write_png_to_func(append, &png, picture.Width, picture.Height, 4, picture.Rgba.data(),
                                picture.Width * 4))
        png.clear();
    return png;
}

} // namespace hueforge
