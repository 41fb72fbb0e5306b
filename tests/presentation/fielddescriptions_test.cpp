/*
 * Checks that each material field from MaterialFields has a description longer than twenty
 * characters, that two of them mention what they control, and that the key Shininess gets an empty
 * description.
 */
#include "fielddescriptions.h"
#include "materialfields.h"

#include <gtest/gtest.h>

namespace hueforge {
namespace {

TEST(FieldDescription, EveryFieldSaysWhatItDoes)
{
    for (const MaterialField &field : MaterialFields())
        EXPECT_GT(FieldDescription(field.Name).size(), 20u) << field.Name;
    EXPECT_NE(FieldDescription("Unknown1").find("specular map power scale"),
              std::string_view::npos);
    EXPECT_NE(FieldDescription("ZBias").find("Z bias"), std::string_view::npos);
    EXPECT_TRUE(FieldDescription("Shininess").empty());
}

} // namespace
} // namespace hueforge
