#include "PlatformDependent/iPhonePlayer/PlayerRendering.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightRenderingHooks.h"
#include "Runtime/Camera/RenderLoops/CameraTargetFormats.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
void RenderWithLoop(Camera& camera, int32_t renderingPath, CullResults& results)
{
    RenderCameraWithRenderLoop(&camera, renderingPath, &results);
}

Material* SkyboxMaterial()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    Object* object = settings != nullptr && settings->GetSkyboxMaterial() != 0
                         ? InstanceIDToObject(settings->GetSkyboxMaterial())
                         : nullptr;
    return object != nullptr && object->Is<Material>() ? static_cast<Material*>(object) : nullptr;
}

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
    HaloManager* halos = GetHaloManagerPtr();
    if (halos != nullptr && halos->ShouldRenderHalos(false))
        halos->RenderHalos(GetDefaultPassContext(), camera.GetWorldToCameraMatrix());
}

CameraRenderingHooks s_PreviousCameraHooks;
} // namespace

void InstallPlayerRendering()
{
    InstallLightRenderingHooks();
    s_PreviousCameraHooks = GetCameraRenderingHooks();
    CameraRenderingHooks camera = s_PreviousCameraHooks;
    camera.doRenderLoop = &RenderWithLoop;
    camera.getSkyboxMaterial = &SkyboxMaterial;
    camera.getSun = &Sun;
    camera.chooseCameraHDRFormat = &ChooseCameraHDRFormat;
    SetCameraRenderingHooks(camera);
    RenderLoopHooks loop = {};
    loop.clearCamera = &ClearCamera;
    loop.reapplyCameraRenderSetup = &ReapplyRenderSetup;
    loop.runCameraEvent = &RunCameraEvent;
    loop.drawSkybox = &DrawSkybox;
    loop.renderHalos = &RenderHalos;
    SetRenderLoopHooks(loop);
}

void RemovePlayerRendering()
{
    SetRenderLoopHooks(RenderLoopHooks{});
    SetCameraRenderingHooks(s_PreviousCameraHooks);
}
