/*
 * Holds the one callback set that the whole program shares.
 */
#include "Runtime/GfxDevice/GfxDeviceCallbacks.h"

namespace
{
GfxDeviceCallbacks s_Callbacks;
}

GfxDeviceCallbacks& GetGfxDeviceCallbacks()
{
    return s_Callbacks;
}
