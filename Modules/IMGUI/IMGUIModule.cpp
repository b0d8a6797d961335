#include "Modules/IMGUI/IMGUIModule.h"
#include "Modules/IMGUI/ControlIDList.h"
#include "Modules/IMGUI/DoBehaviourGUI.h"
#include "Modules/IMGUI/GUIState.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/IMGUIScriptingClasses.h"
#include "Runtime/Utilities/CoreString.h"

IMGUIModule::IMGUIModule()
{
    m_GUIBehaviours.InitializeAsHead();
}

IMGUIModule::~IMGUIModule()
{
    while (!m_GUIBehaviours.IsEmptyList())
        m_GUIBehaviours.GetNext()->RemoveFromList();
}

bool IMGUIModule::DoGUI(int32_t displayIndex, ControlIDList& controlIDs, int32_t layoutType, int32_t skinMode,
                        const ScriptingMethod* method, int32_t instanceID)
{
    return DoBehaviourGUI(displayIndex, controlIDs, layoutType, skinMode, method, instanceID);
}

void IMGUIModule::AddGUIBehaviour(ListNode<MonoBehaviour>& node)
{
    ListNode<MonoBehaviour>::InsertBefore(m_GUIBehaviours, node);
}

ScriptingClass* IMGUIModule::GetGUIStyleClass()
{
    return GetIMGUIScriptingClasses().guiStyle;
}

int32_t IMGUIModule::HasOnGUI(ScriptingClass* scriptClass)
{
    if (scriptClass == nullptr)
        return 1;
    ScriptingExceptionPtr exception = nullptr;
    const int32_t mask = InvokeGetGUITargetAttrValue(scripting_class_get_type_object(scriptClass),
                                                     core::string("OnGUI"), &exception);
    return exception != nullptr || mask == -1 ? 1 : mask;
}

ControlIDList* IMGUIModule::CreateControlIDList()
{
    return VZ_NEW(ControlIDList, kMemEditorGui)();
}

void IMGUIModule::DestroyControlIDList(ControlIDList* list)
{
    VZ_DELETE(list, kMemEditorGui);
}

GUIState* IMGUIModule::GetGUIState()
{
    return ::GetGUIState();
}

GUIState* IMGUIModule::GetGUIStateForDisplay(int32_t displayIndex)
{
    return ::GetGUIStateForDisplay(displayIndex);
}

int32_t IMGUIModule::GetFilteredType(const GUIState& state, const GUIEvent& event)
{
    return GetFilteredEventType(state, event);
}

int32_t IMGUIModule::GetTypeForControl(const GUIState& state, const GUIEvent& event, int32_t controlID)
{
    return GetEventTypeForControl(state, event, controlID);
}

void IMGUIModule::SetChanged(GUIState& state, bool changed)
{
    state.SetChanged(changed);
}

int32_t IMGUIModule::GetControlIDWithRect(GUIState& state, int32_t hint, int32_t focusType, const Rectf& rect)
{
    return state.GetControlIDWithRect(hint, focusType, rect);
}

void IMGUIModule::Draw(GUIState&, const GUIStyle&, const Rectf&, const GUIContent&, const GUIStyleDrawFlags&)
{
}

void IMGUIModule::DrawWithControlID(GUIState&, const GUIStyle&, const Rectf&, const GUIContent&, int32_t, bool)
{
}

void IMGUIModule::DrawCursor(GUIState&, const GUIStyle&, const Rectf&, const GUIContent&, int32_t, const ColorRGBAf&)
{
}

void IMGUIModule::DrawWithTextSelection(GUIState&, const GUIStyle&, const Rectf&, const GUIContent&,
                                        const GUIStyleDrawFlags&, bool, int32_t, int32_t, const ColorRGBAf&,
                                        const ColorRGBAf&)
{
}

Vector2f IMGUIModule::GetCursorPixelPosition(const GUIStyle&, const Rectf&, const GUIContent&, int32_t)
{
    return Vector2f(0.0f, 0.0f);
}

int32_t IMGUIModule::GetCursorStringIndex(const GUIStyle&, const Rectf&, const GUIContent&, const Vector2f&)
{
    return 0;
}

Vector2f IMGUIModule::CalcSize(const GUIStyle&, const GUIContent&)
{
    return Vector2f(0.0f, 0.0f);
}

Vector2f IMGUIModule::CalcSizeWithConstraints(const GUIStyle&, const GUIContent&, const Vector2f&)
{
    return Vector2f(0.0f, 0.0f);
}

float IMGUIModule::CalcHeight(const GUIStyle&, const GUIContent&, float)
{
    return 0.0f;
}

void IMGUIModule::CalcMinMaxWidth(const GUIStyle&, const GUIContent&, float& minWidth, float& maxWidth)
{
    minWidth = maxWidth = 0.0f;
}

float IMGUIModule::GetLineHeight(const GUIStyle&)
{
    return 0.0f;
}

void IMGUIModule::SetMouseTooltip(GUIState&, const uint16_t*, int32_t, const Rectf&)
{
}

float IMGUIModule::GetCursorFlashOffset(GUIState&)
{
    return 0.0f;
}

void IMGUIModule::SetDefaultFont(Object*)
{
}

ScriptingObjectPtr IMGUIModule::GetDefaultGUISkin()
{
    return nullptr;
}

void IMGUIModule::PushClip(GUIState& state, const Rectf& screenRect, const Vector2f& scrollOffset,
                           const Vector2f& renderOffset, bool resetOffset)
{
    state.m_CanvasGUIState.m_GUIClipState.Push(state.GetEvent(), screenRect, scrollOffset, renderOffset, resetOffset);
}

void IMGUIModule::PopClip(GUIState& state)
{
    state.m_CanvasGUIState.m_GUIClipState.Pop(state.GetEvent());
}

Rectf IMGUIModule::DoWindow(GUIState&, int32_t, int32_t, const Rectf& clientRect, ScriptingObjectPtr,
                            const GUIContent&, const GUIStyle&, ScriptingObjectPtr, bool)
{
    return clientRect;
}

Rectf IMGUIModule::GetWindowRect(GUIState&, int32_t)
{
    return Rectf{0.0f, 0.0f, 0.0f, 0.0f};
}

void IMGUIModule::MoveWindow(GUIState&, int32_t, const Rectf&)
{
}
