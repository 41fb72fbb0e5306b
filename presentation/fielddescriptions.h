#pragma once

#include <string_view>

namespace hueforge {

// What a record field does, in a sentence for the panel's tooltips: by the field's name as in
// the exported documents ("SpecularPower"), or "ZBias" for the float after a Prepar3D record.
// Empty for a name that is no field.
std::string_view FieldDescription(std::string_view fieldName);

} // namespace hueforge
