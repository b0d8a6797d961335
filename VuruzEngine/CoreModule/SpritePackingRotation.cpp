/*
 * Defines the packing rotation enum for the runtime, with one table behind both the described
 * members and the stored values.
 */
#include "VuruzEngine/CoreModule/SpritePackingRotation.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"

namespace
{
// The values combine as bits: Rotate180 is 3 = 1 | 2, both flips together, and Any is 15 = 8 | 4 |
// 2 | 1, which covers the rest.
const EnumMember kMembers[] = {
    {"None", 0},
    {"FlipHorizontal", 1},
    {"FlipVertical", 2},
    {"Rotate180", 3},
    {"Any", 15},
};

void SpritePackingRotation_cctor()
{
    StoreEnumMembers(VO2ROD_CLASS(VuruzEngine_SpritePackingRotation), kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_SpritePackingRotation, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SpritePackingRotation",
                  kTypeAttrPublic)
    DescribeEnumMembers(builder, "VuruzEngine.SpritePackingRotation", kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
    builder.ClassConstructor(&SpritePackingRotation_cctor);
VO2ROD_CLASS_END()
