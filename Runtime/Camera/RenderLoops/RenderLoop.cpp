/*
 * Drives the drawing of one camera, from building its draw lists to the last transparent object.
 * RenderCameraWithRenderLoop creates a loop context, passes it to DoRenderLoop and releases it.
 * DoRenderLoop draws opaque objects, skybox, motion vectors, halos, opaque image effects and
 * transparent objects in that order, calling optional hooks that are tested for null first. The
 * passes share the context and the global device, so the matrices and flags one step sets carry
 * over into the next.
 */
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
const int32_t kClearFlagsSkybox = 1;

// The wireframe flag is put back however the driver leaves.
class WireframeScope
{
public:
    explicit WireframeScope(GfxDevice& device) : m_Device(device), m_Wireframe(device.GetWireframe()) {}
    ~WireframeScope() { m_Device.SetWireframe(m_Wireframe); }
    WireframeScope(const WireframeScope&) = delete;
    WireframeScope& operator=(const WireframeScope&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Wireframe;
};

// Turns a keyword off for the lifetime of the object. The old state is read in the initializer
// list, before the body disables the keyword, and only a keyword that was on is enabled again.
class KeywordOffScope
{
public:
    KeywordOffScope(ShaderPassContext& context, int keyword)
        : m_Context(context), m_Keyword(keyword), m_WasOn(context.keywords.IsEnabled(keyword))
    {
        m_Context.keywords.Disable(keyword);
    }
    ~KeywordOffScope()
    {
        if (m_WasOn)
            m_Context.keywords.Enable(m_Keyword);
    }
    KeywordOffScope(const KeywordOffScope&) = delete;
    KeywordOffScope& operator=(const KeywordOffScope&) = delete;

private:
    ShaderPassContext& m_Context;
    int m_Keyword;
    bool m_WasOn;
};
} // namespace

// Sets both matrices on the global device, where they stay until the next change. Passing false
// selects the projection without jitter, which DoRenderLoop uses for transparent objects.
void SetCameraMatricesForLoop(Camera& camera, bool standardProjection)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    device.SetProjectionMatrix(standardProjection ? camera.GetProjectionMatrix()
                                                  : camera.GetNonJitteredProjectionMatrix());
}

void DoCameraImageEffects(CameraRenderLoop& holder, bool opaque)
{
    CameraLoopContext* context = holder.context;
    if (context == nullptr || context->camera == nullptr)
        return;
    Camera& camera = *context->camera;
    const RenderLoopHooks& hooks = GetRenderLoopHooks();
    // Lives until the function returns, so the keyword is off for the effects and for the events
    // on either side.
    KeywordOffScope cubemapKeyword(GetDefaultPassContext(), kKeywordStereoCubemapRenderOn);
    if (hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(camera, opaque ? kCameraEventBeforeImageEffectsOpaque : kCameraEventBeforeImageEffects,
                             context->commandBufferNodeQueue);
    if (hooks.runImageEffects != nullptr)
        hooks.runImageEffects(camera, opaque);
    // Follows the effects and precedes the after event, so that commands attached to that event
    // run with the camera's setup applied again.
    if (hooks.reapplyCameraRenderSetup != nullptr)
        hooks.reapplyCameraRenderSetup(camera);
    if (hooks.runCameraEvent != nullptr)
        hooks.runCameraEvent(camera, opaque ? kCameraEventAfterImageEffectsOpaque : kCameraEventAfterImageEffects,
                             context->commandBufferNodeQueue);
}

void DoRenderLoop(CameraRenderLoop& holder, int32_t renderingPath, CullResults& cullResults, void* shadowDataCache)
{
    CameraLoopContext* context = holder.context;
    if (context == nullptr || context->camera == nullptr)
        return;
    Camera& camera = *context->camera;
    GfxDevice& device = GetGfxDevice();
    const RenderLoopHooks& hooks = GetRenderLoopHooks();

    // The context is completed before SetupContextCamera and BuildDrawLists receive it.
    context->cullResults = &cullResults;
    context->shadowDataCache = shadowDataCache;
    if (RendererUpdateManager* updates = GetRendererUpdateManagerPtr())
        context->rendererUpdateCounter = updates->GetFrameCounter();
    WireframeScope wireframe(device);

    // Null when there is no replacement or the object is not a Shader; either way the loop then
    // draws as without one.
    Shader* replacement = dynamic_cast<Shader*>(cullResults.replacementShader);
    SetupContextCamera(*context, replacement != nullptr);
    BuildDrawLists(*context, replacement, cullResults.replacementTag);

    // The deferred paths draw through their own loops when the layer above installed them.
    const int32_t opaquePath = renderingPath == 0 ? 0 : 1;
    if ((renderingPath == 2 || renderingPath == 3) && hooks.renderDeferredOpaque != nullptr)
        hooks.renderDeferredOpaque(*context, renderingPath, cullResults);
    else
        DoForwardShaderRenderLoop(*context, context->opaqueList, opaquePath, true, false, true, 0);

    // The skybox events fire only when a skybox is really drawn, so commands attached to them do
    // not run for other clear flags.
    if (camera.GetClearFlags() == kClearFlagsSkybox && hooks.drawSkybox != nullptr)
    {
        if (hooks.runCameraEvent != nullptr)
            hooks.runCameraEvent(camera, kCameraEventBeforeSkybox, context->commandBufferNodeQueue);
        hooks.drawSkybox(camera);
        if (hooks.runCameraEvent != nullptr)
            hooks.runCameraEvent(camera, kCameraEventAfterSkybox, context->commandBufferNodeQueue);
    }
    DoMotionVectorRenderLoop(*context);
    if (replacement == nullptr && hooks.renderHalos != nullptr)
        hooks.renderHalos(cullResults, camera);
    DoCameraImageEffects(holder, true);
    // The effects and their hooks may have changed the device matrices, so the view is set again
    // along with the projection without jitter.
    SetCameraMatricesForLoop(camera, false);
    DoForwardShaderRenderLoop(*context, context->transparentList, opaquePath, false, false, false, 0);
    if (hooks.addTransparentObjectsToDepthTextures != nullptr)
        hooks.addTransparentObjectsToDepthTextures(*context);
    // Put back last, because the depth texture hook still runs with the matrices of the
    // transparent pass.
    SetCameraMatricesForLoop(camera, true);
}

void RenderCameraWithRenderLoop(Camera* camera, int32_t renderingPath, CullResults* results)
{
    if (camera == nullptr || results == nullptr)
        return;
    RendererSceneSnapshot* snapshot = results->GetOrCreateRendererSceneSnapshot();
    // Starts with null members, and DoRenderLoop returns early if the context is still null after
    // creation. The release below runs in that case too.
    CameraRenderLoop holder = {nullptr, nullptr, nullptr};
    CreateCameraLoopContext(camera, snapshot, holder);
    DoRenderLoop(holder, renderingPath, *results, nullptr);
    ReleaseCameraLoopContext(holder);
}
