/*
 * Delivers GUI events to the behaviours and windows of a display. SendQueuedEvents feeds in queued
 * input and RepaintDisplay a repaint made from the display's last event; both go through
 * DispatchEvent. That lends the display's keyboard state to its GUIState, runs a Layout pass that
 * also yields each behaviour's depth, and then runs the real event: input from front to back,
 * repaint from back to front. The keyboard state is taken back at the end, so loading and saving
 * must stay paired.
 */
#include "Modules/IMGUI/GUIManager.h"
#include <algorithm>
#include "Modules/IMGUI/ControlIDList.h"
#include "Modules/IMGUI/GUIWindows.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/EngineManagedCalls.h"

namespace
{
GUIManager* s_Manager = nullptr;
constexpr int32_t kCursorLocked = 1;
constexpr uint16_t kKeyTab = 9;
constexpr uint16_t kKeyBackTab = 25;
constexpr int32_t kModifierShift = 1;

bool IsUsed(const GUIEvent& event)
{
    return event.m_Type == kGUIEventUsed;
}

// Begins and ends the clip state around a window pass that runs outside any behaviour's OnGUI.
template <typename Pass> void WithClips(GUIState& state, const Pass& pass)
{
    GUIClipState& clips = state.m_CanvasGUIState.m_GUIClipState;
    clips.BeginOnGUI(*state.GetEvent());
    pass();
    clips.EndOnGUI(*state.GetEvent());
}
} // namespace

GUIManager* GetGUIManager()
{
    return s_Manager;
}

// Only stores the pointer; a manager set earlier is not deleted.
void SetGUIManager(GUIManager* manager)
{
    s_Manager = manager;
}

GUIManager::GUIManager(ListNode<MonoBehaviour>& behaviours) : m_Behaviours(behaviours)
{
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        m_LastEvents[display].m_DisplayIndex = display;
}

GUIManager::~GUIManager()
{
    // During a dispatch the pointer here is null because the GUIState holds the windows, so this
    // frees only what has been handed back.
    for (DisplayKeyboardState& keyboard : m_KeyboardStates)
        delete keyboard.windows;
}

bool GUIManager::CallBehaviour(const SortedRecord& record, int32_t layoutType, int32_t displayIndex)
{
    // An earlier OnGUI may have destroyed the behaviour, which leaves the record's pointer
    // dangling, so the id is looked up before the pointer is used.
    if (record.instanceID != 0 && InstanceIDToObject(record.instanceID) == nullptr)
        return false;
    return record.behaviour->DoGUI(layoutType, 0, displayIndex);
}

// Moves rather than copies: afterwards the state holds the display's named controls and windows,
// setAside holds the names the state had before, and the stored entry is empty until
// SaveKeyboardState.
void GUIManager::LoadKeyboardState(GUIState& state, std::map<core::string, GUINamedControl>& setAside)
{
    DisplayKeyboardState& keyboard = GetKeyboardState(state.GetDisplayIndex());
    state.SetKeyboardControl(keyboard.keyboardControl);
    setAside.swap(state.m_NamedControls);
    state.m_NamedControls.swap(keyboard.namedControls);
    state.m_Windows = keyboard.windows;
    keyboard.windows = nullptr;
    state.m_KeyboardFocusVisible = keyboard.focusVisible;
}

// Reverses LoadKeyboardState. The display's names must go back before setAside is swapped in, or
// the two sets would be mixed up.
void GUIManager::SaveKeyboardState(GUIState& state, std::map<core::string, GUINamedControl>& setAside)
{
    DisplayKeyboardState& keyboard = GetKeyboardState(state.GetDisplayIndex());
    keyboard.keyboardControl = state.GetKeyboardControl();
    keyboard.namedControls.swap(state.m_NamedControls);
    keyboard.windows = state.m_Windows;
    state.m_Windows = nullptr;
    keyboard.focusVisible = state.m_KeyboardFocusVisible;
    if (keyboard.windows != nullptr)
        keyboard.windows->ReleaseHandles();
    state.m_NamedControls.swap(setAside);
}

// The handlers work on the display's current event, a copy of the argument. With queued false the
// event is handled as a repaint.
void GUIManager::DispatchEvent(GUIEvent& event, bool queued)
{
    const int32_t display = event.m_DisplayIndex;
    GUIState* found = GetGUIStateForDisplay(display);
    if (found == nullptr || !PushGUIDisplay(display))
        return;
    // Nothing returns early from here on, so the keyboard state is always saved and the display
    // popped.
    GUIState& state = *found;
    state.m_PixelsPerPoint = 1.0f;
    InvokeMakeMasterEventCurrent(display);
    GUIEvent& current = *state.GetEvent();
    current = event;
    std::map<core::string, GUINamedControl> setAside;
    LoadKeyboardState(state, setAside);

    if (m_Behaviours.IsEmptyList())
        m_MouseUsed = false;
    else
    {
        ScreenManager* screens = GetScreenManagerPtr();
        // Moves only the copy's mouse far away, so controls do not react to a locked cursor.
        if (screens != nullptr && screens->GetCursorLockMode() == kCursorLocked)
            current.m_MousePosition[0] = current.m_MousePosition[1] = -10000.0f;
        int32_t tab = 0;
        // Either key code counts as Tab; Shift alone sets the direction.
        if (current.m_Type == kGUIEventKeyDown && (current.m_KeyCode == kKeyTab || current.m_KeyCode == kKeyBackTab))
            tab = (current.m_Modifiers & kModifierShift) != 0 ? -1 : 1;

        // A behaviour removed while OnGUI runs unlinks itself; the next node is read after each call.
        std::vector<SortedRecord> layout;
        // Behaviours without layout run right here, in list order and ahead of the sorted ones,
        // until one of them uses the event.
        bool used = false;
        for (ListNode<MonoBehaviour>* node = m_Behaviours.GetNext(); node != &m_Behaviours;)
        {
            MonoBehaviour* behaviour = node->GetData();
            node = node->GetNext();
            // The mask has one bit per display: 5 selects displays 0 and 2.
            if ((behaviour->GetGUITargetDisplays() & (1 << (display & 31))) == 0)
                continue;
            if (behaviour->GetUseGUILayout())
                layout.push_back(SortedRecord{0, behaviour, behaviour->GetInstanceID()});
            else if (!used)
                used = behaviour->DoGUI(0, 0, display);
        }

        // Read before the Layout pass, so a window that becomes modal during that pass does not
        // change the order for this event.
        const bool modal = state.m_Windows != nullptr && state.m_Windows->m_ModalWindow != nullptr;
        m_Sorted.clear();
        if (!layout.empty())
        {
            // The Layout pass replaces the type and may leave it used, so the real one is kept and
            // put back afterwards.
            const int64_t type = current.m_Type;
            current.m_Type = kGUIEventLayout;
            GUIWindows::BeginPass(state, true, false);
            for (const SortedRecord& record : layout)
            {
                CallBehaviour(record, 1, display);
                // The depth is what this OnGUI call left in the state, so it has to be read before
                // the next behaviour runs.
                m_Sorted.push_back(SortedRecord{state.m_Depth, record.behaviour, record.instanceID});
            }
            WithClips(state, [&] { GUIWindows::EndPass(state, false); });
            // Smaller depths are in front. The stable sort keeps list order among equal depths, so
            // their order does not change from one event to the next.
            std::stable_sort(m_Sorted.begin(), m_Sorted.end(),
                             [](const SortedRecord& a, const SortedRecord& b) { return a.depth < b.depth; });
            current.m_Type = type;
        }

        if (!queued)
        {
            m_MouseUsed = false;
            state.m_CanvasGUIState.m_IsMouseUsed = 0;
            GUIWindows::BeginPass(state, false, false);
            bool windowsDrawn = false;
            // The largest depth is drawn first. The windows follow the last behaviour of depth 1
            // or more, or come after all if there is none below 1: for depths -1, 0 and 2 the
            // order is 2, windows, 0, -1.
            for (size_t i = m_Sorted.size(); i-- > 0;)
            {
                const bool drawWindows = !windowsDrawn && (i == 0 || m_Sorted[i - 1].depth < 1);
                CallBehaviour(m_Sorted[i], 1, display);
                if (drawWindows)
                {
                    windowsDrawn = true;
                    WithClips(state, [&] { GUIWindows::EndPass(state, false); });
                }
            }
            if (modal)
                WithClips(state, [&] { GUIWindows::ModalPass(state); });
        }
        else
        {
            const int64_t type = current.m_Type;
            // Carries the flag over from the previous event; a used press or release sets it
            // below.
            state.m_CanvasGUIState.m_IsMouseUsed = m_MouseUsed ? 1 : 0;
            if (!used)
            {
                bool windowsHadTurn = false;
                for (size_t i = 0; i < m_Sorted.size() && !used; ++i)
                {
                    // Mirrors the drawing order: for depths -1, 0 and 2 the windows get their turn
                    // around the behaviour of depth 2, and with a modal window around the first
                    // one. They can use the event before that behaviour in BeginPass or after it
                    // in EndPass.
                    const bool windowsTurn =
                        !windowsHadTurn && (modal || i + 1 == m_Sorted.size() || m_Sorted[i].depth >= 1);
                    if (windowsTurn)
                    {
                        windowsHadTurn = true;
                        GUIWindows::BeginPass(state, true, false);
                        used = IsUsed(current);
                    }
                    if (!used)
                        used = CallBehaviour(m_Sorted[i], 1, display);
                    if (windowsTurn && !used)
                    {
                        WithClips(state, [&] { GUIWindows::EndPass(state, false); });
                        used = IsUsed(current);
                    }
                }
            }
            // A press that nothing used takes the keyboard focus away. The saved type is needed,
            // as the current one may have changed.
            if (type == kGUIEventMouseDown && !used)
                state.SetKeyboardControl(0);
            if ((type == kGUIEventMouseDown || type == kGUIEventMouseUp) && used)
                state.m_CanvasGUIState.m_IsMouseUsed = 1;
        }

        // Runs after the passes because they fill in the focusable ids that the cycling reads, and
        // only if no control used the Tab itself.
        if (tab != 0 && !used && !m_Sorted.empty())
        {
            std::vector<ControlIDList*> lists;
            // A focused window keeps the cycling among its own controls.
            if (GUIWindowEntry* focused = GUIWindows::GetFocusedWindow(state))
                lists.push_back(&focused->controlIDs);
            else
                for (const SortedRecord& record : m_Sorted)
                    if (ControlIDList* list = record.behaviour->GetControlIDList())
                        lists.push_back(list);
            state.SetKeyboardControl(CycleKeyboardFocus(lists, tab > 0));
        }

        m_MouseUsed = state.m_CanvasGUIState.m_IsMouseUsed != 0;
        if (m_MouseUsed)
            InvokeSetMouseMoved();
        // Only the type goes back to the caller, which is how SendQueuedEvents learns that the
        // event was used.
        event.m_Type = current.m_Type;
    }
    SaveKeyboardState(state, setAside);
    PopGUIDisplay();
}

// Tries the neighbour within the list that holds the focus, then the other lists in turn, and that
// list itself last, so a single list wraps around to its own first or last control. An id of -1
// means there is none; 0 is returned when nothing can take the focus.
int32_t GUIManager::CycleKeyboardFocus(const std::vector<ControlIDList*>& lists, bool forward)
{
    const int32_t n = static_cast<int32_t>(lists.size());
    if (n == 0)
        return 0;
    int32_t k = -1;
    for (int32_t i = 0; i < n && k < 0; ++i)
        if (lists[i]->m_HoldsKeyboardControl)
            k = i;
    if (forward)
    {
        if (k >= 0 && lists[k]->m_NextFocusableID != -1)
            return lists[k]->m_NextFocusableID;
        // With three lists and the focus in the last, (2 + 1) % 3 starts the search at list 0.
        const int32_t start = k >= 0 ? (k + 1) % n : 0;
        for (int32_t step = 0; step < n; ++step)
            if (lists[(start + step) % n]->m_FirstFocusableID != -1)
                return lists[(start + step) % n]->m_FirstFocusableID;
    }
    else
    {
        if (k >= 0 && lists[k]->m_PreviousFocusableID != -1)
            return lists[k]->m_PreviousFocusableID;
        // Adding n keeps the remainder from going negative: from list 0 of three, (0 - 1 + 3) % 3
        // gives 2.
        const int32_t start = k >= 0 ? (k - 1 + n) % n : n - 1;
        for (int32_t step = 0; step < n; ++step)
            if (lists[(start - step + n) % n]->m_LastFocusableID != -1)
                return lists[(start - step + n) % n]->m_LastFocusableID;
    }
    return 0;
}

void GUIManager::SendQueuedEvents()
{
    // The last event of each display is saved before anything is dispatched, since used events
    // leave the queue below and RepaintDisplay still needs their mouse position.
    GUIEventQueue& queue = GetCurrentEventState();
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        if (const GUIEvent* last = queue.FindLastForDisplay(display))
            m_LastEvents[display] = *last;
    std::vector<int32_t> used;
    for (int32_t j = 0; j < queue.Count(); ++j)
    {
        GUIEvent copy = queue.At(j);
        // Mouse moves are not dispatched and stay in the queue.
        if (copy.m_Type == kGUIEventMouseMove)
            continue;
        if (copy.m_Type == kGUIEventMouseDown || copy.m_Type == kGUIEventMouseUp || copy.m_Type == kGUIEventKeyDown)
        {
            TimeManager* time = GetTimeManagerPtr();
            // The mask keeps the index within 0 to 7.
            m_CursorFlashTimes[copy.m_DisplayIndex & 7] =
                time != nullptr ? static_cast<float>(time->GetRealtimeSinceStartup()) : 0.0f;
        }
        DispatchEvent(copy, true);
        if (IsUsed(copy))
            used.push_back(j);
    }
    // From the back, so the indices still to go keep their places.
    for (size_t i = used.size(); i-- > 0;)
        if (used[i] < queue.Count())
            queue.EraseAt(used[i]);
}

void GUIManager::RepaintDisplay(int32_t displayIndex)
{
    if (!IsValidGUIDisplay(displayIndex))
        return;
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(false);
    // Reuses the last event's remaining fields, such as the mouse position, and changes only the
    // type and the display.
    GUIEvent repaint = m_LastEvents[displayIndex];
    repaint.m_Type = kGUIEventRepaint;
    repaint.m_DisplayIndex = displayIndex;
    DispatchEvent(repaint, false);
}
