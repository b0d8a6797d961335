/*
 * Changes the player's pause, focus and frame-rate state, and draws and presents frames. The work
 * goes through tables of optional functions, where a missing entry skips its step or takes a
 * default. Pause and focus each drive their own orientation bit and store the new state before
 * telling listeners, so those read the new value. Rendering leaves a present-pending flag set,
 * which PresentFrame clears once the device has been asked to present.
 */
#include "Runtime/Misc/PlayerFrame.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Bits of the screen manager's allowed-orientation state that pause and focus drive.
const int32_t kOrientationBitRunning = 1;
const int32_t kOrientationBitFocused = 4;

bool HasXRDevice(const PlayerFrameServices& services)
{
    return services.xrExists != nullptr && services.xrExists();
}

bool HasBuildSettings(const PlayerFrameServices& services)
{
    return services.hasBuildSettings != nullptr && services.hasBuildSettings();
}

void SetScreenOrientationBit(const PlayerFrameServices& services, int32_t bit, bool enabled)
{
    if (services.screenSetOrientationBit != nullptr)
        services.screenSetOrientationBit(bit, enabled);
}

void DrawDisplayOverlays(const PlayerFrameServices& services, int32_t display)
{
    // The splash screen comes after the hook, so it lands on top of what the hook draws.
    PlayerFrameHooks& hooks = GetPlayerFrameHooks();
    if (hooks.afterDisplayCameras != nullptr)
        hooks.afterDisplayCameras(display);
    if (services.drawSplashScreen != nullptr)
        services.drawSplashScreen();
}
} // namespace

void SetPlayerPause(int32_t state, bool notify)
{
    const PlayerFrameServices& services = GetPlayerFrameServices();
    const int32_t current = GetPlayerPause();
    // The XR device can veto the change before anything has been touched.
    if (HasXRDevice(services) && services.xrAllowsPauseChange != nullptr &&
        !services.xrAllowsPauseChange(current, state))
        return;
    // A plain pause does not replace one made by the application, while the reverse change goes
    // through.
    if (state == current || (state == kPlayerPaused && current == kPlayerPausedByApplication))
        return;
    // Without build settings the request is dropped and the stored pause state stays as it was.
    if (!HasBuildSettings(services))
        return;

    const bool resuming = state == kPlayerRunning;
    // True for either kind of pause. On resume it is false unless the audio service asks to stay
    // paused, and the director follows the same value.
    const bool stayPaused =
        !resuming || (services.audioStaysPausedOnResume != nullptr && services.audioStaysPausedOnResume());
    if (services.setAudioPaused != nullptr)
        services.setAudioPaused(stayPaused);
    if (services.setDirectorPaused != nullptr)
        services.setDirectorPaused(stayPaused);
    // Runs for each accepted change, pauses included.
    if (TimeManager* time = GetTimeManagerPtr())
        time->DidUnpause();

    if (state == kPlayerPausedByApplication && services.screenDropFullScreenChange != nullptr)
        services.screenDropFullScreenChange();
    SetScreenOrientationBit(services, kOrientationBitRunning, resuming);
    if (resuming)
    {
        InputResumeHook();
        if (services.refreshShellState != nullptr)
            services.refreshShellState();
        // The refresh may have cleared it again.
        SetScreenOrientationBit(services, kOrientationBitRunning, true);
    }

    // Stored only now, so the services called above still read the old state.
    SetPlayerPauseRaw(state);
    // A plain pause is silent. Going from running to paused and back therefore reports only false
    // on the resume, whereas a pause by the application reports true first.
    if ((state == kPlayerRunning || state == kPlayerPausedByApplication) && notify)
    {
        const bool paused = state == kPlayerPausedByApplication;
        GetGlobalCallbacks().playerPauseChanged.Invoke(paused);
        if (HasXRDevice(services) && services.xrPauseChanged != nullptr)
            services.xrPauseChanged(paused);
    }
}

void SetPlayerFocus(bool focused, bool force)
{
    const PlayerFrameServices& services = GetPlayerFrameServices();
    // Done ahead of the early return, so the orientation bit follows the focus even when the
    // stored focus does not change.
    if (services.screenExists != nullptr && services.screenExists())
        SetScreenOrientationBit(services, kOrientationBitFocused, focused);
    // force repeats the notifications for an unchanged focus, but does not override missing build
    // settings.
    if (!HasBuildSettings(services) || (focused == GetPlayerHasFocus() && !force))
        return;

    SetPlayerHasFocusRaw(focused);
    // Touches and input events are reset before listeners hear of the lost focus, so they do not
    // see input left from before.
    if (!focused && services.resetTouchesAndInputEvents != nullptr)
        services.resetTouchesAndInputEvents();
    InvokeApplicationFocusChanged(focused);
    SendMessageToAllGameObjects(EngineMessages::OnApplicationFocus,
                                MessageData::FromBool(&TypeRecords::PseudoType_bool, focused));
}

void SetTargetFrameRate(int32_t rate)
{
    // Stored before the refresh, so a refresh that reads the rate gets the new one.
    SetTargetFrameRateRaw(rate);
    const PlayerFrameServices& services = GetPlayerFrameServices();
    if (services.refreshTargetFrameRate != nullptr)
        services.refreshTargetFrameRate();
}

void PlayerRenderFrame(bool present)
{
    const PlayerFrameServices& services = GetPlayerFrameServices();
    // Without a device there is nothing to draw into.
    if (services.deviceIsValidState == nullptr)
        return;
    // A successful recovery is checked again before drawing. A failed one gives up the frame
    // before the present-pending flag is touched.
    while (!services.deviceIsValidState())
    {
        if (services.deviceRecover == nullptr || !services.deviceRecover())
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }

    if (services.deviceSetLinearColorSpace != nullptr)
        services.deviceSetLinearColorSpace(services.isLinearColorSpace != nullptr && services.isLinearColorSpace());
    if (services.renderCameras != nullptr)
        services.renderCameras();
    if (services.deviceSetBackBufferActive != nullptr)
        services.deviceSetBackBufferActive();
    const bool threaded = services.deviceIsThreaded != nullptr && services.deviceIsThreaded();
    if (!threaded && services.deviceBeginFrame != nullptr)
        services.deviceBeginFrame();

    // The main display always exists; the shell reports the others once it knows them.
    const int32_t displays = services.displayCount != nullptr ? services.displayCount() : 1;
    PlayerFrameHooks& hooks = GetPlayerFrameHooks();
    // Without a display count only display 0 is visited.
    for (int32_t display = 0; display < displays; ++display)
    {
        if (services.isDisplayActive != nullptr && !services.isDisplayActive(display))
            continue;
        if (services.deviceSetDisplaySurfaces != nullptr)
            services.deviceSetDisplaySurfaces(display);
        if (hooks.beforeDisplayCameras != nullptr)
            hooks.beforeDisplayCameras(display);

        // Overlays are drawn with sRGB writing off, and the previous setting is put back
        // afterwards so that it does not leak into the next display.
        const bool sRGBWrite = services.deviceGetSRGBWrite != nullptr && services.deviceGetSRGBWrite();
        if (services.deviceSetSRGBWrite != nullptr)
            services.deviceSetSRGBWrite(false);
        const bool stereo =
            HasXRDevice(services) && services.xrIsStereoRendering != nullptr && services.xrIsStereoRendering();
        DrawDisplayOverlays(services, display);
        // In stereo the overlays are drawn a second time for eye 1, so the hook after the cameras
        // runs twice for this display. Eye 0 is selected again before moving on.
        if (stereo)
        {
            if (services.deviceSetStereoEye != nullptr)
                services.deviceSetStereoEye(1);
            DrawDisplayOverlays(services, display);
            if (services.deviceSetStereoEye != nullptr)
                services.deviceSetStereoEye(0);
        }
        if (services.deviceSetSRGBWrite != nullptr)
            services.deviceSetSRGBWrite(sRGBWrite);
    }

    if (services.endGraphicsJobs != nullptr)
        services.endGraphicsJobs();
    // The loop may have left another display's surfaces selected, so the back buffer is made
    // active again before the pipeline finishes the frame.
    if (services.deviceSetBackBufferActive != nullptr)
        services.deviceSetBackBufferActive();
    if (services.renderPipelineFinishFrame != nullptr)
        services.renderPipelineFinishFrame();

    // Set even when present is false, which leaves the frame waiting for a separate PresentFrame
    // call.
    SetPresentPending(true);
    if (present)
    {
        if (services.deviceEndFrame != nullptr)
            services.deviceEndFrame();
        PresentFrame();
    }
}

void PresentFrame()
{
    const PlayerFrameServices& services = GetPlayerFrameServices();
    // When the XR device presents by itself, this returns early and the pending flag keeps its
    // value.
    if (HasXRDevice(services) && services.xrTakesOverPresentation != nullptr && services.xrTakesOverPresentation())
        return;
    if (services.deviceSetInvertProjectionMatrix != nullptr)
        services.deviceSetInvertProjectionMatrix(false);
    if (services.devicePresentFrame != nullptr)
        services.devicePresentFrame(-1);
    SetPresentPending(false);
}
