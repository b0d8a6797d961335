/*
 * Registers the render texture format enum with the scripting runtime, using one name and value
 * table both to describe the members and to store their values when the class constructor runs.
 */
#include "VuruzEngine/CoreModule/RenderTextureFormat.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"

namespace
{
// Values are written out because they are what callers pass as plain integers; 7 must stay equal
// to kDefaultRenderTextureFormat in RenderTexture.h.
const EnumMember kMembers[] = {
    {"ARGB32", 0},
    {"Depth", 1},
    {"ARGBHalf", 2},
    {"Shadowmap", 3},
    {"RGB565", 4},
    {"ARGB4444", 5},
    {"ARGB1555", 6},
    {"Default", 7},
    {"ARGB2101010", 8},
    {"DefaultHDR", 9},
    {"ARGB64", 10},
    {"ARGBFloat", 11},
    {"RGFloat", 12},
    {"RGHalf", 13},
    {"RFloat", 14},
    {"RHalf", 15},
    {"R8", 16},
    {"ARGBInt", 17},
    {"RGInt", 18},
    {"RInt", 19},
    {"BGRA32", 20},
    {"VideoMaybe", 21},
    {"RGB111110Float", 22},
    {"RG32", 23},
    {"RGBAUShort", 24},
    {"RG16", 25},
    {"BGRA10101010_XR", 26},
    {"BGR101010_XR", 27},
    {"R16", 28},
};

void RenderTextureFormat_cctor()
{
    // The count comes from the table, so a new row needs no other edit here.
    StoreEnumMembers(VO2ROD_CLASS(VuruzEngine_RenderTextureFormat), kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_RenderTextureFormat, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "RenderTextureFormat", kTypeAttrPublic)
    DescribeEnumMembers(builder, "VuruzEngine.RenderTextureFormat", kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
    builder.ClassConstructor(&RenderTextureFormat_cctor);
VO2ROD_CLASS_END()
