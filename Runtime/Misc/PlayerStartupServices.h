#pragma once
#include <cstdint>

class AsyncOperation;

// What engine start-up and shutdown need from subsystems that sit above the start-up's neighbours or
// are not part of this build yet: the shell's alert, the batch-delete thread, the graphics device and
// its systems, the render buffer and screen managers, XR, the preload and scene managers and audio.
// Each subsystem stores its functions here when it is linked (audio when its module loads) and null
// when it goes. A null entry means the subsystem is missing and its step is skipped; a step that has to
// report a result treats a missing subsystem as "nothing to report", never as done work.
// Main thread only.
struct PlayerStartupServices
{
    // Shell: a blocking alert that returns when the user dismisses it.
    void (*showBlockingAlert)(const char* text);
    // Shell: releases the new input system's devices at quit.
    void (*releaseInputDevices)();

    // Unloading unused assets: the thread that frees destroyed objects.
    void (*startBatchDeleteThread)();
    void (*stopBatchDeleteThread)();

    // Render buffers and the screen.
    void (*createRenderBufferManager)();
    void (*destroyRenderBufferManager)();
    void (*createScreenManager)();
    void (*releaseScreenManager)();
    // Requested orientation 0 and orientation bit 0 enabled, on quit.
    void (*resetScreenOrientation)();

    // Graphics device and the systems on it.
    bool (*graphicsDeviceExists)();
    void (*finishRendering)();
    // A non-empty text when the GPU cannot run the player; null or empty when it can.
    const char* (*gpuNotSupportedReason)();
    // In order: graphics jobs, shader programs, materials.
    void (*initializeGraphicsSystems)();
    // In order: built-in resources, mesh vertex formats, built-in error shaders.
    void (*initializeBuiltinGraphicsResources)();
    // Mesh vertex formats, built-in resources and materials, when graphics was initialised.
    void (*cleanupGraphicsSystems)();
    void (*releasePendingGpuBuffers)();
    // Registers (once) the callback that re-applies the graphics settings, then applies them.
    void (*applyGraphicsSettings)();
    // Registers (once) the renderer scene-handle callback.
    void (*registerRendererSceneCallback)();

    // Text rendering: told under the object lock while the objects are unloaded at shutdown.
    void (*notifyTextRenderingOfShutdown)();

    // XR: true when the device took over the first frame.
    bool (*xrTakesOverFirstFrame)();

    // Preload manager and scenes.
    // An asynchronous load gives its operation with one reference for the caller; null otherwise.
    AsyncOperation* (*loadFirstScene)(bool async);
    void (*stopPreloadManager)();
    void (*destroyPreloadManager)();
    void (*unloadAllScenes)();

    // Audio.
    void (*stopAudio)();
};

PlayerStartupServices& GetPlayerStartupServices();
