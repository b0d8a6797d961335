/*
 * Registers a static class (abstract and sealed) whose class constructor fills two vector bounds
 * held in static storage, and exposes the inline float comparison from the header as its one
 * method.
 */
#include "Typeset/TextMath.h"
#include "Typeset/TypesetImage.h"

namespace
{
void Cctor()
{
    Typeset_TYP_Math_StaticFields* statics = VO2ROD_STATICS(Typeset_TYP_Math);
    statics->Max16Bit = VuruzEngine_Vector2{32767.0f, 32767.0f};
    // The lower bound is -32767, not -32768, so the two bounds mirror each other around zero.
    statics->Min16Bit = VuruzEngine_Vector2{-32767.0f, -32767.0f};
}
} // namespace

VO2ROD_CLASS_BEGIN(Typeset_TYP_Math, VUZ_TYPESET_IMAGE, "Typeset", "TYP_Math", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t field = kFieldAttrPublic | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Typeset_TYP_Math_StaticFields, Max16Bit, "VuruzEngine.Vector2", field);
    VO2ROD_STATIC_FIELD(Typeset_TYP_Math_StaticFields, Min16Bit, "VuruzEngine.Vector2", field);
    builder.ClassConstructor(&Cctor);
    VO2ROD_METHOD("Approximately", TYP_Math_Approximately, "System.Boolean", "System.Single,System.Single",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
