/*
 * Forwards the managed screen and cursor queries to the screen manager, asking it afresh on each
 * call and caching nothing here.
 */
#include <cstring>
#include "Platform/Device/ScreenManager.h"
#include "Runtime/Export/InternalCallDeclarations.h"

int32_t InternalCalls::Screen_get_width()
{
    return GetScreenManager().GetWidth();
}

int32_t InternalCalls::Screen_get_height()
{
    return GetScreenManager().GetHeight();
}

float InternalCalls::Screen_get_dpi()
{
    return GetScreenManager().GetDPI();
}

int32_t InternalCalls::Screen_GetScreenOrientation()
{
    return GetScreenManager().GetScreenOrientation();
}

void InternalCalls::Screen_get_currentResolution_Injected(void* result)
{
    // The managed Resolution is these three integers and nothing more.
    const ScreenResolution resolution = GetScreenManager().GetCurrentResolution();
    // Writes sizeof(ScreenResolution) bytes into the caller's struct, so a field added to the
    // native type alone would overwrite memory behind it.
    std::memcpy(result, &resolution, sizeof(resolution));
}

int32_t InternalCalls::Cursor_get_lockState()
{
    return GetScreenManager().GetCursorLockState();
}
