#pragma once
#include <cstdint>

// What the core player-loop steps and the frame routines need from subsystems that sit above them
// or are not part of this build yet: the graphics device, the render manager, the screen manager,
// textures, the shell's input and events, shaders, XR, audio, the Director, the preload manager and
// the build settings. Each subsystem stores its functions here at start-up and null at shutdown.
// A null entry means that the subsystem or its device is missing, and the step or the part of it
// that needs the entry does nothing. Main thread only.
struct PlayerFrameServices
{
    // Graphics device. deviceIsValidState null means there is no device at all; the present decision
    // is 1 or 0 as GfxDevice::CanRenderThisFrame answers it.
    int32_t (*deviceCanRenderThisFrame)();
    void (*deviceResetFrameStats)();
    bool (*deviceIsValidState)();
    // False when the device cannot recover.
    bool (*deviceRecover)();
    bool (*deviceIsThreaded)();
    void (*deviceBeginFrame)();
    void (*deviceEndFrame)();
    void (*devicePresentFrame)(int32_t argument);
    void (*deviceSetInvertProjectionMatrix)(bool invert);
    void (*deviceSetLinearColorSpace)(bool linear);
    void (*deviceSetBackBufferActive)();
    void (*deviceSetDisplaySurfaces)(int32_t display);
    bool (*deviceGetSRGBWrite)();
    void (*deviceSetSRGBWrite)(bool enabled);
    void (*deviceSetStereoEye)(int32_t eye);
    void (*endGraphicsJobs)();

    // Player settings: the active colour space is linear.
    bool (*isLinearColorSpace)();

    // Cameras and renderers.
    // True when an enabled camera asks for its per-frame update; the update then runs for all.
    bool (*camerasNeedPerFrameUpdate)();
    void (*updateCamerasPerFrame)();
    void (*renderCameras)();
    void (*rendererNotifyInvisible)();
    void (*updateAllRenderers)();
    void (*renderBatchModeUpdate)();
    void (*clearImmediateRenderers)();

    // Textures, render buffers and the screen.
    void (*asyncUploadTimeSlicedUpdate)();
    void (*textureStreamingUpdate)();
    void (*releaseTemporaryTextures)(int32_t unusedFrames);
    void (*updateCustomRenderTextures)();
    void (*drawSplashScreen)();
    bool (*screenExists)();
    void (*screenProcessMouseInWindow)();
    void (*screenUpdateResolution)();
    void (*screenDropFullScreenChange)();
    void (*screenSetOrientationBit)(int32_t bit, bool enabled);

    // Shell, displays and input.
    int32_t (*displayCount)();
    bool (*isDisplayActive)(int32_t display);
    void (*clearJoystickAxes)();
    void (*deliverPlatformEvents)();
    void (*processWebSendMessages)();
    void (*inputEndFrame)();
    bool (*touchSimulatesMouse)();
    void (*resetInputAxes)();
    void (*resetTouchesAndInputEvents)();
    void (*refreshShellState)();
    void (*refreshTargetFrameRate)();
    bool (*audioStaysPausedOnResume)();

    // Immediate-mode GUI, shaders and the render pipeline.
    void (*clearGUIEvents)();
    void (*shaderHandleErrors)();
    void (*renderPipelineFinishFrame)();

    // XR: xrExists null or false means no XR device.
    bool (*xrExists)();
    // False when the frame-timing query fails; the fallback then decides whether the frame's time
    // update runs (0 skips it).
    bool (*xrUpdateFrameTiming)();
    int32_t (*xrFrameTimingFallback)();
    bool (*xrTakesOverPresentation)();
    bool (*xrIsStereoRendering)();
    bool (*xrAllowsPauseChange)(int32_t from, int32_t to);
    void (*xrPauseChanged)(bool paused);

    // Audio and the Director.
    void (*setAudioPaused)(bool paused);
    void (*setDirectorPaused)(bool paused);

    // Loading and settings.
    void (*updatePreloading)();
    bool (*hasBuildSettings)();
    bool (*buildSettingsUsesMouseEvents)();
};

PlayerFrameServices& GetPlayerFrameServices();
