#include "VuruzEngine/CoreModule/RotationSpace.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
void RotationSpace_cctor()
{
    VuruzEngine_RotationSpace_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_RotationSpace);
    statics->World = kRotationSpaceWorld;
    statics->Self = kRotationSpaceSelf;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_RotationSpace, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "RotationSpace", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_RotationSpace_StaticFields, World, "VuruzEngine.RotationSpace",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_RotationSpace_StaticFields, Self, "VuruzEngine.RotationSpace",
                        kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&RotationSpace_cctor);
VO2ROD_CLASS_END()
