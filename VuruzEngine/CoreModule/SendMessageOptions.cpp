/*
 * Describes a two-value enum to the runtime as an Int32 with named static constants, whose numbers
 * are set by the class constructor.
 */
#include "VuruzEngine/CoreModule/SendMessageOptions.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
void SendMessageOptions_cctor()
{
    VuruzEngine_SendMessageOptions_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_SendMessageOptions);
    statics->RequireReceiver = 0;
    statics->DontRequireReceiver = 1;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_SendMessageOptions, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SendMessageOptions",
                  kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    // The literal flag carries no number here; native code that reads these statics gets 0 and 1
    // only after the class constructor has run.
    VO2ROD_STATIC_FIELD(VuruzEngine_SendMessageOptions_StaticFields, RequireReceiver, "VuruzEngine.SendMessageOptions",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_SendMessageOptions_StaticFields, DontRequireReceiver,
                        "VuruzEngine.SendMessageOptions", kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&SendMessageOptions_cctor);
VO2ROD_CLASS_END()
