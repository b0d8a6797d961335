#pragma once
#include <cstdint>

// Device events raised to plug-ins.
enum GfxDeviceEventType : int32_t
{
    kGfxDeviceEventInitialize = 0,
    kGfxDeviceEventShutdown = 1,
};

typedef void (*GfxDeviceEventCallback)(int32_t eventType);

// The graphics interface that native plug-ins look up in the plug-in interface registry.
struct GraphicsPluginInterface
{
    static constexpr uint64_t kGUIDHigh = 0x7CBA0A9CA4DDB544ull;
    static constexpr uint64_t kGUIDLow = 0x8C5AD4926EB17B11ull;

    // The renderer of the last device-initialise event; 4 (none) before any device.
    int32_t (*GetRenderer)();
    void (*RegisterDeviceEventCallback)(GfxDeviceEventCallback callback);
    void (*UnregisterDeviceEventCallback)(GfxDeviceEventCallback callback);
    // Reserves count event ids for the caller's plug-in events; answers the counter's new value.
    int32_t (*ReserveEventIDRange)(int32_t count);
};

// The table (filled on first use) and its start-up registration in the plug-in interface registry.
GraphicsPluginInterface& GetGraphicsPluginInterface();
void RegisterGraphicsPluginInterface();

// The device-event dispatch's part here: on initialise the renderer is recorded first, then every
// registered callback runs with the event, in registration order. Any thread may call it while
// no device is being created elsewhere; devices raise their events on the main thread.
void SendGfxDeviceEventToPlugins(int32_t renderer, int32_t eventType);
