/*
 * Registers the read/write mode enum with the scripting runtime from a single member table, shared
 * by the description and the class constructor.
 */
#include "VuruzEngine/CoreModule/RenderTextureReadWrite.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"

namespace
{
// Default must stay 0, the value the RenderTexture constructor uses when no mode is given.
const EnumMember kMembers[] = {
    {"Default", 0},
    {"Linear", 1},
    {"sRGB", 2},
};

void RenderTextureReadWrite_cctor()
{
    StoreEnumMembers(VO2ROD_CLASS(VuruzEngine_RenderTextureReadWrite), kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_RenderTextureReadWrite, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "RenderTextureReadWrite", kTypeAttrPublic)
    DescribeEnumMembers(builder, "VuruzEngine.RenderTextureReadWrite", kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
    builder.ClassConstructor(&RenderTextureReadWrite_cctor);
VO2ROD_CLASS_END()
