#pragma once
#include <cstdint>

// Event type numbers the native side gives meaning to; the managed EventType uses the same values.
enum GUIEventType : int32_t
{
    kGUIEventMouseDown = 0,
    kGUIEventMouseUp = 1,
    kGUIEventMouseMove = 2,
    kGUIEventMouseDrag = 3,
    kGUIEventKeyDown = 4,
    kGUIEventKeyUp = 5,
    kGUIEventScrollWheel = 6,
    kGUIEventRepaint = 7,
    kGUIEventLayout = 8,
    kGUIEventDragUpdated = 9,
    kGUIEventDragPerform = 10,
    kGUIEventIgnore = 11,
    kGUIEventUsed = 12,
};

// The native input event record shared by the input queue, the GUI dispatch and the managed Event.
// The command name is a heap copy owned by the event, so copies go through Assign.
class GUIEvent
{
public:
    // Every field zero.
    GUIEvent() = default;
    // A fresh event of a display reads as filtered until something gives it a type.
    explicit GUIEvent(int32_t displayIndex);
    GUIEvent(const GUIEvent& other);
    GUIEvent& operator=(const GUIEvent& other);
    ~GUIEvent();

    // Copies every field and duplicates the command name.
    static void Assign(GUIEvent& destination, const GUIEvent& source);

    // Null clears the name.
    void SetCommandName(const char* name);
    const char* GetCommandName() const { return m_CommandName; }

    // 64 bits wide; scripts write 32-bit values sign-extended and read the low half back.
    int64_t m_Type = 0; // stays the first field
    // GUI coordinates, y down; rewritten into clip coordinates while OnGUI code runs.
    float m_MousePosition[2] = {0.0f, 0.0f};
    float m_Delta[2] = {0.0f, 0.0f};
    int32_t m_Button = 0;
    // EventModifiers bits; bit 0 (shift) is the only one the native side reads.
    int32_t m_Modifiers = 0;
    float m_Pressure = 0.0f;
    int32_t m_ClickCount = 0;
    uint16_t m_Character = 0;
    uint16_t m_KeyCode = 0;
    int32_t m_DisplayIndex = 0;

private:
    char* m_CommandName = nullptr;
};
