/*
 * Turns the texture decoder's results into QImages for a viewer and adds two painting helpers.
 * DecodeTextureImage and LoadTextureImage both end in ImageOf. ImageOf takes the decoder's RGBA
 * pixels as the image's own memory, hands plain bitmaps to Qt's BMP reader, and turns a failure or
 * cancellation into the Error phrase or the Cancelled flag. LoadTextureImage also turns running
 * out of memory into a phrase. PaintOverCheckerboard and FittedRect place and draw a picture and
 * share no state with the decoding.
 */
#include "textureimage.h"

#include "texturefile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <vector>

namespace {

// The decoded pixels become the image's own memory, without a copy.
QImage ImageOwningPixels(std::vector<std::uint8_t> &&rgba, int width, int height)
{
    // The vector is moved to the heap so its buffer outlives this call; the cleanup function
    // QImage calls when its last copy goes away deletes it. Rows are 4 * width bytes with no
    // padding, as the decoder packs them.
    auto *pixels = new std::vector<std::uint8_t>(std::move(rgba));
    return QImage(
        pixels->data(), width, height, 4 * width, QImage::Format_RGBA8888,
        [](void *owner) { delete static_cast<std::vector<std::uint8_t> *>(owner); }, pixels);
}

} // namespace

namespace {

QString Utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QImage ReadPlainBitmap(std::span<const std::uint8_t> bytes)
{
    // fromRawData wraps the caller's bytes without copying, so `bytes` must outlive the read; a
    // length above INT_MAX is cut to INT_MAX.
    QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()),
                                qsizetype(std::min<std::size_t>(bytes.size(), INT_MAX)));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "BMP");
    // setAllocationLimit takes MiB, so the decoder's byte limit is shifted down by 20 bits and
    // Qt's reader is held to it rather than to its own default.
    reader.setAllocationLimit(int(hueforge::LargestPictureBytes >> 20));
    return reader.read();
}

TextureImage ImageOf(hueforge::DecodedTexture &&decoded, std::span<const std::uint8_t> bitmap)
{
    TextureImage result;
    result.Description = decoded.Description;
    switch (decoded.Status) {
    case hueforge::TextureDecodeStatus::Decoded:
        result.Image = ImageOwningPixels(std::move(decoded.Rgba), decoded.Description.Width,
                                         decoded.Description.Height);
        break;
    // The decoder only checked the headers here; the width and height shown are taken from the
    // image Qt actually produced.
    case hueforge::TextureDecodeStatus::PlainBitmap:
        result.Image = ReadPlainBitmap(bitmap);
        if (result.Image.isNull()) {
            result.Error = QStringLiteral("the BMP file cannot be read");
        } else {
            result.Description.Width = result.Image.width();
            result.Description.Height = result.Image.height();
        }
        break;
    case hueforge::TextureDecodeStatus::Failed:
        result.Error = Utf8(decoded.Error);
        break;
    case hueforge::TextureDecodeStatus::Cancelled:
        result.Cancelled = true;
        break;
    }
    return result;
}

TextureImage LoadTextureImageOrThrow(const std::filesystem::path &file,
                                     const hueforge::DecodeCancelled &cancelled)
{
    hueforge::DecodedTextureFile read = hueforge::DecodeTextureFile(file, cancelled);
    if (!read.ReadError.empty()) {
        TextureImage result;
        result.Error = QStringLiteral("the file %1").arg(Utf8(read.ReadError));
        result.Unreadable = true;
        return result;
    }
    return ImageOf(std::move(read.Texture), read.PlainBitmap);
}

} // namespace

TextureImage DecodeTextureImage(std::span<const std::uint8_t> bytes)
{
    return ImageOf(hueforge::DecodeTexture(bytes), bytes);
}

TextureImage LoadTextureImage(const std::filesystem::path &file,
                              const hueforge::DecodeCancelled &cancelled)
{
    // Only std::bad_alloc is caught: a failed allocation becomes a message with Unreadable left
    // false, while other exceptions pass to the caller.
    try {
        return LoadTextureImageOrThrow(file, cancelled);
    } catch (const std::bad_alloc &) {
        TextureImage result;
        result.Error = QStringLiteral("there is not enough memory to decode the file");
        return result;
    }
}

QString TextureDescriptionText(const hueforge::TextureDescription &description)
{
    const QString format =
        QString::fromUtf8(description.Format.data(), qsizetype(description.Format.size()));
    // Example: Format "DDS DXT1", 256 x 128 and 1 level give "DDS DXT1, 256 x 128, 1 mip level";
    // with 9 levels the suffix gives "9 mip levels".
    return QStringLiteral("%1, %2 x %3, %4 mip level%5")
        .arg(format)
        .arg(description.Width)
        .arg(description.Height)
        .arg(description.MipLevels)
        .arg(description.MipLevels == 1 ? QString() : QStringLiteral("s"));
}

void PaintOverCheckerboard(QPainter &painter, const QRect &target, const QImage &image,
                           const QRect &exposed)
{
    constexpr int Square = 8;
    const QRect area = exposed.isNull() ? target : target.intersected(exposed);
    if (area.isEmpty())
        return;
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, QColor(204, 204, 204));
    // Only the squares that meet the exposed part: a large picture at its own size is
    // repainted a window at a time.
    const int firstRow = (area.top() - target.top()) / Square;
    const int firstColumn = (area.left() - target.left()) / Square;
    for (int row = firstRow; target.top() + row * Square <= area.bottom(); ++row) {
        const int y = target.top() + row * Square;
        // Each row starts one column later when firstColumn + row is odd, which puts the dark
        // squares where row + column is even, counted from target's corner. The pattern therefore
        // stays in place however the exposed part moves. Example: with firstColumn 3, row 0 starts
        // at column 4 and row 1 at column 3.
        for (int column = firstColumn + (firstColumn + row) % 2;
             target.left() + column * Square <= area.right(); column += 2)
            painter.fillRect(QRect(target.left() + column * Square, y, Square, Square),
                             QColor(153, 153, 153));
    }
    const bool enlarged = target.width() > image.width() || target.height() > image.height();
    // At its own size only the exposed part of the image is drawn, offset by target's corner.
    // Otherwise the whole image is scaled into target and clipped to area, smoothed only when
    // shrunk.
    if (target.size() == image.size()) {
        painter.drawImage(area.topLeft(), image, area.translated(-target.topLeft()));
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !enlarged);
        painter.drawImage(target, image);
    }
    painter.restore();
}

QRect FittedRect(const QSize &picture, const QRect &area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    // Example: a 200 x 100 picture in area (10, 10, 100 x 100) scales to 100 x 50 and is placed at
    // (10, 35). An empty input gives a null rectangle.
    const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}
