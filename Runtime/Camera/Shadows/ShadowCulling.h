#pragma once
#include <cstdint>
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/CallbackArray.h"
#include "Runtime/Utilities/DynamicArray.h"

class SharedLightState;

// The camera's side of shadow culling, copied from its culling set-up once per render.
struct ShadowCullData
{
    Vector3f position;
    Vector3f viewDirection;
    Matrix4x4f cameraToWorld;
    Matrix4x4f clipToWorld;
    Matrix4x4f worldToClip;
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Plane cameraCullPlanes[kPlaneFrustumCount];
    float cameraNear;
    float cameraFar;
    float shadowDistance;
    float shadowNearDistance;
    bool isOrthographic;
    float fieldOfView;
    float viewportWidth;
    float viewportHeight;
    bool hasSecondView;
    float layerCullDistances[kNumLayers];
    bool layerCullSpherical;
    float layerPlaneOffset;
    Vector3f sphereCenter;
    float sphereRadius;
    float sphereRadiusSq;
    bool hasSphere;
    float shadowDistanceToFar;
};

// Fills the planes that bound where casters of the light can throw a shadow into the camera's view
// (at most kMaxCullingPlanes); answers their count. skip may be null (nothing skipped).
int32_t ComputeShadowCullingPlanes(bool isOrthographic, const Plane frustum[kPlaneFrustumCount],
                                   const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int32_t lightType,
                                   const Vector3f& lightVector, Plane* outPlanes, const uint8_t* skip,
                                   float nearFactor, float farFactor);
// The plane through the frustum edge where a and b meet (running across c), holding the light.
bool ComputeShadowEdgePlane(bool isOrthographic, const Plane frustum[kPlaneFrustumCount],
                            const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int32_t a, int32_t b,
                            int32_t c, int32_t lightType, float nearFactor, float farFactor,
                            const Vector3f& lightVector, Plane& outPlane);

// h of the shadow sphere: 0.4 for orthographic cameras, else 0.4 x clamp(1 - fov / 180, 0, 1).
float ComputeShadowNearFraction(bool isOrthographic, float fieldOfView);
void SetupShadowCullData(const CullingSetup& camera, bool hasSphere, float shadowDistance, ShadowCullData& out);

// x = 1 - strength; (y, z, w) the fade terms; answers (y, w) as the x and y of the result.
Vector2f ComputeLightShadowData(float cameraFar, Vector4f& out, float strength, float shadowDistance,
                                float fadeEnd);
struct ShadowCullSphere
{
    Vector3f center;
    float useSphere;
    float shadowDistance;
    float fadeEnd;
};
ShadowCullSphere GetShadowCullSphere(const ShadowCullData& data);

// 2 baked or area, 1 mixed in mixed-lighting mode 1, 0 real-time.
int32_t GetLightBakeClass(const SharedLightState& light);
bool GetLightmappedCasterFilter(const SharedLightState& light, bool defaultSkip);

// One light's caster lists over the culling sources, and their bounds. Filled by the caster jobs;
// readers wait for the fence first.
struct ShadowCasterCullRecord
{
    ShadowCasterCullRecord();
    ~ShadowCasterCullRecord();
    ShadowCasterCullRecord(const ShadowCasterCullRecord&) = delete;
    ShadowCasterCullRecord& operator=(const ShadowCasterCullRecord&) = delete;

    void Reset();
    uint32_t GetCasterCount() const;

    VisibleIndexList lists[kRendererSourceCount];
    MinMaxAABB listBounds[kRendererSourceCount];
    MinMaxAABB bounds;
    int32_t jobCounts[kRendererSourceCount];
    Plane planes[kMaxCullingPlanes];
    int32_t planeCount;
    JobFence fence;
};

// What the caster jobs read: the sources, each source's candidate indices, the camera's data. The
// pointed-to data must stay until the sets' fences are done.
struct ShadowCasterCullingContext
{
    const RendererSourceList* sources;
    const VisibleIndexList* candidates;
    const ShadowCullData* cullData;
    uint32_t cameraCullingMask;
    bool defaultSkipLightmapped;
};

// The per-light caster filter record.
struct ShadowCasterFilter
{
    const ShadowCullData* cullData;
    uint32_t layerMask;
    bool skipLightmapped;
    int32_t lightType;
    Vector3f lightPosition;
    float lightRange;
    Plane spotPlanes[kPlaneFrustumCount];
};

bool IsShadowCasterCandidate(const ShadowCasterFilter& filter, const RendererEntry& entry, const AABB& bounds);
// In-place filters of a light's caster list (order kept): the caster filter alone (directional
// lights), then also the light's range (point lights, strict), or its six spot planes against both
// the world bounds and the renderer's own box under its world matrix (spot lights).
void CullShadowCasterList(VisibleIndexList& list, const RendererEntry* entries, const AABB* bounds,
                          const ShadowCasterFilter& filter);
void CullPointLightShadowCasters(VisibleIndexList& list, const RendererEntry* entries, const AABB* bounds,
                                 const ShadowCasterFilter& filter);
void CullSpotLightShadowCasters(VisibleIndexList& list, const RendererEntry* entries, const AABB* bounds,
                                const ShadowCasterFilter& filter);
// Whether the box lies within the camera's shadow range: the shadow sphere when there is one, else
// the camera's far plane.
bool IsAABBInsideCullingVolume(const ShadowCullData& data, const AABB& box);

// Jobs per list: min(16, 2 x workers + 2, ceil(n / 4096)), 1 without workers.
int32_t CalculateShadowCasterJobCount(int32_t candidateCount);
enum
{
    kMinShadowCastersPerJob = 4096,
};

// Schedules the caster culling of each light (one set per light); each set's fence covers its jobs.
void ScheduleShadowCasterCulling(const SharedLightState* const* lights, ShadowCasterCullRecord* const* sets,
                                 int32_t lightCount, const ShadowCasterCullingContext& context);

// Raised when a light's shadow map is prepared, once its caster lists are complete and before its
// casters are grouped and built into nodes; the lists index the culling sources.
typedef CallbackArray<ShadowCasterCullRecord*> ShadowCasterCullingCallbacks;
ShadowCasterCullingCallbacks& GetBeforeShadowCasterCullingCallbacks();

// The light's casters by renderer type, for the types whose visibility callbacks are registered:
// each such type's callbacks get its casters once, with the camera's view as the context.
void GroupShadowCastersByType(const ShadowCasterCullRecord& casters, const RendererSourceList* sources,
                              const ShadowCullData& cullData, int32_t cameraType);

// Cascade and cube-face masks: bit i of byte k when caster k may touch cascade or face i.
struct CascadeMaskInput
{
    const ShadowCullData* cullData;
    Vector3f lightDirection;
    int32_t lightType;
    int32_t cascadeCount;
    const float* splitDistances;  // cascadeCount + 1
    const Vector4f* splitSpheres; // centre, squared radius
};
void ComputeCascadeMasks(const CascadeMaskInput& input, const MinMaxAABB* casterBounds, int32_t count,
                         uint8_t* outMasks);
void ComputeCubeFaceMasks(const Vector3f& lightPosition, float nearPlane, float farPlane,
                          const MinMaxAABB* casterBounds, int32_t count, uint8_t* outMasks);
// One list per cascade or face (splitCount lists) of the caster indices whose mask has the bit.
void BuildCascadeCasterLists(const uint8_t* masks, const int32_t* casterIndices, int32_t count,
                             int32_t splitCount, dynamic_array<int32_t>* outLists);

// The view matrix of a cube face at the position.
Matrix4x4f GetCubeFaceViewMatrix(int32_t face, const Vector3f& position);
