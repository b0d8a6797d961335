#include "Runtime/Camera/RenderLoops/DeferredLoopSupport.h"
#include <algorithm>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingCamera.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

RenderTexture* AsRenderTexture(Object* object)
{
    return object != nullptr && object->Is<RenderTexture>() ? static_cast<RenderTexture*>(object) : nullptr;
}

RenderSurfaceBase* ColorSurfaceOf(GfxDevice& device, RenderTexture* texture)
{
    RenderTexture* created = RenderTexture::GetCreated(texture);
    return created != nullptr ? created->GetColorSurface() : device.GetBackBufferColorSurface();
}

RenderSurfaceBase* DepthSurfaceOf(GfxDevice& device, RenderTexture* texture)
{
    RenderTexture* created = RenderTexture::GetCreated(texture);
    return created != nullptr ? created->GetDepthSurface() : device.GetBackBufferDepthSurface();
}

void BindColorAndDepth(GfxDevice& device, RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t flags)
{
    RenderTargetsDesc setup;
    setup.color[0] = color;
    setup.colorCount = 1;
    setup.depth = depth;
    setup.flags = flags;
    device.SetRenderTargets(setup);
}

void GrowBounds(MinMaxAABB& box, const AABB& bounds)
{
    const Vector3f lo = bounds.center - bounds.extent;
    const Vector3f hi = bounds.center + bounds.extent;
    box.minimum = Vector3f(std::min(box.minimum.x, lo.x), std::min(box.minimum.y, lo.y), std::min(box.minimum.z, lo.z));
    box.maximum = Vector3f(std::max(box.maximum.x, hi.x), std::max(box.maximum.y, hi.y), std::max(box.maximum.z, hi.z));
}

void SetRasterAndDepth(GfxDevice& device, uint32_t cullMode, uint8_t depthFunc)
{
    GfxRasterState raster;
    raster.cullMode = cullMode;
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = depthFunc;
    device.SetRasterState(device.CreateRasterState(raster));
    device.SetDepthState(device.CreateDepthState(depth));
}

void SetStencil(GfxDevice& device, const GfxStencilState& state, int32_t reference)
{
    device.SetStencilState(device.CreateStencilState(state), reference);
}

const QualitySetting& CurrentQuality()
{
    static const QualitySetting s_Defaults;
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent() : s_Defaults;
}

void ClearStencilAfterLightingIfAsked(GfxDevice& device, const CameraLoopContext& context)
{
    if (context.camera != nullptr && context.camera->GetClearStencilAfterLightingPass())
        device.Clear(kGfxClearStencil, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
}

void RunCameraEvent(CameraLoopContext& context, int32_t event)
{
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    if (context.camera != nullptr && hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(*context.camera, event, context.commandBufferNodeQueue);
}

Material* DeferredBuiltinMaterial(int32_t slot, int32_t& cache, int32_t requiredPasses)
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    const BuiltinShaderSettings& builtin = settings->GetBuiltinShaderSettings(slot);
    if (builtin.m_Mode == 0)
        return nullptr;
    GetOrCreateBuiltinShaderMaterial(builtin, cache, requiredPasses);
    Object* object = cache != 0 ? InstanceIDToObject(cache) : nullptr;
    if (object == nullptr || !object->Is<Material>())
        return nullptr;
    Material* material = static_cast<Material*>(object);
    // A slot whose shader lost passes keeps its old material; it must not be drawn with.
    Shader* shader = material->GetShader();
    if (shader == nullptr || shader->GetInstanceID() != builtin.m_Shader)
        return nullptr;
    return material;
}

namespace
{
const int32_t kLinearColorSpace = 1;
} // namespace

Vector4f SetShadowFadeAndAmbientBuiltins(const Camera& camera, DeviceBuiltinValues& builtins, float shadowDistance)
{
    Vector4f fade(0.0f, 0.0f, 0.0f, 0.0f);
    CullingSetup setup;
    if (PrepareCameraCullingParameters(camera, setup))
    {
        ShadowCullData cullData;
        SetupShadowCullData(setup, true, shadowDistance, cullData);
        const ShadowCullSphere sphere = GetShadowCullSphere(cullData);
        builtins.vectors[kShaderVecShadowFadeCenterAndType] =
            Vector4f(sphere.center.x, sphere.center.y, sphere.center.z, sphere.useSphere);
        ComputeLightShadowData(cullData.cameraFar, fade, 1.0f, sphere.shadowDistance, sphere.fadeEnd);
    }
    if (const RenderSettings* renderSettings = GetRenderSettingsPtr())
    {
        ColorRGBAf sky = renderSettings->GetAmbientSkyColor();
        if (GetActiveColorSpace() == kLinearColorSpace)
            sky = ColorRGBAf(LightGammaToLinear(sky.r), LightGammaToLinear(sky.g), LightGammaToLinear(sky.b), sky.a);
        builtins.vectors[kShaderVecAmbient] = Vector4f(sky.r, sky.g, sky.b, sky.a);
    }
    builtins.dirty = true;
    return fade;
}
