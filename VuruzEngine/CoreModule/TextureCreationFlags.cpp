#include "VuruzEngine/CoreModule/TextureCreationFlags.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"

namespace
{
const EnumMember kMembers[] = {
    {"None", 0},
    {"MipChain", 1},
    {"Crunch", 64},
};

void TextureCreationFlags_cctor()
{
    StoreEnumMembers(VO2ROD_CLASS(VuruzEngine_Experimental_Rendering_TextureCreationFlags), kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_Experimental_Rendering_TextureCreationFlags, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Experimental.Rendering", "TextureCreationFlags", kTypeAttrPublic)
    DescribeEnumMembers(builder, "VuruzEngine.Experimental.Rendering.TextureCreationFlags", kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
    builder.ClassConstructor(&TextureCreationFlags_cctor);
VO2ROD_CLASS_END()
