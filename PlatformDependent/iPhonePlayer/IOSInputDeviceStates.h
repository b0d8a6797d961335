/*
 * Defines the packed state events for touch, pen, keyboard and motion sensors, with the format
 * codes that tell a reader which layout follows. Each event begins with the common StateEvent and
 * then has its own payload. MakeStateEvent supplies a zeroed event with the header filled, and the
 * sender sets the payload after that.
 */
#pragma once
#include <cstdint>
#include "Runtime/Input/InputEvent.h"

// The state events of the iOS devices, byte for byte as the managed device layouts read them.
constexpr uint32_t kTouchscreenStateFormat = MakeInputFourCC('T', 'O', 'U', 'C');
constexpr uint32_t kPenStateFormat = MakeInputFourCC('P', 'E', 'N', ' ');
constexpr uint32_t kKeyboardStateFormat = MakeInputFourCC('K', 'E', 'Y', 'S');
constexpr uint32_t kAccelerometerStateFormat = MakeInputFourCC('A', 'C', 'C', 'L');
constexpr uint32_t kGyroscopeStateFormat = MakeInputFourCC('G', 'Y', 'R', 'O');
constexpr uint32_t kGravityStateFormat = MakeInputFourCC('G', 'R', 'V', ' ');
constexpr uint32_t kAttitudeStateFormat = MakeInputFourCC('A', 'T', 'T', 'D');
constexpr uint32_t kLinearAccelerationStateFormat = MakeInputFourCC('L', 'A', 'C', 'C');

#pragma pack(push, 1)
// With packing of 1 the fields follow without gaps: 24 bytes of StateEvent, eight fields of 4
// bytes and four single bytes make 60.
struct TouchStateEvent
{
    StateEvent state;
    int32_t touchId;
    float positionX;
    float positionY;
    float deltaX;
    float deltaY;
    float pressure;
    float radiusX;
    float radiusY;
    uint8_t phase; // 1 began, 2 moved, 3 ended, 4 cancelled
    uint8_t tapCount;
    uint8_t displayIndex;
    uint8_t flags; // bit 0: indirect touch
};

struct PenStateEvent
{
    StateEvent state;
    float positionX;
    float positionY;
    // Holds the place of 8 bytes so that tiltX stays at byte 40; reserved1 likewise keeps buttons
    // at byte 56.
    float reserved0[2];
    float tiltX;
    float tiltY;
    float pressure;
    float reserved1;
    uint32_t buttons; // bit 0: touching
};

struct KeyboardStateEvent
{
    StateEvent state;
    uint8_t keys[16];
};

// Three floats with no sensor named in the type, so the format code in the header has to tell
// which one they came from.
struct VectorSensorStateEvent
{
    StateEvent state;
    float x;
    float y;
    float z;
};

struct AttitudeStateEvent
{
    StateEvent state;
    float x;
    float y;
    float z;
    float w;
};
#pragma pack(pop)
// A changed field or lost packing stops the build here instead of shifting what the managed side
// reads.
static_assert(sizeof(TouchStateEvent) == 60, "touch state event");
static_assert(sizeof(PenStateEvent) == 60, "pen state event");
static_assert(sizeof(KeyboardStateEvent) == 40, "keyboard state event");
static_assert(sizeof(VectorSensorStateEvent) == 36, "sensor state event");
static_assert(sizeof(AttitudeStateEvent) == 40, "attitude state event");

// A zeroed state event with its header filled for the device.
template <class T> T MakeStateEvent(uint32_t deviceId, uint32_t stateFormat)
{
    // Zeroing covers the reserved fields too, so whatever the sender leaves unset goes out as 0.
    T event = {};
    event.state.header.type = kInputEventState;
    // The size of the whole event, header included: 60 for a touch.
    event.state.header.sizeInBytes = sizeof(T);
    // The header holds 16 bits, so ids must not exceed 65535.
    event.state.header.deviceId = static_cast<uint16_t>(deviceId);
    event.state.stateFormat = stateFormat;
    return event;
}
