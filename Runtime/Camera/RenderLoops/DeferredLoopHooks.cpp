#include "Runtime/Camera/RenderLoops/DeferredLoopHooks.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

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
} // namespace

void RenderDeferredOpaque(CameraLoopContext& context, int32_t renderingPath, CullResults& results)
{
    DrawList leftovers(renderingPath == kPathDeferredShading ? kMemTempJobAlloc : kMemTempAlloc);
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    bool depthTextureFlag = false;
    if (renderingPath == kPathDeferredShading)
        DoDeferredRenderLoop(context, context.opaqueList, leftovers, results, depthTexture, depthNormalsTexture,
                             depthTextureFlag);
    else
        DoPrePassRenderLoop(context, context.opaqueList, leftovers, results, depthTexture, depthNormalsTexture,
                            depthTextureFlag);
    if (leftovers.empty())
        return;
    FogOffScope fog(renderingPath == kPathDeferredShading);
    DoForwardShaderRenderLoop(context, leftovers, kPathForward, true, true, false, kForwardLoopLeftovers);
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
    SetRenderLoopHooks(hooks);
    CameraServices services = GetCameraServices();
    services.supportsRenderingPath = s_PreviousSupportsRenderingPath;
    SetCameraServices(services);
    s_PreviousSupportsRenderingPath = nullptr;
    s_Installed = false;
}
