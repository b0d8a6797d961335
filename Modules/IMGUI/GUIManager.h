#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Modules/IMGUI/GUIState.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Utilities/CoreString.h"

class ControlIDList;
class MonoBehaviour;

// What a display keeps between two events: focus, windows and named controls.
struct DisplayKeyboardState
{
    int32_t keyboardControl = 0;
    int32_t focusVisible = 1;
    GUIWindows* windows = nullptr;
    std::map<core::string, GUINamedControl> namedControls;
};

// Hands every GUI event to the OnGUI behaviours of its display, with a layout pass first when any of
// them uses automatic layout, and gives the windows their turn. Main thread only.
class GUIManager
{
public:
    explicit GUIManager(ListNode<MonoBehaviour>& behaviours);
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    // On return the event carries the type the dispatch ended with (Used when something used it).
    void DispatchEvent(GUIEvent& event, bool queued);
    // The player-loop step: every queued event but mouse moves; used ones leave the queue.
    void SendQueuedEvents();
    // After the display's cameras: a repaint of the display's newest event.
    void RepaintDisplay(int32_t displayIndex);

    // 0 when no list has a focusable control.
    static int32_t CycleKeyboardFocus(const std::vector<ControlIDList*>& lists, bool forward);

    float GetCursorFlashTime(int32_t displayIndex) const { return m_CursorFlashTimes[displayIndex & 7]; }
    bool GetMouseUsed() const { return m_MouseUsed; }
    DisplayKeyboardState& GetKeyboardState(int32_t displayIndex) { return m_KeyboardStates[displayIndex & 7]; }

private:
    struct SortedRecord
    {
        int32_t depth;
        MonoBehaviour* behaviour;
        int32_t instanceID;
    };
    bool CallBehaviour(const SortedRecord& record, int32_t layoutType, int32_t displayIndex);
    void LoadKeyboardState(GUIState& state, std::map<core::string, GUINamedControl>& setAside);
    void SaveKeyboardState(GUIState& state, std::map<core::string, GUINamedControl>& setAside);

    ListNode<MonoBehaviour>& m_Behaviours;
    bool m_MouseUsed = false;
    std::vector<SortedRecord> m_Sorted;
    float m_CursorFlashTimes[kGUIDisplayCount] = {};
    GUIEvent m_LastEvents[kGUIDisplayCount];
    DisplayKeyboardState m_KeyboardStates[kGUIDisplayCount];
};

// Made by the module at start-up; null before.
GUIManager* GetGUIManager();
void SetGUIManager(GUIManager* manager);
