#pragma once
#include <cstdint>

// Event kinds, state formats and device commands are four letters packed with the first in the high
// byte, so they read in order in a hex dump of the value.
constexpr uint32_t MakeInputFourCC(char a, char b, char c, char d)
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(d));
}

constexpr uint32_t kInputEventState = MakeInputFourCC('S', 'T', 'A', 'T');
constexpr uint32_t kInputEventDeltaState = MakeInputFourCC('D', 'L', 'T', 'A');
constexpr uint32_t kInputEventDeviceRemoved = MakeInputFourCC('D', 'R', 'E', 'M');

// The header every event starts with; the managed input system reads these bytes as they are.
#pragma pack(push, 1)
struct InputEvent
{
    uint32_t type;
    uint16_t sizeInBytes; // the whole event, header included
    uint16_t deviceId;
    uint32_t eventId; // given when queued
    double time;      // seconds since start-up
};

// A full state snapshot: the format, then the state bytes.
struct StateEvent
{
    InputEvent header;
    uint32_t stateFormat;
};

// Part of a state, from byte `stateOffset` on.
struct DeltaStateEvent
{
    InputEvent header;
    uint32_t stateFormat;
    uint32_t stateOffset;
};
#pragma pack(pop)
static_assert(sizeof(InputEvent) == 20, "the event header is 20 packed bytes");
static_assert(sizeof(StateEvent) == 24, "state bytes start at 24");
static_assert(sizeof(DeltaStateEvent) == 28, "delta state bytes start at 28");

constexpr uint32_t kMinInputEventSize = 8;
constexpr uint32_t kMaxInputEventSize = 1024;
