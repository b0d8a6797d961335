#include "Runtime/Camera/RenderLoops/DeferredLoopHooks.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredLoopSupport.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
const int32_t kPathLegacyDeferred = 2;
const int32_t kPathDeferredShading = 3;
const int32_t kPathForward = 1;

bool (*s_PreviousSupportsRenderingPath)(int32_t) = nullptr;
bool s_Installed = false;

// Fog stays off for the duration and comes back however the draw ends.
class FogOffScope
{
public:
    explicit FogOffScope(bool active) : m_Settings(active ? GetRenderSettingsPtr() : nullptr), m_Fog(false)
    {
        if (m_Settings == nullptr)
            return;
        m_Fog = m_Settings->GetUseFog();
        m_Settings->SetUseFog(false);
    }
    ~FogOffScope()
    {
        if (m_Settings != nullptr)
            m_Settings->SetUseFog(m_Fog);
    }
    FogOffScope(const FogOffScope&) = delete;
    FogOffScope& operator=(const FogOffScope&) = delete;

private:
    RenderSettings* m_Settings;
    bool m_Fog;
};
Shader* DepthNormalsShader()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    const int32_t id = settings != nullptr ? settings->GetBuiltinShaderSettings(kBuiltinShaderDepthNormals).m_Shader : 0;
    Object* object = id != 0 ? InstanceIDToObject(id) : nullptr;
    return object != nullptr && object->Is<Shader>() ? static_cast<Shader*>(object) : nullptr;
}

void ReapplyCameraTarget(Camera& camera)
{
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    if (hooks.reapplyCameraRenderSetup != nullptr)
        hooks.reapplyCameraRenderSetup(camera);
}
} // namespace

void AddForwardObjectsToDepthTextures(CameraLoopContext& context, const DrawList& list, bool skipDepth)
{
    RenderTexture* depthTexture = context.loopDepthTexture;
    if (depthTexture == nullptr || list.empty() || context.camera == nullptr || context.nodeQueue == nullptr)
        return;
    Camera& camera = *context.camera;
    GfxDevice& device = GetGfxDevice();
    ShaderPassContext& passContext = GetDefaultPassContext();
    const int32_t mode = camera.GetDepthTextureMode();
    RenderTexture* cameraTarget = AsRenderTexture(camera.GetCurrentTargetTexture());
    // No capability says whether the camera depth texture can come from the deferred depth buffer:
    // taken as yes, as the depth textures' set-up does.
    if (!skipDepth && (mode & kDepthTextureModeDepth) != 0)
    {
        if (context.loopDepthTextureFlag)
            RenderTexture::SetActive(depthTexture);
        else
            BindColorAndDepth(device, ColorSurfaceOf(device, depthTexture), DepthSurfaceOf(device, cameraTarget), 0);
        RenderDepthPassForList(list, *context.nodeQueue, context.worldToCamera, ReplacementShader{nullptr, 0}, false,
                               passContext);
        ReapplyCameraTarget(camera);
    }
    Shader* depthNormals = DepthNormalsShader();
    if (context.loopDepthNormalsTexture != nullptr && (mode & kDepthTextureModeDepthNormals) != 0 &&
        depthNormals != nullptr)
    {
        BindColorAndDepth(device, ColorSurfaceOf(device, context.loopDepthNormalsTexture),
                          DepthSurfaceOf(device, cameraTarget), 0);
        static const ShaderTagID s_RenderType = ShaderTagNameToID("RenderType");
        RenderReplacementPassForList(list, *context.nodeQueue, context.worldToCamera, depthNormals, s_RenderType,
                                     passContext);
        ReapplyCameraTarget(camera);
    }
}

void RenderDeferredOpaque(CameraLoopContext& context, int32_t renderingPath, CullResults& results)
{
    DrawList leftovers(renderingPath == kPathDeferredShading ? kMemTempJobAlloc : kMemTempAlloc);
    context.loopDepthTexture = nullptr;
    context.loopDepthNormalsTexture = nullptr;
    context.loopDepthTextureFlag = false;
    if (renderingPath == kPathDeferredShading)
        DoDeferredRenderLoop(context, context.opaqueList, leftovers, results, context.loopDepthTexture,
                             context.loopDepthNormalsTexture, context.loopDepthTextureFlag);
    else
        DoPrePassRenderLoop(context, context.opaqueList, leftovers, results, context.loopDepthTexture,
                            context.loopDepthNormalsTexture, context.loopDepthTextureFlag);
    if (leftovers.empty())
        return;
    {
        FogOffScope fog(renderingPath == kPathDeferredShading);
        DoForwardShaderRenderLoop(context, leftovers, kPathForward, true, true, false, kForwardLoopLeftovers);
    }
    // The loops drew the leftovers into neither texture.
    AddForwardObjectsToDepthTextures(context, leftovers, true);
}

void AddTransparentObjectsToDepthTextures(CameraLoopContext& context)
{
    AddForwardObjectsToDepthTextures(context, context.transparentList, false);
}

bool DeviceSupportsRenderingPath(int32_t renderingPath)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (renderingPath == kPathLegacyDeferred)
        return caps.supportsDeferredLighting;
    if (renderingPath == kPathDeferredShading)
        return caps.supportsDeferredShading;
    return true;
}

void InstallDeferredRenderLoops()
{
    RenderLoopHooks hooks = GetRenderLoopHooks();
    hooks.renderDeferredOpaque = &RenderDeferredOpaque;
    hooks.addTransparentObjectsToDepthTextures = &AddTransparentObjectsToDepthTextures;
    SetRenderLoopHooks(hooks);
    CameraServices services = GetCameraServices();
    if (!s_Installed)
        s_PreviousSupportsRenderingPath = services.supportsRenderingPath;
    s_Installed = true;
    services.supportsRenderingPath = &DeviceSupportsRenderingPath;
    SetCameraServices(services);
}

void RemoveDeferredRenderLoops()
{
    if (!s_Installed)
        return;
    RenderLoopHooks hooks = GetRenderLoopHooks();
    hooks.renderDeferredOpaque = nullptr;
    hooks.addTransparentObjectsToDepthTextures = nullptr;
    SetRenderLoopHooks(hooks);
    CameraServices services = GetCameraServices();
    services.supportsRenderingPath = s_PreviousSupportsRenderingPath;
    SetCameraServices(services);
    s_PreviousSupportsRenderingPath = nullptr;
    s_Installed = false;
}
