#include "VuruzEngine/IMGUIModule/GUIControlLinks.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"

GUIControlLinks& GetGUIControlLinks()
{
    static GUIControlLinks links;
    return links;
}

int32_t GUIControl_GetHotControl()
{
    return Binding::GUIUtility_Internal_GetHotControl::Call();
}

void GUIControl_SetHotControl(int32_t controlID)
{
    Binding::GUIUtility_Internal_SetHotControl::Call(controlID);
}

int32_t GUIControl_GetKeyboardControl()
{
    return Binding::GUIUtility_Internal_GetKeyboardControl::Call();
}
