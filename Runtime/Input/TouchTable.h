#pragma once
#include <cstdint>

// One finger as scripts read it: the seventeen 32-bit fields of the managed Touch value, in order.
struct TouchData
{
    int32_t fingerId;
    float positionX;
    float positionY;
    float rawPositionX;
    float rawPositionY;
    float deltaPositionX;
    float deltaPositionY;
    float timeDelta;
    int32_t tapCount;
    int32_t phase;
    int32_t type;
    float pressure;
    float maximumPossiblePressure;
    float radius;
    float radiusVariance;
    float altitudeAngle;
    float azimuthAngle;
};
static_assert(sizeof(TouchData) == 17 * 4, "the managed Touch is seventeen 32-bit fields");

enum TouchPhase : int32_t
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCanceled = 4,
};

// What the device reports of one touch in one event; positions are already in screen coordinates.
struct TouchEvent
{
    const void* deviceTouch;
    int32_t phase;
    float positionX;
    float positionY;
    float rawPositionX;
    float rawPositionY;
    double timestamp;
    int32_t tapCount;
    int32_t type;
    float pressure;
    float maximumPossiblePressure;
    float radius;
    float radiusVariance;
    float altitudeAngle;
    float azimuthAngle;
};

// The engine's touch slots. The shell feeds device events between frames; once per frame Commit
// turns them into the reported set that scripts read, so every script sees the same touches for the
// whole frame. A slot's index is the finger id. Main thread only.
class TouchTable
{
public:
    static constexpr int32_t kMaxTouches = 128;

    TouchTable();

    // A began event takes the lowest free slot ("Out of free touches!" when there is none); the
    // others go to the slot of the same device touch and are ignored when it has none.
    void AddEvent(const TouchEvent& event);
    // One platform callback: each of its touches as AddEvent, then every live touch that is not in
    // allTouches (the event's whole set) is cancelled, as the platform forgot to end it.
    void ProcessTouches(const TouchEvent* events, int32_t count, const void* const* allTouches, int32_t allCount);
    // Builds the set reported for the frame that starts now.
    void Commit();
    // Reported touches that are still down and not indirect pointers.
    int32_t CountActivePointerTouches() const;
    // Forgets every touch (the application lost focus).
    void ResetTouchTable();

    int32_t GetTouchCount() const { return m_ReportedCount; }
    // 1 after a reset, then one more per commit; samples of other inputs are grouped into frames by it.
    int32_t GetFrame() const { return m_Frame; }
    // False for an index outside the reported set.
    bool GetTouch(int32_t index, TouchData& touch) const;

private:
    struct TouchSlot
    {
        TouchData touch; // the leading part, copied whole to scripts
        const void* deviceTouch;
        int32_t lastEventFrame;
        double lastTimestamp;
        int32_t heldBackPhase; // an end that came in the frame the touch began, or -1
        bool inUse;
        bool reported;
    };

    TouchSlot* FindActive(const void* deviceTouch);

    TouchSlot m_Slots[kMaxTouches];
    int32_t m_Reported[kMaxTouches]; // slot indices, in slot order
    TouchData m_ReportedTouches[kMaxTouches];
    int32_t m_ReportedCount;
    int32_t m_Frame;
};

// The table the shell feeds and the input bindings read.
TouchTable& GetTouchTable();

// Forgets the touches of the table and the frame's accelerometer samples: on focus loss, and on the first frame that
// samples input, so events from before the game started never reach scripts.
void ResetTouchesOnFocusLoss();
// The per-frame input step: the touches fed since the last frame become the frame's reported set,
// and, while the input manager lets them, they move the mouse and its first three buttons.
void UpdateInputDevices();
// The device has no mouse: pointers are fingers.
bool IsMousePresent();
// Called by the pause handling when the player resumes. Nothing to restore: the touches were
// forgotten when focus went.
void InputResumeHook();
// Runs at the end of each input step while the legacy input manager is in use: the shell polls its
// game controllers there. Null removes it.
void SetInputDevicePollFunction(void (*poll)());
// The screen height in pixels, for the top-left positions of simulated mouse events; null gives 0.
void SetTouchScreenHeightQuery(float (*query)());
// Whether the legacy input manager is in use: without it touches never reach the table (the shell
// sends them as mouse events instead) and the frame step does nothing. On until input start-up
// reads the player settings.
void SetLegacyInputEnabled(bool enabled);
bool IsLegacyInputEnabled();
