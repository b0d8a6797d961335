#include "Runtime/Input/TouchTable.h"
#include <cstring>
#include "Runtime/Logging/LogAssert.h"

namespace
{
bool IsEndPhase(int32_t phase)
{
    return phase == kTouchEnded || phase == kTouchCanceled;
}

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
    Reset();
}

void TouchTable::Reset()
{
    std::memset(m_Slots, 0, sizeof(m_Slots));
    for (Slot& slot : m_Slots)
        slot.heldBackPhase = -1;
    std::memset(m_Reported, 0, sizeof(m_Reported));
    std::memset(m_ReportedTouches, 0, sizeof(m_ReportedTouches));
    m_ReportedCount = 0;
    m_Frame = 0;
}

TouchTable::Slot* TouchTable::FindActive(const void* deviceTouch)
{
    // An ended touch keeps its slot until reported; the device may already reuse its object.
    for (Slot& slot : m_Slots)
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
            Slot& slot = m_Slots[i];
            if (slot.inUse)
                continue;
            std::memset(&slot, 0, sizeof(slot));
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
        ErrorString("Out of free touches!");
        return;
    }

    Slot* slot = FindActive(event.deviceTouch);
    if (slot == nullptr)
        return;
    TouchData& touch = slot->touch;
    touch.deltaPositionX += event.positionX - touch.positionX;
    touch.deltaPositionY += event.positionY - touch.positionY;
    if (event.timestamp > slot->lastTimestamp)
        touch.timeDelta += static_cast<float>(event.timestamp - slot->lastTimestamp);
    slot->lastTimestamp = event.timestamp;
    slot->lastEventFrame = m_Frame;
    CopyDeviceFields(touch, event);

    // Scripts must see a touch begin before anything else happens to it.
    if (!slot->reported)
    {
        if (IsEndPhase(event.phase))
            slot->heldBackPhase = event.phase;
        return;
    }
    touch.phase = event.phase;
}

void TouchTable::Commit()
{
    m_ReportedCount = 0;
    for (Slot& slot : m_Slots)
    {
        if (!slot.inUse)
            continue;
        TouchData& touch = slot.touch;
        if (slot.reported)
        {
            if (slot.heldBackPhase >= 0)
            {
                touch.phase = slot.heldBackPhase;
                slot.heldBackPhase = -1;
            }
            else if (slot.lastEventFrame != m_Frame)
                touch.phase = kTouchStationary;
        }
        m_Reported[m_ReportedCount++] = static_cast<int32_t>(&slot - m_Slots);
        slot.reported = true;
    }

    // The reported copies stay fixed for the frame; the slots start summing anew.
    for (int32_t i = 0; i < m_ReportedCount; ++i)
    {
        Slot& slot = m_Slots[m_Reported[i]];
        m_ReportedTouches[i] = slot.touch;
        slot.touch.deltaPositionX = 0.0f;
        slot.touch.deltaPositionY = 0.0f;
        slot.touch.timeDelta = 0.0f;
        if (IsEndPhase(slot.touch.phase))
            slot.inUse = false;
    }
    ++m_Frame;
}

bool TouchTable::GetTouch(int32_t index, TouchData& touch) const
{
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
    GetTouchTable().Reset();
}

void UpdateInputDevices()
{
    GetTouchTable().Commit();
}
