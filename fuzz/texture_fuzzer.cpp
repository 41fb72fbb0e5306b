// Decodes arbitrary bytes as a texture file and reads them as a cfg file: every input ends in
// a picture of the size the header gives or in an error, never a crash or a read past the end.
#include "cfgfile.h"
#include "texturedecoder.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const hueforge::DecodedTexture decoded = hueforge::DecodeTexture({data, size});
    const auto &d = decoded.Description;
    switch (decoded.Status) {
    case hueforge::TextureDecodeStatus::Decoded:
        if (d.Width <= 0 || d.Height <= 0 || !decoded.Error.empty() ||
            decoded.Rgba.size() != 4 * std::size_t(d.Width) * std::size_t(d.Height))
            std::abort();
        break;
    case hueforge::TextureDecodeStatus::Failed:
        if (decoded.Error.empty() || !decoded.Rgba.empty())
            std::abort();
        break;
    case hueforge::TextureDecodeStatus::PlainBitmap:
        if (!decoded.Rgba.empty())
            std::abort();
        break;
    }
    const hueforge::CfgFile cfg =
        hueforge::ParseCfgText(std::string_view(reinterpret_cast<const char *>(data), size));
    for (const hueforge::CfgSection &section : cfg.Sections)
        for (const auto &[key, value] : section.Entries)
            if (!section.Value(key))
                std::abort();
    return 0;
}
