#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

struct VuruzEngine_GUIUtility
{
    ScriptingObject header;
};

ScriptingString* GUIUtility_get_systemCopyBuffer()
{
    return Binding::GUIUtility_get_systemCopyBuffer::Call();
}

void GUIUtility_set_systemCopyBuffer(ScriptingString* value)
{
    Binding::GUIUtility_set_systemCopyBuffer::Call(value);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUIUtility, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUIUtility", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    const uint32_t property = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_systemCopyBuffer", GUIUtility_get_systemCopyBuffer, "System.String", "", property);
    VO2ROD_METHOD("set_systemCopyBuffer", GUIUtility_set_systemCopyBuffer, "System.Void", "System.String", property);
VO2ROD_CLASS_END()
