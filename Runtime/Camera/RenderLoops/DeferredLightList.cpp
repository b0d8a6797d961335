/*
 * Turns the camera's visible lights into records for deferred lighting and supplies what drawing
 * one of them needs: layer stencil bits, a proxy shape and a cookie texture. A record ends up with
 * a cached shadow, a freshly prepared shadow job, or neither. BuildDeferredLightList allocates the
 * records and may create jobs, so a filled list has to go through ReleaseDeferredLightList after
 * drawing. Light meshes are kept as instance IDs in file-level state; LoadLightMeshes must have
 * run before DrawLightShape, which otherwise draws nothing for spot and point volumes.
 */
#include "Runtime/Camera/RenderLoops/DeferredLightList.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingCamera.h"
#include "Runtime/Camera/RenderLoops/DeferredLoopSupport.h"
#include "Runtime/Camera/RenderLoops/DepthPassHelpers.h"
#include "Runtime/Camera/RenderLoops/LightShadowCache.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ForwardShadows.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/Camera/Shadows/ShadowMaps.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshDrawHelpers.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"

namespace
{
const char* const kLightMeshNames[kLightMeshCount] = {"icosahedron.fbx", "icosphere.fbx", "pyramid.fbx"};
int32_t s_LightMeshIDs[kLightMeshCount] = {0, 0, 0};
bool s_SpotCookieResolved = false;
int32_t s_DefaultSpotCookie = 0;

ShadowMapJobHeader* MakeShadowJob(CameraLoopContext& context, const VisibleLightData& light)
{
    if (context.camera == nullptr || context.cullResults == nullptr)
        return nullptr;
    CullingSetup setup;
    if (!PrepareCameraCullingParameters(*context.camera, setup))
        return nullptr;
    ShadowCullData cullData;
    SetupShadowCullData(setup, true, CurrentQuality().shadowDistance, cullData);
    return CullCastersAndPrepareShadowMaps(context, cullData, light);
}

void FillRecord(DeferredLightRecord& record, CameraLoopContext& context, const VisibleLightData& light,
                const MinMaxAABB& receiverBounds, int32_t qualityShadows)
{
    record.light = &light;
    record.shadowJob = nullptr;
    record.cachedShadow = nullptr;
    const LightShadowCache* cache = static_cast<const LightShadowCache*>(context.shadowDataCache);
    // The key is the light's owner instance ID, the same one SetupDeferredLightShadows stores
    // under, so a map kept by one run can be found by a later one.
    if (cache != nullptr && light.light != nullptr)
        record.cachedShadow = FindLightShadowData(*cache, light.light->m_OwnerInstanceID);
    // A cached shadow rules out a job, so a record never holds both.
    if (record.cachedShadow != nullptr || light.light == nullptr || light.shadowRecordIndex == -1 ||
        qualityShadows == 0 || IsEmptyMinMaxAABB(receiverBounds))
        return;
    record.shadowJob = MakeShadowJob(context, light);
}

void ReleaseJob(ShadowMapJobHeader*& job)
{
    if (job == nullptr)
        return;
    // Waiting comes before Release, since queued caster work could otherwise touch the job after
    // its reference is gone.
    job->casterQueue.SyncPendingFences();
    job->Release();
    job = nullptr;
}

Mesh* FindLightMesh(DeferredLightMesh which)
{
    const int32_t id = s_LightMeshIDs[which];
    if (id == 0)
        return nullptr;
    Object* object = InstanceIDToObjectMap::find(id);
    return object != nullptr && object->Is<Mesh>() ? static_cast<Mesh*>(object) : nullptr;
}

Rectf ToRectf(const LightScreenRect& rect)
{
    return Rectf{rect.x, rect.y, rect.width, rect.height};
}
} // namespace

void BuildDeferredLightList(DeferredLightList& outList, CameraLoopContext& context, const MinMaxAABB& receiverBounds)
{
    // Earlier contents are overwritten, not freed, so a filled list has to be released before it
    // is built again.
    outList.records = nullptr;
    outList.mainRecord = DeferredLightRecord{nullptr, nullptr, nullptr};
    outList.count = 0;
    if (context.cullingOutput == nullptr)
        return;
    const VisibleLightSet& lights = context.cullingOutput->lights;
    // The clamp keeps the loop inside the records: group counts of 1, 4 and 7 give 12, but only 10
    // if the set holds 10 records.
    const uint64_t groups =
        std::min<uint64_t>(lights.directionalCount + lights.spotCount + lights.pointCount, lights.GetCount());
    const bool hasMain = lights.hasMainLight && groups > 0;
    // The main light has its own slot, so 12 lights with a main one need room for 11. Off-screen
    // lights are skipped later, which makes this an upper bound.
    const uint64_t capacity = groups - (hasMain ? 1 : 0);
    if (capacity > 0)
        outList.records = static_cast<DeferredLightRecord*>(
            VZ_MALLOC(kMemTempJobAlloc, sizeof(DeferredLightRecord) * static_cast<size_t>(capacity)));
    const int32_t qualityShadows = CurrentQuality().shadows;
    for (uint64_t i = 0; i < groups; ++i)
    {
        const VisibleLightData& light = lights.records[i];
        // Record 0 is taken as the main light and, unlike the others, is filled without the
        // on-screen test.
        if (hasMain && i == 0)
        {
            FillRecord(outList.mainRecord, context, light, receiverBounds, qualityShadows);
            continue;
        }
        if (!light.onScreen)
            continue;
        FillRecord(outList.records[outList.count++], context, light, receiverBounds, qualityShadows);
    }
}

void ReleaseDeferredLightList(DeferredLightList& list)
{
    // Only the first count entries were filled; the rest of the allocation is uninitialised and
    // must not be read.
    for (uint32_t i = 0; i < list.count; ++i)
        ReleaseJob(list.records[i].shadowJob);
    ReleaseJob(list.mainRecord.shadowJob);
    if (list.records != nullptr)
        VZ_FREE(kMemTempJobAlloc, list.records);
    list.records = nullptr;
    list.count = 0;
    list.mainRecord = DeferredLightRecord{nullptr, nullptr, nullptr};
}

uint32_t LayerStencilMaskForLight(uint32_t cullingMask, const DeferredLayerStencilTable& layerStencilTable)
{
    if (cullingMask == ~0u)
        return 0;
    uint32_t bits = 0;
    // For a cullingMask of 0xFFFFFEFF only layer 8 is left out: if bits[8] is 2 the result is 4,
    // and if it is -1 the result is 0.
    for (int32_t layer = 0; layer < 32; ++layer)
    {
        const int32_t bit = layerStencilTable.bits[layer];
        // Only bits 0-3 carry layers; anything else in the table is not ours to write.
        if ((cullingMask & (1u << layer)) == 0 && bit >= 0 && bit < 4)
            bits |= 1u << bit;
    }
    return bits;
}

uint32_t LightCulledLayerMask(const VisibleLightSet& activeLights)
{
    if (activeLights.GetCount() == 0)
        return 0;
    // Keeps the layers shared by the counted lights: masks 0xFFFFFFFF and 0xFFFFFEFF leave
    // 0xFFFFFEFF, so 0x100 is returned. If all masks are zero, lit stays full and the result is 0.
    uint32_t lit = ~0u;
    for (const VisibleLightData& light : activeLights.records)
        if (light.cullingMask != 0)
            lit &= light.cullingMask;
    return ~lit;
}

void DrawLightShape(GfxDevice& device, const Camera& camera, const DeferredLightRecord& lightRecord,
                    const Vector3f& lightPosition, const Matrix4x4f& lightMatrix, bool asQuad, uint32_t passChannels)
{
    if (lightRecord.light == nullptr || lightRecord.light->light == nullptr)
        return;
    const VisibleLightData& active = *lightRecord.light;
    const SharedLightState& light = *active.light;
    const int32_t type = light.m_Type;
    const float range = type == kLightRectangle || type == kLightDisc ? light.m_AreaLightRange : light.m_Range;
    if ((type != kLightPoint && type != kLightSpot) || asQuad)
    {
        // Slightly beyond the near plane, so that rounding does not clip the quad.
        const float depth = camera.GetProjectionNear() * 1.001f;
        // Each eye sees the light over its own rectangle.
        DrawViewportQuadPerEye(device, camera, passChannels, ToRectf(active.screenRect[Camera::kEyeLeft]),
                               ToRectf(active.screenRect[Camera::kEyeRight]), depth);
        return;
    }
    Matrix4x4f matrix;
    Mesh* mesh = nullptr;
    if (type == kLightSpot)
    {
        // The cross-section follows the cone's opening: range 10 with cotangent 2 gives a scale of
        // 5, 5, 10. A zero cotangent falls back to the range instead of dividing by zero.
        const float s = light.m_SpotCotangent != 0.0f ? range / light.m_SpotCotangent : range;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(s, s, range));
        matrix = lightMatrix;
        MultiplyMatrices4x4(matrix, scale);
        mesh = FindLightMesh(kLightMeshPyramid);
    }
    else
    {
        matrix.SetTranslate(lightPosition);
        // A sphere needs no rotation, so the range goes straight onto the diagonal beside the
        // translation.
        for (int32_t row = 0; row < 3; ++row)
            matrix.Get(row, row) = range;
        mesh = FindLightMesh(active.screenRect[0].height > 0.25f ? kLightMeshIcosphere : kLightMeshIcosahedron);
    }
    if (mesh == nullptr)
        return;
    DrawMeshNow(passChannels, *mesh, -1, matrix);
}

void LoadLightMeshes()
{
    for (int32_t i = 0; i < kLightMeshCount; ++i)
    {
        // This runs at the start of each lighting run, so a live mesh costs only a lookup. A
        // failed load leaves 0 and is tried again next time.
        if (s_LightMeshIDs[i] != 0 && InstanceIDToObject(s_LightMeshIDs[i]) != nullptr)
            continue;
        Object* mesh = GetBuiltinResourceTable().GetResource(Mesh::GetStaticType(), core::string(kLightMeshNames[i]));
        s_LightMeshIDs[i] = mesh != nullptr ? mesh->GetInstanceID() : 0;
    }
}

int32_t GetLightMeshInstanceID(DeferredLightMesh mesh)
{
    return mesh >= 0 && mesh < kLightMeshCount ? s_LightMeshIDs[mesh] : 0;
}

void BindLightCookie(const SharedLightState& light, Material& material)
{
    static const FastPropertyName s_LightTexture0("_LightTexture0");
    Object* cookie = light.m_Cookie != 0 ? InstanceIDToObject(light.m_Cookie) : nullptr;
    if (cookie == nullptr || !cookie->Is<Texture>())
    {
        // The default is fetched once and kept. While there are no render settings the flag stays
        // false, so a later call tries again.
        if (!s_SpotCookieResolved)
        {
            const RenderSettings* settings = GetRenderSettingsPtr();
            if (settings != nullptr)
            {
                s_DefaultSpotCookie = settings->GetSpotCookie();
                s_SpotCookieResolved = true;
            }
        }
        cookie = s_DefaultSpotCookie != 0 ? InstanceIDToObject(s_DefaultSpotCookie) : nullptr;
    }
    // The type is tested again because the fallback object has not been checked yet; null is bound
    // when neither cookie is a texture.
    material.SetTexture(s_LightTexture0,
                        cookie != nullptr && cookie->Is<Texture>() ? static_cast<Texture*>(cookie) : nullptr);
}
