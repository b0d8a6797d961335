/*
 * Registers the VuruzEngine.FilterMode enum from one table: the description declares its members,
 * and the class constructor stores their values.
 */
#include "VuruzEngine/CoreModule/FilterMode.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"

namespace
{
// Both uses compute the row count from the array's size, so an added row reaches both.
const EnumMember kMembers[] = {
    {"Point", 0},
    {"Bilinear", 1},
    {"Trilinear", 2},
};

void FilterMode_cctor()
{
    StoreEnumMembers(VO2ROD_CLASS(VuruzEngine_FilterMode), kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_FilterMode, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "FilterMode", kTypeAttrPublic)
    DescribeEnumMembers(builder, "VuruzEngine.FilterMode", kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
    builder.ClassConstructor(&FilterMode_cctor);
VO2ROD_CLASS_END()
