/*
 * Brings the realtime GI runtime up during static initialisation and takes it down at player quit
 * or static cleanup. Start-up creates the manager, publishes it as the IEnlighten interface and
 * then fills the function-pointer tables of scene loading, camera rendering, the debug view and
 * the player loop. From then on the engine reaches GI through the small free functions here. Those
 * that need the manager look it up on each call, so they do nothing or return an empty result
 * while there is none. Shutdown withdraws the interface first and destroys the manager only after
 * the debug view is unhooked.
 */
#include "Runtime/GI/Enlighten/EnlightenRuntimeSetup.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/LightmapSceneLoad.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIAlbedoSteps.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GI/Enlighten/GIDebugViews.h"
#include "Runtime/GI/Enlighten/GIDebugViewState.h"
#include "Runtime/GI/Enlighten/GIKitHooks.h"
#include "Runtime/GI/Enlighten/GISkybox.h"
#include "Runtime/GI/Enlighten/GISkyboxRendering.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/SceneManager/RuntimeScene.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// "RGB9E5" in the graphics-format table.
constexpr int32_t kSharedExponentGraphicsFormat = 73;
// Both loading hooks test for this mode: such a load neither holds updates nor preloads GI data.
constexpr int32_t kAdditiveWithoutPreloadMode = 6;
constexpr uint32_t kWholeBudget = 0x7FFFFFFF;

void EnlightenRuntimeUpdateStep()
{
    if (EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager())
        manager->Update();
}

// Registered for afterGraphicsCapsInitialized because the answer comes from the caps' format
// table. kFormatUsageSample is a bit index, so it is shifted into a mask before the test.
void ChooseIrradianceFormat()
{
    const uint32_t usage = GetGraphicsCaps().formatUsage[kSharedExponentGraphicsFormat];
    SetGIIrradianceFormatSupported((usage & (1u << GraphicsCaps::kFormatUsageSample)) != 0);
}

// A missing scene manager or an unknown handle gives an empty string, not an error.
core::string SceneGIFolderOf(int32_t sceneHandle)
{
    RuntimeSceneManager* scenes = GetSceneManagerPtr();
    RuntimeScene* scene = scenes != nullptr ? scenes->GetSceneByHandle(sceneHandle) : nullptr;
    return scene != nullptr ? GetSceneGIFolder(scene->GetPath()) : core::string();
}

void OnSceneLoaded(int32_t sceneHandle, int32_t loadMode)
{
    if (IEnlighten* gi = GetIEnlighten())
        gi->OnSceneLoaded(sceneHandle, loadMode);
}

void ReloadRemainingSystems(int32_t sceneHandle, bool additive, const char* folder)
{
    if (IEnlighten* gi = GetIEnlighten())
        gi->UpdateSystems(sceneHandle, additive, folder);
}

// Loading thread.
void OnLoadStarted(int32_t loadMode)
{
    if (IEnlighten* gi = GetIEnlighten())
        if (loadMode != kAdditiveWithoutPreloadMode)
            gi->HoldUpdates();
}

// Loading thread: the scene's data is read before its awake step registers it.
void OnObjectsRead(int32_t sceneHandle, AwakeQueue& objects, int32_t loadMode)
{
    IEnlighten* gi = GetIEnlighten();
    // Without a GI interface the objects are not searched and settings stays null, so the single
    // test below covers both cases.
    LightmapSettings* settings = gi != nullptr ? FirstLoadedLightmapSettings(objects) : nullptr;
    if (settings == nullptr || loadMode == kAdditiveWithoutPreloadMode)
        return;
    gi->PreloadSceneData(kWholeBudget, sceneHandle, *settings, loadMode);
    // The settings that were just read decide here, not the ones currently active. With realtime
    // GI off in the loaded scene, neither albedo nor environment is asked to refresh.
    if (IsRealtimeGIEnabled(settings->GetSharedData().m_GISettings))
    {
        gi->RequestAllAlbedoUpdates();
        gi->InvalidateEnvironment();
    }
}

bool CanDrawGIDebugView()
{
    return IsPlaying() && GetEnlightenRuntimeManager() != nullptr;
}

const EnlightenSceneMapping* GIDebugViewMapping()
{
    return GetEnlightenFrameInputs().mapping;
}

Hash128 GIDebugTextureHash(const Hash128& guid, int32_t type)
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    return manager != nullptr ? manager->GetDebugTextureHash(guid, type) : Hash128();
}

Texture2D* CreateGIDebugTexture(const Hash128& guid, int32_t type)
{
    EnlightenRuntimeManager* manager = GetEnlightenRuntimeManager();
    return manager != nullptr ? manager->CreateDebugTexture(guid, type) : nullptr;
}

// Each camera that rendered draws the view over what it drew.
void DrawGIDebugViewAfterCamera(Camera&)
{
    DrawGIDebugView();
}

// Switches the debug view's services and its camera hook together. Removing passes empty services,
// so no pointer to these functions stays behind.
void InstallGIDebugView(bool installed)
{
    if (installed)
        SetGIDebugViewServices({&CanDrawGIDebugView, &GetTimeSinceStartup, &GIDebugViewMapping, &GIDebugTextureHash,
                                &CreateGIDebugTexture, &DrawGIDebugViewOf});
    else
        SetGIDebugViewServices({});
    // The hook table is read, changed in one entry and written back, which keeps the hooks that
    // other code has set.
    CameraRenderingHooks hooks = GetCameraRenderingHooks();
    hooks.updateRealtimeGI = installed ? &DrawGIDebugViewAfterCamera : nullptr;
    SetCameraRenderingHooks(hooks);
}

// Runs at player quit, or from StopEnlightenRuntime if the manager still exists then. The
// interface is cleared first, so hooks that ask for it find null while the rest is taken apart.
void ShutDownEnlightenRuntime()
{
    SetIEnlighten(nullptr);
    // The services and the camera hook go before the view state and the manager that they draw
    // from.
    InstallGIDebugView(false);
    SetGISkyboxRenderer(nullptr);
    DestroyGIDebugViewState();
    DestroyEnlightenRuntimeManager();
    GetGlobalCallbacks().afterGraphicsCapsInitialized.Unregister(&ChooseIrradianceFormat);
    PlayerLoopStepFunction& slot = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_EnlightenRuntimeUpdate];
    // The slot is cleared only while it still holds this step, so a function put there by other
    // code stays.
    if (slot == &EnlightenRuntimeUpdateStep)
        slot = nullptr;
    SetLightmapSceneLoadHooks({});
    SetSceneLoadGIHooks({});
}

void StartEnlightenRuntime(void*)
{
    InstallGIKitHooks();
    // The manager has to exist before the next line, which publishes its pointer.
    CreateEnlightenRuntimeManager();
    SetIEnlighten(GetEnlightenRuntimeManager());
    InstallGIAlbedoSteps();
    InstallGISkyboxRenderer();
    CreateGIDebugViewState();
    InstallGIDebugView(true);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // Unregistering first keeps a repeated start-up from leaving the shutdown callback registered
    // twice.
    callbacks.playerQuit.Unregister(&ShutDownEnlightenRuntime);
    callbacks.playerQuit.Register(&ShutDownEnlightenRuntime);
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_EnlightenRuntimeUpdate] = &EnlightenRuntimeUpdateStep;
    callbacks.afterGraphicsCapsInitialized.Register(&ChooseIrradianceFormat);
    SetEnlightenEngineQueries({nullptr, &SceneGIFolderOf});
    SetLightmapSceneLoadHooks({&OnSceneLoaded, &ReloadRemainingSystems});
    SetSceneLoadGIHooks({&OnLoadStarted, &OnObjectsRead});
}

// Player quit may already have run the shutdown. The manager is gone by then, and this check keeps
// the teardown from running a second time.
void StopEnlightenRuntime(void*)
{
    if (GetEnlightenRuntimeManager() != nullptr)
        ShutDownEnlightenRuntime();
}

StaticInitRegistration s_EnlightenRuntimeRegistration(&StartEnlightenRuntime, &StopEnlightenRuntime, 1);
} // namespace

// The body is empty because only the reference matters: calling this from elsewhere makes the
// linker keep this object file, and with it the static registration above, which no other code
// names.
void LinkEnlightenRuntime()
{
}
