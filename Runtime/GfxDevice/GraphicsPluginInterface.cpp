/*
 * Fills a table of plain function pointers for native plug-ins and publishes it by GUID in the
 * plug-in interface registry. A static object passes the registration on for start-up, and device
 * events go out through a global callback list. The renderer and the event id counter are the
 * shared state; both are atomics, so they can be read or advanced from several threads.
 */
#include "Runtime/GfxDevice/GraphicsPluginInterface.h"
#include <atomic>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/PluginInterfaceRegistry.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
std::atomic<int32_t> s_Renderer{kGfxRendererNone};
// Event ids up to 11 belong to the engine's own plug-in events.
std::atomic<int32_t> s_NextEventID{11};

int32_t GetRenderer()
{
    return s_Renderer.load(std::memory_order_relaxed);
}

void RegisterDeviceEventCallback(GfxDeviceEventCallback callback)
{
    GetGlobalCallbacks().graphicsDeviceEvent.Register(callback);
}

void UnregisterDeviceEventCallback(GfxDeviceEventCallback callback)
{
    GetGlobalCallbacks().graphicsDeviceEvent.Unregister(callback);
}

int32_t ReserveEventIDRange(int32_t count)
{
    // fetch_add answers the old value, so count is added once more: from 11, a first call with 3
    // answers 14 and a second with 2 answers 16.
    return s_NextEventID.fetch_add(count, std::memory_order_seq_cst) + count;
}

void RegisterAtStartup(void*)
{
    RegisterGraphicsPluginInterface();
}

StaticInitRegistration s_GraphicsInterfaceInit(&RegisterAtStartup, nullptr, 0);
} // namespace

GraphicsPluginInterface& GetGraphicsPluginInterface()
{
    static GraphicsPluginInterface table = {&GetRenderer, &RegisterDeviceEventCallback, &UnregisterDeviceEventCallback,
                                            &ReserveEventIDRange};
    return table;
}

void RegisterGraphicsPluginInterface()
{
    PluginInterfaceGUID guid = {GraphicsPluginInterface::kGUIDHigh, GraphicsPluginInterface::kGUIDLow};
    GetPluginInterfaces()->RegisterInterface(&guid, &GetGraphicsPluginInterface());
}

void SendGfxDeviceEventToPlugins(int32_t renderer, int32_t eventType)
{
    if (eventType == kGfxDeviceEventInitialize)
        s_Renderer.store(renderer, std::memory_order_relaxed);
    GetGlobalCallbacks().graphicsDeviceEvent.Invoke(eventType);
}
