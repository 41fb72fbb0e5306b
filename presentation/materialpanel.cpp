/*
 * Moves a material's values into the "Material Properties" panel and back. PanelValuesFromMaterial
 * fills the two swatches from the entry's display colours and reads the ten parameters as doubles
 * plus their raw bits. It also takes the three choosers with their raw values and the flag words
 * as doubles. ApplyPanelValues writes the swatches into the display colours and copies those into
 * the record. Parameters and choosers the panel could not show are restored from what the fill
 * kept unless the user changed them. Apply therefore relies on values produced by a fill of the
 * same material.
 */
#include "materialpanel.h"

#include "materiallines.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace hueforge {
namespace {

bool InUnitRange(float channel)
{
    return channel >= 0.0f && channel <= 1.0f;
}

int ShownByte(float channel)
{
    // Clamps for display only: a channel of 1.5 gives 382, shown as 255, and a negative channel
    // shows as 0.
    return int(std::clamp<std::int64_t>(ChannelToByte(channel), 0, 255));
}

SwatchValues SwatchFromEntry(const MaterialEntry &entry, int colour)
{
    SwatchValues swatch;
    for (int c = 0; c < 3; ++c)
        swatch.Channels[std::size_t(c)] =
            entry.DisplayColours[DisplayColourIndex(ColourChannel(c), colour)];
    swatch.Colour = PackColour(ShownByte(swatch.Channels[0]), ShownByte(swatch.Channels[1]),
                               ShownByte(swatch.Channels[2]));
    swatch.Alpha = entry.DisplayColours[DisplayColourIndex(ColourChannel::Alpha, colour)];
    return swatch;
}

void SwatchToEntry(const SwatchValues &swatch, MaterialEntry &entry, int colour)
{
    const int bytes[3] = {RedOf(swatch.Colour), GreenOf(swatch.Colour), BlueOf(swatch.Colour)};
    for (int c = 0; c < 3; ++c) {
        const float filled = swatch.Channels[std::size_t(c)];
        // A stored channel outside 0..1 goes back bit for bit unless the swatch got a new colour.
        // An in-range channel is rebuilt from its byte with ByteToChannel, so it can differ
        // slightly from the float it was shown from.
        const bool keepStored = !swatch.Replaced && !InUnitRange(filled);
        entry.DisplayColours[DisplayColourIndex(ColourChannel(c), colour)] =
            keepStored ? filled : ByteToChannel(bytes[c]);
    }
    // Alpha is not part of the packed colour and is written back as the swatch holds it.
    entry.DisplayColours[DisplayColourIndex(ColourChannel::Alpha, colour)] = swatch.Alpha;
}

ChooserValue ChooserFromRaw(std::int32_t raw, int itemCount)
{
    // Starts as not chosen, so ChooserToRaw returns the raw value until the user picks an item.
    return {ChooserItemForValue(double(raw), itemCount), raw, false};
}

std::int32_t ChooserToRaw(const ChooserValue &chooser)
{
    return chooser.Chosen ? chooser.Item : chooser.Raw;
}

} // namespace

double AlphaToNumber(float alpha)
{
    // 0.5 gives 127.5, truncated to 127.
    return std::trunc(double(alpha) * 255.0);
}

float NumberToAlpha(double number)
{
    return float(number / 255.0);
}

bool ParameterFitsField(float value)
{
    // NaN fails both comparisons, so it never fits.
    return value >= ParameterMin && value <= ParameterMax;
}

int ChooserItemForValue(double value, int itemCount)
{
    // With 8 items, 3.7 gives item 3, 9 gives item 0, and -1 or NaN give -1 (none).
    if (std::isnan(value) || value < 0.0)
        return -1;
    return value >= itemCount ? 0 : int(value);
}

std::int32_t FlagWordFromNumber(double number)
{
    // NaN and infinities give 0.
    if (!std::isfinite(number))
        return 0;
    const double whole = std::trunc(number);
    // Beyond +-2^63 only the low 32 bits matter, and those are zero there.
    if (std::fabs(whole) >= 9223372036854775808.0)
        return 0;
    // Goes through int64 and uint32 to keep the low 32 bits as two's complement: 4294967295 gives
    // -1, and 4294967296 gives 0.
    return std::int32_t(std::uint32_t(std::int64_t(whole)));
}

MaterialPanelValues PanelValuesFromMaterial(const MaterialEntry &entry,
                                            const MaterialRecord &record)
{
    MaterialPanelValues values;
    values.Swatches[0] = SwatchFromEntry(entry, 0);
    values.Swatches[1] = SwatchFromEntry(entry, 1);
    for (std::size_t i = 0; i < ParameterOffsets.size(); ++i) {
        values.Parameters[i] = double(record.Float(ParameterOffsets[i]));
        // The raw bits are kept next to the double so that an untouched value the field cannot
        // show can go back exactly.
        values.StoredParameters[i] = record.Word(ParameterOffsets[i]);
    }
    values.SourceBlend = ChooserFromRaw(record.SourceBlend(), BlendFactorCount);
    values.DestinationBlend = ChooserFromRaw(record.DestinationBlend(), BlendFactorCount);
    values.AlphaTestFunction = ChooserFromRaw(record.AlphaTestFunction(), AlphaCompareCount);
    values.Flags1 = double(record.Flags1());
    values.Flags2 = double(record.Flags2());
    return values;
}

void ApplyPanelValues(const MaterialPanelValues &values, MaterialEntry &entry,
                      MaterialRecord &record)
{
    SwatchToEntry(values.Swatches[0], entry, 0);
    SwatchToEntry(values.Swatches[1], entry, 1);

    // The swatches were written into the display colours above, so the record's diffuse and
    // specular colours follow them, all four channels including alpha.
    for (int c = 0; c < 4; ++c) {
        const auto channel = ColourChannel(c);
        record.SetDiffuseColor(channel, entry.DisplayColours[DisplayColourIndex(channel, 0)]);
        record.SetSpecularColor(channel, entry.DisplayColours[DisplayColourIndex(channel, 1)]);
    }
    for (std::size_t i = 0; i < ParameterOffsets.size(); ++i) {
        const std::uint32_t stored = values.StoredParameters[i];
        // An unedited parameter whose stored float is out of range or NaN is written back as its
        // original bits. Every other parameter is narrowed from the panel's double. Example: a
        // stored 1e9 shows at the 1e8 limit and, if untouched, goes back as 1e9.
        if (!values.ParameterEdited[i] && !ParameterFitsField(std::bit_cast<float>(stored)))
            record.SetWord(ParameterOffsets[i], stored);
        else
            record.SetFloat(ParameterOffsets[i], float(values.Parameters[i]));
    }
    // Read after the parameters are written, so the list's specularity column shows the value now
    // in the record.
    entry.DisplaySpecularPower = record.SpecularPower();
    record.SetSourceBlend(ChooserToRaw(values.SourceBlend));
    record.SetDestinationBlend(ChooserToRaw(values.DestinationBlend));
    record.SetAlphaTestFunction(ChooserToRaw(values.AlphaTestFunction));
    record.SetFlags1(FlagWordFromNumber(values.Flags1));
    record.SetFlags2(FlagWordFromNumber(values.Flags2));
    // The row is marked modified even when no value changed.
    entry.Modified = 1;
}

} // namespace hueforge
