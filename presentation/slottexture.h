#pragma once

#include "materialrecord.h"
#include "materialtable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace hueforge {

// The error of a slot whose texture index is no line of the texture name list.
inline constexpr std::string_view ListIndexError = "List index out of bounds";

// What the texture group shows for one slot of a material.
struct SlotTextureView {
    std::string Label;               // the name (Latin-1 bytes), or "NO TEXTURE"
    std::optional<std::string> Name; // the texture to preview; none when the slot uses none
};

// The slot's texture with the Flags1 word on screen (also when not sent back yet), or the
// ListIndexError message when the index is not a line of the names.
std::variant<SlotTextureView, std::string> ShowSlotTexture(const MaterialRecord &record,
                                                           TextureSlot slot, std::int32_t flags1,
                                                           const TextureNameTable &textures);

} // namespace hueforge
