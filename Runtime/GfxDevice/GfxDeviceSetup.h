#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

// Back ends register their factories at start-up; an unregistered factory makes no device.
typedef GfxDevice* (*GfxDeviceGLESFactory)(GfxDeviceRenderer renderer);
typedef GfxDevice* (*GfxDeviceMetalFactory)();
// The threaded client (modes 1 to 4): given the renderer and the flags, it makes the client in front
// of a real device from CreateRealGfxDevice and starts the render thread where the mode asks.
typedef GfxDevice* (*ClientGfxDeviceFactory)(GfxDeviceRenderer renderer, uint32_t flags);

// Each returns the factory it replaces, so that a stand-in can put the real one back.
GfxDeviceGLESFactory RegisterGfxDeviceGLESFactory(GfxDeviceGLESFactory factory);
GfxDeviceMetalFactory RegisterGfxDeviceMetalFactory(GfxDeviceMetalFactory factory);
ClientGfxDeviceFactory RegisterClientGfxDeviceFactory(ClientGfxDeviceFactory factory);
// Whether this build has the back end at all.
bool IsGfxDeviceGLESFactoryRegistered();
bool IsGfxDeviceMetalFactoryRegistered();

// The OpenGL ES device for renderers 8, 11 and 17, and the Metal device; null when the back end is
// not registered or cannot start. Devices are allocated under "GfxDevice".
GfxDevice* CreateGfxDeviceGLES(GfxDeviceRenderer renderer);
GfxDevice* CreateGfxDeviceMetal();

// What graphics start-up needs of layers that come later (the shell, textures, render loops). Each is
// filled by its layer at start-up; a null entry is skipped.
struct GfxDeviceStartupHooks
{
    // The shell's selected graphics API (ShellGraphicsAPI); 0 when no shell is there.
    int32_t (*getSelectedRenderingAPI)();
    // The renderer-side global object.
    void (*createRendererGlobals)();
    // The pool that recycles upload buffers behind GPU fences; made only when the caps ask for it.
    void (*createFencedUploadBufferPool)();
    // Makes the back buffer the active render target.
    void (*activateBackBuffer)();
    // Tells the shell that graphics is up (ShellNotifyGfxInited).
    void (*notifyGfxInited)();
};
GfxDeviceStartupHooks& GetGfxDeviceStartupHooks();
// The shell's selected graphics API through the hook; 0 (none) without a shell.
int32_t GetSelectedRenderingAPI();

// The process-wide threading mode (GfxThreadingMode), fixed once the device exists.
int32_t GetCurrentGfxThreadingMode();
void SetGfxThreadingMode(int32_t mode);

// The mode the boot options and the kind of run ask for.
int32_t GetRequestedGfxThreadingMode();
// The mode a renderer can run in, given the requested one.
int32_t GetGfxThreadingMode(int32_t requestedMode, int32_t renderer);

// Creates the device for the current threading mode: the real device itself in modes 0 and 5
// (registered as the real device, its thread recorded), otherwise the registered client.
GfxDevice* CreateClientGfxDevice(GfxDeviceRenderer renderer, uint32_t flags);
// Records the calling thread as the device thread, then makes the back end of the renderer.
GfxDevice* CreateRealGfxDevice(GfxDeviceRenderer renderer);
// Sets the threading mode for the renderer and creates the device; the previous mode comes back
// when that fails.
GfxDevice* CreateGfxDevice(GfxDeviceRenderer renderer, uint32_t flags);
// The device's graphics-jobs sync point from "gfx-jobs-sync" over the device's default.
void InitGfxJobsSyncPoint(GfxDevice& device);

// The whole graphics start-up: creates the one device of the process and makes it current. Null
// when no device could be made.
GfxDevice* InitializeGfxDevice();

// The renderer of a shell graphics API code (unknown codes give kGfxRendererNone).
GfxDeviceRenderer GetRendererForShellGraphicsAPI(int32_t shellAPI);
