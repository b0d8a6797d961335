#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Misc/PlayerShellServices.h"

// The placeholder display (handle 0) and a program without a shell leave the managed outputs as the
// caller preset them.

void InternalCalls::Display_GetSystemExtImpl(intptr_t display, int32_t* width, int32_t* height)
{
    const PlayerShellServices& shell = GetPlayerShellServices();
    if (display != 0 && shell.getDisplaySystemSize != nullptr)
        shell.getDisplaySystemSize(display, width, height);
}

void InternalCalls::Display_GetRenderingExtImpl(intptr_t display, int32_t* width, int32_t* height)
{
    const PlayerShellServices& shell = GetPlayerShellServices();
    if (display != 0 && shell.getDisplayRenderingSize != nullptr)
        shell.getDisplayRenderingSize(display, width, height);
}

// The device has one touch screen: no mouse position maps onto another display.
int32_t InternalCalls::Display_RelativeMouseAtImpl(int32_t, int32_t, int32_t* relativeX, int32_t* relativeY)
{
    *relativeX = 0;
    *relativeY = 0;
    return 0;
}
