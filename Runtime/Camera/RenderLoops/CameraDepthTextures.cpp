/*
 * Decides which depth textures a camera needs, renders the scene's main queue into pooled
 * temporaries and publishes them as global shader textures. UpdateDepthTextures makes the
 * decision, sets the soft-particles keyword and calls the two render functions; the depth-normals
 * one draws through the general replacement pass. The textures are kept in the camera's render
 * data between calls, so each render function gives back the earlier texture before it asks for a
 * new one. ReleaseTempRenderTextures gives back both once the camera is done with them.
 */
#include "Runtime/Camera/RenderLoops/CameraDepthTextures.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/DepthPassHelpers.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureDesc.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
const uint32_t kGraphicsFormatDepthTexture = 144;
const uint32_t kTempFlagDynamicallyScaled = 64;

// Answers null for a null object as well as for one of another type, so callers need to test only
// the result.
RenderTexture* AsRenderTexture(Object* object)
{
    return object != nullptr && object->Is<RenderTexture>() ? static_cast<RenderTexture*>(object) : nullptr;
}

Shader* AsShader(Object* object)
{
    return object != nullptr && object->Is<Shader>() ? static_cast<Shader*>(object) : nullptr;
}

// The slot ends up null even when it held no render texture, so a second call on it finds nothing
// to release.
void ReturnTexture(Object*& slot)
{
    if (RenderTexture* texture = AsRenderTexture(slot))
        GetRenderBufferManager().ReleaseTempBuffer(texture);
    slot = nullptr;
}

// Orthographic cameras never count, whatever the quality level says, and missing quality settings
// count as off.
bool SoftParticlesOn(const Camera& camera)
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return !camera.GetOrthographic() && quality != nullptr && quality->GetCurrent().softParticles;
}

// Depth textures follow the camera's dynamic resolution when it may scale.
uint32_t TemporaryFlags(const Camera& camera)
{
    const bool deviceScales = GetGraphicsCaps().hasDynamicResolution;
    if (camera.GetAllowDynamicResolution() && deviceScales)
        return kTempFlagDynamicallyScaled;
    const RenderTexture* target = AsRenderTexture(camera.GetCurrentTargetTexture());
    if (target != nullptr && deviceScales && (target->GetDesc().flags & kRTCreationDynamicallyScalable) != 0)
        return kTempFlagDynamicallyScaled;
    // Asked last, when neither the camera nor its target has asked for scaling; without a manager
    // or a current stack no flag is set.
    const RenderManager* manager = GetRenderManagerPtr();
    const CameraStackState* stack = manager != nullptr ? manager->GetCurrentCameraStack() : nullptr;
    return stack != nullptr && stack->UsesDynamicScaling() ? kTempFlagDynamicallyScaled : 0;
}

RenderTexture* RequestTexture(const Camera& camera, int32_t colorFormat, const char* name)
{
    RenderTexture* texture =
        GetRenderBufferManager().GetTempBufferWithFlags(-1, -1, 1, 2, colorFormat, 1, TemporaryFlags(camera), 1, 0);
    if (texture == nullptr)
        return nullptr;
    // Name and filter are set on every request, because a pooled texture may still carry those of
    // its last user.
    texture->SetName(name);
    texture->SetFilterMode(0);
    return texture;
}

// Screen-space directional shadows are computed from the camera's depth, so a forward camera needs
// the texture even if its own mode does not ask for it. One failed condition is enough to do
// without, and a replacement shader rules it out from the start.
bool ForwardShadowsNeedDepth(const Camera& camera, const CullResults& results)
{
    (void)camera;
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr || results.replacementShader != nullptr)
        return false;
    if (!settings->GetTierSettings(GetGraphicsCaps().graphicsTier).useCascadedShadowMaps)
        return false;
    if (settings->GetBuiltinShaderSettings(kBuiltinShaderScreenSpaceShadows).m_Shader == 0)
        return false;
    if (!results.visibleLights.directionalShadows)
        return false;
    return AreCameraShadowsActive();
}

void SetGlobal(ShaderPassContext& context, const char* name, RenderTexture* texture)
{
    SetGlobalRenderTexture(context, name, texture);
}
} // namespace

bool RenderDepthTexture(Camera& camera, CullResults& results, RendererSceneSnapshot& scene, ShaderPassContext& context,
                        int32_t renderFlags)
{
    (void)renderFlags;
    CameraRenderData& data = GetCameraRenderData(camera);
    // The old texture goes back first, so a camera holds at most one and the pool may hand the
    // same one out again. If the request then fails, the slot stays null.
    ReturnTexture(data.depthTexture);
    RenderTexture* texture = RequestTexture(camera, 1, "Camera DepthTexture");
    if (texture == nullptr)
        return false;
    data.depthTexture = texture;
    RenderTexture::SetActive(texture);
    ClearActiveTarget(kGfxClearAll, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), 0, context, 1.0f);
    camera.SetupRender(context, camera.GetRenderMatrices(), 0);

    RenderNodeQueue scratch(kMemTempJobAlloc);
    camera.ExecuteCommandBuffers(kCameraEventBeforeDepthTexture, context, &scratch);
    Shader* replacement = AsShader(results.replacementShader);
    RenderDepthPassForNodes(scene.mainQueue, camera.GetWorldToCameraMatrix(),
                            ReplacementShader{replacement, results.replacementTag}, false, context);
    // Puts the backface mode back to off for the command buffers and draws that follow the pass.
    GetGfxDevice().SetBackfaceMode(false);
    // Published before the second event, so command buffers attached there can already sample the
    // finished texture.
    SetGlobal(context, "_CameraDepthTexture", texture);
    SetGlobal(context, "_LastCameraDepthTexture", texture);
    camera.ExecuteCommandBuffers(kCameraEventAfterDepthTexture, context, &scratch);
    return true;
}

bool RenderCameraDepthNormalsTexture(Camera& camera, CullResults& results, RendererSceneSnapshot& scene,
                                     ShaderPassContext& context, int32_t renderFlags)
{
    (void)results;
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    const int32_t shaderID =
        settings != nullptr ? settings->GetBuiltinShaderSettings(kBuiltinShaderDepthNormals).m_Shader : 0;
    Shader* shader = AsShader(shaderID != 0 ? InstanceIDToObject(shaderID) : nullptr);
    // An ID other than 0 may still give no object or one that is not a shader. This exit comes
    // before the old texture is returned, so the camera keeps it, while a failed texture request
    // further down leaves the slot null.
    if (shader == nullptr)
        return false;
    CameraRenderData& data = GetCameraRenderData(camera);
    ReturnTexture(data.depthNormalsTexture);
    RenderTexture* texture = RequestTexture(camera, 0, "Camera DepthNormalsTexture");
    if (texture == nullptr)
        return false;
    data.depthNormalsTexture = texture;
    // Has to be active before the call, since RenderReplacementIntoTexture clears and draws into
    // whatever target is bound and uses its texture argument only for the two globals.
    RenderTexture::SetActive(texture);
    RenderReplacementIntoTexture(camera, scene, context, renderFlags, shader, texture, "_CameraDepthNormalsTexture",
                                 ColorRGBAf(0.5f, 0.5f, 1.0f, 1.0f), "_LastCameraDepthNormalsTexture",
                                 kCameraEventBeforeDepthNormalsTexture, kCameraEventAfterDepthNormalsTexture);
    return true;
}

void RenderReplacementIntoTexture(Camera& camera, RendererSceneSnapshot& scene, ShaderPassContext& context,
                                  int32_t renderFlags, Object* shader, Object* texture, const char* propertyA,
                                  const ColorRGBAf& clearColor, const char* propertyB, int32_t firstEvent,
                                  int32_t secondEvent)
{
    (void)renderFlags;
    ClearActiveTarget(kGfxClearAll, clearColor, 0, context, 1.0f);
    camera.SetupRender(context, camera.GetRenderMatrices(), 0);
    RenderNodeQueue scratch(kMemTempJobAlloc);
    camera.ExecuteCommandBuffers(firstEvent, context, &scratch);
    // Looked up once, on the first call, and reused by every camera after that.
    static const ShaderTagID s_RenderType = ShaderTagNameToID("RenderType");
    RenderReplacementPassForNodes(scene.mainQueue, camera.GetWorldToCameraMatrix(), s_RenderType, AsShader(shader),
                                  context);
    GetGfxDevice().SetBackfaceMode(false);
    SetGlobal(context, propertyA, AsRenderTexture(texture));
    SetGlobal(context, propertyB, AsRenderTexture(texture));
    camera.ExecuteCommandBuffers(secondEvent, context, &scratch);
}

void UpdateDepthTextures(Camera& camera, CullResults& results, RendererSceneSnapshot* scene, int32_t renderFlags)
{
    ShaderPassContext& context = GetDefaultPassContext();
    // Switched off first so that a keyword left on by an earlier camera does not survive the early
    // returns below.
    context.keywords.Disable(kKeywordSoftParticlesOn);
    const bool softParticles = SoftParticlesOn(camera);
    const int32_t mode = camera.GetDepthTextureMode();
    const int32_t path = camera.GetRenderingPath();
    const bool deferred = path == 2 || path == 3;
    if (softParticles && deferred)
        context.keywords.Enable(kKeywordSoftParticlesOn);

    // No capability says a deferred depth buffer can be sampled as it is, so deferred cameras always
    // get a depth texture.
    int32_t wanted = mode | (deferred ? kDepthTextureModeDepth : 0);
    if (!deferred && ForwardShadowsNeedDepth(camera, results))
        wanted |= kDepthTextureModeDepth;
    // Deferred cameras get no depth-normals texture even when their mode asks for one. With both
    // bits in the mode, path 3 leaves only the depth bit here, while a forward path keeps both.
    const int32_t wanted2 = deferred ? (wanted & ~kDepthTextureModeDepthNormals) : wanted;
    // Soft particles alone are no reason to render: a forward camera with mode 0 and no
    // screen-space shadows leaves here with the keyword off.
    if ((wanted2 & (kDepthTextureModeDepth | kDepthTextureModeDepthNormals)) == 0 || scene == nullptr)
        return;
    if (!GetGraphicsCaps().IsFormatSupported(static_cast<GraphicsFormat>(kGraphicsFormatDepthTexture),
                                             GraphicsCaps::kFormatUsageRender, false) ||
        !camera.IsValidToRender())
        return;
    // A forward camera gets the keyword only here, once depth is wanted and the device can render
    // the format; for a deferred camera it is already on.
    if ((wanted & kDepthTextureModeDepth) != 0 && softParticles)
        context.keywords.Enable(kKeywordSoftParticlesOn);

    bool rendered = false;
    if ((wanted & kDepthTextureModeDepth) != 0)
        rendered |= RenderDepthTexture(camera, results, *scene, context, renderFlags);
    if ((wanted2 & kDepthTextureModeDepthNormals) != 0)
        rendered |= RenderCameraDepthNormalsTexture(camera, results, *scene, context, renderFlags);

    // The render functions leave their own texture bound. On these renderers the camera's target
    // is bound again, but only if one of them did render; after two failures the binding was never
    // changed.
    const GfxDeviceRenderer renderer = GetGfxDevice().GetRenderer();
    const bool gles = renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ||
                      renderer == kGfxRendererOpenGLESOther;
    if (gles && rendered)
        RenderTexture::SetActive(AsRenderTexture(camera.GetCurrentTargetTexture()));
}

// The global texture names are not reset here, so this belongs after the last draw that samples
// them.
void ReleaseTempRenderTextures(Camera& camera)
{
    // A camera without rendering data cannot hold textures, so it is left alone before
    // GetCameraRenderData is asked for any.
    CameraRenderingData* existing = camera.GetRenderingData();
    if (existing == nullptr)
        return;
    CameraRenderData& data = GetCameraRenderData(camera);
    ReturnTexture(data.depthTexture);
    ReturnTexture(data.depthNormalsTexture);
}

void SetCameraDepthTextureHooks(CameraRenderingHooks& hooks)
{
    hooks.updateDepthTextures = &UpdateDepthTextures;
    hooks.releaseTempRenderTextures = &ReleaseTempRenderTextures;
}
