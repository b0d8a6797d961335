/*
 * Implements the core steps of the player loop and stores them in the step slots, from which the
 * loop calls them. Many steps only forward to a service entry, a hook or a manager. The others are
 * tied together by shared frame state: the playing flag gates fixed updates, joystick clearing and
 * mouse events, the render flag gates drawing and frame-completion work, and the device's present
 * decision determines whether a drawn frame is shown at once or early in the next frame. Steps
 * that belong together, such as CheckTexFieldInput and ResetInputAxis, pass values through static
 * state, so their order within the frame matters.
 */
#include "Runtime/Misc/PlayerLoopCoreSteps.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/FixedBehaviourManager.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/BackgroundJobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Misc/PlayerFrame.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
// Textures kept in the render buffer pool this many frames without use are released.
const int32_t kTemporaryTextureUnusedFrames = 15;

// The touch-simulates-mouse flag as CheckTexFieldInput saw it, for ResetInputAxis.
bool s_TouchSimulatedMouseAtFrameStart = false;

// Returns the live table, so an entry that a subsystem stores or nulls later is seen at the next
// call.
const PlayerFrameServices& Services()
{
    return GetPlayerFrameServices();
}

// The present decision of the device; -1 without a device.
int32_t PresentDecision()
{
    // The callers test for 0 or 1, so -1 makes them neither present nor reset the frame
    // statistics.
    const PlayerFrameServices& services = Services();
    return services.deviceCanRenderThisFrame != nullptr ? services.deviceCanRenderThisFrame() : -1;
}

void CallHook(PlayerFrameHooks::Hook hook)
{
    if (hook != nullptr)
        hook();
}

void CallService(void (*service)())
{
    if (service != nullptr)
        service();
}

// The mask selects which kind of delayed call is run; the startup, fixed, dynamic and end-of-frame
// steps each pass their own.
void RunDelayedCalls(uint32_t mask)
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->Update(mask);
}

bool TouchSimulatesMouse()
{
    const PlayerFrameServices& services = Services();
    return services.touchSimulatesMouse != nullptr && services.touchSimulatesMouse();
}

// For static managed methods: the invocation gets no target object. A method that is null is
// skipped, so a missing managed class does not stop the frame.
void InvokeStatic(ScriptingMethodPtr method)
{
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.Invoke();
}

void InvokeOnBeforeRender()
{
    InvokeStatic(GetCoreScriptingClasses().application_InvokeOnBeforeRender);
}

// --- Initialization -------------------------------------------------------------------------------
void PlayerUpdateTime()
{
    const PlayerFrameServices& services = Services();
    // Only an existing XR device whose timing query reports failure gets to the fallback. If the
    // fallback is missing or answers 0, the whole step ends: neither the cameras' per-frame update
    // nor the time manager's update runs. Without an XR device, or without a timing entry, time
    // advances normally.
    if (services.xrExists != nullptr && services.xrExists() && services.xrUpdateFrameTiming != nullptr &&
        !services.xrUpdateFrameTiming())
    {
        if (services.xrFrameTimingFallback == nullptr || services.xrFrameTimingFallback() == 0)
            return;
    }
    // Runs ahead of the time update, so the cameras' update still sees the time values of the
    // previous frame.
    if (services.camerasNeedPerFrameUpdate != nullptr && services.camerasNeedPerFrameUpdate())
        CallService(services.updateCamerasPerFrame);
    if (TimeManager* time = GetTimeManagerPtr())
        time->Update();
}

void AsyncUploadTimeSlicedUpdate()
{
    CallService(Services().asyncUploadTimeSlicedUpdate);
}

// --- EarlyUpdate ----------------------------------------------------------------------------------
// The body of the core systems that do no work on this platform.
void Nothing() {}

void ExecuteMainThreadJobs()
{
    if (BackgroundJobQueue* queue = GetBackgroundJobQueue())
        queue->ExecuteMainThreadJobs();
}

void ProcessMouseInWindow()
{
    if (IsBatchMode())
        return;
    CallService(Services().screenProcessMouseInWindow);
}

// Shows a frame that was drawn earlier but held back. With a present decision of 0, the second
// frame is drawn and left pending by PresentAfterDraw, then presented here at the start of the
// third. PresentFrame clears the pending flag, so the same frame is not presented twice.
void PresentBeforeUpdate()
{
    if (IsBatchMode())
        return;
    if (PresentDecision() == 0 && IsPresentPending())
        PresentFrame();
}

// Counterpart of ProfilerEndFrame: the statistics are reset here when the decision is 0 and at the
// end of the frame when it is 1, in both cases after the point where that decision presents.
void ResetFrameStatsAfterPresent()
{
    if (PresentDecision() == 0)
        CallService(Services().deviceResetFrameStats);
}

void UpdateTextureStreamingManager()
{
    CallService(Services().textureStreamingUpdate);
}

void UpdatePreloading()
{
    CallService(Services().updatePreloading);
}

void RendererNotifyInvisible()
{
    if (ShouldRenderThisFrame())
        CallService(Services().rendererNotifyInvisible);
}

void PlayerCleanupCachedData()
{
    const PlayerFrameServices& services = Services();
    if (services.releaseTemporaryTextures != nullptr)
        services.releaseTemporaryTextures(kTemporaryTextureUnusedFrames);
    // The hook is read and tested in one step; without a registered function only the texture
    // release above takes place.
    if (PlayerFrameHooks::IndexedHook hook = GetPlayerFrameHooks().cleanupCachedData)
        hook(0);
}

// Outside play the axes are left as they are.
void UpdateInputManager()
{
    if (IsWorldPlayingThisFrame())
        CallService(Services().clearJoystickAxes);
}

void ScriptRunDelayedStartupFrame()
{
    RunDelayedCalls(StartupPass);
}

void DeliverIosPlatformEvents()
{
    CallService(Services().deliverPlatformEvents);
}

// --- FixedUpdate ----------------------------------------------------------------------------------
void ScriptRunBehaviourFixedUpdate()
{
    if (IsWorldPlayingThisFrame())
        GetFixedBehaviourManager().Update();
}

void ScriptRunDelayedFixedFrameRate()
{
    if (IsWorldPlayingThisFrame())
        RunDelayedCalls(FixedPass);
}

// --- PreUpdate ------------------------------------------------------------------------------------
void CheckTexFieldInput()
{
    // Remembered until ResetInputAxis at the end of the frame, which needs the earlier value to
    // notice a change made in between.
    s_TouchSimulatedMouseAtFrameStart = TouchSimulatesMouse();
}

void SendMouseEvents()
{
    const PlayerFrameServices& services = Services();
    // A missing build-settings entry counts as a no, so mouse events are sent only when the
    // settings explicitly ask for them.
    if (!IsWorldPlayingThisFrame() || services.buildSettingsUsesMouseEvents == nullptr ||
        !services.buildSettingsUsesMouseEvents())
        return;
    ScriptingMethodPtr method = GetCoreScriptingClasses().sendMouseEvents_DoSendMouseEvents;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddInt(1);
    invocation.Invoke();
}

// --- Update and PreLateUpdate ---------------------------------------------------------------------
void ScriptRunBehaviourUpdate()
{
    GetBehaviourManager().Update();
}

// Registered for both Update and PostLateUpdate, so the dynamic delayed calls get two passes per
// frame. Unlike the fixed pass, it does not depend on the playing flag.
void ScriptRunDelayedDynamicFrameRate()
{
    RunDelayedCalls(DynamicPass);
}

void ScriptRunDelayedTasks()
{
    InvokeExecuteSynchronizationContextTasks();
}

void ScriptRunBehaviourLateUpdate()
{
    GetLateBehaviourManager().Update();
}

// --- PostLateUpdate -------------------------------------------------------------------------------
void PlayerSendFrameStarted()
{
    const PlayerFrameHooks& hooks = GetPlayerFrameHooks();
    CallHook(hooks.xrFrameStarted);
    CallHook(hooks.frameStartedSecond);
    CallHook(hooks.frameStartedThird);
    // Comes last, so the managed before-render callbacks run after the three hooks above have done
    // their work.
    CallHook(hooks.beforeRender);
}

void PlayerUpdateCanvases()
{
    const PlayerFrameHooks& hooks = GetPlayerFrameHooks();
    // The two hooks are independent: either one runs even when the other is not registered.
    CallHook(hooks.beforeUpdateCanvases);
    CallHook(hooks.updateCanvases);
}

void UpdateCustomRenderTextures()
{
    const PlayerFrameServices& services = Services();
    // A null deviceIsValidState means there is no device, so the textures are updated only for a
    // device that exists and reports a valid state.
    if (ShouldRenderThisFrame() && services.deviceIsValidState != nullptr && services.deviceIsValidState())
        CallService(services.updateCustomRenderTextures);
}

void UpdateAllRenderers()
{
    CallService(Services().updateAllRenderers);
}

void ProcessWebSendMessages()
{
    CallService(Services().processWebSendMessages);
}

void PlayerEmitCanvasGeometry()
{
    const PlayerFrameHooks& hooks = GetPlayerFrameHooks();
    CallHook(hooks.beforeEmitCanvasGeometry);
    CallHook(hooks.emitCanvasGeometry);
}

// Draws without presenting; that is left to PresentAfterDraw or to PresentBeforeUpdate of the next
// frame. In batch mode BatchModeUpdate takes its place, so at most one of the two does work in a
// frame.
void FinishFrameRendering()
{
    if (!ShouldRenderThisFrame() || IsBatchMode())
        return;
    // The render pipeline's begin-frame event, before any camera of the frame renders.
    InvokeStatic(GetCoreScriptingClasses().renderPipeline_InvokeBeginFrameRendering);
    PlayerRenderFrame(false);
}

void BatchModeUpdate()
{
    if (ShouldRenderThisFrame() && IsBatchMode())
        CallService(Services().renderBatchModeUpdate);
}

void PlayerSendFrameComplete()
{
    // On a frame that is not rendered the end-of-frame delayed calls are not run either; they wait
    // for a later frame that is.
    if (!ShouldRenderThisFrame())
        return;
    RunDelayedCalls(EndOfFramePass);
    CallHook(GetPlayerFrameHooks().xrFrameComplete);
}

void PresentAfterDraw()
{
    // Returning here leaves the first-present flag untouched, so skipped frames do not use it up.
    if (!ShouldRenderThisFrame() || IsBatchMode())
        return;
    const PlayerFrameServices& services = Services();
    // Read before deviceEndFrame, so ending the frame cannot alter the decision used below.
    const int32_t decision = PresentDecision();
    if (services.deviceIsThreaded != nullptr && services.deviceIsThreaded())
        CallService(services.deviceEndFrame);
    // Decision 1 presents every drawn frame here. Decision 0 does so only for the first one, which
    // would otherwise not appear until the next frame; later ones wait for PresentBeforeUpdate.
    // With -1 nothing is presented.
    if (decision == 1 || (decision == 0 && IsFirstPresent()))
        PresentFrame();
    SetFirstPresent(false);
}

void ClearImmediateRenderers()
{
    CallService(Services().clearImmediateRenderers);
}

void PlayerSendFramePostPresent()
{
    if (!ShouldRenderThisFrame())
        return;
    if (PlayerFrameHooks::IndexedHook hook = GetPlayerFrameHooks().xrFramePostPresent)
        hook(0);
}

void UpdateResolution()
{
    CallService(Services().screenUpdateResolution);
}

void InputEndFrame()
{
    CallService(Services().inputEndFrame);
}

void GUIClearEvents()
{
    CallService(Services().clearGUIEvents);
}

void ShaderHandleErrors()
{
    CallService(Services().shaderHandleErrors);
}

void ResetInputAxis()
{
    // Resets the axes only when simulation was switched on during this frame: off at
    // CheckTexFieldInput and on now. If it was on both times, or has been switched off, the axes
    // keep their values.
    if (TouchSimulatesMouse() && !s_TouchSimulatedMouseAtFrameStart)
        CallService(Services().resetInputAxes);
}

void MemoryFrameMaintenance()
{
    GetMemoryManager().FrameMaintenance(false);
}

void ProfilerEndFrame()
{
    // Covers only frames presented by PresentAfterDraw under decision 1; for decision 0 the
    // statistics must last until ResetFrameStatsAfterPresent in the next frame.
    if (PresentDecision() == 1)
        CallService(Services().deviceResetFrameStats);
}
} // namespace

// Can run before or after the default tree is built, since the tree refers to the slots by
// address. Slots not named here keep their content, and the loop passes over those that are null.
// It also installs the beforeRender hook, replacing any function stored there before.
void RegisterPlayerLoopStepCallbacks()
{
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
// The phase is part of the slot name because one system name can occur in two phases, as
// ClearLines does in EarlyUpdate and FixedUpdate. A name without a matching enumerator fails to
// compile.
#define CORE_STEP(phase, system, function) slots[kPlayerLoopSystem_##phase##_##system] = &function;
    // Each line fills its own slot, so the order of these lines has no effect on the order in
    // which the steps run.
    CORE_STEP(Initialization, PlayerUpdateTime, PlayerUpdateTime)
    CORE_STEP(Initialization, AsyncUploadTimeSlicedUpdate, AsyncUploadTimeSlicedUpdate)
    CORE_STEP(EarlyUpdate, GpuTimestamp, Nothing)
    CORE_STEP(EarlyUpdate, ExecuteMainThreadJobs, ExecuteMainThreadJobs)
    CORE_STEP(EarlyUpdate, ProcessMouseInWindow, ProcessMouseInWindow)
    CORE_STEP(EarlyUpdate, ClearLines, Nothing)
    CORE_STEP(EarlyUpdate, PresentBeforeUpdate, PresentBeforeUpdate)
    CORE_STEP(EarlyUpdate, ResetFrameStatsAfterPresent, ResetFrameStatsAfterPresent)
    CORE_STEP(EarlyUpdate, UpdateTextureStreamingManager, UpdateTextureStreamingManager)
    CORE_STEP(EarlyUpdate, UpdatePreloading, UpdatePreloading)
    CORE_STEP(EarlyUpdate, RendererNotifyInvisible, RendererNotifyInvisible)
    CORE_STEP(EarlyUpdate, PlayerCleanupCachedData, PlayerCleanupCachedData)
    CORE_STEP(EarlyUpdate, UpdateInputManager, UpdateInputManager)
    CORE_STEP(EarlyUpdate, ScriptRunDelayedStartupFrame, ScriptRunDelayedStartupFrame)
    CORE_STEP(EarlyUpdate, DeliverIosPlatformEvents, DeliverIosPlatformEvents)
    CORE_STEP(FixedUpdate, ClearLines, Nothing)
    CORE_STEP(FixedUpdate, ScriptRunBehaviourFixedUpdate, ScriptRunBehaviourFixedUpdate)
    CORE_STEP(FixedUpdate, ScriptRunDelayedFixedFrameRate, ScriptRunDelayedFixedFrameRate)
    CORE_STEP(PreUpdate, CheckTexFieldInput, CheckTexFieldInput)
    CORE_STEP(PreUpdate, SendMouseEvents, SendMouseEvents)
    CORE_STEP(Update, ScriptRunBehaviourUpdate, ScriptRunBehaviourUpdate)
    CORE_STEP(Update, ScriptRunDelayedDynamicFrameRate, ScriptRunDelayedDynamicFrameRate)
    CORE_STEP(Update, ScriptRunDelayedTasks, ScriptRunDelayedTasks)
    CORE_STEP(PreLateUpdate, ScriptRunBehaviourLateUpdate, ScriptRunBehaviourLateUpdate)
    CORE_STEP(PostLateUpdate, PlayerSendFrameStarted, PlayerSendFrameStarted)
    CORE_STEP(PostLateUpdate, ScriptRunDelayedDynamicFrameRate, ScriptRunDelayedDynamicFrameRate)
    CORE_STEP(PostLateUpdate, PlayerUpdateCanvases, PlayerUpdateCanvases)
    CORE_STEP(PostLateUpdate, UpdateCustomRenderTextures, UpdateCustomRenderTextures)
    CORE_STEP(PostLateUpdate, UpdateAllRenderers, UpdateAllRenderers)
    CORE_STEP(PostLateUpdate, ProcessWebSendMessages, ProcessWebSendMessages)
    CORE_STEP(PostLateUpdate, PlayerEmitCanvasGeometry, PlayerEmitCanvasGeometry)
    CORE_STEP(PostLateUpdate, FinishFrameRendering, FinishFrameRendering)
    CORE_STEP(PostLateUpdate, BatchModeUpdate, BatchModeUpdate)
    CORE_STEP(PostLateUpdate, PlayerSendFrameComplete, PlayerSendFrameComplete)
    CORE_STEP(PostLateUpdate, PresentAfterDraw, PresentAfterDraw)
    CORE_STEP(PostLateUpdate, ClearImmediateRenderers, ClearImmediateRenderers)
    CORE_STEP(PostLateUpdate, PlayerSendFramePostPresent, PlayerSendFramePostPresent)
    CORE_STEP(PostLateUpdate, UpdateResolution, UpdateResolution)
    CORE_STEP(PostLateUpdate, InputEndFrame, InputEndFrame)
    CORE_STEP(PostLateUpdate, TriggerEndOfFrameCallbacks, TriggerEndOfFrameCallbacks)
    CORE_STEP(PostLateUpdate, GUIClearEvents, GUIClearEvents)
    CORE_STEP(PostLateUpdate, ShaderHandleErrors, ShaderHandleErrors)
    CORE_STEP(PostLateUpdate, ResetInputAxis, ResetInputAxis)
    CORE_STEP(PostLateUpdate, MemoryFrameMaintenance, MemoryFrameMaintenance)
    CORE_STEP(PostLateUpdate, ProfilerEndFrame, ProfilerEndFrame)
#undef CORE_STEP
    GetPlayerFrameHooks().beforeRender = &InvokeOnBeforeRender;
}
