/*
 * Supplies defaults for a device's callbacks: commands go unhandled and polling stays off.
 */
#include "Runtime/Input/InputDeviceCallbacks.h"

int64_t InputDeviceCallbacks::IOCTL(uint32_t, void*, int32_t)
{
    return -1;
}

void InputDeviceCallbacks::Update()
{
}

int32_t InputDeviceCallbacks::GetUpdateFrequency()
{
    return 0;
}

InputDeviceCallbacks::~InputDeviceCallbacks()
{
}
