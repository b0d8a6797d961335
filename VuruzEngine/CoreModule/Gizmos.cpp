/*
 * Passes debug shape requests on to the engine and registers the four functions as static methods
 * of the managed class. Nothing is kept here between calls.
 */
#include "VuruzEngine/CoreModule/Gizmos.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void Gizmos_DrawLine(VuruzEngine_Vector3 from, VuruzEngine_Vector3 to)
{
    // The engine call takes structs by address. Both parameters are this function's own copies, so
    // the pointers stay valid until the call returns.
    Binding::Gizmos_DrawLine_Injected::Call(&from, &to);
}

void Gizmos_DrawWireSphere(VuruzEngine_Vector3 center, float radius)
{
    Binding::Gizmos_DrawWireSphere_Injected::Call(&center, radius);
}

void Gizmos_DrawSphere(VuruzEngine_Vector3 center, float radius)
{
    Binding::Gizmos_DrawSphere_Injected::Call(&center, radius);
}

void Gizmos_set_color(VuruzEngine_Color value)
{
    Binding::Gizmos_set_color_Injected::Call(&value);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Gizmos, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Gizmos", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
    // The managed signature is text, so a change to a C++ parameter list needs the same change in
    // its string.
    VO2ROD_METHOD("DrawLine", Gizmos_DrawLine, "System.Void", "VuruzEngine.Vector3,VuruzEngine.Vector3", kStatic);
    VO2ROD_METHOD("DrawWireSphere", Gizmos_DrawWireSphere, "System.Void", "VuruzEngine.Vector3,System.Single", kStatic);
    VO2ROD_METHOD("DrawSphere", Gizmos_DrawSphere, "System.Void", "VuruzEngine.Vector3,System.Single", kStatic);
    VO2ROD_METHOD("set_color", Gizmos_set_color, "System.Void", "VuruzEngine.Color", kStatic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
