// Decodes arbitrary bytes as a texture file and reads them as a cfg file: every input ends in
// a picture of the size the header gives or in an error, never a crash or a read past the end;
// reading the header alone agrees with the decoding, and a decoding told to stop stops.
#include "cfgfile.h"
#include "texturedecoder.h"

#include <algorithm>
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
    case hueforge::TextureDecodeStatus::Cancelled: // nothing asked it to stop
        std::abort();
    }
    // The header alone agrees: a decoded file's base level ends within it, and a header it
    // refuses is refused whatever follows.
    const hueforge::DecodedTexture header =
        hueforge::InspectTexture({data, std::min(size, hueforge::TextureHeaderBytes)}, size);
    if (decoded.Status == hueforge::TextureDecodeStatus::Decoded &&
        (header.Status != decoded.Status || header.DataEnd > size))
        std::abort();
    if (header.Status == hueforge::TextureDecodeStatus::Failed &&
        (decoded.Status != header.Status || decoded.Error != header.Error))
        std::abort();
    // A decoding asked to stop at once stops, or had nothing to decode.
    const hueforge::DecodedTexture stopped =
        hueforge::DecodeTexture({data, size}, [] { return true; });
    if (stopped.Status == hueforge::TextureDecodeStatus::Decoded || !stopped.Rgba.empty())
        std::abort();
    const hueforge::CfgFile cfg =
        hueforge::ParseCfgText(std::string_view(reinterpret_cast<const char *>(data), size));
    for (const hueforge::CfgSection &section : cfg.Sections)
        for (const auto &[key, value] : section.Entries)
            if (!section.Value(key))
                std::abort();
    return 0;
}
