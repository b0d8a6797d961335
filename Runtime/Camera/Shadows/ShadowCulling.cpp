/*
 * Finds which renderers can cast a light's shadow into the camera's view, and which shadow splits
 * or cube faces each of them touches. SetupShadowCullData first copies the camera into a
 * ShadowCullData, which the later steps read. For each light, ScheduleShadowCasterCulling derives
 * planes around the view extended towards the light, then runs chunk jobs, a combine job per
 * renderer list and a final union into a ShadowCasterCullRecord. That record may be read only once
 * its fence is done. The mask functions then turn caster bounds into one bit per cascade or cube
 * face, and BuildCascadeCasterLists turns bits into lists.
 */
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/CullingListFilters.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

// Side planes in silhouette order.
const int32_t kSideCycle[4] = {kPlaneFrustumLeft, kPlaneFrustumBottom, kPlaneFrustumRight, kPlaneFrustumTop};

// Where each plane lies in clip space.
Vector3f PlaneClipDirection(int32_t plane)
{
    // Clip z runs from -1 at the near plane to 1 at the far plane, so the default case is the far
    // plane. Adding three directions gives a cube corner: left, bottom and near give (-1, -1, -1).
    switch (plane)
    {
    case kPlaneFrustumLeft: return Vector3f(-1, 0, 0);
    case kPlaneFrustumRight: return Vector3f(1, 0, 0);
    case kPlaneFrustumBottom: return Vector3f(0, -1, 0);
    case kPlaneFrustumTop: return Vector3f(0, 1, 0);
    case kPlaneFrustumNear: return Vector3f(0, 0, -1);
    default: return Vector3f(0, 0, 1);
    }
}

// Multiplies by a column-major matrix and divides by w. A w too close to zero gives the origin
// instead of an infinite point.
Vector3f ClipToWorld(const Matrix4x4f& clipToWorld, const Vector3f& p)
{
    const float x = clipToWorld[0] * p.x + clipToWorld[4] * p.y + clipToWorld[8] * p.z + clipToWorld[12];
    const float y = clipToWorld[1] * p.x + clipToWorld[5] * p.y + clipToWorld[9] * p.z + clipToWorld[13];
    const float z = clipToWorld[2] * p.x + clipToWorld[6] * p.y + clipToWorld[10] * p.z + clipToWorld[14];
    const float w = clipToWorld[3] * p.x + clipToWorld[7] * p.y + clipToWorld[11] * p.z + clipToWorld[15];
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0, 0, 0);
    return Vector3f(x / w, y / w, z / w);
}

float PlaneDistance(const Plane& plane, const Vector3f& p)
{
    return Dot(plane.normal, p) + plane.distance;
}

// Projects the half extents onto the plane normal, which gives how far the box reaches towards the
// plane. With normal (0.6, 0.8, 0) and extent (1, 2, 5) the reach is 2.2, so the box is outside
// only when its centre lies more than 2.2 behind the plane.
bool BoxOutsidePlane(const Plane& plane, const Vector3f& center, const Vector3f& extent)
{
    const float reach = std::fabs(plane.normal.x) * extent.x + std::fabs(plane.normal.y) * extent.y +
                        std::fabs(plane.normal.z) * extent.z;
    return PlaneDistance(plane, center) < -reach;
}

AABB ToAABB(const MinMaxAABB& box)
{
    return AABB((box.minimum + box.maximum) * 0.5f, (box.maximum - box.minimum) * 0.5f);
}

// Everything the jobs of one light and one renderer list share. Chunk job r writes only
// keptCounts[r], jobBounds[r] and its own part of the index list, so the jobs need no lock.
// CasterCombineJob frees it.
struct CasterJobData
{
    ShadowCasterCullingContext context;
    ShadowCasterCullRecord* set;
    int32_t listIndex;
    ShadowCasterFilter filter;
    BlockRange ranges[kMaxJobsPerParallelLoop];
    int32_t rangeCount;
    int32_t keptCounts[kMaxJobsPerParallelLoop];
    MinMaxAABB jobBounds[kMaxJobsPerParallelLoop];
};

// The spot test on the renderer's own box under its world matrix, tighter than its world bounds.
bool LocalBoxOutsideSpotPlanes(const ShadowCasterFilter& filter, const BaseRenderer& renderer)
{
    const Matrix4x4f& world = renderer.worldMatrix;
    const Vector3f center = world.MultiplyPoint3(renderer.localBounds.center);
    const Vector3f ax = world.GetAxisX() * renderer.localBounds.extent.x;
    const Vector3f ay = world.GetAxisY() * renderer.localBounds.extent.y;
    const Vector3f az = world.GetAxisZ() * renderer.localBounds.extent.z;
    // One plane with the whole box behind it is enough to reject. The reach sums the projections
    // of the three turned half axes, so a long, slanted box is measured along its own sides.
    for (const Plane& plane : filter.spotPlanes)
    {
        const float reach = std::fabs(Dot(plane.normal, ax)) + std::fabs(Dot(plane.normal, ay)) +
                            std::fabs(Dot(plane.normal, az));
        if (PlaneDistance(plane, center) < -reach)
            return true;
    }
    return false;
}

// Compacts its own block of the index list in place, first by the light's planes and then by the
// filter for the light type. The write position never passes the read position, because at most
// one index is kept for each one read.
void CasterChunkJob(void* userData, unsigned index)
{
    CasterJobData& data = *static_cast<CasterJobData*>(userData);
    const RendererSourceList& source = data.context.sources[data.listIndex];
    VisibleIndexList& list = data.set->lists[data.listIndex];
    const BlockRange& range = data.ranges[index];
    // The planes four at a time, transposed once per job.
    PlaneGroup groups[(kMaxCullingPlanes + 3) / 4];
    const int32_t planeCount = data.set->planeCount;
    TransposePlanes(data.set->planes, planeCount, groups);
    // A view into the shared list, not an allocation: it starts empty at the block's first slot
    // and must not be freed.
    VisibleIndexList kept = {list.indices + range.startIndex, 0, static_cast<int32_t>(range.rangeSize)};
    for (uint64_t i = 0; i < range.rangeSize; ++i)
    {
        // Candidate indices are checked against the source here, since the filters below index the
        // entries and bounds without a check.
        const int32_t entryIndex = list.indices[range.startIndex + i];
        if (entryIndex < 0 || static_cast<uint64_t>(entryIndex) >= source.count)
            continue;
        if (IntersectAABBPlaneGroups(source.bounds[entryIndex], groups, planeCount))
            kept.indices[kept.size++] = entryIndex;
    }
    if (data.filter.lightType == kLightPoint)
        CullPointLightShadowCasters(kept, source.nodes, source.bounds, data.filter);
    else if (data.filter.lightType == kLightSpot)
        CullSpotLightShadowCasters(kept, source.nodes, source.bounds, data.filter);
    else
        CullShadowCasterList(kept, source.nodes, source.bounds, data.filter);
    // The survivors now fill the front of the block; the count tells the combine job how many to
    // move.
    data.keptCounts[index] = kept.size;
    data.jobBounds[index] = ComputeListBounds(source.bounds, kept);
}

// Unions the job bounds and closes the gaps between the jobs' kept indices, order kept.
void CasterCombineJob(void* userData)
{
    CasterJobData* data = static_cast<CasterJobData*>(userData);
    VisibleIndexList& list = data->set->lists[data->listIndex];
    MinMaxAABB bounds = EmptyMinMaxAABB();
    int32_t end = 0;
    for (int32_t r = 0; r < data->rangeCount; ++r)
    {
        EncapsulateMinMaxAABB(bounds, data->jobBounds[r]);
        const int32_t start = static_cast<int32_t>(data->ranges[r].startIndex);
        // Blocks come in ascending order, so the target is never past the source and a forward
        // copy is right. With blocks at 0 and 64 that kept 40 and 30, indices 64 to 93 move to 40
        // to 69 and the list size becomes 70. When start equals end nothing has to move, and
        // std::copy does not allow a target inside its own source range.
        if (start != end)
            std::copy(list.indices + start, list.indices + start + data->keptCounts[r], list.indices + end);
        end += data->keptCounts[r];
    }
    list.size = end;
    data->set->listBounds[data->listIndex] = bounds;
    // The last use of the job data. The chunk jobs have all finished by now, and whoever scheduled
    // them must not touch the data again.
    VZ_DELETE(data, kMemTempJobAlloc);
}

// Runs after the combine jobs of the light's lists. A list that had no candidates still holds the
// empty box that Reset gave it.
void UnionListBoundsJob(void* userData)
{
    ShadowCasterCullRecord& set = *static_cast<ShadowCasterCullRecord*>(userData);
    MinMaxAABB bounds = EmptyMinMaxAABB();
    for (const MinMaxAABB& box : set.listBounds)
        EncapsulateMinMaxAABB(bounds, box);
    set.bounds = bounds;
}

// Builds world-space planes for the spot cone's enclosing pyramid. The product reads right to
// left: world to light space, then the z flip, then the projection. The flip is needed because the
// light looks down +z while the projection looks down -z.
void BuildSpotPlanes(const SharedLightState& light, Plane planes[kPlaneFrustumCount])
{
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.m_SpotCotangent, 0.0001f, light.m_Range);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(projection, flip);
    MultiplyMatrices4x4(projection, light.m_WorldToLocal);
    ExtractFrustumPlanes(projection, planes);
}

// The w of the sphere is its squared radius, so the root is taken first. With w = 36, a sphere of
// radius 2 whose centre is 3 away fits, as 5 <= 6.
bool SphereInsideSphere(const Vector3f& center, float radius, const Vector4f& sphere)
{
    const float d = Magnitude(center - Vector3f(sphere.x, sphere.y, sphere.z));
    const float outer = std::sqrt(std::max(sphere.w, 0.0f));
    return d + radius <= outer;
}

// Distance from the point to the segment [a, b].
float PointSegmentDistance(const Vector3f& p, const Vector3f& a, const Vector3f& b)
{
    const Vector3f ab = b - a;
    const float lengthSq = SqrMagnitude(ab);
    // Clamping t to 0..1 keeps the nearest point on the segment. A segment of zero length takes t
    // = 0 and measures the distance to a.
    const float t = lengthSq > 0.0f ? std::min(std::max(Dot(p - a, ab) / lengthSq, 0.0f), 1.0f) : 0.0f;
    return Magnitude(p - (a + ab * t));
}
} // namespace

// Builds the plane through the frustum edge shared by planes a and b that also contains the light
// direction, or the light position for other light types. Plane c only picks the two ends of the
// edge. On false, outPlane is left as it was.
bool ComputeShadowEdgePlane(bool isOrthographic, const Plane frustum[kPlaneFrustumCount],
                            const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int32_t a, int32_t b,
                            int32_t c, int32_t lightType, float nearFactor, float farFactor,
                            const Vector3f& lightVector, Plane& outPlane)
{
    // The corners are a + b + c and a + b - c, which works because the planes lie opposite each
    // other in the clip cube. Left, bottom and near give (-1, -1, -1) and (-1, -1, 1).
    const Vector3f ab = PlaneClipDirection(a) + PlaneClipDirection(b);
    const Vector3f dc = PlaneClipDirection(c);
    const Vector3f clip0 = ab + dc;
    const Vector3f clip1 = ab - dc;
    Vector3f p0 = ClipToWorld(clipToWorld, clip0);
    Vector3f p1 = ClipToWorld(clipToWorld, clip1);
    // In a perspective view the corners slide along the rays from the camera, so one matrix serves
    // any depth range. A far factor of 0.15 turns a far plane at 1000 into one at 150.
    if (!isOrthographic)
    {
        // The end on the near side of the clip cube takes the near factor.
        p0 = cameraPosition + (p0 - cameraPosition) * (clip0.z < 0.0f ? nearFactor : farFactor);
        p1 = cameraPosition + (p1 - cameraPosition) * (clip1.z < 0.0f ? nearFactor : farFactor);
    }
    const Vector3f edge = p1 - p0;
    Vector3f normal;
    if (lightType == kLightDirectional)
    {
        normal = Cross(edge, lightVector);
        const float length = Magnitude(normal);
        // A light that runs along the edge spans no plane with it, so the edge is dropped instead
        // of dividing by a length near zero.
        if (length < 0.001f)
            return false;
        normal = normal / length;
    }
    else
    {
        // Here lightVector is the light's position, so the second side of the plane runs from a
        // corner to the light.
        normal = Cross(edge, lightVector - p0);
        const float length = Magnitude(normal);
        if (length < 1e-5f)
            return false;
        normal = normal / length;
    }
    float distance = -Dot(normal, p0);
    // The normals of a and b point into the frustum, so their sum does too. Flipping normal and
    // distance together keeps the same plane and turns its inner side towards the view.
    if (Dot(normal, frustum[a].normal + frustum[b].normal) < 0.0f)
    {
        normal = -normal;
        distance = -distance;
    }
    outPlane.normal = normal;
    outPlane.distance = distance;
    return true;
}

// Fills outPlanes with the hull of the frustum extended towards the light and returns the count,
// at most kMaxCullingPlanes. Frustum planes come first, then one plane per silhouette edge.
// Leaving a plane out, through skip or a full array, only makes the culling looser.
int32_t ComputeShadowCullingPlanes(bool isOrthographic, const Plane frustum[kPlaneFrustumCount],
                                   const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int32_t lightType,
                                   const Vector3f& lightVector, Plane* outPlanes, const uint8_t* skip,
                                   float nearFactor, float farFactor)
{
    bool facing[kPlaneFrustumCount];
    bool significant[kPlaneFrustumCount];
    int32_t count = 0;
    for (int32_t i = 0; i < kPlaneFrustumCount; ++i)
    {
        Plane plane = frustum[i];
        const float dot = Dot(plane.normal, lightVector);
        bool keep;
        if (lightType == kLightDirectional)
        {
            // Light leaves the frustum through a plane whose inward normal it opposes. A caster
            // wholly beyond that plane throws its shadow further away, so the plane can cull.
            // Planes where light enters must not, as casters in front of them still shadow the
            // view.
            facing[i] = dot < 0.0f;
            significant[i] = std::fabs(dot) > 0.01f;
            keep = facing[i];
        }
        else
        {
            // Signed distance of the light from the plane, positive on the inner side.
            const float o = plane.distance + dot;
            keep = o > -0.01f;
            facing[i] = o > 0.0f;
            significant[i] = std::fabs(o) >= 0.01f;
            // A light just outside the plane still keeps it, but the plane is moved out to touch
            // the light. With o = -0.005 the distance grows by 0.005.
            if (keep && o < 0.0f)
                plane.distance -= o;
        }
        const bool skipped = skip != nullptr && skip[i] != 0;
        if (keep && !skipped && count < kMaxCullingPlanes)
            outPlanes[count++] = plane;
    }

    auto addEdge = [&](int32_t a, int32_t b, int32_t c) {
        if (count >= kMaxCullingPlanes)
            return;
        // An edge is on the silhouette only when exactly one of its planes faces the light. Only a
        // is tested against skip, so a near or far plane passed as a still gets its edges when the
        // side planes are skipped. Planes almost parallel to the light, or almost through it, are
        // left out because their side is unclear.
        if ((skip != nullptr && skip[a] != 0) || facing[a] == facing[b] || !significant[a] || !significant[b])
            return;
        Plane plane;
        if (ComputeShadowEdgePlane(isOrthographic, frustum, clipToWorld, cameraPosition, a, b, c, lightType,
                                   nearFactor, farFactor, lightVector, plane))
            outPlanes[count++] = plane;
    };
    // Neighbours in kSideCycle share an edge, so these are the four edges running from near to
    // far. The facing and significant flags of all six planes must be filled before this point.
    for (int32_t i = 0; i < 4; ++i)
        addEdge(kSideCycle[i], kSideCycle[(i + 1) % 4], kPlaneFrustumNear);
    // The remaining eight edges, four around the near plane and four around the far plane. The
    // next side in the cycle gives the two ends.
    for (int32_t capPlane : {static_cast<int32_t>(kPlaneFrustumNear), static_cast<int32_t>(kPlaneFrustumFar)})
    {
        for (int32_t i = 0; i < 4; ++i)
            addEdge(capPlane, kSideCycle[i], kSideCycle[(i + 1) % 4]);
    }
    return count;
}

// Share of the shadow distance at which the culling sphere is centred ahead of the camera. A field
// of view of 60 gives about 0.267, and 180 or more gives 0, which centres the sphere on the
// camera.
float ComputeShadowNearFraction(bool isOrthographic, float fieldOfView)
{
    if (isOrthographic)
        return 0.4f;
    return 0.4f * std::min(std::max(1.0f - fieldOfView / 180.0f, 0.0f), 1.0f);
}

// Copies what shadow culling needs by value, so the result does not depend on the CullingSetup
// afterwards.
void SetupShadowCullData(const CullingSetup& camera, bool hasSphere, float shadowDistance, ShadowCullData& out)
{
    const CullingParameters& parameters = camera.parameters;
    out.position = parameters.position;
    out.viewDirection = camera.viewDirection;
    out.cameraToWorld = camera.cameraToWorld;
    out.clipToWorld = camera.clipToWorld;
    out.worldToClip = camera.worldToClip;
    out.worldToCamera = camera.worldToCamera;
    out.projection = camera.implicitProjection;
    for (int32_t i = 0; i < kPlaneFrustumCount; ++i)
        out.cameraCullPlanes[i] = camera.cameraCullPlanes[i];
    out.cameraNear = camera.cameraNear;
    out.cameraFar = camera.cameraFar;
    out.shadowDistance = shadowDistance;
    out.shadowNearDistance = camera.cameraNear;
    out.isOrthographic = parameters.lodParameters.isOrthographic;
    out.fieldOfView = parameters.lodParameters.fieldOfView;
    out.viewportWidth = camera.screenRect.width;
    out.viewportHeight = camera.screenRect.height;
    out.hasSecondView = false;
    for (int32_t i = 0; i < kNumLayers; ++i)
        out.layerCullDistances[i] = camera.layerCullDistances[i];
    out.layerCullSpherical = camera.layerCullSpherical != 0;
    out.layerPlaneOffset = camera.farPlaneBaseTerm;
    // The offset and the radius add up to the shadow distance, so the sphere ends there along the
    // view direction. With a distance of 100 and a field of view of 60, the centre is about 26.7
    // ahead and the radius about 73.3.
    if (hasSphere)
    {
        const float h = ComputeShadowNearFraction(out.isOrthographic, out.fieldOfView);
        out.sphereCenter = out.position + out.viewDirection * (h * shadowDistance);
        out.sphereRadius = (1.0f - h) * shadowDistance;
        out.sphereRadiusSq = out.sphereRadius * out.sphereRadius;
        out.hasSphere = true;
    }
    else
    {
        // A radius this large stands for no limit, and its square, 1e30, still fits in a float.
        out.sphereCenter = Vector3f(0, 0, 0);
        out.sphereRadius = 1e15f;
        out.sphereRadiusSq = out.sphereRadius * out.sphereRadius;
        out.hasSphere = false;
    }
    // A camera without a far distance gets no ratio rather than a division by zero.
    out.shadowDistanceToFar = out.cameraFar > 0.0f ? shadowDistance / out.cameraFar : 0.0f;
}

// Packs the shadow strength and the distance fade. z and w form a ramp d * z + w that rises from 0
// to 1 over the last fifth of the shadow distance before fadeEnd. With shadowDistance and fadeEnd
// both 50, z is 0.1 and w is -4, so d = 40 gives 0 and d = 50 gives 1.
Vector2f ComputeLightShadowData(float cameraFar, Vector4f& out, float strength, float shadowDistance, float fadeEnd)
{
    out.x = 1.0f - strength;
    if (fadeEnd > 0.0f && shadowDistance > 0.0f)
    {
        out.y = cameraFar / shadowDistance;
        out.z = 1.0f / (0.2f * shadowDistance);
        out.w = -(fadeEnd - 0.2f * shadowDistance) * out.z;
    }
    else
    {
        // Without a usable distance the ramp is flat at 1, the value it otherwise reaches at
        // fadeEnd, and no division by zero takes place.
        out.y = kInfinity;
        out.z = 0.0f;
        out.w = 1.0f;
    }
    return Vector2f(out.y, out.w);
}

ShadowCullSphere GetShadowCullSphere(const ShadowCullData& data)
{
    ShadowCullSphere sphere;
    sphere.center = data.sphereCenter;
    sphere.useSphere = data.hasSphere ? 1.0f : 0.0f;
    sphere.shadowDistance = data.shadowDistance;
    sphere.fadeEnd = data.hasSphere ? data.sphereRadius : data.shadowDistance;
    return sphere;
}

// Rectangle and disc lights answer 2 whatever their bake settings say, so that test comes first.
int32_t GetLightBakeClass(const SharedLightState& light)
{
    if (light.m_Type == kLightRectangle || light.m_Type == kLightDisc || light.m_BakingOutput.lightmapBakeType == 2)
        return 2;
    if (light.m_BakingOutput.lightmapBakeType == 1 && light.m_BakingOutput.mixedLightingMode == 1)
        return 1;
    return 0;
}

// True means casters that have a lightmap are left out of this light's shadows. The order matters:
// a non-zero bake class decides first, then a missing occlusion mask channel, then the light's own
// mode, and only a mode of 0 falls back to defaultSkip.
bool GetLightmappedCasterFilter(const SharedLightState& light, bool defaultSkip)
{
    if (GetLightBakeClass(light) != 0)
        return true;
    if (light.m_BakingOutput.occlusionMaskChannel == -1)
        return false;
    if (light.m_LightShadowCasterMode != 0)
        return light.m_LightShadowCasterMode == 1;
    return defaultSkip;
}

ShadowCasterCullRecord::ShadowCasterCullRecord() : planeCount(0)
{
    for (int32_t i = 0; i < kRendererSourceCount; ++i)
    {
        lists[i] = VisibleIndexList{nullptr, 0, 0};
        listBounds[i] = EmptyMinMaxAABB();
        jobCounts[i] = 0;
    }
    bounds = EmptyMinMaxAABB();
}

// Goes through Reset because running jobs hold a pointer to this record.
ShadowCasterCullRecord::~ShadowCasterCullRecord()
{
    Reset();
}

void ShadowCasterCullRecord::Reset()
{
    // The jobs write to the lists and bounds, so they have to finish before anything is freed or
    // cleared.
    SyncFence(fence);
    for (int32_t i = 0; i < kRendererSourceCount; ++i)
    {
        FreeIndexList(lists[i]);
        listBounds[i] = EmptyMinMaxAABB();
        jobCounts[i] = 0;
    }
    bounds = EmptyMinMaxAABB();
    planeCount = 0;
}

// Right only after the fence is done: until a list's combine job has run, its size is still the
// number of candidates.
uint32_t ShadowCasterCullRecord::GetCasterCount() const
{
    uint32_t count = 0;
    for (const VisibleIndexList& list : lists)
        count += static_cast<uint32_t>(list.size);
    return count;
}

// The tests shared by all light types, cheapest first. An entry without a renderer skips the
// lightmap test and can still pass.
bool IsShadowCasterCandidate(const ShadowCasterFilter& filter, const RendererEntry& entry, const AABB& bounds)
{
    if (entry.GetShadowCastingMode() == 0)
        return false;
    // 0xFFFF is the index of a renderer without a lightmap; any other value counts as lightmapped.
    if (filter.skipLightmapped && entry.renderer != nullptr && entry.renderer->lightmapIndex != 0xFFFF)
        return false;
    if ((filter.layerMask & (1u << (entry.layer & 31))) == 0)
        return false;
    const ShadowCullData& data = *filter.cullData;
    const float a = data.layerCullDistances[entry.layer & 31];
    // A distance of 0 means the layer has no cull distance of its own.
    if (a == 0.0f)
        return true;
    // The spherical form compares the box centre only, so a large box is dropped once its centre
    // is too far, even if a part of it is nearer.
    if (data.layerCullSpherical)
        return SqrMagnitude(bounds.center - data.position) <= a * a;
    Plane plane;
    // Otherwise the layer gets a plane parallel to the camera's far plane at its own distance, and
    // only a box wholly behind it is dropped.
    plane.normal = data.cameraCullPlanes[kPlaneFrustumFar].normal;
    plane.distance = a + data.layerPlaneOffset;
    return !BoxOutsidePlane(plane, bounds.center, bounds.extent);
}

// Compacts the list in place and keeps its order. The indices must be valid for entries and
// bounds, as nothing here checks them.
void CullShadowCasterList(VisibleIndexList& list, const RendererEntry* entries, const AABB* bounds,
                          const ShadowCasterFilter& filter)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < list.size; ++i)
    {
        const int32_t index = list.indices[i];
        if (IsShadowCasterCandidate(filter, entries[index], bounds[index]))
            list.indices[kept++] = index;
    }
    list.size = kept;
}

void CullPointLightShadowCasters(VisibleIndexList& list, const RendererEntry* entries, const AABB* bounds,
                                 const ShadowCasterFilter& filter)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < list.size; ++i)
    {
        const int32_t index = list.indices[i];
        if (IsShadowCasterCandidate(filter, entries[index], bounds[index]) &&
            IntersectAABBSphere(bounds[index], filter.lightPosition, filter.lightRange))
            list.indices[kept++] = index;
    }
    list.size = kept;
}

// Runs the tests from cheap to costly: the shared filter, the world bounds against the spot
// planes, then the renderer's own box. An entry without a renderer is judged by its world bounds
// alone.
void CullSpotLightShadowCasters(VisibleIndexList& list, const RendererEntry* entries, const AABB* bounds,
                                const ShadowCasterFilter& filter)
{
    PlaneGroup groups[2];
    TransposePlanes(filter.spotPlanes, kPlaneFrustumCount, groups);
    int32_t kept = 0;
    for (int32_t i = 0; i < list.size; ++i)
    {
        const int32_t index = list.indices[i];
        const RendererEntry& entry = entries[index];
        if (!IsShadowCasterCandidate(filter, entry, bounds[index]) ||
            !IntersectAABBPlaneGroups(bounds[index], groups, kPlaneFrustumCount) ||
            (entry.renderer != nullptr && LocalBoxOutsideSpotPlanes(filter, *entry.renderer)))
            continue;
        list.indices[kept++] = index;
    }
    list.size = kept;
}

bool IsAABBInsideCullingVolume(const ShadowCullData& data, const AABB& box)
{
    // Without a sphere only the camera's far plane limits the volume.
    if (!data.hasSphere)
        return IntersectAABBPlanes(box, &data.cameraCullPlanes[kPlaneFrustumFar], 1);
    // A centre inside the sphere settles it early; otherwise a corner or side may still reach in,
    // so the full box test follows.
    if (SqrMagnitude(box.center - data.sphereCenter) < data.sphereRadiusSq)
        return true;
    return IntersectAABBSphere(box, data.sphereCenter, data.sphereRadius);
}

ShadowCasterCullingCallbacks& GetBeforeShadowCasterCullingCallbacks()
{
    static ShadowCasterCullingCallbacks s_Callbacks;
    return s_Callbacks;
}

// Hands the kept casters to the visibility callbacks, sorted by renderer type. It reads the final
// list sizes and does not wait itself, so the caller has to complete the record's fence first.
void GroupShadowCastersByType(const ShadowCasterCullRecord& casters, const RendererSourceList* sources,
                              const ShadowCullData& cullData, int32_t cameraType)
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    bool active[kVisibilityCallbackTypeCount];
    bool any = false;
    for (int32_t t = 0; t < kVisibilityCallbackTypeCount; ++t)
    {
        // Types nobody listens to are noted up front, so their renderers are not collected, and
        // without any listener the lists are not walked at all.
        active[t] = callbacks.rendererTypeCallbacks[t].GetCount() != 0;
        any = any || active[t];
    }
    if (!any || sources == nullptr)
        return;
    dynamic_array<BaseRenderer*> byType[kVisibilityCallbackTypeCount];
    for (dynamic_array<BaseRenderer*>& list : byType)
        list.set_memory_label(kMemTempJobAlloc);
    for (int32_t j = 0; j < kRendererSourceCount; ++j)
    {
        const VisibleIndexList& list = casters.lists[j];
        const RendererSourceList& source = sources[j];
        for (int32_t k = 0; k < list.size; ++k)
        {
            const int32_t index = list.indices[k];
            if (index < 0 || static_cast<uint64_t>(index) >= source.count || source.nodes[index].renderer == nullptr)
                continue;
            BaseRenderer* renderer = source.nodes[index].renderer;
            const uint32_t type = renderer->GetRendererType();
            if (type < static_cast<uint32_t>(kVisibilityCallbackTypeCount) && active[type])
                byType[type].push_back(renderer);
        }
    }
    // The types build what their casters draw for the camera that sees their shadows.
    RendererListContext view = {};
    view.cameraType = cameraType;
    view.matrix = cullData.worldToCamera;
    view.worldToCamera = cullData.worldToCamera;
    view.projection = cullData.projection;
    // The camera-to-world matrix looks down -z; the camera's own rotation looks down +z.
    Matrix4x4f rotation = cullData.cameraToWorld;
    // The third column is negated before the conversion because a quaternion cannot hold a
    // mirrored basis.
    for (int32_t r = 0; r < 3; ++r)
        rotation.Get(r, 2) = -rotation.Get(r, 2);
    view.rotation = MatrixToQuaternion(Matrix3x3f(rotation));
    view.position = cullData.position;
    view.fieldOfView = cullData.fieldOfView;
    view.nearClip = cullData.cameraNear;
    view.farClip = cullData.cameraFar;
    view.orthographic = cullData.isOrthographic;
    view.shadowPass = true;
    // One call per type, and none for a type without casters. The arrays die with this function,
    // so a callback must not keep the pointer it is given.
    for (int32_t t = 0; t < kVisibilityCallbackTypeCount; ++t)
        if (!byType[t].empty())
            callbacks.rendererTypeCallbacks[t].Invoke(byType[t].data(), static_cast<uint32_t>(byType[t].size()), &view);
}

int32_t CalculateShadowCasterJobCount(int32_t candidateCount)
{
    return CalculateJobCountWithMinIndicesPerJob(candidateCount, kMinShadowCastersPerJob);
}

// lights and sets run in parallel, and every light needs a record of its own. The jobs take copies
// of the light's values, so the light is not read after this returns. The cull data and the source
// arrays are used through pointers and must stay alive and unchanged until the fence is done.
void ScheduleShadowCasterCulling(const SharedLightState* const* lights, ShadowCasterCullRecord* const* sets,
                                 int32_t lightCount, const ShadowCasterCullingContext& context)
{
    const ShadowCullData& cullData = *context.cullData;
    for (int32_t l = 0; l < lightCount; ++l)
    {
        const SharedLightState& light = *lights[l];
        ShadowCasterCullRecord& set = *sets[l];
        set.Reset();
        // Pulls the far corners of the silhouette edges in to the shadow distance; without a far
        // distance they stay where they are.
        const float farFactor = cullData.cameraFar > 0.0f ? cullData.shadowDistance / cullData.cameraFar : 1.0f;
        // The plane code expects a direction for a directional light and a position for the
        // others.
        const Vector3f lightVector =
            light.m_Type == kLightDirectional ? light.m_LocalToWorld.GetAxisZ() : light.m_LocalToWorld.GetPosition();
        set.planeCount = ComputeShadowCullingPlanes(cullData.isOrthographic, cullData.cameraCullPlanes,
                                                    cullData.clipToWorld, cullData.position, light.m_Type,
                                                    lightVector, set.planes, nullptr, 1.0f, farFactor);

        JobFence listFences[kRendererSourceCount];
        int32_t fenceCount = 0;
        for (int32_t j = 0; j < kRendererSourceCount; ++j)
        {
            const VisibleIndexList* candidates = context.candidates != nullptr ? &context.candidates[j] : nullptr;
            const int32_t n = candidates != nullptr ? candidates->size : 0;
            if (n <= 0 || context.sources[j].count == 0)
                continue;
            // Room for every candidate is enough, since culling only removes entries. The copy
            // leaves the camera's candidate list untouched for the next light.
            AllocateIndexList(set.lists[j], n);
            std::copy(candidates->indices, candidates->indices + n, set.lists[j].indices);
            set.lists[j].size = n;

            CasterJobData* data = VZ_NEW(CasterJobData, kMemTempJobAlloc)();
            data->context = context;
            data->set = &set;
            data->listIndex = j;
            ShadowCasterFilter& filter = data->filter;
            filter.cullData = context.cullData;
            // A caster's layer has to be in both the camera's mask and the light's.
            filter.layerMask = context.cameraCullingMask & light.m_CullingMask;
            filter.skipLightmapped = GetLightmappedCasterFilter(light, context.defaultSkipLightmapped);
            filter.lightType = light.m_Type;
            filter.lightPosition = light.m_LocalToWorld.GetPosition();
            filter.lightRange = light.m_Range;
            if (light.m_Type == kLightSpot)
                BuildSpotPlanes(light, filter.spotPlanes);
            data->rangeCount = ConfigureBlockRangesForJobCount(data->ranges, n, CalculateShadowCasterJobCount(n));
            // Stored before any job starts, because the combine job deletes the data that holds
            // rangeCount.
            set.jobCounts[j] = data->rangeCount;
            if (GetJobQueue() == nullptr)
            {
                // No job system: the same jobs, in order, on this thread.
                for (int32_t r = 0; r < data->rangeCount; ++r)
                    CasterChunkJob(data, static_cast<unsigned>(r));
                // Frees data, so the loop moves on without touching it again.
                CasterCombineJob(data);
                continue;
            }
            ScheduleJobForEach(listFences[fenceCount], CasterChunkJob, data, data->rangeCount, CasterCombineJob);
            ++fenceCount;
        }
        // The union waits for every list; its fence is the light's.
        if (fenceCount == 0)
            UnionListBoundsJob(&set);
        else
            set.fence = GetJobQueue()->CombineDependencies(UnionListBoundsJob, &set, listFences, fenceCount);
    }
}

// Writes one byte per caster in which bit s means the caster may shadow split s; a byte of 0 means
// none. For a directional light with split spheres the swept sphere sets the bits, otherwise all
// start set. With more than one cascade the planes then clear some. splitDistances needs one entry
// more than there are cascades.
void ComputeCascadeMasks(const CascadeMaskInput& input, const MinMaxAABB* casterBounds, int32_t count,
                         uint8_t* outMasks)
{
    const int32_t cascades = std::max(1, std::min(input.cascadeCount, 4));
    // One bit per cascade: 4 cascades give 0x0F.
    const uint8_t all = static_cast<uint8_t>((1u << cascades) - 1u);
    Plane cascadePlanes[4][kMaxCullingPlanes];
    int32_t cascadePlaneCounts[4] = {0, 0, 0, 0};
    const ShadowCullData& data = *input.cullData;
    if (cascades > 1 || input.lightType == kLightDirectional)
    {
        for (int32_t s = 0; s < cascades; ++s)
        {
            Plane frustum[kPlaneFrustumCount];
            for (int32_t i = 0; i < kPlaneFrustumCount; ++i)
                frustum[i] = data.cameraCullPlanes[i];
            const float nearSplit = input.splitDistances[s];
            const float farSplit = input.splitDistances[s + 1];
            // Move the near and far planes to the split distances along the view direction.
            frustum[kPlaneFrustumNear].distance = -Dot(frustum[kPlaneFrustumNear].normal, data.position + data.viewDirection * nearSplit);
            frustum[kPlaneFrustumFar].distance = -Dot(frustum[kPlaneFrustumFar].normal, data.position + data.viewDirection * farSplit);
            // The side planes are the same for all splits and cannot tell them apart, so only the
            // near and far planes and their edges are built. The first split also drops its near
            // plane and the last its far plane.
            uint8_t skip[kPlaneFrustumCount] = {1, 1, 1, 1, 0, 0};
            if (s == 0)
                skip[kPlaneFrustumNear] = 1;
            if (s == cascades - 1)
                skip[kPlaneFrustumFar] = 1;
            // Scales the camera's corners to the depths of this split: with a camera near of 0.5
            // and a split starting at 10 the factor is 20.
            const float nearFactor = data.cameraNear > 0.0f ? nearSplit / data.cameraNear : 1.0f;
            const float farFactor = data.cameraFar > 0.0f ? farSplit / data.cameraFar : 1.0f;
            cascadePlaneCounts[s] = ComputeShadowCullingPlanes(data.isOrthographic, frustum, data.clipToWorld,
                                                               data.position, input.lightType, input.lightDirection,
                                                               cascadePlanes[s], skip, nearFactor, farFactor);
        }
    }
    for (int32_t k = 0; k < count; ++k)
    {
        uint8_t mask = all;
        const AABB box = ToAABB(casterBounds[k]);
        if (input.lightType == kLightDirectional && input.splitSpheres != nullptr)
        {
            // The caster's sphere swept along the light, against the split spheres in order.
            const float radius = Magnitude(box.extent);
            const Vector3f start = box.center;
            // The sweep covers twice the shadow distance plus the caster's radius, which holds as
            // a length only if lightDirection has unit length.
            const Vector3f end = box.center + input.lightDirection * (2.0f * data.shadowDistance + radius);
            mask = 0;
            for (int32_t s = 0; s < cascades; ++s)
            {
                const Vector4f& sphere = input.splitSpheres[s];
                // A split without a sphere (close fit, or no valid split) cannot rule the caster out.
                if (sphere.w < 0.0f)
                {
                    mask |= static_cast<uint8_t>(1u << s);
                    continue;
                }
                const Vector3f center(sphere.x, sphere.y, sphere.z);
                const float splitRadius = std::sqrt(sphere.w);
                // The sweep is a capsule, so it meets the split sphere when the segment comes
                // within the sum of both radii.
                if (PointSegmentDistance(center, start, end) <= splitRadius + radius)
                    mask |= static_cast<uint8_t>(1u << s);
                // A sphere is convex, so if both ends fit inside, the whole sweep does. This split
                // then holds the entire shadow, and later splits do not get the caster.
                if (SphereInsideSphere(start, radius, sphere) && SphereInsideSphere(end, radius, sphere))
                    break;
            }
        }
        if (cascades > 1)
        {
            for (int32_t s = 0; s < cascades; ++s)
            {
                // Planes only clear bits and never add a split that the spheres ruled out.
                if ((mask & (1u << s)) != 0 && !IntersectAABBPlanes(box, cascadePlanes[s], cascadePlaneCounts[s]))
                    mask = static_cast<uint8_t>(mask & ~(1u << s));
            }
        }
        outMasks[k] = mask;
    }
}

// The translation is applied first and the transposed basis second. For perpendicular unit axes
// the transpose is the inverse, so no general matrix inverse is needed.
Matrix4x4f GetCubeFaceViewMatrix(int32_t face, const Vector3f& position)
{
    Vector3f right, up, back;
    GetCubeFaceBasis(face, right, up, back);
    Matrix4x4f basis;
    basis.SetBasisTransposed(right, up, back);
    Matrix4x4f translate;
    translate.SetTranslate(-position);
    MultiplyMatrices4x4(basis, translate);
    return basis;
}

// Sets bit f when the caster's box meets the frustum of cube face f. Six square views of 90
// degrees cover all directions without gaps, so a box lying across the border of two faces gets
// both bits and is drawn in both.
void ComputeCubeFaceMasks(const Vector3f& lightPosition, float nearPlane, float farPlane,
                          const MinMaxAABB* casterBounds, int32_t count, uint8_t* outMasks)
{
    Plane planes[6][kPlaneFrustumCount];
    for (int32_t f = 0; f < 6; ++f)
    {
        Matrix4x4f viewProjection;
        viewProjection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
        MultiplyMatrices4x4(viewProjection, GetCubeFaceViewMatrix(f, lightPosition));
        ExtractFrustumPlanes(viewProjection, planes[f]);
    }
    for (int32_t k = 0; k < count; ++k)
    {
        const AABB box = ToAABB(casterBounds[k]);
        uint8_t mask = 0;
        for (int32_t f = 0; f < 6; ++f)
        {
            if (IntersectAABBPlanes(box, planes[f], kPlaneFrustumCount))
                mask |= static_cast<uint8_t>(1u << f);
        }
        outMasks[k] = mask;
    }
}

// Splits the casters into one list per bit and keeps their order. Masks {1, 3, 2} with indices {7,
// 9, 12} give {7, 9} for split 0 and {9, 12} for split 1. The masks are bytes, so splitCount can
// be 8 at most, and old list contents are dropped.
void BuildCascadeCasterLists(const uint8_t* masks, const int32_t* casterIndices, int32_t count, int32_t splitCount,
                             dynamic_array<int32_t>* outLists)
{
    for (int32_t s = 0; s < splitCount; ++s)
    {
        outLists[s].clear();
        for (int32_t k = 0; k < count; ++k)
        {
            if ((masks[k] & (1u << s)) != 0)
                outLists[s].push_back(casterIndices[k]);
        }
    }
}
