/*
 * Defines the packing mode enum for the runtime, with one table behind both the described members
 * and the stored values.
 */
#include "VuruzEngine/CoreModule/SpritePackingMode.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"

namespace
{
// Tight is 0 here but 1 in SpriteMeshType, so the integers of the two enums cannot be exchanged.
const EnumMember kMembers[] = {
    {"Tight", 0},
    {"Rectangle", 1},
};

void SpritePackingMode_cctor()
{
    StoreEnumMembers(VO2ROD_CLASS(VuruzEngine_SpritePackingMode), kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_SpritePackingMode, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SpritePackingMode",
                  kTypeAttrPublic)
    DescribeEnumMembers(builder, "VuruzEngine.SpritePackingMode", kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
    builder.ClassConstructor(&SpritePackingMode_cctor);
VO2ROD_CLASS_END()
