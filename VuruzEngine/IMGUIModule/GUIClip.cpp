/*
 * Forwards clip pushes, pops and the visible-rectangle query to the engine's bindings, and
 * registers the class that carries them.
 */
#include "VuruzEngine/IMGUIModule/GUIClip.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

struct VuruzEngine_GUIClip
{
    ScriptingObject header;
};

void GUIClip_Push(VuruzEngine_Rect screenRect, VuruzEngine_Vector2 scrollOffset, VuruzEngine_Vector2 renderOffset,
                  bool resetOffset)
{
    // The structs go by address, so the binding sees this call's own parameter copies, and the
    // flag is passed as 1 or 0.
    Binding::GUIClip_Internal_Push_Injected::Call(&screenRect, &scrollOffset, &renderOffset, resetOffset ? 1 : 0);
}

void GUIClip_Pop()
{
    Binding::GUIClip_Internal_Pop::Call();
}

VuruzEngine_Rect GUIClip_get_visibleRect()
{
    // Zeroed first because the binding returns through this pointer.
    VuruzEngine_Rect result = {};
    Binding::GUIClip_get_visibleRect_Injected::Call(&result);
    return result;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUIClip, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUIClip", VO2ROD_DEF(System_Object),
                   kTypeAttrNotPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
