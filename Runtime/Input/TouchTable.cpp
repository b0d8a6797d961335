/*
 * Collects device touch events into slots, publishes them once per frame as a fixed snapshot, and
 * derives a simulated mouse from that snapshot. AddEvent and ProcessTouches change the slots
 * between frames; Commit turns them into the reported touches that GetTouch and the mouse step
 * read. UpdateInputDevices therefore commits first, then updates the mouse, and calls the device
 * poll last. A slot is freed only after its end phase has been reported, so even a tap shorter
 * than a frame is seen both beginning and ending.
 */
#include "Runtime/Input/TouchTable.h"
#include <cstring>
#include "Runtime/Input/AccelerationQueue.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
bool IsEndPhase(int32_t phase)
{
    return phase == kTouchEnded || phase == kTouchCanceled;
}

// Leaves the finger id, phase and accumulated deltas alone. It overwrites the position, so
// AddEvent must compute its deltas before calling it.
void CopyDeviceFields(TouchData& touch, const TouchEvent& event)
{
    touch.positionX = event.positionX;
    touch.positionY = event.positionY;
    touch.rawPositionX = event.rawPositionX;
    touch.rawPositionY = event.rawPositionY;
    touch.tapCount = event.tapCount;
    touch.type = event.type;
    touch.pressure = event.pressure;
    touch.maximumPossiblePressure = event.maximumPossiblePressure;
    touch.radius = event.radius;
    touch.radiusVariance = event.radiusVariance;
    touch.altitudeAngle = event.altitudeAngle;
    touch.azimuthAngle = event.azimuthAngle;
}
} // namespace

TouchTable::TouchTable()
{
    ResetTouchTable();
}

void TouchTable::ResetTouchTable()
{
    // Zeroed slots are free, but the held-back phase needs -1, because any value from 0 up counts
    // as a waiting phase.
    std::memset(m_Slots, 0, sizeof(m_Slots));
    for (TouchSlot& slot : m_Slots)
        slot.heldBackPhase = -1;
    std::memset(m_Reported, 0, sizeof(m_Reported));
    std::memset(m_ReportedTouches, 0, sizeof(m_ReportedTouches));
    m_ReportedCount = 0;
    // The touch frame counts from 1, at start-up and again after a focus loss: slots reset to last
    // frame 0 then read as written before the current frame.
    m_Frame = 1;
}

// Slots whose end is reported or merely held back are passed over, so a new touch using the same
// device pointer cannot be confused with the old one. Null means that no live touch matches.
TouchTable::TouchSlot* TouchTable::FindActive(const void* deviceTouch)
{
    // An ended touch keeps its slot until reported; the device may already reuse its object.
    for (TouchSlot& slot : m_Slots)
        if (slot.inUse && slot.deviceTouch == deviceTouch && !IsEndPhase(slot.touch.phase) && slot.heldBackPhase < 0)
            return &slot;
    return nullptr;
}

void TouchTable::AddEvent(const TouchEvent& event)
{
    if (event.phase == kTouchBegan)
    {
        for (int32_t i = 0; i < kMaxTouches; ++i)
        {
            TouchSlot& slot = m_Slots[i];
            if (slot.inUse)
                continue;
            std::memset(&slot, 0, sizeof(slot));
            // The finger id is the slot index, so the lowest free number is reused: with fingers 0
            // and 1 down, lifting 0 lets a later touch become 0 again once that end has been
            // reported.
            slot.touch.fingerId = i;
            slot.touch.phase = kTouchBegan;
            CopyDeviceFields(slot.touch, event);
            slot.deviceTouch = event.deviceTouch;
            slot.lastEventFrame = m_Frame;
            slot.lastTimestamp = event.timestamp;
            slot.heldBackPhase = -1;
            slot.inUse = true;
            return;
        }
        // The touch is dropped whole: its later events find no slot and are ignored.
        ErrorString("Out of free touches!");
        return;
    }

    TouchSlot* slot = FindActive(event.deviceTouch);
    if (slot == nullptr)
        return;
    TouchData& touch = slot->touch;
    // Sums over the events since the last Commit: moving from 100 to 104 to 109 gives 9. The old
    // position is needed here, hence the copy comes afterwards.
    touch.deltaPositionX += event.positionX - touch.positionX;
    touch.deltaPositionY += event.positionY - touch.positionY;
    // Timestamps that repeat or run backwards add nothing, so the time delta cannot shrink.
    if (event.timestamp > slot->lastTimestamp)
        touch.timeDelta += static_cast<float>(event.timestamp - slot->lastTimestamp);
    slot->lastTimestamp = event.timestamp;
    slot->lastEventFrame = m_Frame;
    CopyDeviceFields(touch, event);

    // Scripts must see a touch begin before anything else happens to it.
    if (!slot->reported)
    {
        // Only an end is remembered. A move before the first report updates position and deltas,
        // but the phase stays began.
        if (IsEndPhase(event.phase))
            slot->heldBackPhase = event.phase;
        return;
    }
    touch.phase = event.phase;
}

void TouchTable::ProcessTouches(const TouchEvent* events, int32_t count, const void* const* allTouches,
                                int32_t allCount)
{
    // Events go first so that a touch whose end is in this batch finishes as ended; the sweep
    // below would otherwise find it missing from the device's list and cancel it.
    for (int32_t i = 0; i < count; ++i)
        AddEvent(events[i]);
    for (TouchSlot& slot : m_Slots)
    {
        if (!slot.inUse || IsEndPhase(slot.touch.phase) || slot.heldBackPhase >= 0)
            continue;
        // A live touch the device no longer lists has lost its end event. An allCount of 0
        // therefore cancels every live touch.
        bool present = false;
        for (int32_t i = 0; i < allCount && !present; ++i)
            present = allTouches[i] == slot.deviceTouch;
        if (present)
            continue;
        // Still unreported, the began must be seen first: the cancel waits like an early end.
        if (slot.reported)
            slot.touch.phase = kTouchCanceled;
        else
            slot.heldBackPhase = kTouchCanceled;
    }
}

int32_t TouchTable::CountActivePointerTouches() const
{
    int32_t count = 0;
    // Counts the published snapshot, so events that arrived after the last Commit have no effect
    // yet.
    for (int32_t i = 0; i < m_ReportedCount; ++i)
    {
        const TouchData& touch = m_ReportedTouches[i];
        if (!IsEndPhase(touch.phase) && touch.type != 1)
            ++count;
    }
    return count;
}

// A finger pressed and lifted within one frame is reported as began by the first Commit, with its
// end still held back. The second Commit reports the end and frees the slot, and the third no
// longer lists it.
void TouchTable::Commit()
{
    m_ReportedCount = 0;
    for (TouchSlot& slot : m_Slots)
    {
        if (!slot.inUse)
            continue;
        TouchData& touch = slot.touch;
        if (slot.reported)
        {
            // Entered only from the second report on, which leaves a new touch its began phase. A
            // touch without events this frame turns stationary, except when the sweep has canceled
            // it, as that does not mark an event.
            if (slot.heldBackPhase >= 0)
            {
                touch.phase = slot.heldBackPhase;
                slot.heldBackPhase = -1;
            }
            else if (slot.lastEventFrame != m_Frame && !IsEndPhase(touch.phase))
                touch.phase = kTouchStationary;
        }
        m_Reported[m_ReportedCount++] = static_cast<int32_t>(&slot - m_Slots);
        slot.reported = true;
    }

    // The reported copies stay fixed for the frame; the slots start summing anew.
    for (int32_t i = 0; i < m_ReportedCount; ++i)
    {
        TouchSlot& slot = m_Slots[m_Reported[i]];
        // Copy before clearing: the snapshot needs the sums of this frame, the slot has to start
        // the next one from zero.
        m_ReportedTouches[i] = slot.touch;
        slot.touch.deltaPositionX = 0.0f;
        slot.touch.deltaPositionY = 0.0f;
        slot.touch.timeDelta = 0.0f;
        if (IsEndPhase(slot.touch.phase))
            slot.inUse = false;
    }
    // Advanced last, so events from here on carry the new number and the next Commit can tell them
    // from older ones.
    ++m_Frame;
}

bool TouchTable::GetTouch(int32_t index, TouchData& touch) const
{
    // The index is a position in the reported list, not a finger id. Out of range leaves the
    // output untouched.
    if (index < 0 || index >= m_ReportedCount)
        return false;
    touch = m_ReportedTouches[index];
    return true;
}

TouchTable& GetTouchTable()
{
    static TouchTable table;
    return table;
}

void ResetTouchesOnFocusLoss()
{
    // Fingers still on the screen lose their slots, so their further events are ignored until a
    // new began arrives.
    GetTouchTable().ResetTouchTable();
    ClearInputEventQueue();
}

namespace
{
constexpr float kFarAway = 3.4028235e38f;

float (*s_ScreenHeightQuery)() = nullptr;

// What the mouse simulation remembers between frames.
struct SimulatedMouse
{
    int32_t previousActive = 0;
    float lastPosition[2] = {0.0f, 0.0f};
    bool buttonDown[2] = {false, false};
};
SimulatedMouse s_Mouse;

GUIEvent FillMouseEventFromTouches(const TouchTable& table, const InputManager& input)
{
    GUIEvent event;
    // The GUI position has its vertical axis flipped: with a height of 800, an input y of 100
    // becomes 700. Without a height query the height counts as 0.
    const float height = s_ScreenHeightQuery != nullptr ? s_ScreenHeightQuery() : 0.0f;
    event.m_MousePosition[0] = input.GetMousePosition(0);
    event.m_MousePosition[1] = height - input.GetMousePosition(1);
    event.m_Delta[0] = input.GetMouseDelta(0);
    event.m_Delta[1] = input.GetMouseDelta(1);
    event.m_Pressure = 1.0f;
    event.m_ClickCount = 1;
    const int32_t active = table.CountActivePointerTouches();
    TouchData touch;
    for (int32_t i = 0; i < active; ++i)
        if (table.GetTouch(i, touch) && touch.tapCount > event.m_ClickCount)
            event.m_ClickCount = touch.tapCount;
    return event;
}

void SendSimulatedMouseButton(const TouchTable& table, const InputManager& input, int32_t button, bool down)
{
    GUIEventQueue& queue = GetCurrentEventState();
    GUIEvent event = FillMouseEventFromTouches(table, input);
    event.m_Button = button;
    event.m_Type = down ? 0 : 1;
    // The real release goes out first, at the finger's position, and only then the one far away
    // that ends hover.
    queue.Push(event);
    if (!down)
    {
        // Nothing is under a lifted finger: GUI hover ends.
        GUIEvent away;
        away.m_Type = 1;
        away.m_MousePosition[0] = away.m_MousePosition[1] = kFarAway;
        queue.Push(away);
    }
}

// A move or drag when the mouse moved or scrolled, then a button event for each of the first two
// buttons whose state changed.
void SendSimulatedMouseEvents(const TouchTable& table, const InputManager& input, const bool down[3])
{
    const float dx = input.GetMouseDelta(0), dy = input.GetMouseDelta(1);
    const float sx = input.GetMouseScrollDelta(0), sy = input.GetMouseScrollDelta(1);
    // Compares squared lengths, so the threshold is a movement of about 0.001.
    if (dx * dx + dy * dy + sx * sx + sy * sy > 1e-6f)
    {
        GUIEvent move = FillMouseEventFromTouches(table, input);
        move.m_Type = 2;
        // A drag needs the button down both now and in the last frame; buttonDown still holds last
        // frame's state because it is updated further down. In the frame of the press, a plain
        // move precedes the button event.
        if (down[0] && s_Mouse.buttonDown[0])
            move.m_Type = 3;
        if (down[1] && s_Mouse.buttonDown[1])
        {
            move.m_Type = 3;
            move.m_Button = 1;
        }
        GetCurrentEventState().Push(move);
    }
    for (int32_t i = 0; i < 2; ++i)
    {
        if (down[i] == s_Mouse.buttonDown[i])
            continue;
        SendSimulatedMouseButton(table, input, i, down[i]);
        s_Mouse.buttonDown[i] = down[i];
    }
}

void MouseFromTouchesStep(const TouchTable& table, InputManager& input)
{
    const int32_t active = table.CountActivePointerTouches();
    bool down[3];
    for (int32_t i = 0; i < 3; ++i)
    {
        down[i] = i < active;
        // Touches hold as many buttons as there are active ones, up to three. Going from two to
        // one releases button 1, since it lies below the previous count; buttons beyond both
        // counts are left alone. The setting governs only these key states, not the GUI events
        // sent below.
        if (input.GetSimulateMouseWithTouches() && (i < active || i < s_Mouse.previousActive))
            input.SetKeyState(InputManager::kMouseButtonKeyCode + i, down[i]);
    }
    s_Mouse.previousActive = active;

    const int32_t count = table.GetTouchCount();
    float sum[2] = {0.0f, 0.0f};
    TouchData touch;
    for (int32_t i = 0; i < count; ++i)
    {
        if (!table.GetTouch(i, touch) || touch.type == 1)
            continue;
        if (touch.phase == kTouchCanceled)
        {
            // A canceled touch moves the mouse off the screen, so the release sent for it does not
            // land on a control. Stopping here also keeps further positions from being added to
            // the huge value.
            sum[0] = sum[1] = kFarAway;
            break;
        }
        sum[0] += touch.positionX;
        sum[1] += touch.positionY;
    }
    // Without touches the mouse stays where it was, and the division by the count is avoided.
    if (count > 0)
    {
        const float x = sum[0] / static_cast<float>(count);
        const float y = sum[1] / static_cast<float>(count);
        input.SetMousePosition(x, y);
        input.SetMouseDelta(0, x - s_Mouse.lastPosition[0]);
        input.SetMouseDelta(1, y - s_Mouse.lastPosition[1]);
        input.SetMouseScrollDelta(0.0f, 0.0f);
        s_Mouse.lastPosition[0] = x;
        s_Mouse.lastPosition[1] = y;
    }

    // Runs after the position is stored, because the events read it back from the input manager.
    // It also runs without touches, so buttons still held after a table reset are released.
    SendSimulatedMouseEvents(table, input, down);
}
} // namespace

namespace
{
bool s_LegacyInput = true;
void (*s_DevicePoll)() = nullptr;
} // namespace

bool IsMousePresent()
{
    return false;
}

void InputResumeHook() {}

void SetInputDevicePollFunction(void (*poll)())
{
    s_DevicePoll = poll;
}

void SetLegacyInputEnabled(bool enabled)
{
    s_LegacyInput = enabled;
}

bool IsLegacyInputEnabled()
{
    return s_LegacyInput;
}

void UpdateInputDevices()
{
    // Leaves before Commit: while legacy input is off, the snapshot stays as it was and the touch
    // frame does not advance.
    if (!s_LegacyInput)
        return;
    TouchTable& table = GetTouchTable();
    table.Commit();
    if (InputManager* input = GetInputManagerPtr())
        MouseFromTouchesStep(table, *input);
    // Polled after the commit, so touch events added during the poll are reported by the next
    // update.
    if (s_DevicePoll != nullptr)
        s_DevicePoll();
}

void SetTouchScreenHeightQuery(float (*query)())
{
    // Null is accepted and makes the height count as 0.
    s_ScreenHeightQuery = query;
}
