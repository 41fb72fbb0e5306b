/*
 * Formats the lines of the material list. Each line holds the prefix, block number, row position
 * and file offset in hex. It then shows either the specular power or four colour channel bytes
 * taken from the entry's display colours through ChannelToByte.
 */
#include "materiallines.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace hueforge {

std::int64_t ChannelToByte(float channel)
{
    // Multiplying in double keeps large floats from overflowing: FLT_MAX times 255 is beyond the
    // float range but well inside the double range. For example, 0.5 gives 127.5.
    const double product = double(channel) * 255.0;
    if (std::isnan(product))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (product >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (product <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    // The cast truncates toward zero: 127.5 gives 127, and -0.1 times 255 = -25.5 gives -25.
    return std::int64_t(product);
}

std::string_view LinePrefix(int filterIndex)
{
    return filterIndex == 2 ? "OBJ" : "LOD";
}

std::string FormatMaterialLine(std::string_view prefix, int displayProperty,
                               const MaterialEntry &entry, int position)
{
    const std::string prefixText(prefix);
    // snprintf truncates a line that would not fit in 160 bytes instead of overrunning.
    char line[160];
    if (displayProperty == int(DisplayProperty::Specularity)) {
        std::snprintf(line, sizeof line, "%s %02d %02d %08X %2.4f", prefixText.c_str(),
                      entry.BlockNumber, position, unsigned(entry.FileOffset),
                      double(entry.DisplaySpecularPower));
    } else {
        // Display property Specular reads display colour 1; every other value reads colour 0, the
        // diffuse colour.
        const int colour = displayProperty == int(DisplayProperty::Specular) ? 1 : 0;
        auto byte = [&](ColourChannel c) {
            // Only the low 32 bits are printed, and %02X sets a minimum width, not a maximum. A
            // channel of 1.2 prints "131", and a negative byte such as -1 prints "FFFFFFFF".
            return unsigned(
                std::uint32_t(ChannelToByte(entry.DisplayColours[DisplayColourIndex(c, colour)])));
        };
        std::snprintf(line, sizeof line, "%s %02d %02d %08X  %02X %02X %02X %02X",
                      prefixText.c_str(), entry.BlockNumber, position, unsigned(entry.FileOffset),
                      byte(ColourChannel::Red), byte(ColourChannel::Green),
                      byte(ColourChannel::Blue), byte(ColourChannel::Alpha));
    }
    return line;
}

std::string MaterialCountText(int count)
{
    // Zero and negative counts both give the old-format message.
    if (count > 0)
        return std::to_string(count) + " Materials found";
    return "No materials found. This may be an old format MDL";
}

} // namespace hueforge
