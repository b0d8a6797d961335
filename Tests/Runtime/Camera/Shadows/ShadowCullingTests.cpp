/*
 * Checks shadow culling against hand-built frusta, lights and caster boxes whose results can be
 * worked out separately. MakeFrustum supplies the planes, inverse matrix and corners that the
 * plane tests and the scene fixture share. In the fixture, MakeScene fills the candidates and the
 * light, Run schedules the culling and waits for it, and BruteForce repeats the selection serially
 * as a reference. BruteForce reads the planes out of the culling record, so it has to follow Run.
 * The remaining tests cover the shadow sphere and fade values, bake filters, per-face caster masks
 * and the geometry of frustum slices.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
struct TestFrustum
{
    // Normals point into the frustum, so a point inside has a distance of zero or more to each
    // plane.
    Plane planes[kPlaneFrustumCount];
    Matrix4x4f clipToWorld;
    Vector3f corners[8];
};

// A camera at the origin looking down -z.
TestFrustum MakeFrustum(bool orthographic)
{
    TestFrustum frustum;
    // No view matrix is needed: the camera sits at the origin unrotated, so the projection alone
    // maps world to clip space.
    Matrix4x4f worldToClip;
    if (orthographic)
        worldToClip.SetOrtho(-5, 5, -5, 5, 0.3f, 100.0f);
    else
        worldToClip.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    ExtractFrustumPlanes(worldToClip, frustum.planes);
    InvertMatrix4x4Full(worldToClip, frustum.clipToWorld);
    GetFrustumCorners(frustum.clipToWorld, frustum.corners);
    return frustum;
}

// Signed distance, positive on the inner side; it is a true length only while the normal has unit
// length. A far plane with normal (0, 0, 1) and distance 100 gives 50 for a point at z = -50 and
// -50 for one at z = -150.
float Distance(const Plane& plane, const Vector3f& p)
{
    return Dot(plane.normal, p) + plane.distance;
}

bool InsideAll(const Plane* planes, int32_t count, const Vector3f& p)
{
    for (int32_t i = 0; i < count; ++i)
    {
        // Frustum corners lie exactly on their planes, so rounding can push them slightly
        // negative; the small tolerance keeps them inside. With a count of zero the loop never
        // runs and any point passes.
        if (Distance(planes[i], p) < -1e-3f)
            return false;
    }
    return true;
}

Vector3f FrustumCenter(const TestFrustum& frustum)
{
    Vector3f sum(0, 0, 0);
    for (const Vector3f& corner : frustum.corners)
        sum = sum + corner;
    // The factor is 1/8 for the eight corners. With the near face at 0.3 and the far face at 100
    // the mean lies on the view axis at z = -50.15.
    return sum * 0.125f;
}

TEST(ShadowCullingPlanes, PointLightInsideTheFrustumKeepsTheSixPlanesAndNoEdges)
{
    // At depth 10 the 60 degree view reaches 10 x tan 30 = 5.77 to each side, so a light at (0.5,
    // -0.5, -10) is well inside. No plane then has the light behind it, and the output must repeat
    // the input planes in the same order.
    const TestFrustum frustum = MakeFrustum(false);
    Plane out[kMaxCullingPlanes];
    const int32_t count = ComputeShadowCullingPlanes(false, frustum.planes, frustum.clipToWorld, Vector3f(0, 0, 0),
                                                     kLightPoint, Vector3f(0.5f, -0.5f, -10.0f), out, nullptr, 1.0f,
                                                     1.0f);
    ASSERT_EQ(6, count);
    for (int32_t i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(frustum.planes[i].distance, out[i].distance) << i;
        EXPECT_FLOAT_EQ(frustum.planes[i].normal.z, out[i].normal.z) << i;
    }
}

struct PlaneCase
{
    // Becomes the suffix of the generated test's name, so it must be unique in the list and hold
    // only characters valid in a test name.
    const char* name;
    bool orthographic;
    int32_t lightType;
    // Read in two ways: the direction in which the light travels for a directional light, the
    // light's position for a point light.
    Vector3f lightVector;
    int32_t expectedCount; // -1: only the volume properties are checked
};

class ShadowCullingPlaneCases : public ::testing::TestWithParam<PlaneCase>
{
};

// The planes bound the volume the light sweeps through the frustum: the frustum itself and what lies
// between it and the light stay inside, what lies beyond the frustum away from the light does not.
TEST_P(ShadowCullingPlaneCases, PlanesHoldTheFrustumAndTheSpaceTowardTheLight)
{
    const PlaneCase& c = GetParam();
    const TestFrustum frustum = MakeFrustum(c.orthographic);
    Plane out[kMaxCullingPlanes];
    const int32_t count = ComputeShadowCullingPlanes(c.orthographic, frustum.planes, frustum.clipToWorld,
                                                     Vector3f(0, 0, 0), c.lightType, c.lightVector, out, nullptr,
                                                     1.0f, 1.0f);
    // Fatal on purpose: with a larger count InsideAll would read past the end of the array.
    ASSERT_LE(count, kMaxCullingPlanes);
    if (c.expectedCount >= 0)
    {
        EXPECT_EQ(c.expectedCount, count);
    }
    for (const Vector3f& corner : frustum.corners)
        EXPECT_TRUE(InsideAll(out, count, corner));
    const Vector3f center = FrustumCenter(frustum);
    // A directional vector points away from its source and is negated here; for a point light the
    // direction runs from the frustum's centre to the light's position.
    Vector3f towardLight;
    if (c.lightType == kLightDirectional)
        towardLight = Normalize(c.lightVector) * -1.0f;
    else
        towardLight = Normalize(c.lightVector - center);
    // Twenty units stay short of the light in the point cases, which are about 80 units from the
    // centre.
    EXPECT_TRUE(InsideAll(out, count, center + towardLight * 20.0f));
    // No corner is further than about 96 units from the centre, so 400 units is beyond the frustum
    // in whichever direction the light shines.
    EXPECT_FALSE(InsideAll(out, count, center - towardLight * 400.0f));
}

// Only the parallel case pins the number of planes. The others pass -1 because their count depends
// on which planes face the light and which edges lie between, while the volume checks hold for
// them all the same.
INSTANTIATE_TEST_SUITE_P(
    Lights, ShadowCullingPlaneCases,
    ::testing::Values(
        // Along the view of an orthographic camera: the side planes are parallel, only the far plane faces away.
        PlaneCase{"ParallelDirectional", true, kLightDirectional, Vector3f(0, 0, -1), 1},
        PlaneCase{"SlantedDirectional", false, kLightDirectional, Vector3f(0.6f, -0.7f, -0.3f), -1},
        PlaneCase{"DirectionalFromBehind", false, kLightDirectional, Vector3f(0.1f, -0.2f, 0.97f), -1},
        PlaneCase{"PointAbove", false, kLightPoint, Vector3f(0, 80, -40), -1},
        PlaneCase{"PointBehind", false, kLightPoint, Vector3f(3, 2, 30), -1}),
    [](const ::testing::TestParamInfo<PlaneCase>& info) { return std::string(info.param.name); });

struct SphereCase
{
    bool orthographic;
    float fieldOfView;
    float shadowDistance;
    // Ahead and radius add up to the shadow distance in each row (20 + 30 = 50, 20 + 80 = 100, 0 +
    // 40 = 40), so the sphere's far side ends exactly where shadows do. A wider view moves the
    // centre back toward the camera, reaching it at 180 degrees.
    float expectedAhead;
    float expectedRadius;
};

TEST(ShadowCullSphere, SphereAheadOfTheCameraByItsNearFraction)
{
    const SphereCase cases[] = {
        {true, 60.0f, 50.0f, 20.0f, 30.0f},
        {false, 90.0f, 100.0f, 20.0f, 80.0f},
        {false, 180.0f, 40.0f, 0.0f, 40.0f},
    };
    for (const SphereCase& c : cases)
    {
        CullingSetup setup = {};
        setup.parameters.position = Vector3f(1, 2, 3);
        setup.parameters.lodParameters.isOrthographic = c.orthographic;
        setup.parameters.lodParameters.fieldOfView = c.fieldOfView;
        // The view runs along +z here, unlike in the other tests, so only z moves: the first row's
        // centre lies at 3 + 20 = 23 while x stays 1.
        setup.viewDirection = Vector3f(0, 0, 1);
        setup.cameraNear = 0.3f;
        setup.cameraFar = 1000.0f;
        ShadowCullData data;
        SetupShadowCullData(setup, true, c.shadowDistance, data);
        EXPECT_TRUE(data.hasSphere);
        EXPECT_NEAR(3.0f + c.expectedAhead, data.sphereCenter.z, 1e-4f);
        EXPECT_FLOAT_EQ(1.0f, data.sphereCenter.x);
        EXPECT_NEAR(c.expectedRadius, data.sphereRadius, 1e-4f);
        // Looser than the radius check because the square is large: near 80 x 80 = 6400
        // neighbouring floats are already about 0.0005 apart.
        EXPECT_NEAR(c.expectedRadius * c.expectedRadius, data.sphereRadiusSq, 1e-2f);
        const ShadowCullSphere sphere = GetShadowCullSphere(data);
        EXPECT_EQ(1.0f, sphere.useSphere);
        EXPECT_NEAR(c.expectedRadius, sphere.fadeEnd, 1e-4f);

        // The same data object is reused while it still describes a sphere, so this call must
        // actively clear the flag. The fade then ends at the plain shadow distance rather than at
        // the sphere's radius.
        SetupShadowCullData(setup, false, c.shadowDistance, data);
        EXPECT_FALSE(data.hasSphere);
        EXPECT_EQ(c.shadowDistance, GetShadowCullSphere(data).fadeEnd);
    }
}

TEST(ShadowCullSphere, LightShadowDataFadesOverTheLastFifthOfTheDistance)
{
    Vector4f out;
    // The fade is linear, distance x z + w. A fifth of 50 is 10, so z is 1 / 10 = 0.1, and ending
    // at 30 needs w = 1 - 30 x 0.1 = -2. The x value is 1 - 0.75 = 0.25. The returned pair repeats
    // y and w of the output.
    const Vector2f returned = ComputeLightShadowData(200.0f, out, 0.75f, 50.0f, 30.0f);
    EXPECT_FLOAT_EQ(0.25f, out.x);
    EXPECT_FLOAT_EQ(4.0f, out.y);
    EXPECT_FLOAT_EQ(0.1f, out.z);
    // Distance 20 (= 30 - 0.2 x 50) gives 0, distance 30 gives 1.
    EXPECT_NEAR(0.0f, 20.0f * out.z + out.w, 1e-5f);
    EXPECT_NEAR(1.0f, 30.0f * out.z + out.w, 1e-5f);
    EXPECT_EQ(out.y, returned.x);
    EXPECT_EQ(out.w, returned.y);

    // With a fade end of zero the slope is 0 and the offset 1, so the expression gives 1 at any
    // distance instead of dividing by a zero length.
    ComputeLightShadowData(200.0f, out, 1.0f, 50.0f, 0.0f);
    EXPECT_TRUE(std::isinf(out.y));
    EXPECT_EQ(0.0f, out.z);
    EXPECT_EQ(1.0f, out.w);
}

TEST(ShadowCasterFilter, BakeClassAndLightmappedFilter)
{
    struct Case
    {
        int32_t type, bakeType, mixedMode, maskChannel, casterMode;
        bool defaultSkip;
        int32_t expectedClass;
        bool expectedSkip;
    };
    // The first three rows have bake class 2 or 1 and are filtered although the default is false.
    // For class 0, caster mode 0 follows the default, as the last two rows show, while mode 1
    // forces the filter on and mode 2 forces it off. A mask channel of -1 gives false even with
    // mode 1 and a default of true.
    const Case cases[] = {
        {kLightRectangle, 4, 2, 0, 0, false, 2, true},
        {kLightSpot, 2, 2, 0, 0, false, 2, true},
        {kLightSpot, 1, 1, 0, 0, false, 1, true},
        {kLightSpot, 1, 2, -1, 1, true, 0, false},
        {kLightSpot, 1, 2, 0, 1, false, 0, true},
        {kLightSpot, 1, 2, 0, 2, true, 0, false},
        {kLightSpot, 4, 2, 0, 0, true, 0, true},
        {kLightSpot, 4, 2, 0, 0, false, 0, false},
    };
    for (const Case& c : cases)
    {
        // A new light for each row keeps settings of one case from leaking into the next.
        SharedLightState light(kMemDefault);
        light.m_Type = c.type;
        light.m_BakingOutput.lightmapBakeType = c.bakeType;
        light.m_BakingOutput.mixedLightingMode = c.mixedMode;
        light.m_BakingOutput.occlusionMaskChannel = c.maskChannel;
        light.m_LightShadowCasterMode = c.casterMode;
        EXPECT_EQ(c.expectedClass, GetLightBakeClass(light));
        EXPECT_EQ(c.expectedSkip, GetLightmappedCasterFilter(light, c.defaultSkip));
    }
}

// Caster candidates on a line through the camera's view, and the light above them.
class ShadowCasterCulling : public ::testing::Test
{
protected:
    // Must run before Run or BruteForce. The source and candidate lists keep raw pointers into the
    // three vectors, so resizing a vector afterwards would leave them dangling; calling this again
    // sets the pointers anew.
    void MakeScene(int32_t count)
    {
        m_Bounds.resize(count);
        m_Entries.resize(count);
        m_Indices.resize(count);
        for (int32_t i = 0; i < count; ++i)
        {
            // Half of them lie far off to the side, beyond any shadow the light throws into the view.
            const float x = (i % 2 == 0) ? 0.0f : 5000.0f;
            // Depths repeat from z = -1 to z = -90, which keeps the centred half between the near
            // plane at 0.3 and the far plane at 100.
            m_Bounds[i] = AABB(Vector3f(x, 0.0f, -1.0f - static_cast<float>(i % 90)), Vector3f(0.5f, 0.5f, 0.5f));
            m_Entries[i] = RendererEntry{};
            // The periods 2, 7 and 11 share no factor, so in a large scene each mix of position,
            // layer and shadow mode turns up. Index 0 is on layer 3 and casts nothing, index 7 is
            // on layer 3 and casts.
            m_Entries[i].layer = (i % 7 == 0) ? 3 : 0;
            m_Entries[i].packed = (i % 11 == 0 ? 0u : 1u) << RendererEntry::kShadowCastingShift;
            // An identity list: the values the culling returns can be compared directly with
            // positions in the bounds and entries.
            m_Indices[i] = i;
        }
        // Only one source is filled below; the others need an explicit empty state, because the
        // culling looks at the whole array.
        for (RendererSourceList& source : m_Sources)
            source = RendererSourceList{nullptr, nullptr, 0};
        for (VisibleIndexList& list : m_Candidates)
            list = VisibleIndexList{nullptr, 0, 0};
        m_Sources[kSourceSceneRenderers] = RendererSourceList{m_Bounds.data(), m_Entries.data(), uint64_t(count)};
        m_Candidates[kSourceSceneRenderers] = VisibleIndexList{m_Indices.data(), count, count};

        CullingSetup setup = {};
        const TestFrustum frustum = MakeFrustum(false);
        for (int32_t i = 0; i < kPlaneFrustumCount; ++i)
            setup.cameraCullPlanes[i] = frustum.planes[i];
        setup.clipToWorld = frustum.clipToWorld;
        setup.viewDirection = Vector3f(0, 0, -1);
        setup.cameraNear = 0.3f;
        setup.cameraFar = 100.0f;
        setup.parameters.lodParameters.fieldOfView = 60.0f;
        SetupShadowCullData(setup, true, 100.0f, m_CullData);

        m_Light.m_Type = kLightDirectional;
        m_Light.m_CullingMask = ~0u;
        // Down and to the right: the right plane faces away from the light and cuts the far-off half.
        const float h = std::sqrt(0.5f);
        // The third axis is the light's direction of travel, (h, -h, 0). With h = 0.7071 the axes
        // have unit length and are perpendicular, so the matrix is a pure rotation.
        Matrix4x4f rotation;
        rotation.SetBasis(Vector3f(h, h, 0), Vector3f(0, 0, 1), Vector3f(h, -h, 0));
        m_Light.m_LocalToWorld = rotation;
    }

    // The same filter as the jobs, applied to every candidate in order.
    std::vector<int32_t> BruteForce(const ShadowCasterCullRecord& set) const
    {
        // Uses the camera mask and cull data that Run passes on, so both sides filter by the same
        // settings.
        ShadowCasterFilter filter = {};
        filter.cullData = &m_CullData;
        filter.layerMask = m_CameraMask;
        filter.lightType = kLightDirectional;
        std::vector<int32_t> kept;
        for (int32_t i = 0; i < static_cast<int32_t>(m_Bounds.size()); ++i)
        {
            bool inside = true;
            for (int32_t p = 0; p < set.planeCount && inside; ++p)
            {
                const Plane& plane = set.planes[p];
                const Vector3f& e = m_Bounds[i].extent;
                // Half the box's size measured along the normal. For a normal of (0.6, 0.8, 0) and
                // extents of 0.5 it is 0.3 + 0.4 = 0.7, so a box whose centre is up to 0.7 outside
                // the plane still touches it and is kept.
                const float reach = std::fabs(plane.normal.x) * e.x + std::fabs(plane.normal.y) * e.y +
                                    std::fabs(plane.normal.z) * e.z;
                inside = Distance(plane, m_Bounds[i].center) >= -reach;
            }
            if (inside && IsShadowCasterCandidate(filter, m_Entries[i], m_Bounds[i]))
                kept.push_back(i);
        }
        return kept;
    }

    void Run(ShadowCasterCullRecord& set)
    {
        ShadowCasterCullingContext context = {m_Sources, m_Candidates, &m_CullData, m_CameraMask, false};
        const SharedLightState* lights[1] = {&m_Light};
        ShadowCasterCullRecord* sets[1] = {&set};
        ScheduleShadowCasterCulling(lights, sets, 1, context);
        // The context and both pointer arrays are locals, and the caller reads the record right
        // after this returns, so the work has to be finished here.
        SyncFence(set.fence);
    }

    std::vector<AABB> m_Bounds;
    std::vector<RendererEntry> m_Entries;
    std::vector<int32_t> m_Indices;
    RendererSourceList m_Sources[kRendererSourceCount];
    VisibleIndexList m_Candidates[kRendererSourceCount];
    ShadowCullData m_CullData;
    SharedLightState m_Light{kMemDefault};
    uint32_t m_CameraMask = ~0u;
};

TEST_F(ShadowCasterCulling, TenThousandCandidatesOnFourWorkersRunAsThreeJobsAndKeepTheirOrder)
{
    // The queue has to exist before the job count is asked for, since the count depends on the
    // number of workers.
    CreateJobQueue("Job", "Worker", 4);
    MakeScene(10000);
    EXPECT_EQ(3, CalculateShadowCasterJobCount(10000));
    ShadowCasterCullRecord set;
    Run(set);
    EXPECT_EQ(3, set.jobCounts[kSourceSceneRenderers]);
    // Directional lights keep what the planes keep, in candidate order.
    const std::vector<int32_t> expected = BruteForce(set);
    const VisibleIndexList& list = set.lists[kSourceSceneRenderers];
    ASSERT_EQ(static_cast<int32_t>(expected.size()), list.size);
    // Together with the next check this makes sure the comparison means something: an empty result
    // or an unfiltered one would show nothing about the planes.
    ASSERT_GT(list.size, 0);
    ASSERT_LT(list.size, 10000);
    for (int32_t i = 0; i < list.size; ++i)
        ASSERT_EQ(expected[i], list.indices[i]) << i;
    EXPECT_FALSE(IsEmptyMinMaxAABB(set.bounds));
    // Boxes in the centred half end at 0 + 0.5 = 0.5, so a single box from the half at x = 5000
    // would break this limit.
    EXPECT_LE(set.bounds.maximum.x, 0.5f);
    set.Reset();
    DestroyJobQueue();
}

TEST_F(ShadowCasterCulling, WithoutWorkersOneJobAndTheSameResult)
{
    // No queue is created here, which leaves the culling without workers; tests that do create one
    // must destroy it before they end.
    MakeScene(9000);
    EXPECT_EQ(1, CalculateShadowCasterJobCount(9000));
    ShadowCasterCullRecord set;
    Run(set);
    EXPECT_EQ(1, set.jobCounts[kSourceSceneRenderers]);
    EXPECT_EQ(static_cast<int32_t>(BruteForce(set).size()), set.lists[kSourceSceneRenderers].size);
}

TEST_F(ShadowCasterCulling, EmptyNodeListsScheduleNothingAndLeaveTheCastersEmpty)
{
    CreateJobQueue("Job", "Worker", 2);
    MakeScene(0);
    ShadowCasterCullRecord set;
    Run(set);
    // With no candidates there is nothing to wait for, and Run's wait on the empty fence has to
    // return at once.
    EXPECT_TRUE(set.fence.IsEmpty());
    EXPECT_EQ(0u, set.GetCasterCount());
    for (int32_t j = 0; j < kRendererSourceCount; ++j)
        EXPECT_EQ(0, set.jobCounts[j]);
    EXPECT_TRUE(IsEmptyMinMaxAABB(set.bounds));
    DestroyJobQueue();
}

TEST_F(ShadowCasterCulling, PointLightsKeepCastersOfTheirLayersWithinRange)
{
    CreateJobQueue("Job", "Worker", 2);
    MakeScene(600);
    m_Light.m_Type = kLightPoint;
    m_Light.m_Range = 20.0f;
    // Clears the bit of layer 3, where MakeScene puts each seventh entry.
    m_Light.m_CullingMask = ~(1u << 3);
    m_Light.m_LocalToWorld.SetTranslate(Vector3f(0, 0, -10));
    ShadowCasterCullRecord set;
    Run(set);
    const VisibleIndexList& list = set.lists[kSourceSceneRenderers];
    ASSERT_GT(list.size, 0);
    for (int32_t i = 0; i < list.size; ++i)
    {
        const int32_t index = list.indices[i];
        EXPECT_NE(3, m_Entries[index].layer);
        EXPECT_NE(0u, m_Entries[index].GetShadowCastingMode());
        // The range of 20 plus the box's half size of 0.5. A centre at z = -30 is 20 away and may
        // stay; at z = -31 the nearest face is 20.5 away and the box must go.
        EXPECT_LT(std::fabs(m_Bounds[index].center.z + 10.0f), 20.5f);
        if (i > 0)
        {
            // Strictly rising indices show both that candidate order survives the merging of job
            // results and that no caster appears twice.
            EXPECT_LT(list.indices[i - 1], index);
        }
    }
    DestroyJobQueue();
}

TEST(ShadowCasterMasks, CubeFacesAndCascadeListsFollowTheCasterBoxes)
{
    MinMaxAABB boxes[3];
    // Starting from the empty box matters: a zeroed one would already contain the origin and
    // stretch each caster box to the light.
    boxes[0] = EmptyMinMaxAABB();
    EncapsulateMinMaxAABB(boxes[0], AABB(Vector3f(5, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    boxes[1] = EmptyMinMaxAABB();
    EncapsulateMinMaxAABB(boxes[1], AABB(Vector3f(0, 0, -5), Vector3f(0.5f, 0.5f, 0.5f)));
    boxes[2] = EmptyMinMaxAABB();
    EncapsulateMinMaxAABB(boxes[2], AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    uint8_t masks[3];
    ComputeCubeFaceMasks(Vector3f(0, 0, 0), 0.1f, 20.0f, boxes, 3, masks);
    // The first box spans only 0.5 sideways at a distance of at least 4.5, so it stays within one
    // face. The third surrounds the light and reaches all six faces, giving the bits 0 to 5, or
    // 0x3F.
    EXPECT_EQ(1u << 0, masks[0]);
    EXPECT_EQ(1u << 5, masks[1]);
    EXPECT_EQ(0x3Fu, masks[2]);

    // The ids differ from the positions 0 to 2, so the lists below show that ids are stored. Bits
    // of the masks select the lists: 7 goes to list 0, 8 to list 5, and 9 to each of the six.
    const int32_t casters[3] = {7, 8, 9};
    dynamic_array<int32_t> lists[6] = {dynamic_array<int32_t>(kMemTempAlloc), dynamic_array<int32_t>(kMemTempAlloc),
                                       dynamic_array<int32_t>(kMemTempAlloc), dynamic_array<int32_t>(kMemTempAlloc),
                                       dynamic_array<int32_t>(kMemTempAlloc), dynamic_array<int32_t>(kMemTempAlloc)};
    BuildCascadeCasterLists(masks, casters, 3, 6, lists);
    ASSERT_EQ(2u, lists[0].size());
    EXPECT_EQ(7, lists[0][0]);
    EXPECT_EQ(9, lists[0][1]);
    ASSERT_EQ(2u, lists[5].size());
    EXPECT_EQ(8, lists[5][0]);
    ASSERT_EQ(1u, lists[2].size());
    EXPECT_EQ(9, lists[2][0]);
}
} // namespace

#include "Runtime/Camera/Shadows/ShadowGeometry.h"

namespace
{
MinMaxAABB BoundsOf(const dynamic_array<Vector3f>& points)
{
    MinMaxAABB box = EmptyMinMaxAABB();
    // Each point enters as a box of zero size; with no points the result stays the empty box.
    for (const Vector3f& p : points)
        EncapsulateMinMaxAABB(box, AABB(p, Vector3f(0, 0, 0)));
    return box;
}

TEST(ShadowGeometry, ClippedSliceSpansTheSliceInsideTheBoxAndReachesBackToTheBoxFace)
{
    // A cube slice in frustum corner order: near face z = 0, far face z = 4.
    const Vector3f corners[8] = {Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(4, 4, 0), Vector3f(0, 4, 0),
                                 Vector3f(0, 0, 4), Vector3f(4, 0, 4), Vector3f(4, 4, 4), Vector3f(0, 4, 4)};
    MinMaxAABB box;
    // On x the box cuts the slice to 1..3 and on y to 0..2. On z the light travels toward +z, so
    // the far side stays at the slice's 4, while the side toward the light is carried from 0 back
    // to the box's -10.
    box.minimum = Vector3f(1, -10, -10);
    box.maximum = Vector3f(3, 2, 10);
    dynamic_array<Vector3f> points(kMemTempAlloc);
    ClipFrustumAgainstBox(corners, Vector3f(0, 0, 1), box, points);
    const MinMaxAABB bounds = BoundsOf(points);
    EXPECT_FLOAT_EQ(1.0f, bounds.minimum.x);
    EXPECT_FLOAT_EQ(3.0f, bounds.maximum.x);
    EXPECT_FLOAT_EQ(0.0f, bounds.minimum.y);
    EXPECT_FLOAT_EQ(2.0f, bounds.maximum.y);
    // Toward the light the points reach the box's face.
    EXPECT_FLOAT_EQ(-10.0f, bounds.minimum.z);
    EXPECT_FLOAT_EQ(4.0f, bounds.maximum.z);

    box.minimum = Vector3f(10, 10, 10);
    box.maximum = Vector3f(11, 11, 11);
    // The array still holds the points of the first call, so an empty result also proves that old
    // output is discarded.
    ClipFrustumAgainstBox(corners, Vector3f(0, 0, 1), box, points);
    EXPECT_TRUE(points.empty());
}

TEST(ShadowGeometry, SliceSphereHoldsEveryCorner)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 100.0f);
    Matrix4x4f inverse;
    InvertMatrix4x4Full(projection, inverse);
    Vector3f frustum[8];
    GetFrustumCorners(inverse, frustum);
    // Start and end as fractions of the way from the near to the far corners; the last pair covers
    // the whole frustum.
    const float slices[][2] = {{0.0f, 0.05f}, {0.05f, 0.2f}, {0.2f, 0.6f}, {0.0f, 1.0f}};
    for (const auto& slice : slices)
    {
        Vector3f corners[8];
        GetFrustumSliceCorners(frustum, slice[0], slice[1], corners);
        Vector3f center;
        float radius = 0.0f;
        ComputeSliceBoundingSphere(corners, center, radius);
        // The allowance has a relative part for the large spheres and a fixed part for the small
        // ones, as corners may lie right on the surface.
        for (const Vector3f& corner : corners)
            EXPECT_LE(Magnitude(corner - center), radius * 1.0001f + 1e-4f);
    }
}
} // namespace
