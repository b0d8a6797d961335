#pragma once
#include <cstdint>
#include "Runtime/Math/Rect.h"

class GUIEvent;

// The immediate-mode GUI's state of one display, as far as the scripting calls read and write it.
// The GUI core makes one per display; main thread only.
class GUIState
{
public:
    GUIState() = default;
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // The event becomes current without being owned; the previous one is freed only when owned.
    void SetEvent(GUIEvent* event);
    // The core's own events, freed when replaced or when the state goes.
    void SetOwnedEvent(GUIEvent* event);
    GUIEvent* GetEvent() const { return m_CurrentEvent; }
    // Forgets the event when it is the current one, so that freeing it leaves nothing dangling.
    void ForgetEvent(const GUIEvent* event);

    int32_t GetHotControl() const { return m_HotControl; }
    void SetHotControl(int32_t id) { m_HotControl = id; }
    int32_t GetKeyboardControl() const { return m_KeyboardControl; }
    void SetKeyboardControl(int32_t id) { m_KeyboardControl = id; }

    bool m_MouseUsed = false;
    int32_t m_Depth = 0;
    float m_PixelsPerPoint = 1.0f;
    Rectf m_VisibleClipRect = {0.0f, 0.0f, 0.0f, 0.0f};

private:
    void ReleaseOwnedEvent();

    GUIEvent* m_CurrentEvent = nullptr;
    bool m_OwnsEvent = false;
    int32_t m_HotControl = 0;
    int32_t m_KeyboardControl = 0;
};
