#pragma once
#include "Runtime/Utilities/CallbackArray.h"

// Renderer classes keep device-owned objects (state blocks) behind these: made again once a device
// is current, forgotten before it goes, so no pointer outlives the device that made it.
struct GfxDeviceCallbacks
{
    constexpr GfxDeviceCallbacks() {}

    CallbackArray<> initialize;
    CallbackArray<> cleanup;
};

// Constant-initialised, so class set-up may register from any static constructor.
GfxDeviceCallbacks& GetGfxDeviceCallbacks();
