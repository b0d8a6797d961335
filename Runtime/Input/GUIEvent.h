#pragma once
#include <cstdint>

// The immediate-mode GUI event record, as far as the event queue needs it. The command name is a
// heap copy owned by the event, so copies go through Assign.
class GUIEvent
{
public:
    GUIEvent() = default;
    GUIEvent(const GUIEvent& other);
    GUIEvent& operator=(const GUIEvent& other);
    ~GUIEvent();

    // Copies every field and duplicates the command name.
    static void Assign(GUIEvent& destination, const GUIEvent& source);

    // Null clears the name.
    void SetCommandName(const char* name);
    const char* GetCommandName() const { return m_CommandName; }

    int32_t m_Type = 0; // stays the first field
    int32_t m_DisplayIndex = 0;
    // Pointer events: top-left origin, pixels.
    float m_MousePosition[2] = {0.0f, 0.0f};
    float m_Delta[2] = {0.0f, 0.0f};
    int32_t m_Button = 0;
    // EventModifiers bits held with the event.
    int32_t m_Modifiers = 0;
    int32_t m_ClickCount = 0;
    float m_Pressure = 0.0f;
    // Key events.
    int32_t m_KeyCode = 0;
    int32_t m_Character = 0;

private:
    char* m_CommandName = nullptr;
};
