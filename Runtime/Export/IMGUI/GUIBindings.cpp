#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Runtime/Export/IMGUI/IMGUIBindingSupport.h"
#include "Runtime/Export/IMGUI/ManagedGUIContent.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scripting/BindingArguments.h"

using namespace IMGUIBindings;

namespace
{
GUIState* CurrentState()
{
    IIMGUI* gui = GetIIMGUI();
    return gui != nullptr ? gui->GetGUIState() : nullptr;
}

Rectf& RectOut(void* rect)
{
    return *static_cast<Rectf*>(rect);
}
} // namespace

// GUI

void InternalCalls::GUI_set_changed(ScriptingBool changed)
{
    GUIState* state;
    if (IIMGUI* gui = CurrentGUI(state))
        gui->SetChanged(*state, changed != 0);
}

ScriptingBool InternalCalls::GUI_get_usePageScrollbars()
{
    return 1;
}

void InternalCalls::GUI_GrabMouseControl(int32_t id)
{
    if (GUIState* state = CurrentState())
        state->SetHotControl(id);
}

ScriptingBool InternalCalls::GUI_HasMouseControl(int32_t id)
{
    GUIState* state = CurrentState();
    return state != nullptr && state->GetHotControl() == id ? 1 : 0;
}

void InternalCalls::GUI_ReleaseMouseControl()
{
    if (GUIState* state = CurrentState())
        state->SetHotControl(0);
}

void InternalCalls::GUI_InternalRepaintEditorWindow()
{
}

void InternalCalls::GUI_Internal_DoWindow_Injected(int32_t id, int32_t instanceID, void* clientRect,
                                                   ScriptingObjectPtr windowFunction, ScriptingObjectPtr title,
                                                   ScriptingObjectPtr style, ScriptingObjectPtr skin,
                                                   ScriptingBool forceRectOnLayout, void* result)
{
    const GUIStyle& windowStyle = GetRequiredNativePointer<GUIStyle>(style);
    GUIState* state;
    IIMGUI* gui = CurrentGUI(state);
    if (gui == nullptr)
    {
        RectOut(result) = RectArg(clientRect);
        return;
    }
    RectOut(result) = gui->DoWindow(*state, id, instanceID, RectArg(clientRect), windowFunction,
                                    ManagedGUIContentToTemp(title), windowStyle, skin, forceRectOnLayout != 0);
}

// GUIClip

void InternalCalls::GUIClip_get_visibleRect_Injected(void* result)
{
    GUIState* state = CurrentState();
    RectOut(result) = state != nullptr ? state->m_CanvasGUIState.m_GUIClipState.GetVisibleRect() : Rectf{0.0f, 0.0f, 0.0f, 0.0f};
}

void InternalCalls::GUIClip_Internal_Push_Injected(void* screenRect, void* scrollOffset, void* renderOffset,
                                                   ScriptingBool resetOffset)
{
    GUIState* state;
    if (IIMGUI* gui = CurrentGUI(state))
        gui->PushClip(*state, RectArg(screenRect), VectorArg(scrollOffset), VectorArg(renderOffset), resetOffset != 0);
}

void InternalCalls::GUIClip_Internal_Pop()
{
    GUIState* state;
    if (IIMGUI* gui = CurrentGUI(state))
        gui->PopClip(*state);
}

// GUILayoutUtility

void InternalCalls::GUILayoutUtility_Internal_GetWindowRect_Injected(int32_t windowID, void* result)
{
    GUIState* state;
    IIMGUI* gui = CurrentGUI(state);
    RectOut(result) = gui != nullptr ? gui->GetWindowRect(*state, windowID) : Rectf{0.0f, 0.0f, 0.0f, 0.0f};
}

void InternalCalls::GUILayoutUtility_Internal_MoveWindow_Injected(int32_t windowID, void* rect)
{
    GUIState* state;
    if (IIMGUI* gui = CurrentGUI(state))
        gui->MoveWindow(*state, windowID, RectArg(rect));
}

// GUIUtility

float InternalCalls::GUIUtility_get_pixelsPerPoint()
{
    GUIState* state = CurrentState();
    return state != nullptr ? state->m_PixelsPerPoint : 1.0f;
}

int32_t InternalCalls::GUIUtility_get_guiDepth()
{
    GUIState* state = CurrentState();
    return state != nullptr ? state->m_OnGUIDepth : 0;
}

void InternalCalls::GUIUtility_set_mouseUsed(ScriptingBool used)
{
    if (GUIState* state = CurrentState())
        state->m_CanvasGUIState.m_IsMouseUsed = used != 0 ? 1 : 0;
}

void InternalCalls::GUIUtility_set_textFieldInput(ScriptingBool input)
{
    if (InputManager* manager = GetInputManagerPtr())
        manager->SetTextFieldInput(input != 0);
}

int32_t InternalCalls::GUIUtility_GetControlID_Injected(int32_t hint, int32_t focusType, void* rect)
{
    GUIState* state;
    IIMGUI* gui = CurrentGUI(state);
    return gui != nullptr ? gui->GetControlIDWithRect(*state, hint, focusType, RectArg(rect)) : 0;
}

int32_t InternalCalls::GUIUtility_Internal_GetHotControl()
{
    GUIState* state = CurrentState();
    return state != nullptr ? state->GetHotControl() : 0;
}

void InternalCalls::GUIUtility_Internal_SetHotControl(int32_t id)
{
    if (GUIState* state = CurrentState())
        state->SetHotControl(id);
}

int32_t InternalCalls::GUIUtility_Internal_GetKeyboardControl()
{
    GUIState* state = CurrentState();
    return state != nullptr ? state->GetKeyboardControl() : 0;
}

void InternalCalls::GUIUtility_Internal_SetKeyboardControl(int32_t id)
{
    if (GUIState* state = CurrentState())
        state->SetKeyboardControl(id);
}

ScriptingObjectPtr InternalCalls::GUIUtility_Internal_GetDefaultSkin(int32_t)
{
    IIMGUI* gui = GetIIMGUI();
    return gui != nullptr ? gui->GetDefaultGUISkin() : nullptr;
}

void InternalCalls::GUIUtility_Internal_ExitGUI()
{
}

// GUISettings

float InternalCalls::GUISettings_Internal_GetCursorFlashSpeed()
{
    return 2.0f;
}
