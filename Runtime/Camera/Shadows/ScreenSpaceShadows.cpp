/*
 * Turns a directional light's shadow map into a screen-sized shadow texture by drawing one
 * full-screen quad with the collector material. The material comes from the graphics settings and
 * is remembered by instance ID between calls; its pass is chosen from the filtering mode and the
 * camera's projection. Light events run just before the quad and after the result is ready. The
 * keywords in the shared pass context are set first for the collector, then for the receivers
 * drawn later, so their order matters. Unless the camera is stereo, the incoming map is given back
 * on every path, including the failing ones.
 */
#include "Runtime/Camera/Shadows/ScreenSpaceShadows.h"
#include <cmath>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include "Runtime/Camera/Shadows/ShadowMaps.h"
#include "Runtime/Camera/PixelMatrices.h"
#include "Runtime/Camera/SavedDeviceMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// An instance ID rather than a pointer, so a destroyed material is found missing by the lookup
// instead of leaving a dangling pointer. Zero means none has been made.
int32_t s_CollectorMaterial = 0;

const char kDisabledMessage[] = "Screenspace cascaded shadow map support is disabled in graphics settings";

// Null covers every way the collector can be unavailable: no settings object, a slot with mode 0,
// no material created, or an ID that no longer names a Material.
Material* ResolveCollectorMaterial()
{
    GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    const BuiltinShaderSettings& slot = settings->GetBuiltinShaderSettings(kBuiltinShaderScreenSpaceShadows);
    if (slot.m_Mode == 0)
        return nullptr;
    // Takes the ID by reference and fills it in, which is why the static is tested right
    // afterwards.
    GetOrCreateBuiltinShaderMaterial(slot, s_CollectorMaterial, 1);
    if (s_CollectorMaterial == 0)
        return nullptr;
    Object* object = InstanceIDToObject(s_CollectorMaterial);
    return object != nullptr && object->Is<Material>() ? static_cast<Material*>(object) : nullptr;
}

void ReleaseShadowMap(RenderTexture* shadowMap, bool stereo)
{
    // A stereo camera keeps the map for the other eye's pass.
    if (shadowMap != nullptr && !stereo)
        GetRenderBufferManager().ReleaseTempBuffer(shadowMap);
}

// Index of the first pass whose "ShadowmapFilter" tag has the given value, or -1. The subshader
// index is checked first, because a negative or too large one would index outside the list.
int32_t PassWithFilterTag(const ShaderFormShader& form, int32_t subShader, ShaderTagID value)
{
    if (subShader < 0 || static_cast<size_t>(subShader) >= form.m_SubShaders.size())
        return -1;
    const ShaderTagID tag = ShaderTagNameToID("ShadowmapFilter");
    const ShaderFormSubShader& sub = *form.m_SubShaders[subShader];
    for (size_t p = 0; p < sub.m_Passes.size(); ++p)
    {
        const ShaderTagMap& tags = sub.m_Passes[p]->m_Tags;
        const auto found = tags.find(tag);
        if (found != tags.end() && found->second == value)
            return static_cast<int32_t>(p);
    }
    return -1;
}

// An affine projection such as an orthographic one has the bottom row 0, 0, 0, 1, while a usual
// perspective one has 0, 0, -1, 0. The comparison is exact, so the smallest deviation counts as
// perspective.
bool HasPerspectiveBottomRow(const Matrix4x4f& projection)
{
    return projection.Get(3, 0) != 0.0f || projection.Get(3, 1) != 0.0f || projection.Get(3, 2) != 0.0f ||
           projection.Get(3, 3) != 1.0f;
}
} // namespace

// Forgets the ID only; the material object itself is not destroyed here. The next collection asks
// for a material again.
void ResetScreenSpaceShadowMaterial()
{
    s_CollectorMaterial = 0;
}

// Soft with inverse projection tries its own tag first and falls back to plain PCF_SOFT; hard with
// inverse projection has a single tag. Hard without it needs no search and uses pass 0, which is
// also the answer when no tag matches, so the result is never negative.
int32_t FindShadowCollectorPass(Material& material, bool soft, bool inverseProjection)
{
    Shader* shader = material.GetShader();
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    if (form == nullptr || (!soft && !inverseProjection))
        return 0;
    const int32_t subShader = form->m_ActiveSubShader;
    int32_t pass = -1;
    if (soft && inverseProjection)
        pass = PassWithFilterTag(*form, subShader, ShaderTagNameToID("PCF_SOFT_FORCE_INV_PROJECTION_IN_PS"));
    if (pass < 0 && soft)
        pass = PassWithFilterTag(*form, subShader, ShaderTagNameToID("PCF_SOFT"));
    if (pass < 0 && !soft)
        pass = PassWithFilterTag(*form, subShader, ShaderTagNameToID("HardShadow_FORCE_INV_PROJECTION_IN_PS"));
    return pass < 0 ? 0 : pass;
}

// Takes over the shadow map: after this call a non-stereo caller must not use it again, whether or
// not a texture comes back. On success the keywords are left set for receivers that sample the
// screen-space result.
RenderTexture* CollectScreenSpaceShadows(Camera& camera, const SharedLightState& light, RenderTexture* shadowMap,
                                         int32_t shadowType, int32_t shadowProjection, ShaderPassContext& passContext,
                                         uint32_t targetFlags)
{
    const bool stereo = camera.IsStereoEnabled();
    Material* material = ResolveCollectorMaterial();
    if (material == nullptr)
    {
        PostLogRecordOnce(kDisabledMessage, kLogModeScriptingWarning, 0);
        ReleaseShadowMap(shadowMap, stereo);
        return nullptr;
    }
    ShaderKeywordSet& keywords = passContext.keywords;
    // Keywords left by an earlier light would select the wrong collector variant, so all shadow
    // keywords are cleared before the needed ones are enabled.
    keywords.Disable(kKeywordShadowsDepth);
    keywords.Disable(kKeywordShadowsScreen);
    keywords.Disable(kKeywordShadowsCube);
    keywords.Disable(kKeywordShadowsSoft);
    keywords.Disable(kKeywordShadowsSplitSpheres);
    if (shadowType != 0 && shadowProjection == 1)
        keywords.Enable(kKeywordShadowsSplitSpheres);
    keywords.Enable(kKeywordShadowsDepth);

    RenderTexture* target = GetRenderBufferManager().GetTempBuffer(-1, -1, 0, 0, 0, 0, 1, 0);
    // The keywords have already been changed here and are not put back, so a caller that gets null
    // must set its own.
    if (target == nullptr)
    {
        ReleaseShadowMap(shadowMap, stereo);
        return nullptr;
    }
    target->SetName("Screenspace ShadowMap");
    RenderTexture::SetActive(target, 0, -1, 0, targetFlags);
    ClearActiveTarget(1, ColorRGBAf(1, 1, 1, 1), 0, passContext, 1.0f);

    GfxDevice& device = GetGfxDevice();
    {
        // Lives until the end of this block, so the full-screen matrices apply to the light event
        // and the quad but not to the event after the block.
        SavedDeviceMatrices savedMatrices(device);
        SetFullScreenOrthoMatrices(device, -1.0f, 100.0f);

        static FastPropertyName s_ShadowMapTexture("_ShadowMapTexture");
        material->SetTexture(s_ShadowMapTexture, shadowMap);

        const bool savedStencil = passContext.stencilEnabled;
        // The event's commands run with stencil state applied; the saved value returns before the
        // collector pass is set.
        passContext.stencilEnabled = true;
        if (GetShadowRenderHooks().runLightEvent != nullptr)
            GetShadowRenderHooks().runLightEvent(light, 2, ~0u, passContext);
        passContext.stencilEnabled = savedStencil;

        const QualitySettings* qualitySettings = GetQualitySettingsPtr();
        const QualitySetting defaults;
        const QualitySetting& quality = qualitySettings != nullptr ? qualitySettings->GetCurrent() : defaults;
        const GraphicsCaps& caps = GetGraphicsCaps();
        // Soft filtering needs both the light and the quality level to ask for it and the device
        // to support it. This decides the collector pass only; the receiver's soft keyword below
        // follows the light's type alone.
        const bool soft = shadowType == 2 && quality.shadowDistance > 0.0f && quality.shadows > 1 &&
                          !caps.restrictSoftShadows && caps.softShadowBias;
        const bool inverseProjection = HasPerspectiveBottomRow(camera.GetProjectionMatrix());
        const int32_t pass = FindShadowCollectorPass(*material, soft, inverseProjection);
        Shader* shader = material->GetShader();
        const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
        // The pass has to be set before the quad begins, since it returns the vertex channels that
        // ImmediateBegin takes.
        const uint32_t channels = material->SetPass(pass, passContext, subShader, 0);

        // View-space rays to the far corners: bottom-left, bottom-right, top-right, top-left.
        const float far = camera.GetProjectionFar();
        const Matrix4x4f worldToCamera = camera.GetWorldToCameraMatrix();
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Vector3f rays[4];
        for (int32_t i = 0; i < 4; ++i)
        {
            const Vector3f world = camera.ViewportToWorldPoint(Vector3f(corners[i][0], corners[i][1], far));
            Vector3f view = worldToCamera.MultiplyPoint3(world);
            // Flips the sign of view depth, so a corner at view z -100 gives a ray with z 100.
            view.z = -view.z;
            rays[i] = view;
        }
        device.ImmediateBegin(kPrimitiveQuads, channels);
        // Same corner order as the rays, so vertex i carries the ray of its own corner.
        // Interpolating texture coordinate 1 then gives each pixel a ray to the far plane.
        const float quad[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int32_t i = 0; i < 4; ++i)
        {
            device.ImmediateTexCoord(0, quad[i][0], quad[i][1], 0.0f);
            device.ImmediateTexCoord(1, rays[i].x, rays[i].y, rays[i].z);
            device.ImmediateVertex(quad[i][0], quad[i][1], 0.1f);
        }
        device.ImmediateEnd();
    }

    // Only now, after the quad has sampled it, may the map go back to the pool.
    ReleaseShadowMap(shadowMap, stereo);
    // From here on the keywords describe what receivers sample: the screen texture instead of the
    // depth map.
    keywords.Enable(kKeywordShadowsScreen);
    keywords.Disable(kKeywordShadowsDepth);
    keywords.Disable(kKeywordShadowsCube);
    if (shadowType == 2)
        keywords.Enable(kKeywordShadowsSoft);
    else
        keywords.Disable(kKeywordShadowsSoft);
    if (shadowType != 0 && shadowProjection == 1)
        keywords.Enable(kKeywordShadowsSplitSpheres);
    else
        keywords.Disable(kKeywordShadowsSplitSpheres);
    // Runs after the keywords are switched and with the collected texture finished.
    if (GetShadowRenderHooks().runLightEvent != nullptr)
        GetShadowRenderHooks().runLightEvent(light, 3, ~0u, passContext);
    return target;
}
