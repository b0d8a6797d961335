#include "PlatformDependent/iPhonePlayer/ApplicationInformation.h"
#include "PlatformDependent/iPhonePlayer/DebugAlert.h"
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "PlatformDependent/iPhonePlayer/PlayerShellServicesIPhone.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "PlatformDependent/iPhonePlayer/SensorEntryPoints.h"
#include "Runtime/Misc/PlayerShellServices.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Camera/LightmapSceneLoad.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/BaseClasses/AdvertisingIdentifierRequest.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/ColorGamut.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTextureConversion.h"
#include "Runtime/Graphics/RenderTargetFrameSteps.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture/AsyncUploadHandles.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Input/TouchTable.h"
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerStartupServices.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/PreloadManager/LoadOperation.h"
#include "Runtime/SceneManager/SceneManagerStartup.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

int32_t iPhonePlayerRenderingAPI()
{
    return VuruzSelectedRenderingAPI();
}

namespace
{
void ShowBlockingAlert(const char* text)
{
    ShowDebugAlertAndWait(text);
}

bool HasBuildSettings()
{
    return GetBuildSettingsPtr() != nullptr;
}

bool BuildSettingsUsesMouseEvents()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->usesOnMouseEvents;
}

void RefreshTargetFrameRate()
{
    ShellNotifyFramerateChange(GetPlayerTargetFrameRate());
}

// Asked of the managed render pipeline; no answer (no managed class, or a throw before it wrote
// the result) is a no.
bool PipelineSupportsLightmapBakeType(int32_t bakeType)
{
    bool supported = false;
    InvokeIsLightmapBakeTypeSupported(bakeType, &supported);
    return supported;
}

// The query calls managed code, which stops after the engine's objects are gone.
void RemoveLightmapBakeTypeSupportQuery()
{
    SetLightmapBakeTypeSupportQuery(nullptr);
}

void CreateScreenManager()
{
    InitScreenManager(new ScreenManagerIPhone());
}

// No audio session here is taken over by another application, so nothing holds the sound back
// when the player resumes.
bool ShellKeepsAudioPaused()
{
    return false;
}

// On quit: no orientation request pending and portrait allowed again.
void ResetScreenOrientation()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->RequestOrientation(0);
        screen->SetScreenFlags(1, true);
    }
}

const AdvertisingIdentifierPlatform kAdvertisingPlatform = {&GetAdvertisingInfo, &GetTimeSinceStartup};
} // namespace

namespace
{
// Vertex layouts declared in code get their formats once graphics is up, and the built-in textures
// (white, black, the falloff and halo textures, the defaults per dimension) are made; shutdown
// forgets both, and the materials drop their built sheets, which name textures and programs of
// the device that goes next.
void InitializeBuiltinGraphicsResources()
{
    StaticVertexFormat::ResolveAll();
    InitializeBuiltinTextures();
}

void CleanupBuiltinGraphicsResources()
{
    CleanupBuiltinTextures();
    StaticVertexFormat::ClearAll();
    Material::ClearAllMaterialProperties();
}
} // namespace

void InstallPlayerSubsystems()
{
    InstallPlaceholderManagers();
    InstallSceneManagerHooks();
    // Additive loads merge their lightmaps into the active scene's.
    RegisterLightmapSceneLoadCallbacks();
    InstallResourceManagerHooks();
    InstallPlayerShellServices();
    // The sensors sit above the shell services.
    GetPlayerShellServices().isGyroscopeAvailable = &IsGyroAvailable;
    InstallBatchDeleteStartupServices();
    RegisterThreadedClientGfxDevice();
    // OpenGL ES runs direct; its back buffer is the main display's surface, which the shell hands over
    // once the device is up.
    RegisterGfxDeviceGLES();
    InstallGLESContextServices();
    // The device's finished frames reach the application controller, which presents the displays.
    GLESContextServices gles = GetGLESContextServices();
    gles.notifyPresent = &ShellNotifyPresent;
    SetGLESContextServices(gles);
    GfxDeviceStartupHooks& hooks = GetGfxDeviceStartupHooks();
    hooks.getSelectedRenderingAPI = &iPhonePlayerRenderingAPI;
    hooks.notifyGfxInited = &ShellNotifyGfxInited;
    PlayerStartupServices& startup = GetPlayerStartupServices();
    startup.showBlockingAlert = &ShowBlockingAlert;
    startup.createRenderBufferManager = &InitializeRenderBufferManager;
    startup.destroyRenderBufferManager = &CleanupRenderBufferManager;
    startup.createScreenManager = &CreateScreenManager;
    startup.releaseScreenManager = &ReleaseScreenManager;
    startup.resetScreenOrientation = &ResetScreenOrientation;
    SetMainScreenDisplayGamutQuery(&ShellWideColorGamutScreen);
    InstallRenderTargetFrameSteps();
    InstallRenderTargetCameraHooks();
    InstallRenderTextureConversion();
    InstallTextureStreaming();
    GetDirectorManager().InstallPlayerLoopSteps();
    InstallPlayerModules();
    // Scene loads wait for the texture and mesh uploads their objects started.
    SetLoadUploadHooks(LoadUploadHooks{&GetPendingAsyncUpload, &IsAsyncUploadFenceDone});
    startup.initializeBuiltinGraphicsResources = &InitializeBuiltinGraphicsResources;
    startup.cleanupGraphicsSystems = &CleanupBuiltinGraphicsResources;
    SetAdvertisingIdentifierPlatform(&kAdvertisingPlatform);
    PlayerFrameServices& frame = GetPlayerFrameServices();
    frame.refreshTargetFrameRate = &RefreshTargetFrameRate;
    frame.resetTouchesAndInputEvents = &ResetTouchesOnFocusLoss;
    InstallInputFrameServices();
    frame.audioStaysPausedOnResume = &ShellKeepsAudioPaused;
    // Pause and focus changes wait for the build settings, which the managers file brings.
    frame.hasBuildSettings = &HasBuildSettings;
    // Scripts' mouse messages (touches simulate the mouse) follow the build's flag.
    frame.buildSettingsUsesMouseEvents = &BuildSettingsUsesMouseEvents;
    // Renderers made for one draw (Graphics.DrawMesh) live until the frame's clearing step.
    frame.clearImmediateRenderers = &ClearSceneIntermediateRenderers;
    SetLightmapBakeTypeSupportQuery(&PipelineSupportsLightmapBakeType);
    CallbackArray<>& cleanup = GetGlobalCallbacks().afterEngineCleanup;
    if (!cleanup.IsRegistered(&RemoveLightmapBakeTypeSupportQuery))
        cleanup.Register(&RemoveLightmapBakeTypeSupportQuery);
}
