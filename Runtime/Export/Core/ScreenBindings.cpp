/*
 * Answers managed Screen and Cursor queries by asking the object GetDeviceScreen returns on each
 * call, caching nothing here.
 */
#include <cstring>
#include "Platform/Device/DeviceScreen.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"

int32_t InternalCalls::Screen_get_width()
{
    return GetDeviceScreen().GetWidth();
}

int32_t InternalCalls::Screen_get_height()
{
    return GetDeviceScreen().GetHeight();
}

float InternalCalls::Screen_get_dpi()
{
    return GetDeviceScreen().GetDPI();
}

int32_t InternalCalls::Screen_GetScreenOrientation()
{
    return GetDeviceScreen().GetScreenOrientation();
}

void InternalCalls::Screen_get_currentResolution_Injected(void* result)
{
    // The managed Resolution is these three integers and nothing more.
    const DeviceScreenResolution resolution = GetDeviceScreen().GetCurrentResolution();
    // The size comes from the native struct, so a field added there alone would write past the end
    // of the caller's value.
    std::memcpy(result, &resolution, sizeof(resolution));
}

int32_t InternalCalls::Cursor_get_lockState()
{
    return GetDeviceScreen().GetCursorLockState();
}
