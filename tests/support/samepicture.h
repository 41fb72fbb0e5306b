#pragma once

// Compares a Qt image with a picture made at test time, pixel for pixel. Users link Qt6::Gui.

#include "texturefiles.h"

#include <QImage>
#include <gtest/gtest.h>

namespace hueforge::testing {

inline ::testing::AssertionResult SamePicture(const QImage &image, const RgbaImage &expected)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.width() != expected.width || rgba.height() != expected.height)
        return ::testing::AssertionFailure() << "size " << rgba.width() << " x " << rgba.height();
    for (int y = 0; y < rgba.height(); ++y)
        if (!std::equal(expected.at(0, y), expected.at(0, y) + 4 * expected.width,
                        rgba.constScanLine(y)))
            return ::testing::AssertionFailure() << "row " << y << " differs";
    return ::testing::AssertionSuccess();
}

} // namespace hueforge::testing
