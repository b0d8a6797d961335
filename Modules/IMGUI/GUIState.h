#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include "Modules/IMGUI/GUIClipState.h"
#include "Modules/IMGUI/SharedGUIState.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/CoreString.h"

class ControlIDList;
class GUIEvent;
class GUIWindows;

struct GUINamedControl
{
    int32_t controlID;
    // The window whose function named the control, -1 outside windows.
    int32_t windowID;
};

struct CanvasGUIState
{
    GUIClipState m_GUIClipState;
    // The mouse is over GUI content.
    int32_t m_IsMouseUsed = 0;
};

// Everything one display's OnGUI code needs between two control calls. Main thread only.
class GUIState
{
public:
    explicit GUIState(int32_t displayIndex = 0);
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // The event becomes current without being owned; the previous one is freed only when owned.
    void SetEvent(GUIEvent* event);
    // The state's own event, freed when replaced or when the state goes.
    void SetOwnedEvent(GUIEvent* event);
    GUIEvent* GetEvent() const { return m_CurrentEvent; }
    // Forgets the event when it is the current one, so that freeing it leaves nothing dangling.
    void ForgetEvent(const GUIEvent* event);

    void BeginOnGUI(ControlIDList& controlIDs);
    void EndOnGUI();
    // -1 for a used event; outside OnGUI every call gives a new id.
    int32_t GetControlID(int32_t hint, int32_t focusType, const Rectf& rect, bool hasRect);
    int32_t GetControlIDWithRect(int32_t hint, int32_t focusType, const Rectf& rect)
    {
        return GetControlID(hint, focusType, rect, true);
    }
    ControlIDList* GetControlIDList() const { return m_ControlIDs; }
    // A window function's pass ends inside its behaviour's: the behaviour's list comes back.
    void RestoreControlIDList(ControlIDList* list) { m_ControlIDs = list; }

    int32_t GetHotControl() const { return m_Shared->m_HotControl; }
    // Tells the managed side to take or release the mouse capture first.
    void SetHotControl(int32_t id);
    int32_t GetKeyboardControl() const { return m_KeyboardControl; }
    // -1 is stored as 0.
    void SetKeyboardControl(int32_t id);
    // The managed side hears of every change of the flag.
    void SetChanged(bool changed);
    // Names the next control id handed out.
    void SetNextControlName(const core::string& name);

    int32_t GetDisplayIndex() const { return m_DisplayIndex; }
    SharedGUIState& GetShared() const { return *m_Shared; }

    std::map<core::string, GUINamedControl> m_NamedControls;
    // Made by the first window declaration; owned while the display is dispatched, then kept by the
    // manager for the display between events.
    GUIWindows* m_Windows = nullptr;
    ColorRGBAf m_Color = {1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf m_BackgroundColor = {1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf m_ContentColor = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_Enabled = 1;
    int32_t m_Changed = 0;
    // The sort key of the layout pass.
    int32_t m_Depth = 0;
    int32_t m_KeyboardFocusVisible = 1;
    std::unique_ptr<std::u16string> m_MouseTooltip;
    std::unique_ptr<std::u16string> m_KeyboardTooltip;
    CanvasGUIState m_CanvasGUIState;
    // Windows nest inside behaviours, so this reaches 2 inside a window function.
    int32_t m_OnGUIDepth = 0;
    float m_PixelsPerPoint = 1.0f;

private:
    void ReleaseOwnedEvent();
    void TrackKeyboardNavigation(ControlIDList& list, int32_t id, bool focusable);

    int32_t m_KeyboardControl = 0;
    std::unique_ptr<core::string> m_PendingControlName;
    ControlIDList* m_ControlIDs = nullptr;
    SharedGUIState* m_Shared;
    GUIEvent* m_CurrentEvent = nullptr;
    bool m_OwnsEvent = false;
    int32_t m_DisplayIndex;
};

// How the controls see the event: filtered to Ignore where the mouse is outside the clip or the GUI
// is disabled.
int32_t GetFilteredEventType(const GUIState& state, const GUIEvent& event);
// The same for one control: while a control holds the mouse, mouse and key events reach it (and the
// keyboard control) wherever the mouse is.
int32_t GetEventTypeForControl(const GUIState& state, const GUIEvent& event, int32_t controlID);

constexpr int32_t kGUIDisplayCount = 8;
constexpr int32_t kGUIDisplayStackSize = 128;

inline bool IsValidGUIDisplay(int32_t displayIndex)
{
    return displayIndex >= 0 && displayIndex < kGUIDisplayCount;
}

// The state of the display being dispatched, display 0's when none is; null before the module made it.
GUIState* GetGUIState();
// Null for a display without a state or outside 0..7.
GUIState* GetGUIStateForDisplay(int32_t displayIndex);
int32_t GetCurrentGUIDisplay();
// With the display's own event.
void CreateGUIStateForDisplay(int32_t displayIndex);
void DestroyGUIStateForDisplay(int32_t displayIndex);
// False, with nothing pushed, for a full stack or a display outside 0..7; the caller then skips the pop.
bool PushGUIDisplay(int32_t displayIndex);
void PopGUIDisplay();
