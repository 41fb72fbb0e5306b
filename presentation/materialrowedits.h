#pragma once

#include "materialtable.h"

#include <string>

namespace hueforge {

// Puts a row back to the bytes its scan read: record, working copies and modified mark.
// Does nothing and returns false when the row is out of the table or was not modified.
bool RevertMaterial(MaterialTable &materials, int row);

// Writes every field of `copied` except the seven texture indices into the row and marks it
// modified, as a send back of those values would. False when the row is out of the table.
bool PasteMaterialValues(const MaterialRecord &copied, MaterialTable &materials, int row);

// The tooltip of a row of the material list, as UTF-8 text: its whole line (UTF-8), the kind
// of record ("FSX material record" or "Prepar3D material record"), then one line
// "Slot: name" for each slot that uses a texture by the texture-line rule, in slot order ("No
// textures" when none does), the name going from Latin-1 to UTF-8. An index outside the names
// is shown as a number.
std::string MaterialRowToolTip(std::string_view line, MaterialChunk chunk,
                               const MaterialRecord &record, const TextureNameTable &textures);

} // namespace hueforge
