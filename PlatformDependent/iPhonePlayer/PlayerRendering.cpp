/*
 * Fills the hook and service tables of the render loops, cameras, culling and frame routine with
 * small adapters, which look up the current device, managers and settings when they are called.
 * Control comes back in through those pointers: the frame routine reaches the cameras through
 * RenderFrameCameras, a camera its loop through RenderWithLoop, and the loop the camera again
 * through ClearCamera, RunCameraEvent and DrawSkybox. The camera hooks found at install are kept
 * in s_PreviousCameraHooks for the removal, so InstallPlayerRendering and RemovePlayerRendering
 * must alternate: a second install in a row would save this file's own hooks as the previous ones.
 */
#include "PlatformDependent/iPhonePlayer/PlayerRendering.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include <algorithm>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/LightRenderingHooks.h"
#include "Runtime/Camera/ReflectionProbeAnchorManager.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderLoops/CameraDepthTextures.h"
#include "Runtime/Camera/RenderLoops/CameraTargetFormats.h"
#include "Runtime/Camera/RenderLoops/DeferredGBufferPass.h"
#include "Runtime/Camera/RenderLoops/DeferredLoopHooks.h"
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderLoops/RenderNodeReferences.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Camera/SceneLightCulling.h"
#include "Runtime/Camera/Shadows/ForwardShadows.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/SplashScreen.h"
#include "Runtime/Graphics/SplashScreenDrawing.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Scripting/ReflectionSystemHooks.h"
#include "Runtime/Shaders/ApplyPassGrabTextures.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/ScriptableRenderPipeline.h"
#include "Runtime/Shaders/ScriptableRenderPipelineBridge.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
void RenderWithLoop(Camera& camera, int32_t renderingPath, CullResults& results)
{
    RenderCameraWithRenderLoop(&camera, renderingPath, &results);
}

Material* SkyboxMaterial()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    // The settings hold an instance ID, where 0 means no skybox. A set ID may still lead to no
    // object or to one of another class, so both are ruled out before the cast.
    Object* object = settings != nullptr && settings->GetSkyboxMaterial() != 0
                         ? InstanceIDToObject(settings->GetSkyboxMaterial())
                         : nullptr;
    return object != nullptr && object->Is<Material>() ? static_cast<Material*>(object) : nullptr;
}

// The argument is ignored: the sun is that of the current render settings, or null without them.
Light* Sun(uint64_t)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSun() : nullptr;
}

void ClearCamera(Camera& camera)
{
    camera.Clear(false);
}

void ReapplyRenderSetup(Camera& camera)
{
    // Passes the set-target flag alone, on the same default pass context that the command buffers
    // and halos use.
    camera.SetupRender(GetDefaultPassContext(), Camera::kRenderFlagSetTarget);
}

void RunCameraEvent(Camera& camera, int32_t event, RenderNodeQueue* nodes)
{
    camera.ExecuteCommandBuffers(event, GetDefaultPassContext(), nodes);
}

void DrawSkybox(Camera& camera)
{
    camera.RenderSkybox();
}

void RenderHalos(CullResults&, Camera& camera)
{
    // The cull results are not needed, since the halos come from the halo manager; without a
    // manager nothing is drawn.
    HaloManager* halos = GetHaloManagerPtr();
    if (halos != nullptr && halos->ShouldRenderHalos(false))
        halos->RenderHalos(GetDefaultPassContext(), camera.GetWorldToCameraMatrix());
}

// The frame's cameras: those drawing into textures first, then the back buffer for display 0, the
// only display of this platform.
void RenderFrameCameras()
{
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    // An active scriptable pipeline takes the frame's cameras; its per-camera data lasts one frame.
    const bool pipeline = UpdateScriptableRenderPipelineBridge();
    // Runs before the display's cameras so that a texture drawn in this frame is ready when one of
    // them samples it.
    manager->RenderOffscreenCameras();
    // An offscreen camera may leave its texture active; null selects the back buffer again before
    // display 0 is drawn.
    RenderTexture::SetActive(nullptr);
    manager->RenderCameras(0);
    // Uses the answer taken before the cameras ran, so the data is cleared only after the last
    // camera that could read it.
    if (pipeline)
        ClearAllPerCameraData();
}

int32_t DeviceCanRenderThisFrame()
{
    return GetGfxDevice().CanRenderThisFrame() ? 1 : 0;
}

void DeviceResetFrameStats()
{
    GetGfxDevice().ResetFrameStats();
}

bool DeviceIsValidState()
{
    return GetGfxDevice().IsValidState();
}

bool DeviceIsThreaded()
{
    // Three modes count as threaded and every other one answers false, so a new threaded mode has
    // to be added to this list.
    const int32_t mode = GetCurrentGfxThreadingMode();
    return mode == kGfxThreadingModeThreaded || mode == kGfxThreadingModeClient3 || mode == kGfxThreadingModeClient4;
}

void DeviceBeginFrame()
{
    GetGfxDevice().BeginFrame();
}

void DeviceEndFrame()
{
    GetGfxDevice().EndFrame();
}

void DevicePresentFrame(int32_t argument)
{
    GetGfxDevice().PresentFrameWithArg(argument);
}

void DeviceSetInvertProjectionMatrix(bool invert)
{
    GetGfxDevice().SetInvertProjectionMatrix(invert);
}

void DeviceSetBackBufferActive()
{
    // Null stands for the back buffer, as in RenderFrameCameras.
    RenderTexture::SetActive(nullptr);
}

bool DeviceGetSRGBWrite()
{
    return GetGfxDevice().GetSRGBWrite();
}

void DeviceSetSRGBWrite(bool enabled)
{
    GetGfxDevice().SetSRGBWrite(enabled);
}

void DeviceSetStereoEye(int32_t eye)
{
    GetGfxDevice().SetStereoActiveEye(eye);
}

// This platform draws display 0 only, into the back buffer. Beginning the device frame after the
// cameras leaves the default target with don't-care loads, so the target is applied again, keeping
// the cameras' picture under the overlays that follow.
void DeviceSetDisplaySurfaces(int32_t display)
{
    // Passed as the last argument below. For a display other than 0 nothing is called and the
    // current target stays.
    const uint32_t applyToDevice = 0x10;
    if (display == 0)
        RenderTexture::SetActive(nullptr, 0, -1, 0, applyToDevice);
}

void EndGraphicsJobs()
{
    GetGfxDevice().EndGraphicsJobsFrame(kGfxJobsSyncEndOfFrame);
}

// The frame routine's view of the device and the render manager.
void SetFrameServices(bool installed)
{
    // The table is changed in place, so slots filled elsewhere, such as refreshTargetFrameRate,
    // keep their values. With `installed` false each slot named here becomes null, and the frame
    // routine holds no pointer to these functions once the device goes.
    PlayerFrameServices& services = GetPlayerFrameServices();
    services.deviceCanRenderThisFrame = installed ? &DeviceCanRenderThisFrame : nullptr;
    services.deviceResetFrameStats = installed ? &DeviceResetFrameStats : nullptr;
    services.deviceIsValidState = installed ? &DeviceIsValidState : nullptr;
    services.deviceIsThreaded = installed ? &DeviceIsThreaded : nullptr;
    services.deviceBeginFrame = installed ? &DeviceBeginFrame : nullptr;
    services.deviceEndFrame = installed ? &DeviceEndFrame : nullptr;
    services.devicePresentFrame = installed ? &DevicePresentFrame : nullptr;
    services.deviceSetInvertProjectionMatrix = installed ? &DeviceSetInvertProjectionMatrix : nullptr;
    services.deviceSetBackBufferActive = installed ? &DeviceSetBackBufferActive : nullptr;
    services.deviceGetSRGBWrite = installed ? &DeviceGetSRGBWrite : nullptr;
    services.deviceSetSRGBWrite = installed ? &DeviceSetSRGBWrite : nullptr;
    services.deviceSetStereoEye = installed ? &DeviceSetStereoEye : nullptr;
    services.deviceSetDisplaySurfaces = installed ? &DeviceSetDisplaySurfaces : nullptr;
    services.endGraphicsJobs = installed ? &EndGraphicsJobs : nullptr;
    services.renderCameras = installed ? &RenderFrameCameras : nullptr;
    services.drawSplashScreen = installed ? &PlayerSplashScreen::RenderFrame : nullptr;
    // The splash screen keeps its own hooks outside the table; an empty set takes them away again.
    PlayerSplashScreen::SetHooks(installed ? PlayerSplashScreen::PlayerHooks() : PlayerSplashScreen::Hooks{});
}

void TickReflectionProbes()
{
    TickRealtimeReflectionSystem();
}

// The managed reflection system ticks when the managed library installed one; without it the built-in
// system ticks natively, so that real-time probes still refresh.
bool TickReflectionSystem(bool& result)
{
    if (ScriptingObjectPtr instance = GetReflectionSystemInstance())
    {
        // The tick's own answer goes into `result`. The return value is true whenever a managed
        // instance exists, whatever its tick reported, so the built-in system does not tick as
        // well.
        result = TickRealtimeProbes(instance);
        return true;
    }
    return TickBuiltinReflectionSystem(result);
}

void SetReflectionProbeServices(bool installed)
{
    // Read, changed in one field and written back, so the other probe hooks survive both install
    // and removal.
    ReflectionProbesHooks probes = GetReflectionProbesHooks();
    probes.tickManagedReflectionSystem = installed ? &TickReflectionSystem : nullptr;
    SetReflectionProbesHooks(probes);
    if (installed)
        InstallReflectionSystemHooks();
    else
        RemoveReflectionSystemHooks();
    // Built from an empty table, unlike the probe hooks above: any other field of the render
    // manager's services is cleared by each call.
    RenderManagerServices services = {};
    services.tickRealtimeReflectionProbes = installed ? &TickReflectionProbes : nullptr;
    RenderManager::SetServices(services);
}

// Camera stacks ask these when they decide on intermediate targets: the quality level's
// antialiasing, the graphics tier's HDR, the camera's effects and command buffers, the HDR format.
int32_t StackQualityAntiAliasing()
{
    // Without quality settings the answer is 0.
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
}

bool StackTierUsesHDR()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    // The tier is looked up in the graphics caps on each call, and missing settings mean no HDR.
    return settings != nullptr && settings->GetTierSettings(GetGraphicsCaps().graphicsTier).useHDR;
}

bool StackCameraHasCommandBuffers(const Camera& camera)
{
    // The cast relies on the camera's rendering data being a CameraRenderData. A camera without
    // such data has no command buffers to count.
    const CameraRenderData* data = static_cast<const CameraRenderData*>(camera.GetRenderingData());
    return data != nullptr && data->commandBuffers.CountAll() != 0;
}

int32_t StackHDRFormat(bool hdr, bool deferred)
{
    // The stack's hook has two parameters, so the third is fixed to true here. The camera hooks
    // and grab passes get ChooseCameraHDRFormat itself and pass their own value.
    return ChooseCameraHDRFormat(hdr, deferred, true);
}

bool StackIsHDRFormat(int32_t colorFormat)
{
    return IsFloatRenderTextureFormat(static_cast<RenderTextureFormat>(colorFormat));
}

void SetCameraStackSettingServices(bool installed)
{
    // Works on a copy of the current services, so entries not named here keep what they had.
    CameraStackServices stack = GetCameraStackServices();
    stack.getQualityAntiAliasing = installed ? &StackQualityAntiAliasing : nullptr;
    stack.tierUsesHDR = installed ? &StackTierUsesHDR : nullptr;
    stack.cameraHasImageEffects = installed ? &CameraHasImageEffects : nullptr;
    stack.cameraHasCommandBuffers = installed ? &StackCameraHasCommandBuffers : nullptr;
    stack.chooseCameraHDRFormat = installed ? &StackHDRFormat : nullptr;
    stack.isHDRFormat = installed ? &StackIsHDRFormat : nullptr;
    SetCameraStackServices(stack);
}

// The deferred paths give light lists to the nodes they draw forward: transparent queues, and
// shaders without a pass for the path.
bool MaterialNeedsForward(const SharedMaterialData* material, int32_t customRenderQueue, int32_t path)
{
    Shader* shader = material != nullptr ? material->m_ShaderObject : nullptr;
    // A custom queue of 0 or more wins over the shader's: 3000 is used as it stands, while -1 asks
    // the shader, which is null when the material is.
    const int32_t queue = customRenderQueue >= 0 ? customRenderQueue : GetShaderRenderQueue(shader, -1);
    // The queue decides first, so a transparent node goes forward even when its shader has a
    // deferred pass.
    if (queue > kLastOpaqueRenderQueue)
        return true;
    // Path 2 looks for the legacy deferred pass; any other value is taken as deferred shading, so
    // this must be asked for deferred paths only.
    const int32_t shaderPath = path == 2 ? kShaderPathLegacyDeferred : kShaderPathDeferredShading;
    // A negative index means that no sub-shader serves the path.
    return GetDeferredPathSubShader(shader, kNoReplacementSubShader, shaderPath) < 0;
}

// The quality level's shadow settings, read anew for each camera since scripts may change the level.
void CullSceneLightsAndProbes(Camera& camera, const CullingSetup& setup, CullResults& results)
{
    // Starts from the stored settings, so fields not set below carry over from camera to camera.
    SceneLightCullingSettings settings = GetSceneLightCullingSettings();
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Without quality settings both the shadow mode and the quality distance are 0.
    settings.qualityShadows = quality != nullptr ? quality->GetCurrent().shadows : 0;
    const float qualityDistance = quality != nullptr ? quality->GetCurrent().shadowDistance : 0.0f;
    // The nearer limit wins: a far plane of 1000 with a quality distance of 150 gives 150, a far
    // plane of 50 gives 50.
    settings.shadowDistance = std::min(camera.GetFar(), qualityDistance);
    settings.nodeHooks.maxRenderTargets = GetGraphicsCaps().maxRenderTargets;
    settings.nodeHooks.materialNeedsForward = &MaterialNeedsForward;
    // The settings are shared, not passed along, so they must be stored before the cull below, and
    // they hold this camera's distance until the next camera replaces them.
    SetSceneLightCullingSettings(settings);
    CullLightsAndProbesForCamera(camera, setup, results);
}

void ProcessRendererTransformChanges()
{
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->ProcessAllTransformChanges(GetRendererRegistryPtr());
}

bool BakedShadowmaskMode()
{
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const QualitySettings* quality = GetQualitySettingsPtr();
    // Both sides must agree: the lightmaps use a shadowmask and the quality level's mode is 0. If
    // either object is missing the answer is false.
    return lightmaps != nullptr && lightmaps->GetUseShadowmask() && quality != nullptr &&
           quality->GetCurrent().shadowmaskMode == 0;
}

int32_t TagNameToID(const char* name)
{
    return ShaderTagNameToID(name);
}

// What camera culling asks of the layers above it: lights and probes, renderer transforms, probe
// anchors, the shadow-mask mode and replacement tags.
void SetCameraCullingServices(bool installed)
{
    // Copied, changed and stored back, so camera services set by others are kept.
    CameraServices services = GetCameraServices();
    services.cullLightsAndProbes = installed ? &CullSceneLightsAndProbes : nullptr;
    services.updateRendererTransforms = installed ? &ProcessRendererTransformChanges : nullptr;
    services.updateReflectionProbeAnchors = installed ? &UpdateReflectionProbeAnchors : nullptr;
    services.isBakedShadowmaskMode = installed ? &BakedShadowmaskMode : nullptr;
    services.shaderTagNameToID = installed ? &TagNameToID : nullptr;
    SetCameraServices(services);
}

// Put back as a whole on removal, which also drops any change made to the camera hooks in between.
CameraRenderingHooks s_PreviousCameraHooks;
} // namespace

void InstallPlayerRendering()
{
    InstallLightRenderingHooks();
    // Mesh renderers are reached only through the class table; naming the class keeps it in the link.
    (void)MeshRenderer::GetStaticType();
    s_PreviousCameraHooks = GetCameraRenderingHooks();
    // A second copy, so that the saved set stays as it was found; hooks not assigned below keep
    // their previous functions.
    CameraRenderingHooks camera = s_PreviousCameraHooks;
    camera.doRenderLoop = &RenderWithLoop;
    camera.getSkyboxMaterial = &SkyboxMaterial;
    camera.getSun = &Sun;
    camera.chooseCameraHDRFormat = &ChooseCameraHDRFormat;
    // Works on the local copy, so it has to come before SetCameraRenderingHooks makes that copy
    // current.
    SetCameraDepthTextureHooks(camera);
    camera.renderGUILayer = &RenderCameraGUILayer;
    camera.isRenderingReflectionProbe = &IsRenderingReflectionProbe;
    SetCameraRenderingHooks(camera);
    // Built from empty, with the earlier loop hooks not saved: fields not named here are null, and
    // removal leaves an empty table.
    RenderLoopHooks loop = {};
    loop.clearCamera = &ClearCamera;
    loop.reapplyCameraRenderSetup = &ReapplyRenderSetup;
    loop.runCameraEvent = &RunCameraEvent;
    loop.drawSkybox = &DrawSkybox;
    loop.renderHalos = &RenderHalos;
    SetRenderLoopHooks(loop);
    InstallRenderNodeReferences();
    InstallLightProbeContextSource();
    InstallForwardShadows();
    InstallDeferredRenderLoops();
    // Grab passes choose their HDR format with the same function as the cameras, so the two follow
    // one rule.
    InstallGrabPassTextures(&ChooseCameraHDRFormat);
    // Comes after the camera and loop hooks, since renderCameras leads into them.
    SetFrameServices(true);
    SetReflectionProbeServices(true);
    SetCameraStackSettingServices(true);
    SetCameraCullingServices(true);
}

// Undoes the steps from last to first: the services through which the frame routine and cameras
// call in are emptied before the passes and hooks behind them are taken down.
void RemovePlayerRendering()
{
    SetCameraCullingServices(false);
    SetCameraStackSettingServices(false);
    SetReflectionProbeServices(false);
    SetFrameServices(false);
    RemoveGrabPassTextures();
    RemoveDeferredRenderLoops();
    RemoveForwardShadows();
    RemoveLightProbeContextSource();
    RemoveRenderNodeReferences();
    SetRenderLoopHooks(RenderLoopHooks{});
    // Restores the saved set instead of an empty one, so hooks that were there before the install
    // work again.
    SetCameraRenderingHooks(s_PreviousCameraHooks);
}
