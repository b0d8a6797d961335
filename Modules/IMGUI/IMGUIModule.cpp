#include "Modules/IMGUI/IMGUIModule.h"
#include "Modules/IMGUI/ControlIDList.h"
#include "Modules/IMGUI/DoBehaviourGUI.h"
#include "Modules/IMGUI/GUIManager.h"
#include "Modules/IMGUI/GUIResources.h"
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIStyle.h"
#include "Modules/IMGUI/GUIWindows.h"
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

void IMGUIModule::Draw(GUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                       const GUIStyleDrawFlags& flags)
{
    style.Draw(state, rect, content, flags);
}

void IMGUIModule::DrawWithControlID(GUIState& state, const GUIStyle& style, const Rectf& rect,
                                    const GUIContent& content, int32_t controlID, bool on)
{
    style.DrawWithControlID(state, rect, content, controlID, on);
}

void IMGUIModule::DrawCursor(GUIState& state, const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                             int32_t position, const ColorRGBAf& cursorColor)
{
    style.DrawCursor(state, rect, content, position, cursorColor);
}

void IMGUIModule::DrawWithTextSelection(GUIState& state, const GUIStyle& style, const Rectf& rect,
                                        const GUIContent& content, const GUIStyleDrawFlags& flags,
                                        bool drawSelectionAsComposition, int32_t firstSelected, int32_t lastSelected,
                                        const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor)
{
    style.DrawWithTextSelection(state, rect, content, flags, drawSelectionAsComposition, firstSelected, lastSelected,
                                cursorColor, selectionColor);
}

Vector2f IMGUIModule::GetCursorPixelPosition(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                             int32_t index)
{
    return style.GetCursorPixelPosition(rect, content, index);
}

int32_t IMGUIModule::GetCursorStringIndex(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                          const Vector2f& cursorPixelPosition)
{
    return style.GetCursorStringIndex(rect, content, cursorPixelPosition);
}

Vector2f IMGUIModule::CalcSize(const GUIStyle& style, const GUIContent& content)
{
    return style.CalcSize(content);
}

Vector2f IMGUIModule::CalcSizeWithConstraints(const GUIStyle& style, const GUIContent& content, const Vector2f& maxSize)
{
    return style.CalcSizeWithConstraints(content, maxSize);
}

float IMGUIModule::CalcHeight(const GUIStyle& style, const GUIContent& content, float width)
{
    return style.CalcHeight(content, width);
}

void IMGUIModule::CalcMinMaxWidth(const GUIStyle& style, const GUIContent& content, float& minWidth, float& maxWidth)
{
    style.CalcMinMaxWidth(content, minWidth, maxWidth);
}

float IMGUIModule::GetLineHeight(const GUIStyle& style)
{
    return style.GetLineHeight();
}

void IMGUIModule::SetMouseTooltip(GUIState& state, const uint16_t* tooltip, int32_t length, const Rectf&)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(tooltip);
    state.m_MouseTooltip.reset(new std::u16string(units != nullptr ? units : u"", units != nullptr ? length : 0));
}

float IMGUIModule::GetCursorFlashOffset(GUIState&)
{
    GUIManager* manager = GetGUIManager();
    return manager != nullptr ? manager->GetCursorFlashTime(GetCurrentGUIDisplay()) : 0.0f;
}

void IMGUIModule::SetDefaultFont(Object* font)
{
    GUIStyle::SetDefaultFont(font);
}

ScriptingObjectPtr IMGUIModule::GetDefaultGUISkin()
{
    return ::GetDefaultGUISkin();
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

Rectf IMGUIModule::DoWindow(GUIState& state, int32_t id, int32_t instanceID, const Rectf& clientRect,
                            ScriptingObjectPtr windowFunction, const GUIContent& title, const GUIStyle& style,
                            ScriptingObjectPtr skin, bool forceRectOnLayout)
{
    return GUIWindows::DoWindow(state, id, instanceID, clientRect, windowFunction, title, &style, skin,
                                forceRectOnLayout, false);
}

Rectf IMGUIModule::GetWindowRect(GUIState& state, int32_t windowID)
{
    return GUIWindows::GetWindowRect(state, windowID);
}

void IMGUIModule::MoveWindow(GUIState& state, int32_t windowID, const Rectf& rect)
{
    GUIWindows::MoveWindow(state, windowID, rect);
}
