/*
 * Prepares, draws, binds and releases the shadow map of one light for forward rendering. The
 * installed hooks pass a ForwardShadowRecord through four steps: PrepareLightShadowMap allocates
 * it and starts the caster work, RenderLightShadowMap draws the map and stores texture and matrix,
 * SetupShadowReceiving hands these to the shaders, and ReleaseForwardShadows frees it. A record
 * must be released exactly once, whether or not it was drawn. If the context carries a
 * LightShadowCache, finished maps are kept there by the light owner's instance ID, and a hit skips
 * both culling and drawing.
 */
#include "Runtime/Camera/Shadows/ForwardShadows.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingCamera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderLoops/LightShadowCache.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include "Runtime/Camera/Shadows/ShadowMaps.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
// Falls back to a function-local static when there are no quality settings, so the returned
// reference is valid in either case.
const QualitySetting& CurrentQuality()
{
    static const QualitySetting s_Defaults;
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent() : s_Defaults;
}

// Depends on the graphics tier of the running device; without graphics settings the answer is
// false.
bool UseCascadedShadowMaps()
{
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr && settings->GetTierSettings(GetGraphicsCaps().graphicsTier).useCascadedShadowMaps;
}

void ReleaseTexture(RenderTexture* texture)
{
    if (texture != nullptr)
        GetRenderBufferManager().ReleaseTempBuffer(texture);
}

// The record crosses the hook interface as an untyped pointer. The hooks below cast it back, so
// they may only be given what this one returned.
void* PrepareHook(CameraLoopContext& context, int32_t lightIndex, const MinMaxAABB& receivers)
{
    return PrepareLightShadowMap(context, lightIndex, receivers);
}

void RenderHook(CameraLoopContext& context, void* record, ShaderPassContext& passContext)
{
    RenderLightShadowMap(context, *static_cast<ForwardShadowRecord*>(record), passContext);
}

bool ReceiveHook(void* record, DeviceBuiltinValues& builtins, ShaderPassContext& passContext)
{
    return SetupShadowReceiving(*static_cast<ForwardShadowRecord*>(record), builtins, passContext);
}

void ClearHook(ShaderPassContext& passContext)
{
    ClearShadowKeywords(passContext.keywords);
}

void ReleaseHook(void* record)
{
    ReleaseForwardShadows(static_cast<ForwardShadowRecord*>(record));
}
} // namespace

// Every renderer of every source is a candidate: casters outside the view still throw shadows into it.
void FillShadowCasterCandidates(const CullResults& results, VisibleIndexList candidates[kRendererSourceCount])
{
    for (int32_t j = 0; j < kRendererSourceCount; ++j)
    {
        // Indices are 32-bit signed, so the count is capped at the largest such value.
        const int32_t count = static_cast<int32_t>(std::min<uint64_t>(results.sources[j].count, 0x7FFFFFFF));
        // A source without bounds cannot be tested against the light and gets an empty list.
        AllocateIndexList(candidates[j], results.sources[j].bounds != nullptr ? count : 0);
        for (int32_t i = 0; i < candidates[j].capacity; ++i)
            candidates[j].indices[i] = i;
        // The list is now the identity: a capacity of 3 holds 0, 1, 2 with size 3.
        candidates[j].size = candidates[j].capacity;
    }
}

// Uses the caster culling for several lights with arrays of one entry. A null header means there
// is no map to draw, and PrepareLightShadowMap then gives up its record.
ShadowMapJobHeader* CullCastersAndPrepareShadowMaps(CameraLoopContext& context, const ShadowCullData& cullData,
                                                    const VisibleLightData& light)
{
    VisibleIndexList candidates[kRendererSourceCount];
    FillShadowCasterCandidates(*context.cullResults, candidates);
    ShadowCasterCullRecord casters;
    ShadowCasterCullingContext cullingContext;
    cullingContext.sources = context.cullResults->sources;
    cullingContext.candidates = candidates;
    cullingContext.cullData = &cullData;
    cullingContext.cameraCullingMask = context.camera->GetCullingMask();
    cullingContext.defaultSkipLightmapped = false;
    const SharedLightState* lights[1] = {light.light};
    ShadowCasterCullRecord* sets[1] = {&casters};
    ScheduleShadowCasterCulling(lights, sets, 1, cullingContext);
    // PrepareShadowMaps waits for the culling; its job copies what it needs of the caster set.
    ShadowMapJobHeader* header = PrepareShadowMaps(context, cullData, light, casters);
    // The candidates and the caster set live in this stack frame. They can go now only because
    // PrepareShadowMaps has waited for the culling that reads them.
    for (VisibleIndexList& list : candidates)
        FreeIndexList(list);
    return header;
}

// Returns null when the light is to be drawn without shadows. Otherwise the caller receives a
// record, either with a cached map or with a pending job, and must release it.
ForwardShadowRecord* PrepareLightShadowMap(CameraLoopContext& context, int32_t lightIndex, const MinMaxAABB& receivers)
{
    // The casters are culled against the light and the camera's shadow volume, not the receivers.
    (void)receivers;
    if (!ShadowsEnabledForRendering(true) || context.camera == nullptr || context.cullResults == nullptr ||
        context.cullingOutput == nullptr)
        return nullptr;
    const VisibleLightSet& lights = context.cullingOutput->lights;
    if (lightIndex < 0 || static_cast<uint64_t>(lightIndex) >= lights.GetCount())
        return nullptr;
    const VisibleLightData& light = lights.records[lightIndex];
    if (light.light == nullptr || light.light->m_Shadows.m_Type == 0)
        return nullptr;
    const SharedLightState& state = *light.light;
    const QualitySetting& quality = CurrentQuality();
    CullingSetup setup;
    // The last check before the record is allocated, so none of the early returns up to here has
    // anything to free.
    if (!PrepareCameraCullingParameters(*context.camera, setup))
        return nullptr;
    ShadowCullData cullData;
    SetupShadowCullData(setup, true, quality.shadowDistance, cullData);

    // Copies the light, quality and fade values that receiving needs, so that SetupShadowReceiving
    // can work from the record alone.
    ForwardShadowRecord* record = VZ_NEW(ForwardShadowRecord, kMemTempJobAlloc)();
    record->lightIndex = lightIndex;
    record->lightType = state.m_Type;
    record->shadowType = state.m_Shadows.m_Type;
    record->shadowStrength = state.m_Shadows.m_Strength;
    record->shadowBias = state.m_Shadows.m_Bias;
    record->shadowNearPlane = state.m_Shadows.m_NearPlane;
    record->range = state.m_Range;
    record->position = state.m_LocalToWorld.GetPosition();
    // Stays null until a cache hit or a successful draw; SetupShadowReceiving takes null to mean
    // no shadow.
    record->texture = nullptr;
    record->textureOwned = false;
    record->screenSpace = false;
    record->worldToShadow.SetIdentity();
    record->shadowProjection = quality.shadowProjection;
    record->softShadows = SoftShadowsAllowed(quality.shadows, quality.shadowDistance);
    const ShadowCullSphere sphere = GetShadowCullSphere(cullData);
    record->shadowDistance = sphere.shadowDistance;
    record->fadeEnd = sphere.fadeEnd;
    record->cameraFar = cullData.cameraFar;
    record->fadeCenterAndType = Vector4f(sphere.center.x, sphere.center.y, sphere.center.z, sphere.useSphere);
    record->cached = false;
    record->job = nullptr;
    record->cacheKey = state.m_OwnerInstanceID;

    const LightShadowCache* cache = static_cast<const LightShadowCache*>(context.shadowDataCache);
    if (const LightShadowData* cached = cache != nullptr ? cache->Find(record->cacheKey) : nullptr)
    {
        // The texture remains the cache's: textureOwned stays false, so releasing this record does
        // not return the map to the pool.
        record->cached = true;
        record->texture = cached->shadowTexture;
        record->worldToShadow = cached->matrices[0];
        record->screenSpace = cached->intValue != 0;
        return record;
    }
    record->job = CullCastersAndPrepareShadowMaps(context, cullData, light);
    if (record->job == nullptr)
    {
        VZ_DELETE(record, kMemTempJobAlloc);
        return nullptr;
    }
    return record;
}

void RenderLightShadowMap(CameraLoopContext& context, ForwardShadowRecord& record, ShaderPassContext& passContext)
{
    DeviceBuiltinValues& builtins = GetGfxDevice().GetBuiltinValuesForUpdate();
    // Written before the early return below, because receivers of a cached map need the fade
    // centre as well.
    builtins.vectors[kShaderVecShadowFadeCenterAndType] = record.fadeCenterAndType;
    builtins.dirty = true;
    // The job pointer is also null after a first draw, so a repeated call does not draw the map
    // again.
    if (record.cached || record.job == nullptr)
        return;
    ShadowMapJobHeader& header = *record.job;
    const SharedLightState& state = *context.cullingOutput->lights.records[record.lightIndex].light;
    // The screen-space flag is off here since these keywords serve the drawing of the map;
    // SetupShadowReceiving chooses the receivers' set later.
    SetShadowKeywords(passContext.keywords, record.lightType, record.shadowType, record.shadowProjection, false,
                      record.softShadows);
    GetGfxDevice().SetViewMatrix(context.worldToCamera);
    RenderTexture* map = RenderShadowMaps(header, passContext, 0);
    // If no map was drawn the texture stays null, nothing is cached, and receivers are set up
    // without shadows.
    if (map != nullptr)
    {
        record.worldToShadow = header.worldToShadow[0];
        builtins.matrices[kShaderMatWorldToShadow0] = header.worldToShadow[0];
        // Only directional lights go through the screen-space mask. Other lights, and directional
        // ones without cascades, let receivers sample the map itself.
        if (record.lightType == kLightDirectional && UseCascadedShadowMaps())
        {
            SetupCascadedShadowReceiverParams(builtins, header.worldToShadow, header.cascadeCount,
                                              header.splitDistances, header.splitSpheres, passContext.keywords);
            // The collector hands the map back to the pool; receivers sample the mask instead.
            record.texture = CollectScreenSpaceShadows(*context.camera, state, map, record.shadowType,
                                                       record.shadowProjection, passContext, 0);
            // When no mask could be made the record has no texture, and the light is received as
            // unshadowed.
            record.screenSpace = record.texture != nullptr;
        }
        else
            record.texture = map;
    }
    LightShadowData data = {};
    data.key = record.cacheKey;
    data.shadowTexture = record.texture;
    for (int32_t i = 0; i < 4; ++i)
        data.matrices[i] = header.worldToShadow[i];
    // Carries the screen-space flag through the cache; PrepareLightShadowMap turns it back into a
    // bool on a hit.
    data.intValue = record.screenSpace ? 1 : 0;
    // Released only after the matrices have been copied out of it. Clearing the pointer then keeps
    // ReleaseForwardShadows from releasing the job a second time.
    header.Release();
    record.job = nullptr;
    if (record.texture == nullptr)
        return;
    // The texture gets one owner: the cache, where later records for the same light find it, or
    // else this record, which gives it back on release.
    if (LightShadowCache* cache = static_cast<LightShadowCache*>(context.shadowDataCache))
        cache->Store(record.cacheKey, data);
    else
        record.textureOwned = true;
}

// Returns true when the receivers were set up with a shadow map. On false the shadow keywords have
// been cleared, so no variant left by an earlier light stays active.
bool SetupShadowReceiving(const ForwardShadowRecord& record, DeviceBuiltinValues& builtins,
                          ShaderPassContext& passContext)
{
    if (record.texture == nullptr)
    {
        ClearShadowKeywords(passContext.keywords);
        return false;
    }
    static FastPropertyName s_ShadowMapTexture("_ShadowMapTexture");
    passContext.GetProperties().SetTextureID(s_ShadowMapTexture, record.texture->GetTextureID(),
                                             record.texture->GetDimension(), 0);
    builtins.matrices[kShaderMatWorldToShadow0] = record.worldToShadow;
    if (record.lightType == kLightPoint)
    {
        // The far distance lies 1% beyond the range, and the near distance is at least 1% of the
        // range, capped at 0.1. With range 10 and near plane 0.2, e is 10.1 and n is 0.2, so the
        // first two projection values are about -1.020 and -0.204.
        const float e = record.range * 1.01f;
        const float n = std::max(record.shadowNearPlane, std::min(record.range * 0.01f, 0.1f));
        builtins.vectors[kShaderVecLightPositionRange] = Vector4f(record.position.x, record.position.y,
                                                                  record.position.z,
                                                                  record.range > 0.0f ? 1.0f / record.range : 0.0f);
        builtins.vectors[kShaderVecLightProjectionParams] = Vector4f(e / (n - e), e * n / (n - e), record.shadowBias, 0.97f);
    }
    Vector4f shadowData;
    ComputeLightShadowData(record.cameraFar, shadowData, record.shadowStrength, record.shadowDistance, record.fadeEnd);
    builtins.vectors[kShaderVecLightShadowData] = shadowData;
    builtins.vectors[kShaderVecLightmapFade] = shadowData;
    // Half a texel in texture coordinates: a width of 1024 gives about 0.000488. The lower limit
    // of 1 prevents a division by zero. The four offsets below combine both signs of u and v, one
    // for each diagonal direction around a sample point.
    const float u = 0.5f / static_cast<float>(std::max(record.texture->GetDataWidth(), 1));
    const float v = 0.5f / static_cast<float>(std::max(record.texture->GetDataHeight(), 1));
    builtins.vectors[kShaderVecShadowOffsets0] = Vector4f(-u, -v, 0, 0);
    builtins.vectors[kShaderVecShadowOffsets1] = Vector4f(u, -v, 0, 0);
    builtins.vectors[kShaderVecShadowOffsets2] = Vector4f(-u, v, 0, 0);
    builtins.vectors[kShaderVecShadowOffsets3] = Vector4f(u, v, 0, 0);
    // Raised after the last write, so that the matrix and all the vectors above count as changed.
    builtins.dirty = true;
    // A screen-space record holds a mask rather than a depth map, so the keywords must match what
    // was bound above.
    SetShadowKeywords(passContext.keywords, record.lightType, record.shadowType, record.shadowProjection,
                      record.lightType == kLightDirectional && record.screenSpace, record.softShadows);
    return true;
}

// Accepts null. A job that is still set belongs to a record that was prepared but never drawn, and
// a texture is returned only if the record owns it; cached maps are left alone.
void ReleaseForwardShadows(ForwardShadowRecord* record)
{
    if (record == nullptr)
        return;
    if (record->job != nullptr)
        record->job->Release();
    if (record->textureOwned)
        ReleaseTexture(record->texture);
    VZ_DELETE(record, kMemTempJobAlloc);
}

// The camera shadows test: the build, the device and the quality level allow shadows at a positive
// distance.
static bool ShadowsActiveHook()
{
    return ShadowsEnabledForRendering(true);
}

// The members are filled in a local set first and then handed over in one call.
void InstallForwardShadows()
{
    ForwardShadowHooks hooks;
    hooks.shadowsActive = &ShadowsActiveHook;
    hooks.prepareLightShadowMap = &PrepareHook;
    hooks.renderLightShadowMap = &RenderHook;
    hooks.setupShadowReceiving = &ReceiveHook;
    hooks.clearShadowKeywords = &ClearHook;
    hooks.releaseShadows = &ReleaseHook;
    SetForwardShadowHooks(hooks);
}

void RemoveForwardShadows()
{
    // Replaces the whole set with a default-constructed one, rather than resetting single hooks.
    SetForwardShadowHooks(ForwardShadowHooks{});
}
