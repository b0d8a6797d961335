/*
 * Finds the lights that matter for one camera and writes them into a VisibleLightSet. CullLights
 * gathers candidates and adds directional records at once, main light first; spot and point lights
 * are tested against the culling planes in parallel blocks, and BuildVisibleLights then merges the
 * results. The set is ordered as directional, on-screen spot, on-screen point, off-screen spot,
 * off-screen point, and the counts stored with it depend on that order. With local lights present,
 * the set and the results must stay alive and untouched until the fence completes.
 */
#include "Runtime/Camera/LightCulling.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Vector4.h"

namespace
{
constexpr int32_t kMinLightsPerJob = 16;

// One spot or point light with its bounding sphere. The light pointer carries a reference added by
// GatherLights and given back at the end of BuildVisibleLights.
struct LocalLightEntry
{
    SharedLightState* light;
    Vector3f center;
    float radius;
};

// Header of a single allocation; the arrays from fades to fading follow it in the same memory,
// with one element per light (two for rects). Every block writes only at indices inside its own
// range, so the blocks need no locking.
struct LightCullingJob
{
    LightCullingPlane plane;
    LightCullingInfo info;
    Plane planes[kMaxCullingPlanes];
    int32_t planeCount;
    int32_t count;
    LocalLightEntry* lights;
    float* fades;
    LightScreenRect* rects; // count x 2
    int32_t* eyeMasks;
    int32_t* visible;
    int32_t* fading;
    BlockRange ranges[kMaxJobsPerParallelLoop];
    int32_t visibleCount[kMaxJobsPerParallelLoop];
    int32_t fadingCount[kMaxJobsPerParallelLoop];
    int32_t rangeCount;
    // Belongs to the caller and is written after CullLights has returned, so it must outlive the
    // fence.
    VisibleLightSet* out;
    // The custom callbacks' records, or null.
    VisibleLightSet* custom;
    CullResults* results;
};

CustomLightCallbacks s_CustomLightCallbacks;

// Appends the custom records of one type (each taking its own reference); their number.
uint64_t AppendCustomLights(const VisibleLightSet* custom, int32_t type, VisibleLightSet& out)
{
    uint64_t appended = 0;
    if (custom == nullptr)
        return 0;
    for (const VisibleLightData& record : custom->records)
        if (record.light != nullptr && record.lightType == type)
        {
            // Records keep the order in which the callbacks added them.
            out.Append(record);
            ++appended;
        }
    return appended;
}

// Runs the custom light callbacks into a new set; null when none is registered.
VisibleLightSet* AddCustomLights(const LightCullingInfo& info, const CullResults* results)
{
    CustomLightCallbacks& callbacks = s_CustomLightCallbacks;
    if (callbacks.GetCount() == 0)
        return nullptr;
    LightCullingPlane plane;
    FillCullingPlane(info, plane);
    VisibleLightSet* custom = VZ_NEW(VisibleLightSet, kMemTempJobAlloc)();
    // Called once for each local type, with the counter starting at 0 each time. The set returned
    // belongs to the caller, who appends its records and deletes it.
    for (const int32_t type : {int32_t(kLightSpot), int32_t(kLightPoint)})
    {
        uint32_t counter = 0;
        callbacks.Invoke(&plane, results, custom, &counter, type);
    }
    return custom;
}

bool ShadowTypeNotNone(const SharedLightState& light)
{
    return light.m_Shadows.m_Type != 0;
}

// Every visible light is its own entry.
void FillLightIndexMap(CullResults* results, const VisibleLightSet& lights)
{
    if (results == nullptr)
        return;
    // With three records the map is 0, 1, 2. It covers the whole set, so it is filled only after
    // the last record was appended.
    results->lightIndexMap.resize_uninitialized(lights.records.size());
    for (size_t i = 0; i < lights.records.size(); ++i)
        results->lightIndexMap[i] = static_cast<int32_t>(i);
}

bool HasShadowmask(const VisibleLightData& record)
{
    return record.bakingOutput.lightmapBakeType == 1 && record.bakingOutput.mixedLightingMode == 2;
}

// Numbers the on-screen records of [begin, end) that may cast shadows into the view, after the
// casters already numbered; the deferred and pre-pass loops make shadow maps only for numbered lights.
void SelectShadowCasters(VisibleLightSet& lights, uint64_t begin, uint64_t end)
{
    // Continues after the highest number in the whole set, not just in the given range: with
    // casters 0 and 1 among the directional lights, the first local caster gets 2. Unnumbered
    // records hold -1 and so contribute 0.
    int32_t next = 0;
    for (const VisibleLightData& record : lights.records)
        next = std::max(next, record.shadowRecordIndex + 1);
    for (uint64_t i = begin; i < end; ++i)
    {
        VisibleLightData& record = lights.records[i];
        // The test for -1 leaves a record that already has a number alone, so no caster is
        // numbered twice.
        if (record.light != nullptr && record.onScreen && record.shadowsVisible && record.shadowRecordIndex == -1 &&
            ShadowTypeNotNone(*record.light))
            record.shadowRecordIndex = next++;
    }
}

// Sorts the listed lights that pass the scene mask and the active test into the directional list and
// the local entries (each local light with one added reference); the number of local entries.
int32_t GatherLights(const LightCandidate* lights, int32_t count, const CullingParameters& parameters,
                     const LightCullingInfo& info, dynamic_array<SharedLightState*>& directional,
                     LocalLightEntry* local, CullResults* results)
{
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        SharedLightState* light = lights[i].light;
        // The scene test is on bits: a light is kept if its value shares at least one bit with the
        // camera's scene mask.
        if (light == nullptr || (lights[i].rootSceneHandle & parameters.sceneCullingMask) == 0)
            continue;
        if (!IsLightActiveForCulling(*light, info.cullingMask))
            continue;
        if (light->m_Type == kLightDirectional)
        {
            // No reference is added here, because these pointers are used only until
            // AddDirectionalLights has made the records, within the same call.
            directional.push_back(light);
            continue;
        }
        if (light->m_Type != kLightSpot && light->m_Type != kLightPoint)
        {
            // Rectangle and disc lights do not get this far, since IsLightActiveForCulling has
            // already dropped them as baking class 2. The error is for other type values.
            ErrorStringObject("Unsupported light type", lights[i].instanceID);
            continue;
        }
        // The sphere sits at the light's position. For a spot light the factor adjusts the radius:
        // range 10 with a factor of 1.2 gives 12.
        float radius = light->m_Range;
        if (light->m_Type == kLightSpot)
            radius *= light->m_SpotBoundingFactor;
        // Keeps the block alive for the jobs. It also raises the reference count, so a change to
        // the light meanwhile goes to a copy through Light::UnshareLightData and the jobs go on
        // reading steady values.
        light->Retain();
        local[n++] = LocalLightEntry{light, light->m_LocalToWorld.GetPosition(), radius};
        // Gets one entry per local light, in the order of the local array and before any plane
        // test, so its indices are not those of the visible set. A light counts as strong when it
        // casts shadows at strength 1 or more.
        if (results != nullptr)
            results->lightHasStrongShadows.push_back(
                ShadowTypeNotNone(*light) && light->m_Shadows.m_Strength >= 1.0f ? 1 : 0);
    }
    return n;
}

// The directional records, main light first, and the set's directional flags and count.
void AddDirectionalLights(const dynamic_array<SharedLightState*>& directional, VisibleLightSet& out)
{
    out.directionalShadows = false;
    out.directionalShadowmask = false;
    // Is -1 when the list is empty or no light qualifies; the loop below then adds all lights in
    // plain order. With three lights and main 1, the order is 1, 0, 2.
    const int32_t main = FindMainLightIndex(directional.data(), static_cast<int32_t>(directional.size()));
    VisibleLightData record;
    if (main >= 0)
    {
        MakeDirectionalLightData(*directional[main], record);
        out.Append(record);
        out.directionalShadowmask = HasShadowmask(record);
    }
    out.hasMainLight = main >= 0;
    for (int32_t i = 0; i < static_cast<int32_t>(directional.size()); ++i)
    {
        // Stands before the skip, so the main light's shadows count too.
        out.directionalShadows |= ShadowTypeNotNone(*directional[i]);
        if (i == main)
            continue;
        MakeDirectionalLightData(*directional[i], record);
        out.Append(record);
        out.directionalShadowmask |= HasShadowmask(record);
    }
    // Taken while the set holds nothing but directional records; the local lights are appended
    // behind them.
    out.directionalCount = out.records.size();
}

// Sorts each light of one block into visible, fading or neither by its distance d beyond the
// planes. With radius 10, d = 4 is visible, d = 15 fades and d = 20 is dropped.
void LightCullingBlock(void* userData, unsigned blockIndex)
{
    LightCullingJob& data = *static_cast<LightCullingJob*>(userData);
    const BlockRange& range = data.ranges[blockIndex];
    int32_t visible = 0;
    int32_t fading = 0;
    const int32_t start = static_cast<int32_t>(range.startIndex);
    for (int32_t j = start; j < start + static_cast<int32_t>(range.rangeSize); ++j)
    {
        const LocalLightEntry& entry = data.lights[j];
        data.eyeMasks[j] = 0;
        const float d = ComputeSmallestPlanePenetration(entry.center, data.planes, data.planeCount);
        if (d < entry.radius)
        {
            // Indices are packed from the start of the block's own slice. A block cannot write
            // more entries than it has lights, so it stays out of the next slice.
            data.visible[start + visible++] = j;
            LightScreenRect* rects = data.rects + 2 * j;
            if (data.info.fullScreenLightRects)
            {
                const int32_t eyes = data.info.stereo ? 2 : 1;
                for (int32_t e = 0; e < eyes; ++e)
                {
                    rects[e] = LightScreenRect{0.0f, 0.0f, 1.0f, 1.0f};
                    // Ends as 1 for one eye and 3 for stereo. A nonzero mask is what later marks
                    // the light as on screen.
                    data.eyeMasks[j] |= 1 << e;
                }
            }
            else
                ComputeLightScreenRect(data.info, *entry.light, rects, data.eyeMasks[j]);
        }
        else if (d < 2.0f * entry.radius)
        {
            // Falls from 1 at the sphere's edge to 0 at twice the radius: radius 10 and d = 15
            // give 1 - 5 / 10 = 0.5.
            data.fades[j] = 1.0f - (d - entry.radius) / entry.radius;
            data.fading[start + fading++] = j;
        }
    }
    data.visibleCount[blockIndex] = visible;
    data.fadingCount[blockIndex] = fading;
}

void AppendLocal(LightCullingJob& data, int32_t j, bool onScreen, float fade)
{
    const LocalLightEntry& entry = data.lights[j];
    VisibleLightData record;
    // Off-screen lights get zero rectangles from here because the block job does not fill
    // data.rects for fading lights, whose memory is still uninitialised.
    const LightScreenRect zero[2] = {};
    MakeLocalLightData(data.plane, data.info, *entry.light, entry.center, entry.radius,
                       onScreen ? data.rects + 2 * j : zero, onScreen && data.info.stereo, onScreen, fade, record);
    data.out->Append(record);
}

// Runs once, after all blocks are done, so it can read their output and write the set alone. It
// also gives back everything the jobs held.
void BuildVisibleLights(void* userData)
{
    LightCullingJob& data = *static_cast<LightCullingJob*>(userData);
    // Make the per-block outputs contiguous in block order.
    int32_t visibleTotal = 0;
    int32_t fadingTotal = 0;
    // Packing in place works because the write position never passes the read position. If blocks
    // start at 0 and 16 with 3 and 2 visible lights, the second pair moves from 16 and 17 to 3 and
    // 4.
    for (int32_t b = 0; b < data.rangeCount; ++b)
    {
        const int32_t start = static_cast<int32_t>(data.ranges[b].startIndex);
        for (int32_t i = 0; i < data.visibleCount[b]; ++i)
            data.visible[visibleTotal++] = data.visible[start + i];
        for (int32_t i = 0; i < data.fadingCount[b]; ++i)
            data.fading[fadingTotal++] = data.fading[start + i];
    }
    VisibleLightSet& out = *data.out;
    out.localShadowmask = false;
    uint64_t counts[2] = {0, 0};
    const int32_t types[2] = {kLightSpot, kLightPoint};
    for (int32_t t = 0; t < 2; ++t)
    {
        // One pass per type puts all spot lights before the point lights, while lights of one type
        // keep their candidate order.
        for (int32_t i = 0; i < visibleTotal; ++i)
        {
            const int32_t j = data.visible[i];
            if (data.lights[j].light->m_Type != types[t])
                continue;
            if (data.eyeMasks[j] == 0)
            {
                // Inside the planes but covering no pixel: kept for its shadows only.
                data.fades[j] = 1.0f;
                // There is room for this: each light is in at most one of the two lists, so moving
                // one over cannot push the fading list past count entries.
                data.fading[fadingTotal++] = j;
                continue;
            }
            AppendLocal(data, j, true, 1.0f);
            out.localShadowmask |= HasShadowmask(out.records.back());
            ++counts[t];
        }
        // Custom records directly follow the camera's own lights of the same type and are counted
        // with them, so each type stays one unbroken run.
        counts[t] += AppendCustomLights(data.custom, types[t], out);
    }
    out.spotCount = counts[0];
    out.pointCount = counts[1];
    uint64_t offCounts[2] = {0, 0};
    // Starts only after both on-screen types are complete, which keeps the off-screen records at
    // the end of the set.
    for (int32_t t = 0; t < 2; ++t)
    {
        for (int32_t i = 0; i < fadingTotal; ++i)
        {
            const int32_t j = data.fading[i];
            if (data.lights[j].light->m_Type != types[t])
                continue;
            AppendLocal(data, j, false, data.fades[j]);
            ++offCounts[t];
        }
    }
    out.offScreenSpotCount = offCounts[0];
    out.offScreenPointCount = offCounts[1];
    // The range stops before the off-screen spot lights, and the directional casters were numbered
    // earlier by CullLights.
    if (data.info.qualityShadows != 0)
        SelectShadowCasters(out, out.GetFirstSpot(), out.GetFirstOffScreenSpot());
    FillLightIndexMap(data.results, out);
    // Gives back the references from GatherLights, after the last read of the entries.
    for (int32_t j = 0; j < data.count; ++j)
        data.lights[j].light->Release();
    VZ_FREE(kMemTempJobAlloc, data.lights);
    if (data.custom != nullptr)
        VZ_DELETE(data.custom, kMemTempJobAlloc);
    // The header was built with placement new, so its destructor is called by hand. It lies at the
    // start of the block, so freeing it frees the arrays as well, and data must not be used
    // afterwards.
    data.~LightCullingJob();
    VZ_FREE(kMemTempJobAlloc, &data);
}

// Tests the n local entries against the culling planes in jobs under fence and builds the visible set
// when they are done; takes over the entries and the custom set. n is at least one.
void ScheduleLightCulling(JobFence& fence, const CullingParameters& parameters, const LightCullingInfo& info,
                          LocalLightEntry* local, int32_t n, VisibleLightSet* custom, VisibleLightSet& out,
                          CullResults* results)
{
    // One block holding the header and every array the jobs write, sized before they run.
    const size_t bytes =
        sizeof(LightCullingJob) + n * (sizeof(float) + 2 * sizeof(LightScreenRect) + 3 * sizeof(int32_t));
    uint8_t* block = static_cast<uint8_t*>(VZ_MALLOC(kMemTempJobAlloc, bytes));
    LightCullingJob* data = new (block) LightCullingJob();
    uint8_t* cursor = block + sizeof(LightCullingJob);
    // The arrays are laid out from here in the order rects, fades, eyeMasks, visible, fading.
    // Their sizes must add up to the per-light sum in bytes, so a new array needs a change in both
    // places.
    data->rects = reinterpret_cast<LightScreenRect*>(cursor);
    cursor += 2 * n * sizeof(LightScreenRect);
    data->fades = reinterpret_cast<float*>(cursor);
    cursor += n * sizeof(float);
    data->eyeMasks = reinterpret_cast<int32_t*>(cursor);
    cursor += n * sizeof(int32_t);
    data->visible = reinterpret_cast<int32_t*>(cursor);
    cursor += n * sizeof(int32_t);
    data->fading = reinterpret_cast<int32_t*>(cursor);
    FillCullingPlane(info, data->plane);
    // Copied by value, as are the planes below, because the jobs may run after the caller's
    // structures are gone.
    data->info = info;
    // Limits the planes to the fixed array; those beyond kMaxCullingPlanes are not tested, which
    // can only let more lights through.
    data->planeCount = std::min(parameters.cullingPlaneCount, static_cast<int32_t>(kMaxCullingPlanes));
    for (int32_t i = 0; i < data->planeCount; ++i)
        data->planes[i] = parameters.cullingPlanes[i];
    data->count = n;
    data->lights = local;
    data->out = &out;
    data->custom = custom;
    data->results = results;
    data->rangeCount = ConfigureBlockRanges(data->ranges, n, kMinLightsPerJob);
    // From here on the job data belongs to the jobs, and BuildVisibleLights frees it.
    ScheduleJobForEach(fence, &LightCullingBlock, data, data->rangeCount, &BuildVisibleLights);
}

} // namespace

// Area lights are class 2 whatever their baking output says. For the others bake type 2 gives
// class 2, bake type 1 with mixed mode 1 gives class 1, and the rest, such as bake type 1 with
// mixed mode 2, gives 0. Class 2 lights are left out of culling.
int32_t GetLightBakingClass(const SharedLightState& light)
{
    if (light.m_Type == kLightRectangle || light.m_Type == kLightDisc)
        return 2;
    // An unbaked light is treated as type 4, so a bake type stored with it has no effect.
    const int32_t bakeType = light.m_BakingOutput.isBaked ? light.m_BakingOutput.lightmapBakeType : 4;
    if (bakeType == 2)
        return 2;
    if (bakeType == 1 && light.m_BakingOutput.mixedLightingMode == 1)
        return 1;
    return 0;
}

// Rejects point and spot lights too small to light anything, which also keeps a near-zero radius
// away from the division in LightCullingBlock. Other types pass untested.
bool LightHasVolume(const SharedLightState& light)
{
    if (light.m_Type == kLightPoint)
        return light.m_Range >= 1e-8f;
    if (light.m_Type == kLightSpot)
        return !(light.m_Range < 0.001f || light.m_SpotAngle < 0.001f);
    return true;
}

bool IsLightActiveForCulling(const SharedLightState& light, uint32_t cullingMask)
{
    if (GetLightBakingClass(light) == 2 || (light.m_CullingMask & cullingMask) == 0 || light.m_Intensity < 0.001f)
        return false;
    return LightHasVolume(light);
}

// The weights add up to 1, so a white light of intensity 2 scores 2. Alpha plays no part.
float GetLightLuminance(const SharedLightState& light)
{
    return light.m_Intensity * (0.3f * light.m_Color.r + 0.59f * light.m_Color.g + 0.11f * light.m_Color.b);
}

int32_t FindMainLightIndex(const SharedLightState* const* lights, int32_t count)
{
    int32_t best = -1;
    float bestScore = -1.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const SharedLightState& light = *lights[i];
        if (light.m_RenderMode == 2)
            continue;
        float score = GetLightLuminance(light);
        if (ShadowTypeNotNone(light))
            score *= 16.0f;
        if (score > bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void FillCullingPlane(const LightCullingInfo& info, LightCullingPlane& out)
{
    out.normal = info.viewDirection;
    // Chosen so that distance + Dot(normal, p) is the depth of p in front of the camera. A camera
    // at z = 5 looking along +z gives -5, so a point at z = 12 has depth 7.
    out.distance = -Dot(info.viewDirection, info.cameraPosition);
    out.farDistance = info.farDistance;
    out.shadowsPossible = info.shadowDistance > info.nearDistance;
    out.cullingMask = info.cullingMask;
}

void ComputeLightScreenRect(const LightCullingInfo& info, const SharedLightState& light, LightScreenRect rects[2],
                            int32_t& eyeMask)
{
    // A point light's volume is the box of its range: six quads. A spot light's is its pyramid: the
    // far quad, then four triangles from the apex.
    Vector3f points[24];
    // The arrays are sized for the point light's case of 6 quads, 24 points. A spot light uses 5
    // polygons and 4 + 4 * 3 = 16 points.
    uint8_t counts[6];
    int32_t polygons = 0;
    if (light.m_Type == kLightPoint)
    {
        const Vector3f c = light.m_LocalToWorld.GetPosition();
        const float r = light.m_Range;
        Vector3f v[8];
        // The three bits of i choose the sign on x, y and z: i = 5 gives (+r, -r, +r).
        for (int32_t i = 0; i < 8; ++i)
            v[i] = c + Vector3f((i & 1) ? r : -r, (i & 2) ? r : -r, (i & 4) ? r : -r);
        // Each row goes round the edge of its face, as in 0, 1, 3, 2. Plain counting order would
        // cross over itself and not form a proper quad.
        static const int32_t kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& face : kFaces)
        {
            for (int32_t k = 0; k < 4; ++k)
                points[4 * polygons + k] = v[face[k]];
            counts[polygons++] = 4;
        }
    }
    else
    {
        Vector3f p[5];
        GetSpotPyramidCorners(light.m_LocalToWorld, light.m_Range, light.m_SpotCotangent, p);
        int32_t written = 0;
        for (int32_t k = 1; k <= 4; ++k)
            points[written++] = p[k];
        counts[polygons++] = 4;
        // The modulo closes the ring: for i = 3 the triangle is the apex with corners 4 and 1.
        for (int32_t i = 0; i < 4; ++i)
        {
            points[written++] = p[0];
            points[written++] = p[1 + i];
            points[written++] = p[1 + (i + 1) % 4];
            counts[polygons++] = 3;
        }
    }
    const int32_t eyes = info.stereo ? 2 : 1;
    for (int32_t e = 0; e < eyes; ++e)
    {
        MinMaxAABB bounds;
        ComputeClippedPolygonBounds(points, counts, polygons, info.eyeWorldToClip[e], bounds);
        if (!IsEmptyMinMaxAABB(bounds))
        {
            // Maps clip coordinates from -1..1 to 0..1 as position and size: x from -0.5 to 0.5
            // gives position 0.25 and width 0.5.
            rects[e] = LightScreenRect{(bounds.minimum.x + 1.0f) * 0.5f, (bounds.minimum.y + 1.0f) * 0.5f,
                                       (bounds.maximum.x - bounds.minimum.x) * 0.5f,
                                       (bounds.maximum.y - bounds.minimum.y) * 0.5f};
            // Bits are only added, so the caller has to pass the mask in as 0. It stays 0 when no
            // eye sees the volume.
            eyeMask |= 1 << e;
        }
        else
            rects[e] = LightScreenRect{0, 0, 0, 0};
    }
}

// A directional light has no position to test, so it counts as on screen, covers the full
// rectangle for both eyes and has infinite bounds.
void MakeDirectionalLightData(SharedLightState& light, VisibleLightData& record)
{
    record = VisibleLightData();
    record.light = &light;
    record.bakingOutput = light.m_BakingOutput;
    record.shadowRecordIndex = -1;
    record.shadowsVisible = true;
    record.onScreen = true;
    record.bakingClass = GetLightBakingClass(light);
    record.cullingMask = light.m_CullingMask;
    const float inf = std::numeric_limits<float>::infinity();
    record.boundsCenter = Vector3f(0, 0, 0);
    record.boundsExtent = Vector3f(inf, inf, inf);
    record.screenRect[0] = record.screenRect[1] = LightScreenRect{0.0f, 0.0f, 1.0f, 1.0f};
    record.cookieBinding = light.m_CookieBinding;
    record.renderMode = light.m_RenderMode;
    record.lightType = light.m_Type;
    record.luminance = GetLightLuminance(light);
    record.offScreen = false;
    record.fade = 1.0f;
}

void MakeLocalLightData(const LightCullingPlane& plane, const LightCullingInfo& info, SharedLightState& light,
                        const Vector3f& sphereCenter, float sphereRadius, const LightScreenRect* rects, bool stereo,
                        bool onScreen, float fade, VisibleLightData& record)
{
    // Starts from a fresh record, so that nothing from an earlier light remains when the caller
    // reuses one.
    record = VisibleLightData();
    record.light = &light;
    record.shadowRecordIndex = -1;
    record.onScreen = onScreen;
    record.stereo = stereo;
    record.screenRect[0] = rects[0];
    // Without stereo only the first rectangle has been computed, so the second is set to zero
    // instead of being copied.
    record.screenRect[1] = stereo ? rects[1] : LightScreenRect{0, 0, 0, 0};
    record.fade = fade;
    record.cullSphereCenter = sphereCenter;
    record.cullSphereRadius = sphereRadius;
    record.position = light.m_LocalToWorld.GetPosition();
    record.range =
        light.m_Type == kLightRectangle || light.m_Type == kLightDisc ? light.m_AreaLightRange : light.m_Range;
    record.luminance = GetLightLuminance(light);
    record.bakingClass = GetLightBakingClass(light);
    record.bakingOutput = light.m_BakingOutput;
    record.cullingMask = light.m_CullingMask;
    record.cookieBinding = light.m_CookieBinding;
    record.renderMode = light.m_RenderMode;
    record.lightType = light.m_Type;

    const float depth = plane.distance + Dot(plane.normal, record.position);
    // Both limits are shifted by 0.1 percent towards the inside of the view, so a light just
    // touching a plane counts as reaching it: near 0.3 becomes 0.3003 and far 1000 becomes 999.
    const float nearLimit = info.nearDistance * 1.001f;
    const float farLimit = info.farDistance * 0.999f;
    float nearest;
    if (light.m_Type == kLightPoint)
    {
        const float r = record.range;
        record.boundsCenter = record.position;
        record.boundsExtent = Vector3f(r, r, r);
        // The range is widened by 1.27 for this test: at depth 12 and range 10 the light is taken
        // to start at -0.7 and so reaches the near plane.
        record.reachesNearPlane = nearLimit >= depth - 1.27f * r;
        record.reachesFarPlane = farLimit <= depth + 1.27f * r;
        nearest = depth - r;
    }
    else
    {
        Vector3f p[5];
        GetSpotPyramidCorners(light.m_LocalToWorld, light.m_Range, light.m_SpotCotangent, p);
        float minDepth = std::numeric_limits<float>::infinity();
        float maxDepth = -std::numeric_limits<float>::infinity();
        // Starts from the apex, so the bounds need no special first step while the loop runs over
        // all five corners.
        Vector3f lo = p[0], hi = p[0];
        for (const Vector3f& q : p)
        {
            const float d = plane.distance + Dot(plane.normal, q);
            minDepth = std::min(minDepth, d);
            maxDepth = std::max(maxDepth, d);
            lo = Vector3f(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
            hi = Vector3f(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
        }
        record.reachesNearPlane = nearLimit >= minDepth;
        record.reachesFarPlane = farLimit <= maxDepth;
        // Takes the tighter of two lower limits, because the pyramid's far corners lie beyond the
        // range. At depth 20, range 10 and a corner at depth 8, the nearest lit point is taken as
        // 10.
        nearest = std::max(minDepth, depth - record.range);
        // Overrules the caller's onScreen for a spot light that begins behind the far plane. The
        // flags below are derived from the record, so they follow this change.
        if (nearest > plane.farDistance)
        {
            record.onScreen = false;
            record.screenRect[0] = record.screenRect[1] = LightScreenRect{0, 0, 0, 0};
        }
        record.boundsCenter = (lo + hi) * 0.5f;
        record.boundsExtent = (hi - lo) * 0.5f;
    }
    record.offScreen = !record.onScreen;
    record.shadowsVisible = false;
    // Shadows need the light to begin within the shadow distance and to be on screen; off-screen
    // records therefore leave with shadowsVisible false.
    if (nearest < info.shadowDistance && plane.shadowsPossible)
    {
        record.shadowsVisible = record.onScreen;
        if (record.shadowsVisible && info.useShadowCullingSphere)
        {
            // Two spheres touch when their centres are no farther apart than the sum of the radii.
            // Comparing squares avoids a square root: 10 + 40 gives 50, so the squared distance
            // may be up to 2500.
            const float reach = sphereRadius + info.shadowCullingRadius;
            record.shadowsVisible = SqrMagnitude(sphereCenter - info.shadowCullingCenter) <= reach * reach;
        }
    }
}

CustomLightCallbacks& GetCustomLightCallbacks()
{
    return s_CustomLightCallbacks;
}

// Directional lights are complete on return; local lights are complete only once the fence is
// done. With no local light nothing is scheduled, the fence is left as it was and the whole set is
// ready at once.
void CullLights(const LightCandidate* lights, int32_t count, const CullingParameters& parameters,
                const LightCullingInfo& info, VisibleLightSet& out, JobFence& fence, CullResults* results)
{
    out.Clear();
    if (results != nullptr)
        results->lightHasStrongShadows.clear();
    dynamic_array<SharedLightState*> directional(kMemTempAlloc);
    // Sized for the case that every candidate is a local light, so GatherLights can write without
    // a bounds test.
    LocalLightEntry* local =
        count > 0 ? static_cast<LocalLightEntry*>(VZ_MALLOC(kMemTempJobAlloc, sizeof(LocalLightEntry) * count))
                  : nullptr;
    const int32_t n = GatherLights(lights, count, parameters, info, directional, local, results);
    AddDirectionalLights(directional, out);
    // Done before any local light is added, so directional casters get the lowest shadow numbers.
    if (info.qualityShadows != 0)
        SelectShadowCasters(out, 0, out.directionalCount);

    // The callbacks run here on the calling thread, not in the jobs.
    VisibleLightSet* custom = AddCustomLights(info, results);
    if (n == 0)
    {
        // No job takes over in this branch, so the entry array and the custom set are freed here.
        // Custom lights still go in, spots before points, as in BuildVisibleLights.
        if (local != nullptr)
            VZ_FREE(kMemTempJobAlloc, local);
        if (custom != nullptr)
        {
            out.spotCount = AppendCustomLights(custom, kLightSpot, out);
            out.pointCount = AppendCustomLights(custom, kLightPoint, out);
            VZ_DELETE(custom, kMemTempJobAlloc);
            if (info.qualityShadows != 0)
                SelectShadowCasters(out, out.GetFirstSpot(), out.GetFirstOffScreenSpot());
        }
        FillLightIndexMap(results, out);
        return;
    }
    // Hands over the entries with their references and the custom set; neither may be touched here
    // afterwards.
    ScheduleLightCulling(fence, parameters, info, local, n, custom, out, results);
}
