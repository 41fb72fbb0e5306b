/*
 * Chooses what one material slot shows. The index check comes first, so an out-of-range index
 * gives the error text even when the flag bit is off. Otherwise Flags1 decides between "NO
 * TEXTURE" and the named texture, which serves as both label and preview.
 */
#include "slottexture.h"

namespace hueforge {

std::variant<SlotTextureView, std::string> ShowSlotTexture(const MaterialRecord &record,
                                                           TextureSlot slot, std::int32_t flags1,
                                                           const TextureNameTable &textures)
{
    const std::int32_t texture = TextureIndex(record, slot);
    if (texture < 0 || texture >= textures.TextureCount)
        return std::string(ListIndexError);
    if (!HasTexture(flags1, texture, slot))
        return SlotTextureView{"NO TEXTURE", std::nullopt};
    const std::string name(textures.Name(texture));
    return SlotTextureView{name, name};
}

} // namespace hueforge
