/*
 * Holds a fixed table of 26 record field names, each paired with a one-sentence description for
 * the panel's tooltips, and looks a description up by exact name. The names and texts are
 * string_views over literals, so a returned view stays valid for the whole run of the program.
 */
#include "fielddescriptions.h"

#include <array>
#include <utility>

namespace hueforge {
namespace {

// Keys are the field names as the exported documents write them, so "Unknown1" stays under that
// name even though its text says what the field does. The array size must equal the number of
// entries written out here.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> Descriptions{{
    {"Flags1", "The first flag word: which textures the material has, Z buffer, bloom, shadow, "
               "fresnel and blending switches, as a signed number."},
    {"Flags2", "The second flag word: double sided, texture addressing, the emissive mode and "
               "Prepar3D's detail blend, as a signed number."},
    {"DiffuseTexture", "The texture name used for the diffuse (base colour) texture."},
    {"DetailTexture", "The texture name used for the detail texture."},
    {"BumpTexture", "The texture name used for the bump (normal) map."},
    {"SpecularTexture", "The texture name used for the specular map."},
    {"EmissiveTexture", "The texture name used for the emissive (night) texture."},
    {"ReflectionTexture", "The texture name used for the reflection (environment) texture."},
    {"FresnelTexture", "The texture name used for the fresnel ramp."},
    {"DiffuseColor", "The base colour of the material, multiplied with its diffuse texture."},
    {"SpecularColor", "The colour of specular highlights."},
    {"SpecularPower", "How sharp specular highlights are: higher values give smaller, "
                      "brighter highlights."},
    {"DetailMapScale", "How often the detail texture repeats across the base texture."},
    {"BumpMapScale", "How strongly the bump map shapes the lighting."},
    {"ReflectionScale", "How strongly the reflection (environment) texture shows."},
    {"PrecipitationOffset", "How far precipitation effects are offset on the surface."},
    {"Unknown1", "The specular map power scale: scales the specular power read from the "
                 "specular map's alpha (64 by default)."},
    {"SpecularBloomFloor", "The brightness above which specular highlights bloom."},
    {"AmbientLightScale", "How strongly ambient light lights the material."},
    {"SourceBlend", "How the material's colour is weighted when it is blended over what is "
                    "behind it."},
    {"DestinationBlend", "How the colour behind the material is weighted when the material is "
                         "blended over it."},
    {"AlphaTestFunction", "How each pixel's alpha is compared with the alpha test threshold; "
                          "pixels that fail are not drawn."},
    {"AlphaTestThreshold", "The alpha value pixels are compared with by the alpha test."},
    {"FinalAlphaMultiply", "A factor applied to the material's final alpha."},
    {"ZBias", "Prepar3D's Z bias: moves the material towards or away from the viewer in the Z "
              "buffer, against Z fighting; it takes effect with \"No Z write\"."},
    {"EmissiveMode", "How the emissive (night) texture is blended."},
}};

} // namespace

std::string_view FieldDescription(std::string_view fieldName)
{
    // Linear search over the 26 pairs with a case-sensitive, whole-string compare: "SpecularPower"
    // matches, "specularpower" and "Specular" do not. The first match wins.
    for (const auto &[name, description] : Descriptions)
        if (name == fieldName)
            return description;
    // Any name not in the table gives an empty view, which callers can test with empty().
    return {};
}

} // namespace hueforge
