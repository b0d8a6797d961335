/*
 * Renders deferred lighting: for each listed light it prepares shadows, targets, stencil and
 * blending, then draws a quad or volume into the accumulation target. RenderDeferredLights frames
 * the run by saving device state, loading the light meshes and raising camera events, and it calls
 * RenderDeferredLight for each record, the main light last. Within a light, shadow setup comes
 * before the targets are bound, because rendering a shadow map can change targets and matrices; an
 * optional stencil mark follows, then the lighting draw. The steps communicate through the device,
 * its builtin values, the pass keywords and one shared material, so their order matters.
 */
#include "Runtime/Camera/RenderLoops/DeferredLighting.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredLoopSupport.h"
#include "Runtime/Camera/RenderLoops/DepthPassHelpers.h"
#include "Runtime/Camera/RenderLoops/ForwardLights.h"
#include "Runtime/Camera/RenderLoops/LightShadowCache.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include "Runtime/Camera/Shadows/ShadowMaps.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/FullScreenOrthoMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
const int32_t kCameraEventBeforeLighting = 6;
const int32_t kCameraEventAfterLighting = 7;
// Added to a light's culled layer bits to form the stencil reference. Those use bits 0 to 3, which
// are clear in 192, so the sum never carries: bits 5 give 197.
const int32_t kStencilMarkBase = 192;

// Optional override; while it is null, the camera's own stereo flag decides.
DeferredCameraStereoFunction s_StereoFunction = nullptr;

bool UseCascadedShadowMaps()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->GetTierSettings(GetGraphicsCaps().graphicsTier).useCascadedShadowMaps;
}

// A culling record may have no shared light state; the type stored in the record itself is used
// then.
int32_t LightTypeOf(const VisibleLightData& light)
{
    return light.light != nullptr ? light.light->m_Type : light.lightType;
}

bool IsAreaLight(int32_t type)
{
    return type == kLightRectangle || type == kLightDisc;
}

uint32_t ActivePassSubShader(Material& material)
{
    Shader* shader = material.GetShader();
    return shader != nullptr ? static_cast<uint32_t>(shader->GetActiveSubShaderIndex()) : 0u;
}

// Returns the channel mask of the applied pass. The following draw takes it as passChannels, so a
// mask must not be reused after another pass is applied.
uint32_t ApplyPass(Material& material, int32_t pass, ShaderPassContext& passContext)
{
    return material.SetPass(pass, passContext, static_cast<int>(ActivePassSubShader(material)), 0);
}

void SetStencil(GfxDevice& device, const DeferredStencilSetting& setting)
{
    device.SetStencilState(device.CreateStencilState(setting.state), setting.reference);
}

// Each plane is packed as normal in xyz and distance in w, so a dot product with a world point
// whose w is 1 gives the signed distance.
void WriteCameraWorldClipPlanes(const Camera& camera, DeviceBuiltinValues& builtins)
{
    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(camera.GetWorldToClipMatrix(), planes);
    for (int32_t i = 0; i < kPlaneFrustumCount && i < 6; ++i)
        builtins.vectors[kShaderVecCameraWorldClipPlanes0 + i] =
            Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance);
    builtins.dirty = true;
}

// Builds the matrix that takes a world position to the light's cookie space. The products apply
// from right to left: world to local first, the recentring translation last. Types other than
// directional and spot keep the plain world-to-local matrix.
Matrix4x4f ComputeDeferredWorldToLight(const SharedLightState& light)
{
    Matrix4x4f result = light.m_WorldToLocal;
    if (light.m_Type == kLightDirectional)
    {
        // One cookie tile spans m_CookieSize units, centred on the light: with size 10, local x =
        // 0 maps to 0.5 and x = 5 maps to 5 * 0.1 + 0.5 = 1. Size 0 is treated as 1. The zero z
        // scale drops the depth along the light.
        const float s = light.m_CookieSize != 0.0f ? 1.0f / light.m_CookieSize : 1.0f;
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        Matrix4x4f scale;
        scale.SetScale(Vector3f(s, s, 0.0f));
        MultiplyMatrices4x4(translate, scale);
        MultiplyMatrices4x4(translate, light.m_WorldToLocal);
        result = translate;
    }
    else if (light.m_Type == kLightSpot)
    {
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        Matrix4x4f scale;
        // Maps projected coordinates from -1..1 to 0..1 and mirrors them: after the divide, -1
        // becomes 1, 0 becomes 0.5 and 1 becomes 0. The translation is applied before the divide
        // by w, so it is scaled by w and still ends up as 0.5.
        scale.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        Matrix4x4f projection;
        projection.SetPerspectiveCotan(light.m_SpotCotangent, 0.0f, light.m_Range);
        MultiplyMatrices4x4(translate, scale);
        MultiplyMatrices4x4(translate, projection);
        MultiplyMatrices4x4(translate, light.m_WorldToLocal);
        result = translate;
    }
    return result;
}

} // namespace

// Used at two levels: once for the whole run and once inside each light, so the quad's matrices
// never leak into the next light.
DeferredDeviceMatrices SaveDeferredDeviceMatrices(GfxDevice& device)
{
    return DeferredDeviceMatrices{device.GetWorldMatrix(), device.GetViewMatrix(), device.GetProjectionMatrix()};
}

void RestoreDeferredDeviceMatrices(GfxDevice& device, const DeferredDeviceMatrices& saved)
{
    device.SetWorldMatrix(saved.world);
    device.SetViewMatrix(saved.view);
    device.SetProjectionMatrix(saved.projection);
}

// The depth range from 0 to farPlane has to contain the quad, which DrawLightShape places just
// beyond the near plane.
void LoadDeferredFullScreenOrtho(GfxDevice& device, float farPlane)
{
    SetFullScreenOrthoMatrices(device, 0.0f, farPlane);
    device.SetWorldMatrix(Matrix4x4f::identity);
}

// Chooses how a light is rasterised from the camera planes its volume reaches. With neither plane,
// front faces are drawn, possibly after a stencil mark. With the near plane only, back faces are
// drawn, as the camera may be inside. With the far plane only, front faces are drawn without a
// mark. With both, the volume would be cut at both ends, so a quad replaces it.
DeferredLightShape GetDeferredLightShape(const VisibleLightData& light)
{
    const int32_t type = LightTypeOf(light);
    const bool volume = type == kLightSpot || type == kLightPoint;
    const bool nearCross = light.reachesNearPlane;
    const bool farCross = light.reachesFarPlane;
    DeferredLightShape shape;
    // Area lights are always drawn as a quad, so they need the quad's matrices and shader flag too.
    shape.asQuad = (nearCross && farCross) || type == kLightDirectional || IsAreaLight(type);
    // Marking counts the front and back faces, so the volume must not be clipped by either plane.
    // Only bakingClass 0 is marked, which is why the after-mark branch of MakeDeferredLightStencil
    // can ignore bakeClass.
    shape.stencilMark = volume && !nearCross && !farCross && light.bakingClass == 0;
    shape.inside = volume && nearCross && !farCross;
    return shape;
}

GfxStencilState MakeDeferredStencilOff()
{
    return GfxStencilState();
}

// Marks the pixels whose surface lies inside the volume. A face behind the surface fails the depth
// test and inverts the mark bit. A surface inside the volume hides only the back face, so one flip
// sets the bit; a surface in front hides both faces and two flips clear it again; a surface beyond
// the volume hides neither.
DeferredStencilSetting MakeVolumeMarkStencil(uint32_t culledBits, int32_t base)
{
    DeferredStencilSetting setting;
    setting.state.enabled = 1;
    setting.state.readMask = 0xFF;
    setting.state.writeMask = kDeferredStencilInsideMark;
    GfxStencilFaceState face;
    // With culled layers, pixels whose whole stencil byte equals the reference are left unmarked,
    // for example 197 for bits 5 and base 192.
    face.comparison = culledBits == 0 ? kFuncAlways : kFuncNotEqual;
    face.passOperation = kStencilOpKeep;
    face.failOperation = kStencilOpKeep;
    face.depthFailOperation = kStencilOpInvert;
    setting.state.front = face;
    setting.state.back = face;
    setting.reference = static_cast<int32_t>(culledBits) + base;
    return setting;
}

// The culled layer bits are in the read mask but not in the reference, so the Equal test rejects a
// pixel carrying any of them: culledBits 4 rejects pixels with bit 2 set. The geometry bit is
// required in both branches.
DeferredStencilSetting MakeDeferredLightStencil(uint32_t culledBits, int32_t bakeClass, bool afterMark)
{
    DeferredStencilSetting setting;
    setting.state.enabled = 1;
    GfxStencilFaceState face;
    face.comparison = kFuncEqual;
    if (afterMark)
    {
        // Each outcome writes zero to the mark bit, for rejected pixels too, so the next light
        // starts with it clear where this volume was drawn. The write mask keeps the geometry and
        // layer bits intact.
        setting.state.readMask =
            static_cast<uint8_t>(culledBits | kDeferredStencilGeometry | kDeferredStencilInsideMark);
        setting.state.writeMask = kDeferredStencilInsideMark;
        face.passOperation = kStencilOpZero;
        face.failOperation = kStencilOpZero;
        face.depthFailOperation = kStencilOpZero;
        setting.reference = kDeferredStencilGeometry | kDeferredStencilInsideMark;
    }
    else
    {
        // For bakeClass 1 the no-lightmap bit enters both mask and reference, so pixels without it
        // are not lit by this pass.
        const bool mixed = bakeClass == 1;
        setting.state.readMask =
            static_cast<uint8_t>(culledBits | kDeferredStencilGeometry | (mixed ? kDeferredStencilNoLightmap : 0));
        setting.state.writeMask = 0xFF;
        setting.reference = kDeferredStencilGeometry | (mixed ? kDeferredStencilNoLightmap : 0);
    }
    setting.state.front = face;
    setting.state.back = face;
    return setting;
}

// With HDR the light is added to the target; without it, source and target are multiplied. Writing
// 0.5 onto 0.5 gives 1.0 in the first case and 0.25 in the second. The target's starting value has
// to suit the mode, since a target at 0 stays 0 under multiplication.
void GetDeferredLightBlend(bool hdr, float& srcBlend, float& dstBlend)
{
    srcBlend = hdr ? static_cast<float>(kBlendOne) : static_cast<float>(kBlendDstColor);
    dstBlend = hdr ? static_cast<float>(kBlendOne) : static_cast<float>(kBlendZero);
}

void SetDeferredLightParameters(const DeferredLightRecord& lightRecord, bool asQuad, Material& material,
                                ShaderPassContext& passContext)
{
    static const FastPropertyName s_LightAsQuad("_LightAsQuad");
    static const FastPropertyName s_LightPos("_LightPos");
    static const FastPropertyName s_LightDir("_LightDir");
    static const FastPropertyName s_LightColor("_LightColor");
    if (lightRecord.light == nullptr || lightRecord.light->light == nullptr)
        return;
    const SharedLightState& light = *lightRecord.light->light;
    // Keywords have to be in place before ApplyPass, which is handed this pass context.
    SetLightKeywords(light, passContext);
    DeviceBuiltinValues& builtins = GetGfxDevice().GetBuiltinValuesForUpdate();
    if (!IsAreaLight(light.m_Type))
    {
        builtins.matrices[kShaderMatWorldToLight] = ComputeDeferredWorldToLight(light);
        builtins.dirty = true;
    }
    BindLightCookie(light, material);
    ShaderPropertySheet& globals = passContext.GetProperties();
    // This must agree with the shape really drawn; RenderDeferredLight uses the same asQuad value
    // here, for the matrices and for DrawLightShape.
    globals.SetFloat(s_LightAsQuad, 0, asQuad ? 1.0f : 0.0f);
    const float range = IsAreaLight(light.m_Type) ? light.m_AreaLightRange : light.m_Range;
    const Vector3f position = GetLightPosition(light);
    const Vector3f direction = GetLightDirection(light);
    // With w as 1 / range squared, squared distance times w reaches 1 at the light's edge: range 4
    // gives 0.0625, and 16 * 0.0625 = 1. Range 0 gives 0 instead of a division by zero.
    globals.SetVector(s_LightPos,
                      Vector4f(position.x, position.y, position.z, range != 0.0f ? 1.0f / (range * range) : 0.0f), 0);
    globals.SetVector(s_LightDir, Vector4f(direction.x, direction.y, direction.z, 0.0f), 0);
    const ColorRGBAf& color = light.m_FinalColor;
    globals.SetVector(s_LightColor, Vector4f(color.r, color.g, color.b, color.a), 0);
    // Looked up per light: the attenuation texture may be made again between lights.
    material.SetTexture(FastPropertyName("_LightTextureB0"), GetAttenuationTexture());
}

// Has to run after SetupDeferredLightShadows, because it replaces the shadow data vector that
// method fills with the strength alone. The x component is the light left in full shadow: strength
// 0.8 gives 0.2.
void SetDeferredLightShadowFade(const VisibleLightData& light, const Vector4f& shadowFade)
{
    const float strength = light.light != nullptr ? light.light->m_Shadows.m_Strength : 1.0f;
    const bool baked = light.bakingClass == 1 || light.bakingClass == 2;
    DeviceBuiltinValues& builtins = GetGfxDevice().GetBuiltinValuesForUpdate();
    // Baked and mixed lights fade their shadows through the lightmap terms instead.
    builtins.vectors[kShaderVecLightmapFade] = baked ? shadowFade : Vector4f(shadowFade.x, shadowFade.y, 0.0f, 0.0f);
    builtins.vectors[kShaderVecLightShadowData] =
        baked ? Vector4f(1.0f - strength, shadowFade.y, 0.0f, 0.0f)
              : Vector4f(1.0f - strength, shadowFade.y, shadowFade.z, shadowFade.w);
    builtins.dirty = true;
}

// Gets one light's shadow texture, from the cached data or by rendering the job, binds it with the
// matching builtin values and settles who frees it. The returned releaseAfterLight is set only
// when the caller must give a texture back after the draw. If no texture results, the shadow
// keywords are cleared so that the light is drawn unshadowed.
DeferredLightShadows SetupDeferredLightShadows(CameraLoopContext& context, const DeferredLightRecord& lightRecord,
                                               int32_t shadowsSetting, int32_t shadowProjection,
                                               bool leftoverReceiverFlag, Material& material,
                                               ShaderPassContext& passContext,
                                               const DeferredDeviceMatrices& savedMatrices)
{
    DeferredLightShadows result = {nullptr, nullptr};
    const LightShadowData* cached = lightRecord.cachedShadow;
    ShadowMapJobHeader* job = lightRecord.shadowJob;
    if (shadowsSetting == 0 || (job == nullptr && cached == nullptr) || lightRecord.light == nullptr ||
        lightRecord.light->light == nullptr || context.camera == nullptr)
    {
        ClearShadowKeywords(passContext.keywords);
        return result;
    }
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *context.camera;
    const SharedLightState& light = *lightRecord.light->light;
    const int32_t type = light.m_Type;
    // The quality setting caps the light's own type: type 2 becomes 1 under setting 1 and is
    // otherwise kept.
    const int32_t shadowType = light.m_Shadows.m_Type == 2 && shadowsSetting == 1 ? 1 : light.m_Shadows.m_Type;
    const bool stereo = DeferredCameraRendersStereo(camera);
    SetShadowKeywords(passContext.keywords, type, shadowType, shadowProjection, false, true);
    device.SetViewMatrix(context.worldToCamera);
    // The stencil test of the previous light would otherwise also limit the shadow passes. The
    // caller sets its own stencil state later.
    device.SetStencilState(device.CreateStencilState(MakeDeferredStencilOff()), 0);

    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    RenderTexture* map = nullptr;
    // Both branches below fill these locals, so receiver setup and cache storage need not know
    // where the map came from.
    Matrix4x4f worldToShadow[4];
    float splitDistances[5] = {0, 0, 0, 0, 0};
    Vector4f splitSpheres[4];
    int32_t cascadeCount = 1;
    bool cachedIsScreenSpace = false;
    if (cached != nullptr)
    {
        map = cached->shadowTexture;
        for (int32_t i = 0; i < 4; ++i)
        {
            worldToShadow[i] = cached->matrices[i];
            splitSpheres[i] = cached->vectors[i];
        }
        for (int32_t i = 0; i < 5; ++i)
            splitDistances[i] = cached->values[i];
        cascadeCount = CurrentQuality().shadowCascades;
        // A nonzero intValue says the stored texture is already a screen-space result and must not
        // be collected a second time.
        cachedIsScreenSpace = cached->intValue != 0;
        if (type == kLightPoint)
        {
            const Vector3f position = GetLightPosition(light);
            const float range = light.m_Range;
            const float s = range * 1.01f;
            // The near distance is one percent of the range, at most 0.1, unless the light's own
            // near plane is larger: range 5 with near plane 0.02 gives 0.05.
            const float n = std::max(light.m_Shadows.m_NearPlane, std::min(range * 0.01f, 0.1f));
            builtins.vectors[kShaderVecLightPositionRange] =
                Vector4f(position.x, position.y, position.z, range != 0.0f ? 1.0f / range : 0.0f);
            // The first two terms turn a distance d into depth as -x + y / d, which is 0 at d = n
            // and 1 at d = s. For s = 10.1 and n = 0.1 they are -1.01 and -0.101.
            builtins.vectors[kShaderVecLightProjectionParams] =
                Vector4f(s / (n - s), s * n / (n - s), light.m_Shadows.m_Bias, 0.97f);
        }
    }
    else
    {
        // The stereo culling matrices are not kept by the camera yet; the map renders with the
        // camera's own.
        map = RenderShadowMaps(*job, passContext, 0);
        for (int32_t i = 0; i < 4; ++i)
        {
            worldToShadow[i] = job->worldToShadow[i];
            splitSpheres[i] = job->splitSpheres[i];
        }
        for (int32_t i = 0; i < 5; ++i)
            splitDistances[i] = job->splitDistances[i];
        cascadeCount = job->cascadeCount;
    }

    // From here map is the raw shadow map and sampled is what the light reads. They differ once
    // the collector has made a screen-space texture, and then the ownership of each has to be
    // settled.
    RenderTexture* sampled = map;
    RenderTexture* ownedExtra = nullptr;
    bool screenSpace = cached != nullptr && cachedIsScreenSpace;
    if (map != nullptr)
    {
        builtins.vectors[kShaderVecLightShadowData] = Vector4f(1.0f - light.m_Shadows.m_Strength, 0, 0, 0);
        if (type == kLightSpot || type == kLightDirectional)
            builtins.matrices[kShaderMatWorldToShadow0] = worldToShadow[0];
        if (type == kLightDirectional)
        {
            SetupCascadedShadowReceiverParams(builtins, worldToShadow, cascadeCount, splitDistances, splitSpheres,
                                              passContext.keywords);
            // The collector hands the map back itself unless it sees a stereo camera, so a cached map
            // (the cache's own) is collected again only where the collector keeps it.
            const bool collectorKeepsMap = camera.IsStereoEnabled();
            const bool collect = cached == nullptr || (stereo && collectorKeepsMap && !cachedIsScreenSpace);
            if (collect)
            {
                // A null result drops the shadow: the end of the method then clears the keywords.
                sampled = CollectScreenSpaceShadows(camera, light, map, shadowType, shadowProjection, passContext, 0);
                screenSpace = sampled != nullptr;
                // A freshly rendered map that the collector keeps still belongs to this method. In
                // the other case the collector has already handed it back, so releasing it here
                // would do so twice.
                if (collectorKeepsMap && cached == nullptr)
                    ownedExtra = map;
            }
        }
        builtins.dirty = true;
    }

    if (cached == nullptr && sampled != nullptr)
    {
        LightShadowCache* cache = static_cast<LightShadowCache*>(context.shadowDataCache);
        const bool plainDirectional = type == kLightDirectional && !UseCascadedShadowMaps();
        // The map is kept when the leftover receivers need it, except for a directional light
        // without cascaded shadow maps; a stereo camera keeps it in either case. With no cache it
        // is released after the light.
        const bool store = cache != nullptr && ((leftoverReceiverFlag && !plainDirectional) || stereo);
        if (store)
        {
            LightShadowData data = {};
            data.key = light.m_OwnerInstanceID;
            data.shadowTexture = sampled;
            for (int32_t i = 0; i < 4; ++i)
            {
                data.matrices[i] = worldToShadow[i];
                data.vectors[i] = splitSpheres[i];
            }
            for (int32_t i = 0; i < 5; ++i)
                data.values[i] = splitDistances[i];
            data.intValue = screenSpace ? 1 : 0;
            // From here the cache owns the texture: it goes back to the pool when the cache is
            // cleared, never also after the light.
            cache->Store(data.key, data);
        }
        else
            result.releaseAfterLight = sampled;
    }
    else if (cached != nullptr && sampled != nullptr && sampled != map)
        result.releaseAfterLight = sampled;
    // If the collector returned the map itself, it was already dealt with as sampled. Otherwise
    // the raw map takes the single release slot when that is free, as after a store in the cache,
    // and goes back at once when sampled holds the slot.
    if (ownedExtra != nullptr && ownedExtra != sampled)
    {
        if (result.releaseAfterLight == nullptr)
            result.releaseAfterLight = ownedExtra;
        else
            ReleaseDeferredLightShadow(ownedExtra);
    }

    if (sampled != nullptr)
    {
        static const FastPropertyName s_ShadowMapTexture("_ShadowMapTexture");
        material.SetTexture(s_ShadowMapTexture, sampled);
        // The lower limit of 1 keeps the divisions below valid for a texture that reports no size.
        const float w = static_cast<float>(std::max(sampled->GetDataWidth(), 1));
        const float h = static_cast<float>(std::max(sampled->GetDataHeight(), 1));
        // Half a texel towards each diagonal neighbour: a 1024 texel wide map gives about 0.000488
        // in x.
        const float offsets[4][2] = {
            {-0.5f / w, -0.5f / h}, {0.5f / w, -0.5f / h}, {-0.5f / w, 0.5f / h}, {0.5f / w, 0.5f / h}};
        for (int32_t i = 0; i < 4; ++i)
        {
            Vector4f& offset = builtins.vectors[kShaderVecShadowOffsets0 + i];
            // Only x, y and z are replaced; w keeps the value already stored in the slot.
            offset = Vector4f(offsets[i][0], offsets[i][1], 0.0f, offset.w);
        }
        builtins.dirty = true;
        result.texture = sampled;
    }
    else
        ClearShadowKeywords(passContext.keywords);

    // Shadow work changed the view and may have changed the projection, so both return to the
    // run's matrices before the light is drawn.
    device.SetProjectionMatrix(savedMatrices.projection);
    device.SetViewMatrix(savedMatrices.view);
    WriteCameraWorldClipPlanes(camera, builtins);
    device.SetUserBackfaceMode(false);
    return result;
}

// Null is accepted, so releaseAfterLight can be passed on unchecked.
void ReleaseDeferredLightShadow(RenderTexture* texture)
{
    if (texture != nullptr)
        GetRenderBufferManager().ReleaseTempBuffer(texture);
}

// Prepares the device for the marking draw and returns its channel mask, or 0 without the
// material. The volume must be drawn straight afterwards, followed by RestoreColorWrites, or later
// draws would leave target 0 unchanged.
uint32_t SetupVolumeStencilMark(GfxDevice& device, ShaderPassContext& passContext, uint32_t culledBits, int32_t base)
{
    uint32_t channels = 0;
    if (Material* material = GetStencilWriteMaterial())
        channels = ApplyPass(*material, 0, passContext);
    GfxBlendState blend;
    // Only the stencil changes: colour writes are off on target 0, where the pass could write.
    blend.targets[0].writeMask = 0;
    for (int32_t i = 1; i < 8; ++i)
        blend.targets[i].writeMask = kColorWriteAll;
    device.SetBlendState(device.CreateBlendState(blend));
    // Culling is off because the mark depends on flips from both front and back faces.
    SetRasterAndDepth(device, kCullOff, kFuncLEqual);
    SetStencil(device, MakeVolumeMarkStencil(culledBits, base));
    return channels;
}

// Called before the lighting pass is applied, so that a blend state set by that pass is not
// replaced by this one.
void RestoreColorWrites(GfxDevice& device)
{
    GfxBlendState blend;
    for (GfxBlendTargetState& target : blend.targets)
        target.writeMask = kColorWriteAll;
    device.SetBlendState(device.CreateBlendState(blend));
}

void RenderDeferredLight(const DeferredPassState& loop, const DeferredLightRecord& lightRecord, int32_t shadowsSetting,
                         int32_t shadowProjection, RenderTexture* accumulationTarget, RenderTexture* cameraTarget,
                         DeviceStencilState* stencilOffState, const DeferredDeviceMatrices& savedMatrices,
                         const Vector4f& shadowFade, const DeferredLayerStencilTable& layerStencilTable,
                         bool leftoverReceiverFlag, RenderSurfaceBase* explicitDepth)
{
    static const FastPropertyName s_SrcBlend("_SrcBlend");
    static const FastPropertyName s_DstBlend("_DstBlend");
    (void)stencilOffState;
    if (loop.context == nullptr || loop.passContext == nullptr || loop.deferredMaterial == nullptr ||
        lightRecord.light == nullptr || lightRecord.light->light == nullptr)
        return;
    CameraLoopContext& context = *loop.context;
    ShaderPassContext& passContext = *loop.passContext;
    Material& material = *loop.deferredMaterial;
    const VisibleLightData& active = *lightRecord.light;
    const SharedLightState& light = *active.light;
    GfxDevice& device = GetGfxDevice();
    const DeferredLightShape shape = GetDeferredLightShape(active);

    SetupLightOcclusion(device.GetBuiltinValuesForUpdate(), CurrentQuality().shadowmaskMode == 0, light, passContext);
    SetDeferredLightParameters(lightRecord, shape.asQuad, material, passContext);
    const DeferredLightShadows shadows =
        SetupDeferredLightShadows(context, lightRecord, shadowsSetting, shadowProjection, leftoverReceiverFlag,
                                  material, passContext, savedMatrices);

    RenderSurfaceBase* color = ColorSurfaceOf(device, accumulationTarget);
    RenderSurfaceBase* depth = explicitDepth != nullptr ? explicitDepth : DepthSurfaceOf(device, cameraTarget);
    // Rendering shadows may have bound other targets. Comparing first avoids a rebind when the
    // right surfaces are still active.
    if (device.GetActiveRenderColorSurface(0) != color || device.GetActiveRenderDepthSurface() != depth)
    {
        RenderTargetsDesc setup;
        setup.color[0] = color;
        setup.depth = depth;
        setup.colorCount = 1;
        device.SetRenderTargets(setup);
    }

    const uint32_t culledBits = LayerStencilMaskForLight(active.cullingMask, layerStencilTable);
    // With user backface mode on, the back-face culling set further down could remove the quad, so
    // culling is forced off for this light.
    const bool forceCull = shape.asQuad && device.GetUserBackfaceMode();
    if (forceCull)
        device.SetForceCullMode(kCullOff);
    // Taken after shadow setup and before the orthographic matrices are loaded, so the restore at
    // the end brings back the camera's view.
    const DeferredDeviceMatrices lightSaved = SaveDeferredDeviceMatrices(device);
    Camera* camera = context.camera;
    if (shape.asQuad && camera != nullptr)
        LoadDeferredFullScreenOrtho(device, camera->GetProjectionFar());
    // Remembered so that the keyword is switched on again only if it was on before this light.
    const bool stereoCubemap = passContext.keywords.IsEnabled(kKeywordStereoCubemapRenderOn);
    passContext.keywords.Disable(kKeywordStereoCubemapRenderOn);

    const Vector3f position = GetLightPosition(light);
    if (shape.stencilMark && camera != nullptr)
    {
        const uint32_t channels = SetupVolumeStencilMark(device, passContext, culledBits, kStencilMarkBase);
        DrawLightShape(device, *camera, lightRecord, position, light.m_LocalToWorld, false, channels);
        RestoreColorWrites(device);
    }

    SetDeferredLightShadowFade(active, shadowFade);
    float srcBlend = 0.0f;
    float dstBlend = 0.0f;
    GetDeferredLightBlend(loop.hdr, srcBlend, dstBlend);
    // The blend factors are material properties, so they have to be set before ApplyPass to affect
    // this draw.
    material.SetFloat(s_SrcBlend, srcBlend);
    material.SetFloat(s_DstBlend, dstBlend);
    const uint32_t channels = ApplyPass(material, 0, passContext);
    // Stencil and raster state follow ApplyPass, so they take precedence over state the pass
    // brings.
    SetStencil(device, MakeDeferredLightStencil(culledBits, active.bakingClass, shape.stencilMark));
    // When the volume reaches the near plane its front faces may be clipped away. Back faces are
    // drawn instead and pass where the scene surface lies in front of them; otherwise front faces
    // pass where the surface lies at or behind them.
    if (shape.inside)
        SetRasterAndDepth(device, kCullFront, kFuncGreater);
    else
        SetRasterAndDepth(device, kCullBack, kFuncLEqual);
    if (camera != nullptr)
        DrawLightShape(device, *camera, lightRecord, position, light.m_LocalToWorld, shape.asQuad, channels);

    if (forceCull)
        device.SetForceCullMode(-1);
    if (stereoCubemap)
        passContext.keywords.Enable(kKeywordStereoCubemapRenderOn);
    RestoreDeferredDeviceMatrices(device, lightSaved);
    // The texture goes back to the pool only now, after the draw that samples it.
    ReleaseDeferredLightShadow(shadows.releaseAfterLight);
}

void RenderDeferredLights(const DeferredPassState& loop, const DeferredLightList& lightList,
                          RenderTexture* cameraTarget, RenderTexture* const gBufferTargets[kDeferredGBufferTargetCount],
                          const Vector4f& shadowFade, const DeferredLayerStencilTable& layerStencilTable,
                          bool leftoverReceiverFlag, RenderSurfaceBase* explicitDepth)
{
    if (loop.context == nullptr || loop.passContext == nullptr || loop.deferredMaterial == nullptr)
        return;
    ShaderPassContext& passContext = *loop.passContext;
    const QualitySetting& quality = CurrentQuality();
    const int32_t shadowsSetting = quality.shadows;
    const int32_t shadowProjection = quality.shadowProjection;
    // Must precede the first light, since DrawLightShape finds its meshes through the IDs stored
    // here.
    LoadLightMeshes();
    if (gBufferTargets != nullptr && gBufferTargets[2] != nullptr)
    {
        SetGlobalRenderTexture(passContext, "_CameraNormalsTexture", gBufferTargets[2]);
        SetGlobalRenderTexture(passContext, "_LastCameraNormalsTexture", gBufferTargets[2]);
    }
    GfxDevice& device = GetGfxDevice();
    // Wireframe would leave holes in the quads, the volumes and the stencil mark, so it is off for
    // the whole run and put back at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    DeviceStencilState* stencilOff = device.CreateStencilState(MakeDeferredStencilOff());
    // Saved before the world matrix is replaced; each light also receives this set to return to
    // after its shadow work.
    const DeferredDeviceMatrices saved = SaveDeferredDeviceMatrices(device);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetWorldMatrix(identity);
    RunCameraEvent(*loop.context, kCameraEventBeforeLighting);

    RenderTexture* accumulation = gBufferTargets != nullptr ? gBufferTargets[kDeferredAccumulationTarget] : nullptr;
    for (uint32_t i = 0; i < lightList.count; ++i)
        RenderDeferredLight(loop, lightList.records[i], shadowsSetting, shadowProjection, accumulation, cameraTarget,
                            stencilOff, saved, shadowFade, layerStencilTable, leftoverReceiverFlag, explicitDepth);
    // A null light means the list was built without a main light.
    if (lightList.mainRecord.light != nullptr)
        RenderDeferredLight(loop, lightList.mainRecord, shadowsSetting, shadowProjection, accumulation, cameraTarget,
                            stencilOff, saved, shadowFade, layerStencilTable, leftoverReceiverFlag, explicitDepth);

    // Keywords left by the last light would carry its shadow setup into later passes. They and the
    // stencil test are reset before the after-lighting event runs.
    ClearShadowKeywords(passContext.keywords);
    device.SetStencilState(stencilOff, 0);
    RunCameraEvent(*loop.context, kCameraEventAfterLighting);
    RestoreDeferredDeviceMatrices(device, saved);
    device.SetWireframe(wireframe);
}

// Passing null returns the decision to the camera's own flag. The function applies to all cameras.
void SetDeferredCameraStereoFunction(DeferredCameraStereoFunction function)
{
    s_StereoFunction = function;
}

// May differ from camera.IsStereoEnabled() once a function is set. Shadow setup asks both: this
// one for caching, and the camera's flag for whether the collector keeps the map.
bool DeferredCameraRendersStereo(const Camera& camera)
{
    return s_StereoFunction != nullptr ? s_StereoFunction(camera) : camera.IsStereoEnabled();
}
