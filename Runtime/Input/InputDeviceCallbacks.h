#pragma once
#include <cstdint>

// What a backend gives the native input system for one device. The poll thread calls Update on
// devices whose update frequency is not 0.
class InputDeviceCallbacks
{
public:
    // 1 when the command was handled, -1 otherwise.
    virtual int64_t IOCTL(uint32_t command, void* buffer, int32_t bufferSize);
    virtual void Update();
    virtual int32_t GetUpdateFrequency();
    virtual ~InputDeviceCallbacks();
};
