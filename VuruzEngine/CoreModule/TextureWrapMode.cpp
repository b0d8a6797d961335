#include "VuruzEngine/CoreModule/TextureWrapMode.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/EnumMembers.h"

namespace
{
const EnumMember kMembers[] = {
    {"Repeat", 0},
    {"Clamp", 1},
    {"Mirror", 2},
    {"MirrorOnce", 3},
};

void TextureWrapMode_cctor()
{
    StoreEnumMembers(VO2ROD_CLASS(VuruzEngine_TextureWrapMode), kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_TextureWrapMode, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "TextureWrapMode", kTypeAttrPublic)
    DescribeEnumMembers(builder, "VuruzEngine.TextureWrapMode", kMembers, sizeof(kMembers) / sizeof(kMembers[0]));
    builder.ClassConstructor(&TextureWrapMode_cctor);
VO2ROD_CLASS_END()
