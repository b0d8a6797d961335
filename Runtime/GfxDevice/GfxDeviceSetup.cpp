/*
 * Brings graphics up and decides which device runs and in which threading mode.
 * InitializeGfxDevice turns the boot options into a requested mode, maps the shell's API to a
 * renderer and hands over to CreateGfxDevice. That narrows the mode to what the renderer supports,
 * and CreateClientGfxDevice then picks a real back end or the client factory by it. The mode, the
 * factories and the start-up hooks are file statics shared by these functions, so a factory or
 * hook has to be registered before the step that uses it.
 */
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCallbacks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Jobs/ProcessorCount.h"
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Misc/BootConfigBoolParameter.h"
#include "Runtime/Misc/BootConfigTextParameter.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Profiler/ProfilerCategory.h"
#include "Runtime/Profiler/ProfilerMarkerRecord.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/StringUtilities.h"
#include <utility>

ProfilerMarkerRecord gRenderLoopDeviceIdleMarker;

namespace
{
GfxDeviceGLESFactory s_GLESFactory = nullptr;
GfxDeviceMetalFactory s_MetalFactory = nullptr;
ClientGfxDeviceFactory s_ClientFactory = nullptr;
// Zero-initialised, so each hook counts as absent until its layer fills it in.
GfxDeviceStartupHooks s_StartupHooks = {};
int32_t s_ThreadingMode = kGfxThreadingModeDirect;

// The graphics boot options. The jobs options are registered for the boot configuration's sake;
// nothing in the engine reads them.
BootConfigBoolParameter s_EnableGfxJobs(GetBootConfig(), "gfx-enable-gfx-jobs", false);
BootConfigBoolParameter s_EnableNativeGfxJobs(GetBootConfig(), "gfx-enable-native-gfx-jobs", false);
BootConfigBoolParameter s_DisableMTRendering(GetBootConfig(), "gfx-disable-mt-rendering", false);
BootConfigTextParameter s_ForceGfxJobs(GetBootConfig(), "force-gfx-jobs", nullptr);
BootConfigBoolParameter s_ForceGfxDirect(GetBootConfig(), "force-gfx-direct", false);
BootConfigBoolParameter s_ForceGfxST(GetBootConfig(), "force-gfx-st", false);
BootConfigBoolParameter s_ForceGfxMT(GetBootConfig(), "force-gfx-mt", false);
BootConfigTextParameter s_GfxJobsSync(GetBootConfig(), "gfx-jobs-sync", nullptr);

// Once per process, during static construction (the static-initialiser list runs again after a clean-up).
struct GfxDeviceModuleDeclarations
{
    GfxDeviceModuleDeclarations()
    {
        ProfilerMarkerRecord::Init(gRenderLoopDeviceIdleMarker, kProfilerCategoryRender, "RenderLoopDevice.Idle", 0);
        // The texture-id table exists before any device or texture and outlives them.
        GetTextureIdMap();
    }
};
GfxDeviceModuleDeclarations s_GfxDeviceModuleDeclarations;

// The OpenGL ES codes 8, 11 and 17 are not in this list, so GetGfxThreadingMode gives them direct
// mode even when a boot option forces threading. Metal (16) is in it and can keep a client mode.
bool IsThreadableRenderer(int32_t renderer)
{
    switch (renderer)
    {
    case 2:
    case 4:
    case 13:
    case 14:
    case 16:
    case 18:
    case 21:
    case 22:
    case 23:
        return true;
    default:
        return false;
    }
}

void EndGraphicsJobsAfterScriptUpdate()
{
    // The step stays in the player loop's table once installed, so it checks for a current device
    // each time it runs.
    if (IsGfxDevice())
        GetGfxDevice().EndGraphicsJobsFrame(kGfxJobsSyncAfterScriptUpdate);
}

void EndGraphicsJobsAfterScriptLateUpdate()
{
    if (IsGfxDevice())
        GetGfxDevice().EndGraphicsJobsFrame(kGfxJobsSyncAfterScriptLateUpdate);
}
} // namespace

GfxDeviceGLESFactory RegisterGfxDeviceGLESFactory(GfxDeviceGLESFactory factory)
{
    // Passing null unregisters the back end; CreateGfxDeviceGLES then returns null again.
    return std::exchange(s_GLESFactory, factory);
}

GfxDeviceMetalFactory RegisterGfxDeviceMetalFactory(GfxDeviceMetalFactory factory)
{
    return std::exchange(s_MetalFactory, factory);
}

ClientGfxDeviceFactory RegisterClientGfxDeviceFactory(ClientGfxDeviceFactory factory)
{
    return std::exchange(s_ClientFactory, factory);
}

GfxDevice* CreateGfxDeviceGLES(GfxDeviceRenderer renderer)
{
    return s_GLESFactory != nullptr ? s_GLESFactory(renderer) : nullptr;
}

GfxDevice* CreateGfxDeviceMetal()
{
    return s_MetalFactory != nullptr ? s_MetalFactory() : nullptr;
}

GfxDeviceStartupHooks& GetGfxDeviceStartupHooks()
{
    return s_StartupHooks;
}

int32_t GetSelectedRenderingAPI()
{
    // Without the hook the answer is kShellAPINone, which sends InitializeGfxDevice to the null
    // device.
    return s_StartupHooks.getSelectedRenderingAPI != nullptr ? s_StartupHooks.getSelectedRenderingAPI() : kShellAPINone;
}

int32_t GetCurrentGfxThreadingMode()
{
    return s_ThreadingMode;
}

void SetGfxThreadingMode(int32_t mode)
{
    s_ThreadingMode = mode;
}

int32_t GetRequestedGfxThreadingMode()
{
    // The force options are tested in a fixed order, and the first one set wins: with both
    // force-gfx-direct and force-gfx-mt on, the result is direct. They also override the core
    // count and the kind of run tested below.
    if (s_ForceGfxDirect.Get())
        return kGfxThreadingModeDirect;
    if (s_ForceGfxST.Get())
        return kGfxThreadingModeNonThreadedClient;
    if (s_ForceGfxMT.Get())
        return kGfxThreadingModeThreaded;
    // An ordinary interactive run renders threaded where there are cores for it; batch, automated
    // and test runs keep the client but no render thread.
    if (IsRunningInteractively())
    {
        // A single-core machine gets direct mode here even without gfx-disable-mt-rendering.
        if (s_DisableMTRendering.Get() || GetProcessorCount() < 2)
            return kGfxThreadingModeDirect;
        return kGfxThreadingModeThreaded;
    }
    return kGfxThreadingModeNonThreadedClient;
}

int32_t GetGfxThreadingMode(int32_t requestedMode, int32_t renderer)
{
    // A renderer that cannot be threaded is direct whatever was asked, so this test comes before
    // any mapping of the requested mode.
    if (renderer < 2 || renderer > 23 || !IsThreadableRenderer(renderer))
        return kGfxThreadingModeDirect;
    if (requestedMode == kGfxThreadingModeClient4)
    {
        // Requested mode 4 survives only for these renderers; other threadable ones drop to 3. For
        // example, mode 4 stays 4 for renderer 21 but becomes 3 for renderer 16, while a request
        // for mode 2 passes unchanged for both.
        const bool keepsMode4 = renderer == 13 || renderer == 18 || renderer == 21 || renderer == 22 || renderer == 23;
        return keepsMode4 ? kGfxThreadingModeClient4 : kGfxThreadingModeClient3;
    }
    return requestedMode;
}

bool IsGfxDeviceGLESFactoryRegistered()
{
    return s_GLESFactory != nullptr;
}

bool IsGfxDeviceMetalFactoryRegistered()
{
    return s_MetalFactory != nullptr;
}

GfxDevice* CreateRealGfxDevice(GfxDeviceRenderer renderer)
{
    // Set before the factory runs, so the calling thread is already the recorded owner while the
    // back end is being built. It stays recorded even if no device results.
    SetRealGfxDeviceThreadOwnership(CurrentThread::GetID());
    switch (renderer)
    {
    case kGfxRendererOpenGLES20:
    case kGfxRendererOpenGLES3x:
    case kGfxRendererOpenGLESOther:
        return CreateGfxDeviceGLES(renderer);
    case kGfxRendererMetal:
        return CreateGfxDeviceMetal();
    default:
        return nullptr;
    }
}

GfxDevice* CreateClientGfxDevice(GfxDeviceRenderer renderer, uint32_t flags)
{
    const int32_t mode = s_ThreadingMode;
    // In these two modes there is no client in between, so the caller gets the real device itself
    // and it must also be registered as such. A failed creation leaves the registered real device
    // untouched.
    if (mode == kGfxThreadingModeDirect || mode == kGfxThreadingModeDirectConcurrent)
    {
        GfxDevice* device = CreateRealGfxDevice(renderer);
        if (device != nullptr)
        {
            SetRealGfxDevice(device);
            SetRealGfxDeviceThreadOwnership(CurrentThread::GetID());
        }
        return device;
    }
    return s_ClientFactory != nullptr ? s_ClientFactory(renderer, flags) : nullptr;
}

GfxDevice* CreateGfxDevice(GfxDeviceRenderer renderer, uint32_t flags)
{
    const int32_t previousMode = s_ThreadingMode;
    // The mode has to be stored before the next call, because CreateClientGfxDevice reads it from
    // the static and not from a parameter. With mode 2 requested, renderer 11 stores 0 and takes
    // the direct path.
    s_ThreadingMode = GetGfxThreadingMode(previousMode, renderer);
    GfxDevice* device = CreateClientGfxDevice(renderer, flags);
    if (device == nullptr)
        s_ThreadingMode = previousMode;
    return device;
}

void InitGfxJobsSyncPoint(GfxDevice& device)
{
    // The device's own default stands when the option is absent or matches none of the words.
    GfxJobsSyncPoint syncPoint = device.GetDefaultGfxJobsSyncPoint();
    const char* value = s_GfxJobsSync.Get();
    if (value != nullptr)
    {
        // The position of each word is its GfxJobsSyncPoint value, so the order must follow the
        // enum: "after-script-late-update" is entry 2 and gives kGfxJobsSyncAfterScriptLateUpdate.
        // Case is ignored in the comparison.
        static const char* const kWords[] = {"end-of-frame", "after-script-update", "after-script-late-update",
                                             "wait-for-present"};
        for (int32_t i = 0; i < 4; ++i)
        {
            if (StrICmp(value, kWords[i]) == 0)
                syncPoint = static_cast<GfxJobsSyncPoint>(i);
        }
    }
    device.SetGfxJobsSyncPoint(syncPoint);
}

GfxDeviceRenderer GetRendererForShellGraphicsAPI(int32_t shellAPI)
{
    switch (shellAPI)
    {
    case kShellAPIOpenGLES2:
        return kGfxRendererOpenGLES20;
    case kShellAPIOpenGLES3:
        return kGfxRendererOpenGLES3x;
    case kShellAPIMetal:
        return kGfxRendererMetal;
    default:
        // CreateRealGfxDevice has no back end for this code and returns null for it.
        return kGfxRendererNone;
    }
}

GfxDevice* InitializeGfxDevice()
{
    // Stored before the callbacks run, so that they can already read the requested mode.
    // CreateGfxDevice may still lower it for the renderer.
    s_ThreadingMode = GetRequestedGfxThreadingMode();
    GetGlobalCallbacks().beforeGraphicsDeviceCreated.Invoke();

    // A reference, not a copy: hooks filled in by the callbacks invoked further down are still
    // seen by the tests that follow them.
    const GfxDeviceStartupHooks& hooks = s_StartupHooks;
    const int32_t shellAPI = GetSelectedRenderingAPI();
    GfxDevice* device = nullptr;
    if (shellAPI == kShellAPINone)
    {
        // The shell found no API it could start: the engine runs on the null device, directly.
        s_ThreadingMode = kGfxThreadingModeDirect;
        device = CreateNullGfxDevice();
    }
    else
        device = CreateGfxDevice(GetRendererForShellGraphicsAPI(shellAPI), 0);
    // Leaves before anything is made current, so after a failure no initialize callback, hook or
    // player loop step has been set going from here.
    if (device == nullptr)
        return nullptr;

    InitGfxJobsSyncPoint(*device);
    SetGfxDevice(device);
    // The null device did not pass through CreateClientGfxDevice, so this is where it is
    // registered as the real device. For a direct back end it repeats the same registration.
    if (s_ThreadingMode == kGfxThreadingModeDirect)
    {
        SetRealGfxDevice(device);
        SetRealGfxDeviceThreadOwnership(CurrentThread::GetID());
    }

    // The shared caps are completed before the callbacks and hooks run, since the choice of the
    // upload buffer pool below depends on them.
    GetGraphicsCapsForUpdate().SharedCapsPostInitialize();
    GetGfxDeviceCallbacks().initialize.Invoke();
    if (hooks.createRendererGlobals != nullptr)
        hooks.createRendererGlobals();
    if (GetGraphicsCaps().useFencedUploadBufferPool && hooks.createFencedUploadBufferPool != nullptr)
        hooks.createFencedUploadBufferPool();
    if (hooks.activateBackBuffer != nullptr)
        hooks.activateBackBuffer();

    PlayerLoopStepFunction* steps = GetPlayerLoopStepSlots();
    // These steps pass their own sync point to EndGraphicsJobsFrame, which lets the device compare
    // it with the one set by InitGfxJobsSyncPoint.
    steps[kPlayerLoopSystem_PreLateUpdate_EndGraphicsJobsAfterScriptUpdate] = EndGraphicsJobsAfterScriptUpdate;
    steps[kPlayerLoopSystem_PostLateUpdate_EndGraphicsJobsAfterScriptLateUpdate] = EndGraphicsJobsAfterScriptLateUpdate;

    // Comes last, when the device is current and the globals, back buffer and loop steps have been
    // dealt with.
    if (hooks.notifyGfxInited != nullptr)
        hooks.notifyGfxInited();
    return device;
}
