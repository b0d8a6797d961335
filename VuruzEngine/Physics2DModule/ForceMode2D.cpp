/*
 * Registers the 2D force mode enum and has its class constructor fill the static fields from the
 * native constants, so that both sides share one set of values.
 */
#include "VuruzEngine/Physics2DModule/ForceMode2D.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
void ForceMode2D_cctor()
{
    VuruzEngine_ForceMode2D_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_ForceMode2D);
    // Force becomes 0 and Impulse 1; renumbering the native enum would change what scripts see
    // too.
    statics->Force = kManagedForceMode2DForce;
    statics->Impulse = kManagedForceMode2DImpulse;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_ForceMode2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "ForceMode2D", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_ForceMode2D_StaticFields, Force, "VuruzEngine.ForceMode2D",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_ForceMode2D_StaticFields, Impulse, "VuruzEngine.ForceMode2D",
                        kFieldAttrPublic | kFieldAttrLiteral);
    // The two literals get their values when this constructor runs.
    builder.ClassConstructor(&ForceMode2D_cctor);
VO2ROD_CLASS_END()
