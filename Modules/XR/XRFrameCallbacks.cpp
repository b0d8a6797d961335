#include "Modules/XR/XRFrameCallbacks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<XRFrameCallbacks> s_Callbacks(kMemVR, "XRFrameCallbacks", "VR");

// Every hook goes through the global: a hook may run before start-up created the object.
void XREarlyUpdate()
{
    XRFrameCallbacks& callbacks = GetXRFrameCallbacks();
    callbacks.earlyUpdateFirst.Invoke();
    callbacks.earlyUpdate.Invoke();
}

void XRUpdate()
{
    GetXRFrameCallbacks().update.Invoke();
}

void XRFixedUpdate()
{
    GetXRFrameCallbacks().fixedUpdate.Invoke();
}

void XRFrameStarted()
{
    XRFrameCallbacks& callbacks = GetXRFrameCallbacks();
    // The fence stalls the main thread until the device drains; only providers that asked for an
    // idle device pay for it.
    if (callbacks.frameStartedSynced.GetCount() != 0)
    {
        GfxDevice& device = GetGfxDevice();
        device.EndGraphicsJobsFrame(kGfxJobsSyncWaitForPresent);
        device.WaitOnCPUFence(device.InsertCPUFence());
        callbacks.frameStartedSynced.Invoke();
    }
    callbacks.frameStarted.Invoke();
}

void XRFrameComplete()
{
    GetXRFrameCallbacks().frameComplete.Invoke();
}

void XRFramePostPresent(int32_t)
{
    GetXRFrameCallbacks().framePostPresent.Invoke();
}

void XRPauseChanged(bool paused)
{
    GetXRFrameCallbacks().pauseChanged.Invoke(paused);
}

// Created before the XR input objects, which register into the arrays.
StaticInitRegistration s_EarlyCreation([](void*) { GetXRFrameCallbacks(); }, nullptr, -100);
} // namespace

XRFrameCallbacks::XRFrameCallbacks(MemLabelId)
{
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    loop.steps[kPlayerLoopSystem_Initialization_XREarlyUpdate] = &XREarlyUpdate;
    loop.steps[kPlayerLoopSystem_EarlyUpdate_XRUpdate] = &XRUpdate;
    loop.steps[kPlayerLoopSystem_FixedUpdate_XRFixedUpdate] = &XRFixedUpdate;
    loop.hooks.xrFrameStarted = &XRFrameStarted;
    loop.hooks.xrFrameComplete = &XRFrameComplete;
    loop.hooks.xrFramePostPresent = &XRFramePostPresent;
    GetGlobalCallbacks().playerPauseChanged.Register(&XRPauseChanged);
}

// Unbinds only what is still ours, so a hook never brings the object back after clean-up.
XRFrameCallbacks::~XRFrameCallbacks()
{
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    PlayerLoopStepFunction& early = loop.steps[kPlayerLoopSystem_Initialization_XREarlyUpdate];
    if (early == &XREarlyUpdate)
        early = nullptr;
    PlayerLoopStepFunction& update = loop.steps[kPlayerLoopSystem_EarlyUpdate_XRUpdate];
    if (update == &XRUpdate)
        update = nullptr;
    PlayerLoopStepFunction& fixed = loop.steps[kPlayerLoopSystem_FixedUpdate_XRFixedUpdate];
    if (fixed == &XRFixedUpdate)
        fixed = nullptr;
    if (loop.hooks.xrFrameStarted == &XRFrameStarted)
        loop.hooks.xrFrameStarted = nullptr;
    if (loop.hooks.xrFrameComplete == &XRFrameComplete)
        loop.hooks.xrFrameComplete = nullptr;
    if (loop.hooks.xrFramePostPresent == &XRFramePostPresent)
        loop.hooks.xrFramePostPresent = nullptr;
    GetGlobalCallbacks().playerPauseChanged.Unregister(&XRPauseChanged);
}

XRFrameCallbacks& GetXRFrameCallbacks()
{
    return s_Callbacks.Get();
}

XRFrameCallbacks* GetXRFrameCallbacksIfCreated()
{
    return s_Callbacks.GetIfCreated();
}
