/*
 * Runs the player frame by frame for the shell, from loading the first scene to acting on a quit
 * or stop request. With a splash screen the scene streams in behind it, and frame steps go through
 * a loading path until the scene is active; after that each step is a plain PlayerLoop.
 * iPhonePlayerLoadApplication has to come first, since it sets up the state that the steps read.
 * Input is gathered by a separate entry point, which does nothing until the splash screen has
 * finished.
 */
#include "PlatformDependent/iPhonePlayer/IOSInputDevices.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/SplashScreen.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Misc/PlayerFrame.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Mono/AsyncOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
// The first scene: loaded, or streaming in through the pending operation.
bool s_FirstSceneLoaded = false;
// Owned here from LoadFirstSceneIfAllowed until FinishFirstSceneLoad releases it. Null means there
// is nothing to wait for.
AsyncOperation* s_PendingLoad = nullptr;
bool s_InputStarted = false;

void FinishFirstSceneLoad()
{
    s_PendingLoad->Release();
    s_PendingLoad = nullptr;
    s_FirstSceneLoaded = true;
    PlayerSplashScreen::SetPaused(false);
}

// While the splash screen shows, the load advances but may not activate. Once the fade begins,
// activation is allowed and the splash is paused until the scene is in.
void StepWhileFirstSceneLoads()
{
    if (PlayerSplashScreen::IsFadingOutOrDone())
    {
        // True for one step at most: the first pass allows activation, so later passes go straight
        // to the preload update.
        if (s_PendingLoad != nullptr && !s_PendingLoad->GetAllowSceneActivation())
        {
            s_PendingLoad->SetAllowSceneActivation(true);
            PlayerSplashScreen::SetPaused(true);
        }
        GetPreloadManager().UpdatePreloading();
        if (s_PendingLoad == nullptr || s_PendingLoad->IsDone())
        {
            if (s_PendingLoad != nullptr)
                FinishFirstSceneLoad();
            else
                s_FirstSceneLoaded = true;
            // The first full loop runs in the very step that completes the load, so this step
            // still produces its frame.
            PlayerLoop();
            return;
        }
        PlayerRenderFrame(true);
        return;
    }
    GetPreloadManager().UpdatePreloading();
    PlayerRenderFrame(true);
}
} // namespace

void iPhonePlayerLoadApplication()
{
    // The list the shell gave at start; changes later reach scripts with an update event.
    PublishDisplayListToScripts(false);
    // Without a splash screen to cover it, the scene is loaded at once and the first frame step
    // can run the full loop.
    if (!PlayerSplashScreen::IsEnabled() || GetIVRDevice() != nullptr)
    {
        LoadFirstSceneIfAllowed(false);
        s_FirstSceneLoaded = true;
    }
    else
    {
        s_PendingLoad = LoadFirstSceneIfAllowed(true);
        if (s_PendingLoad != nullptr)
            s_PendingLoad->SetAllowSceneActivation(false);
    }
    if (IsGfxDevice())
        GetGfxDevice().BeginFrameStats();
}

void iPhonePlayerFrameStep(bool skipRendering)
{
    SetBatchMode(skipRendering);
    SetShouldRenderThisFrame(!skipRendering);
    if (s_FirstSceneLoaded)
        PlayerLoop();
    else
        StepWhileFirstSceneLoads();

    // Read before the clean-up destroys the input manager.
    const InputManager* input = GetInputManagerPtr();
    const bool quit = input != nullptr && input->GetShouldQuit();
    const bool stop = input != nullptr && input->GetQuitRequested();
    // Quit wins when both are requested. Both clean up the engine, but a stop only ends the
    // display link and leaves the process running.
    if (quit)
    {
        iPhonePlayerCleanup();
        ShellQuit();
    }
    else if (stop)
    {
        iPhonePlayerCleanup();
        ShellDestroyDisplayLink();
    }
}

void iPhonePlayerProcessInput()
{
    if (GetPlayerPause() != kPlayerRunning || !PlayerSplashScreen::IsFinished())
        return;
    // On the first step that handles input, touches gathered during start-up and the splash screen
    // are dropped.
    if (!s_InputStarted)
    {
        ResetTouchesOnFocusLoss();
        s_InputStarted = true;
    }
    ShellReadGyroAndMotion();
    ShellReadAccelerometer();
    PollIOSInputDevices();
    // The touch step; the game controllers are polled at its end.
    UpdateInputDevices();
}

int32_t iPhonePlayerDefaultFrameRate()
{
    const int32_t target = GetPlayerTargetFrameRate();
    if (target >= 1)
        return target;
    // An XR device would give its own rate here; this build has none.
    return 30;
}
