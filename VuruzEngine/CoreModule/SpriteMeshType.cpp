/*
 * Defines the mesh type enum for the runtime from one table, which supplies both the member
 * descriptions and the values stored by the class constructor.
 */
#include "VuruzEngine/CoreModule/SpriteMeshType.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"

namespace
{
const EnumMember kMembers[] = {
    {"FullRect", 0},
    {"Tight", 1},
};

void SpriteMeshType_cctor()
{
    // The count comes from the array itself, 2 here, so a new row needs no other edit.
    StoreEnumMembers(VO2ROD_CLASS(VuruzEngine_SpriteMeshType), kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_SpriteMeshType, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SpriteMeshType", kTypeAttrPublic)
    DescribeEnumMembers(builder, "VuruzEngine.SpriteMeshType", kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
    builder.ClassConstructor(&SpriteMeshType_cctor);
VO2ROD_CLASS_END()
