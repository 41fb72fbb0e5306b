#include "textureimage.h"

#include <QPainter>
#include <climits>
#include <memory>
#include <new>
#include <vector>

namespace {

// The decoded pixels become the image's own memory, without a copy.
QImage ImageOwningPixels(std::vector<std::uint8_t> &&rgba, int width, int height)
{
    auto *pixels = new std::vector<std::uint8_t>(std::move(rgba));
    return QImage(
        pixels->data(), width, height, 4 * width, QImage::Format_RGBA8888,
        [](void *owner) { delete static_cast<std::vector<std::uint8_t> *>(owner); }, pixels);
}

} // namespace

TextureImage DecodeTextureImage(std::span<const std::uint8_t> bytes)
{
    hueforge::DecodedTexture decoded = hueforge::DecodeTexture(bytes);
    TextureImage result;
    result.Description = decoded.Description;
    switch (decoded.Status) {
    case hueforge::TextureDecodeStatus::Decoded:
        result.Image = ImageOwningPixels(std::move(decoded.Rgba), decoded.Description.Width,
                                         decoded.Description.Height);
        break;
    case hueforge::TextureDecodeStatus::PlainBitmap:
        result.Image = QImage::fromData(bytes.data(),
                                        int(std::min<std::size_t>(bytes.size(), INT_MAX)), "BMP");
        if (result.Image.isNull()) {
            result.Error = QStringLiteral("the BMP file cannot be read");
        } else {
            result.Description.Width = result.Image.width();
            result.Description.Height = result.Image.height();
        }
        break;
    case hueforge::TextureDecodeStatus::Failed:
        result.Error = QString::fromUtf8(decoded.Error.data(), qsizetype(decoded.Error.size()));
        break;
    }
    return result;
}

namespace {

TextureImage LoadTextureImageOrThrow(const std::filesystem::path &file)
{
    const hueforge::TextureFileBytes read = hueforge::ReadTextureFile(file);
    if (!read.Error.empty()) {
        TextureImage result;
        result.Error = QStringLiteral("the file %1")
                           .arg(QString::fromUtf8(read.Error.data(), qsizetype(read.Error.size())));
        result.Unreadable = true;
        return result;
    }
    return DecodeTextureImage(read.Bytes);
}

} // namespace

TextureImage LoadTextureImage(const std::filesystem::path &file)
{
    try {
        return LoadTextureImageOrThrow(file);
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
    return QStringLiteral("%1, %2 x %3, %4 mip level%5")
        .arg(format)
        .arg(description.Width)
        .arg(description.Height)
        .arg(description.MipLevels)
        .arg(description.MipLevels == 1 ? QString() : QStringLiteral("s"));
}

void PaintOverCheckerboard(QPainter &painter, const QRect &target, const QImage &image)
{
    constexpr int Square = 8;
    painter.save();
    painter.setClipRect(target);
    painter.fillRect(target, QColor(204, 204, 204));
    for (int y = target.top(); y <= target.bottom(); y += Square)
        for (int x = target.left() + ((y - target.top()) / Square % 2) * Square;
             x <= target.right(); x += 2 * Square)
            painter.fillRect(QRect(x, y, Square, Square), QColor(153, 153, 153));
    const bool enlarged = target.width() > image.width() || target.height() > image.height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !enlarged);
    painter.drawImage(target, image);
    painter.restore();
}

QRect FittedRect(const QSize &picture, const QRect &area)
{
    if (picture.isEmpty() || area.isEmpty())
        return {};
    const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}
