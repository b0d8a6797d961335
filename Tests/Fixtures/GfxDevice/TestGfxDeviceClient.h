#pragma once
#include <cstdint>

class GfxDevice;
class GfxDeviceClient;

// A client made directly over real (allocated under "GfxDevice"), which becomes the real device, in
// the given threading mode; the render thread starts unless the mode has none. Deleting the client
// (VZ_DELETE under "GfxDevice") stops the worker, which destroys real.
GfxDeviceClient* CreateTestGfxDeviceClient(GfxDevice* real, int32_t mode, int32_t streamSize = 0x100000);
