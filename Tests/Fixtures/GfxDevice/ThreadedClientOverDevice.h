#pragma once
#include <cstdint>

class GfxDevice;
class GfxDeviceClient;

// A client made directly over a test's real device: the threading mode set for it, the device
// attached and registered, the worker started unless the mode has none. Stop deletes the client,
// whose worker destroys the real device, and restores the mode.
class ThreadedClientOverDevice
{
public:
    ThreadedClientOverDevice() = default;
    ~ThreadedClientOverDevice() { Stop(); }
    ThreadedClientOverDevice(const ThreadedClientOverDevice&) = delete;
    ThreadedClientOverDevice& operator=(const ThreadedClientOverDevice&) = delete;

    GfxDeviceClient* Start(GfxDevice* real, int32_t mode, int32_t streamSize);
    void Stop();

private:
    GfxDeviceClient* m_Client = nullptr;
    int32_t m_Mode = 0;
};
