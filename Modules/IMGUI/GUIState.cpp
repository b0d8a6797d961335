/*
 * Keeps one GUI state per display and the stack that tells which display is current, and answers
 * what controls ask of their state during OnGUI. BeginOnGUI lends the state a control id list,
 * GetControlID draws ids from it and notes the focus neighbours on key-down, and EndOnGUI takes
 * the list away again. The hot control and the id counter sit in one shared record that the states
 * point to, while keyboard control, named controls and the event belong to a single display. The
 * event is either borrowed or owned, and only an owned one is freed here.
 */
#include "Modules/IMGUI/GUIState.h"
#include "Modules/IMGUI/GUIWindows.h"
#include "Modules/IMGUI/ControlIDList.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Scripting/EngineManagedCalls.h"

namespace
{
// The eight display states, then the shared record: the slots the module fills at start-up.
GUIState* s_States[kGUIDisplayCount] = {};
SharedGUIState* s_Shared = nullptr;

int32_t s_DisplayStack[kGUIDisplayStackSize];
int32_t s_DisplayStackTop = -1;

bool IsMouseEvent(int64_t type)
{
    return type == 0 || type == 1 || type == 2 || type == 3 || type == 20 || type == 21;
}
} // namespace

// Made on the first request, which the constructor of the first state also triggers.
SharedGUIState& GetSharedGUIState()
{
    if (s_Shared == nullptr)
        s_Shared = VZ_NEW_ALIGNED(SharedGUIState, kMemEditorGui, 4)();
    return *s_Shared;
}

// States keep the pointer they got in their constructor, so they must be gone before this runs. A
// later GetSharedGUIState makes a fresh record.
void FreeSharedGUIState()
{
    VZ_DELETE(s_Shared, kMemEditorGui);
    s_Shared = nullptr;
}

GUIState::GUIState(int32_t displayIndex) : m_Shared(&GetSharedGUIState()), m_DisplayIndex(displayIndex)
{
}

GUIState::~GUIState()
{
    delete m_Windows;
    ReleaseOwnedEvent();
}

// Leaves the state without an event in either case; a borrowed one is merely dropped.
void GUIState::ReleaseOwnedEvent()
{
    if (m_OwnsEvent)
        VZ_DELETE(m_CurrentEvent, kMemEditorGui);
    m_CurrentEvent = nullptr;
    m_OwnsEvent = false;
}

void GUIState::SetEvent(GUIEvent* event)
{
    // Setting the current event again changes nothing, ownership included: an owned event stays
    // owned.
    if (event == m_CurrentEvent)
        return;
    ReleaseOwnedEvent();
    m_CurrentEvent = event;
}

void GUIState::SetOwnedEvent(GUIEvent* event)
{
    // A borrowed event that is passed in again becomes owned without being freed first.
    if (event != m_CurrentEvent)
        ReleaseOwnedEvent();
    m_CurrentEvent = event;
    m_OwnsEvent = event != nullptr;
}

// An owned event is left in place, because the state still has to free it.
void GUIState::ForgetEvent(const GUIEvent* event)
{
    if (event != nullptr && event == m_CurrentEvent && !m_OwnsEvent)
        m_CurrentEvent = nullptr;
}

// Gives each pass the same start, whatever the previous one left behind. The list is only borrowed
// and has to live until EndOnGUI.
void GUIState::BeginOnGUI(ControlIDList& controlIDs)
{
    m_ControlIDs = &controlIDs;
    m_Color = m_BackgroundColor = m_ContentColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Enabled = 1;
    m_Changed = 0;
    m_Depth = 1;
    controlIDs.Reset();
    ++m_OnGUIDepth;
}

void GUIState::EndOnGUI()
{
    // A name that no control took is dropped here, so it can't stick to the first control of the
    // next pass.
    m_PendingControlName.reset();
    m_MouseTooltip.reset();
    m_KeyboardTooltip.reset();
    m_ControlIDs = nullptr;
    --m_OnGUIDepth;
}

// Finds the focusable controls around the keyboard control in one run over the ids. With focusable
// ids 5, 6 and 7 and the keyboard on 6, 5 becomes first and previous, 6 ends the search for the
// keyboard control, and 7 becomes next and last.
void GUIState::TrackKeyboardNavigation(ControlIDList& list, int32_t id, bool focusable)
{
    if (!focusable)
    {
        // A control that can't take focus may still hold the keyboard. It then counts as found, so
        // the next focusable id becomes its successor, but it is never a neighbour itself.
        if (id == m_KeyboardControl)
        {
            list.m_SearchState = ControlIDList::kFoundKeyboardControl;
            list.m_HoldsKeyboardControl = true;
        }
        return;
    }
    if (list.m_SearchState == ControlIDList::kLookingForKeyboardControl)
    {
        if (list.m_FirstFocusableID == -1)
            list.m_FirstFocusableID = id;
        if (id == m_KeyboardControl)
        {
            list.m_SearchState = ControlIDList::kFoundKeyboardControl;
            list.m_HoldsKeyboardControl = true;
        }
        else
            list.m_PreviousFocusableID = id;
    }
    else if (list.m_SearchState == ControlIDList::kFoundKeyboardControl)
    {
        list.m_NextFocusableID = id;
        list.m_SearchState = ControlIDList::kSearchDone;
    }
    list.m_LastFocusableID = id;
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focusType, const Rectf& rect, bool hasRect)
{
    if (m_ControlIDs == nullptr)
        return m_Shared->m_NextControlID++;
    const int64_t type = m_CurrentEvent != nullptr ? m_CurrentEvent->m_Type : static_cast<int64_t>(kGUIEventIgnore);
    // Returns before the list is touched, so a used event consumes no id and a pending name keeps
    // waiting.
    if (type == kGUIEventUsed)
        return -1;

    const bool focusable = IsFocusableType(focusType);
    const int32_t id = m_ControlIDs->GetNext(hint, focusable, m_Shared->m_NextControlID);
    // Tab navigation is worked out on key-down passes of an enabled GUI only.
    if (type == kGUIEventKeyDown && m_Enabled == 1)
        TrackKeyboardNavigation(*m_ControlIDs, id, focusable);
    if (hasRect && type != kGUIEventLayout && focusable)
        m_ControlIDs->SetLastRect(rect);

    if (m_PendingControlName)
    {
        // Keeps one name per id: the entry that held this id goes before the new name is stored.
        for (auto it = m_NamedControls.begin(); it != m_NamedControls.end(); ++it)
            if (it->second.controlID == id)
            {
                m_NamedControls.erase(it);
                break;
            }
        // No window function runs while the window list is empty.
        m_NamedControls[*m_PendingControlName] = GUINamedControl{id, -1};
        m_PendingControlName.reset();
    }
    return id;
}

void GUIState::SetHotControl(int32_t id)
{
    // The managed side's answer does not matter: the id is stored in any case.
    ScriptingExceptionPtr dropped = nullptr;
    if (id != 0)
        InvokeGUIUtilityTakeCapture(&dropped);
    else
        InvokeGUIUtilityRemoveCapture(&dropped);
    m_Shared->m_HotControl = id;
}

void GUIState::SetKeyboardControl(int32_t id)
{
    m_KeyboardControl = id == -1 ? 0 : id;
}

void GUIState::SetChanged(bool changed)
{
    const int32_t value = changed ? 1 : 0;
    const bool differs = value != m_Changed;
    m_Changed = value;
    // The flag is stored before the managed call, and setting the same value twice calls nothing.
    if (differs)
    {
        ScriptingExceptionPtr dropped = nullptr;
        InvokeGUIUtilityMarkGUIChanged(&dropped);
    }
}

void GUIState::SetNextControlName(const core::string& name)
{
    m_PendingControlName.reset(new core::string(name));
}

// A disabled GUI lets through only repaint, layout and used events. An enabled one with the mouse
// outside the clip turns just the five types listed below into Ignore.
int32_t GetFilteredEventType(const GUIState& state, const GUIEvent& event)
{
    const int64_t type = event.m_Type;
    if (state.m_Enabled != 0)
    {
        if (state.m_CanvasGUIState.m_GUIClipState.IsMouseInside())
            return static_cast<int32_t>(type);
        const bool needsMouseInside = type == 0 || type == 1 || type == 9 || type == 10 || type == 16;
        return needsMouseInside ? kGUIEventIgnore : static_cast<int32_t>(type);
    }
    return type == kGUIEventRepaint || type == kGUIEventLayout || type == kGUIEventUsed ? static_cast<int32_t>(type)
                                                                                         : kGUIEventIgnore;
}

// Without a hot control this is the plain filter. With control 12 hot and the mouse outside the
// clip, an event of type 3 reaches 12 while control 13 gets Ignore.
int32_t GetEventTypeForControl(const GUIState& state, const GUIEvent& event, int32_t controlID)
{
    const int32_t hot = state.GetHotControl();
    if (hot == 0)
        return GetFilteredEventType(state, event);
    const int64_t type = event.m_Type;
    const bool enabled = state.m_Enabled != 0;
    const bool inside = state.m_CanvasGUIState.m_GUIClipState.IsMouseInside();
    if (type > 21)
        return static_cast<int32_t>(type);
    if (IsMouseEvent(type))
        return enabled && (inside || controlID == hot) ? static_cast<int32_t>(type) : kGUIEventIgnore;
    if (type == kGUIEventKeyDown || type == kGUIEventKeyUp || type == kGUIEventScrollWheel)
        return enabled && (inside || controlID == hot || controlID == state.GetKeyboardControl())
                   ? static_cast<int32_t>(type)
                   : kGUIEventIgnore;
    // The remaining types, repaint and layout among them, pass unfiltered here even when the GUI
    // is disabled.
    return static_cast<int32_t>(type);
}

GUIState* GetGUIState()
{
    // The index needs no check: the stack holds only values that PushGUIDisplay accepted, and an
    // empty stack gives 0.
    return s_States[GetCurrentGUIDisplay()];
}

GUIState* GetGUIStateForDisplay(int32_t displayIndex)
{
    return IsValidGUIDisplay(displayIndex) ? s_States[displayIndex] : nullptr;
}

int32_t GetCurrentGUIDisplay()
{
    return s_DisplayStackTop >= 0 ? s_DisplayStack[s_DisplayStackTop] : 0;
}

// Does nothing for a display that already has a state, so repeated calls keep the existing one.
void CreateGUIStateForDisplay(int32_t displayIndex)
{
    if (!IsValidGUIDisplay(displayIndex) || s_States[displayIndex] != nullptr)
        return;
    GUIState* state = VZ_NEW_ALIGNED(GUIState, kMemEditorGui, 8)(displayIndex);
    state->SetOwnedEvent(VZ_NEW_ALIGNED(GUIEvent, kMemEditorGui, 8)(displayIndex));
    s_States[displayIndex] = state;
}

// The state's destructor also deletes its windows and its owned event.
void DestroyGUIStateForDisplay(int32_t displayIndex)
{
    if (!IsValidGUIDisplay(displayIndex))
        return;
    VZ_DELETE(s_States[displayIndex], kMemEditorGui);
    s_States[displayIndex] = nullptr;
}

bool PushGUIDisplay(int32_t displayIndex)
{
    // The stack holds 128 entries, so a push is refused once the top index is 127.
    if (!IsValidGUIDisplay(displayIndex) || s_DisplayStackTop + 1 >= kGUIDisplayStackSize)
        return false;
    s_DisplayStack[++s_DisplayStackTop] = displayIndex;
    return true;
}

void PopGUIDisplay()
{
    if (s_DisplayStackTop >= 0)
        --s_DisplayStackTop;
}
