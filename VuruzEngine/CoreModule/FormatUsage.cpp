/*
 * Registers the FormatUsage enum from a single table that feeds both the member description and
 * the class constructor.
 */
#include "VuruzEngine/CoreModule/FormatUsage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"

namespace
{
// The values have gaps, so a row's index is not its value: Render is at index 2 but has value 3,
// and 2, 5, 6 and 7 carry no name.
const EnumMember kMembers[] = {
    {"Sample", 0},
    {"Linear", 1},
    {"Render", 3},
    {"Blend", 4},
    {"LoadStore", 8},
    {"MSAA2x", 9},
    {"MSAA4x", 10},
    {"MSAA8x", 11},
};

void FormatUsage_cctor()
{
    StoreEnumMembers(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_FormatUsage), kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_Experimental_Rendering_FormatUsage, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Experimental.Rendering", "FormatUsage", kTypeAttrPublic)
    DescribeEnumMembers(builder, "VuruzEngine.Experimental.Rendering.FormatUsage", kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
    builder.ClassConstructor(&FormatUsage_cctor);
VO2ROD_CLASS_END()
