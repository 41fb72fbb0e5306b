#pragma once

#include "texturedecoder.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <span>

// A texture file decoded for showing or writing: the picture the painter's way up (plain
// bitmaps through Qt's reader, every other format through the texture decoder), or why there
// is none.
struct TextureImage {
    QImage Image; // null when the file could not be read or decoded
    hueforge::TextureDescription Description;
    QString Error;           // why Image is null, as a phrase
    bool Unreadable = false; // the file itself could not be read (not: read but not decodable)
    bool Cancelled = false;  // stopped because it was no longer wanted
};

TextureImage DecodeTextureImage(std::span<const std::uint8_t> bytes);

// Reads and decodes a texture file, holding only the part of it that is decoded; `cancelled`
// is asked between parts of the work and stops it.
TextureImage LoadTextureImage(const std::filesystem::path &file,
                              const hueforge::DecodeCancelled &cancelled = {});

// "DDS DXT5, 2048 x 2048, 12 mip levels": what a viewer shows of a decoded file.
QString TextureDescriptionText(const hueforge::TextureDescription &description);

class QPainter;

// Draws the picture into `target` over a grey checkerboard, so transparent parts show as such.
// Pictures drawn larger than they are keep sharp pixels. Only the `exposed` part is painted
// (all of `target` when it is null).
void PaintOverCheckerboard(QPainter &painter, const QRect &target, const QImage &image,
                           const QRect &exposed = {});

// The largest rectangle of the picture's shape that fits centred in `area`.
QRect FittedRect(const QSize &picture, const QRect &area);
