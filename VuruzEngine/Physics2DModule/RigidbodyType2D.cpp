#include "VuruzEngine/Physics2DModule/RigidbodyType2D.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
void RigidbodyType2D_cctor()
{
    VuruzEngine_RigidbodyType2D_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_RigidbodyType2D);
    statics->Dynamic = kManagedRigidbodyDynamic;
    statics->Kinematic = kManagedRigidbodyKinematic;
    statics->Static = kManagedRigidbodyStatic;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_RigidbodyType2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "RigidbodyType2D",
                  kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_RigidbodyType2D_StaticFields, Dynamic, "VuruzEngine.RigidbodyType2D",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_RigidbodyType2D_StaticFields, Kinematic, "VuruzEngine.RigidbodyType2D",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_RigidbodyType2D_StaticFields, Static, "VuruzEngine.RigidbodyType2D",
                        kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&RigidbodyType2D_cctor);
VO2ROD_CLASS_END()
