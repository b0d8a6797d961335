/*
 * Runs light culling on hand-made lights in a simple box view and checks which lights are kept, in
 * what order and with what data. MakeLight creates a light, LightList owns it, and Cull starts the
 * culling and waits for its fence before the visible set is read. The visible set holds references
 * of its own, which several tests check through the reference count. Some tests run with zero and
 * with two workers, and the outcome must be the same for both.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Ties the global job queue to a scope. Copying is disabled because each copy's destructor would
// destroy the queue again.
class ScopedLightJobQueue
{
public:
    explicit ScopedLightJobQueue(int32_t workers) { CreateJobQueue("Job", "Worker", workers); }
    ~ScopedLightJobQueue() { DestroyJobQueue(); }
    ScopedLightJobQueue(const ScopedLightJobQueue&) = delete;
    ScopedLightJobQueue& operator=(const ScopedLightJobQueue&) = delete;
};

// A box view: x and y in [-10, 10], z in [-20, -0.1], looking down -z.
struct BoxView
{
    CullingParameters parameters = {};
    LightCullingInfo info = {};

    BoxView()
    {
        // A point is inside a plane when dot(normal, p) + distance is not negative. The fifth
        // plane gives -z - 0.1 >= 0, so z is at most -0.1, and the sixth gives z + 20 >= 0.
        const Plane planes[6] = {{Vector3f(1, 0, 0), 10.0f},  {Vector3f(-1, 0, 0), 10.0f}, {Vector3f(0, 1, 0), 10.0f},
                                 {Vector3f(0, -1, 0), 10.0f}, {Vector3f(0, 0, -1), -0.1f}, {Vector3f(0, 0, 1), 20.0f}};
        for (int i = 0; i < 6; ++i)
            parameters.cullingPlanes[i] = planes[i];
        parameters.cullingPlaneCount = 6;
        parameters.sceneCullingMask = 1;
        info.cameraPosition = Vector3f(0, 0, 0);
        info.viewDirection = Vector3f(0, 0, -1);
        info.nearDistance = 0.1f;
        info.farDistance = 20.0f;
        info.shadowDistance = 50.0f;
        info.cullingMask = 0xFFFFFFFFu;
        info.eyeWorldToClip[0].SetOrtho(-10, 10, -10, 10, 0.1f, 20.0f);
        info.eyeWorldToClip[1] = info.eyeWorldToClip[0];
    }
};

// The caller owns the one reference the light starts with and has to release it or hand it to a
// LightList.
SharedLightState* MakeLight(int32_t type, const Vector3f& position, float range, float intensity = 1.0f)
{
    SharedLightState* light = VZ_NEW_ALIGNED(SharedLightState, kMemTempAlloc, 16)(kMemTempAlloc);
    light->m_Type = type;
    light->m_Range = range;
    light->m_Intensity = intensity;
    light->m_LocalToWorld.SetTranslate(position);
    light->Precalc();
    return light;
}

struct LightList
{
    std::vector<LightCandidate> candidates;
    ~LightList()
    {
        for (LightCandidate& c : candidates)
            c.light->Release();
    }
    // Takes over the caller's reference. The returned pointer is for access only and stays valid
    // while the list lives, unless the caller holds another reference.
    SharedLightState* Add(SharedLightState* light, int32_t id = 0)
    {
        candidates.push_back(LightCandidate{light, 1, id});
        return light;
    }
};

void Cull(const LightList& lights, const BoxView& view, VisibleLightSet& out)
{
    JobFence fence;
    CullLights(lights.candidates.data(), static_cast<int32_t>(lights.candidates.size()), view.parameters, view.info,
               out, fence);
    // The output may still be written by jobs until the fence is synced, so it must not be read
    // earlier.
    SyncFence(fence);
}
} // namespace

// Two lights tie for the highest score and the earlier one, index 1, wins. Render mode 2 takes it
// out of the choice, so index 2 follows. In the culled set the main light moves to the front and
// the others keep their order: first, dim, second.
TEST(LightCulling, FirstOfEqualDirectionalScoresIsMainAndComesFirst)
{
    LightList lights;
    SharedLightState* dim = lights.Add(MakeLight(kLightDirectional, Vector3f(0, 0, 0), 0, 0.5f));
    SharedLightState* first = lights.Add(MakeLight(kLightDirectional, Vector3f(0, 0, 0), 0));
    SharedLightState* second = lights.Add(MakeLight(kLightDirectional, Vector3f(0, 0, 0), 0));
    const SharedLightState* pointers[3] = {dim, first, second};
    EXPECT_EQ(1, FindMainLightIndex(pointers, 3));
    first->m_RenderMode = 2;
    EXPECT_EQ(2, FindMainLightIndex(pointers, 3));
    first->m_RenderMode = 0;

    BoxView view;
    VisibleLightSet set;
    Cull(lights, view, set);
    ASSERT_EQ(3u, set.directionalCount);
    EXPECT_TRUE(set.hasMainLight);
    EXPECT_EQ(first, set.records[0].light);
    EXPECT_EQ(dim, set.records[1].light);
    EXPECT_EQ(second, set.records[2].light);
    EXPECT_EQ(2, first->GetRefCount()); // the set holds its own reference
}

TEST(LightCulling, PointLightOneAndAHalfRadiiOutsideIsOffScreenWithHalfFade)
{
    for (int workers : {0, 2})
    {
        ScopedLightJobQueue queue(workers);
        LightList lights;
        SharedLightState* inside = lights.Add(MakeLight(kLightPoint, Vector3f(0, 0, -10), 2.0f));
        SharedLightState* outside = lights.Add(MakeLight(kLightPoint, Vector3f(-13, 0, -10), 2.0f));
        lights.Add(MakeLight(kLightPoint, Vector3f(-20, 0, -10), 2.0f)); // 5 radii out: culled
        BoxView view;
        VisibleLightSet set;
        Cull(lights, view, set);
        ASSERT_EQ(2u, set.GetCount()) << workers;
        EXPECT_EQ(1u, set.pointCount);
        EXPECT_EQ(1u, set.offScreenPointCount);
        const VisibleLightData& visible = set.records[set.GetFirstPoint()];
        EXPECT_EQ(inside, visible.light);
        EXPECT_TRUE(visible.onScreen);
        EXPECT_EQ(1.0f, visible.fade);
        EXPECT_GT(visible.screenRect[0].width, 0.0f);
        const VisibleLightData& faded = set.records[set.GetFirstOffScreenPoint()];
        EXPECT_EQ(outside, faded.light);
        EXPECT_FALSE(faded.onScreen);
        EXPECT_TRUE(faded.offScreen);
        EXPECT_FLOAT_EQ(0.5f, faded.fade);
        EXPECT_EQ(0.0f, faded.screenRect[0].width);
    }
}

TEST(LightCulling, UnsupportedTypeIsLoggedAndLeftOut)
{
    LightList lights;
    SharedLightState* odd = lights.Add(MakeLight(kLightPoint, Vector3f(0, 0, -10), 2.0f), 77);
    // Changed only after MakeLight, so the light is built as an ordinary point light and culling
    // is the first to meet type 7.
    odd->m_Type = 7;
    lights.Add(MakeLight(kLightRectangle, Vector3f(0, 0, -10), 2.0f)); // baked by nature: silent
    BoxView view;
    VisibleLightSet set;
    TestLogRecorder log;
    Cull(lights, view, set);
    EXPECT_EQ(1u, log.Count("Unsupported light type"));
    EXPECT_EQ(0u, set.GetCount());
}

// The three lights stand where a range 2 point light is on screen, so position cannot be what
// removes them. One is too dim at 0.0009, one is baked, and one has an empty culling mask.
TEST(LightCulling, InactiveLightsAreCulled)
{
    LightList lights;
    lights.Add(MakeLight(kLightPoint, Vector3f(0, 0, -10), 2.0f, 0.0009f));
    SharedLightState* baked = lights.Add(MakeLight(kLightPoint, Vector3f(0, 0, -10), 2.0f));
    baked->m_BakingOutput.isBaked = true;
    baked->m_BakingOutput.lightmapBakeType = 2;
    SharedLightState* masked = lights.Add(MakeLight(kLightPoint, Vector3f(0, 0, -10), 2.0f));
    masked->m_CullingMask = 0;
    BoxView view;
    VisibleLightSet set;
    Cull(lights, view, set);
    EXPECT_EQ(0u, set.GetCount());
    EXPECT_FALSE(set.hasMainLight);
}

// The tip is at z = -1 and the range is 5, so the light reaches z = -6. That gives a centre of (-1
// - 6) / 2 = -3.5 and a half depth of 2.5.
TEST(LightCulling, SpotLightRecordBoundsHoldItsPyramid)
{
    ScopedLightJobQueue queue(0);
    LightList lights;
    SharedLightState* spot = MakeLight(kLightSpot, Vector3f(0, 0, -1), 5.0f);
    // Pointing down -z, into the view.
    spot->m_LocalToWorld.SetScale(Vector3f(1, 1, -1));
    // Written after the scale, so the tip is at z = -1 whatever SetScale leaves in the translation
    // column.
    spot->m_LocalToWorld.Get(2, 3) = -1.0f;
    lights.Add(spot);
    BoxView view;
    VisibleLightSet set;
    Cull(lights, view, set);
    ASSERT_EQ(1u, set.spotCount);
    const VisibleLightData& record = set.records[0];
    EXPECT_NEAR(-3.5f, record.boundsCenter.z, 1e-4f);
    EXPECT_NEAR(2.5f, record.boundsExtent.z, 1e-4f);
    EXPECT_TRUE(record.reachesNearPlane == false);
    EXPECT_TRUE(record.shadowsVisible);
}

namespace
{
struct CustomLights
{
    SharedLightState* spot = nullptr;
    SharedLightState* point = nullptr;
    std::vector<int32_t> types;
};
// Static because the callback is a plain function and gets no pointer to the test's own data.
CustomLights s_Custom;

// Stands in for a user callback: it appends one light of the requested type and reports it by
// raising the counter. The recorded types let the test check the order of the calls.
void AddCustomLight(const LightCullingPlane* plane, const CullResults*, VisibleLightSet* set, uint32_t* counter,
                    int32_t type)
{
    ASSERT_NE(nullptr, plane);
    s_Custom.types.push_back(type);
    VisibleLightData record = {};
    record.light = type == kLightSpot ? s_Custom.spot : s_Custom.point;
    record.lightType = type;
    record.onScreen = true;
    record.shadowRecordIndex = -1;
    // The set takes its own reference here, so the test keeps the one from MakeLight and releases
    // it at the end.
    set->Append(record);
    ++*counter;
}
} // namespace

// The callback runs once for spot lights and then once for point lights, with or without workers.
// Its point light comes after the culled one, so the set holds one spot and two points.
TEST(LightCulling, CustomLightsFollowTheCulledLightsOfTheirType)
{
    for (int workers : {0, 2})
    {
        SCOPED_TRACE(workers);
        ScopedLightJobQueue queue(workers);
        s_Custom.spot = MakeLight(kLightSpot, Vector3f(0, 0, -5), 1.0f);
        s_Custom.point = MakeLight(kLightPoint, Vector3f(0, 0, -5), 1.0f);
        s_Custom.types.clear();
        GetCustomLightCallbacks().Register(&AddCustomLight);
        {
            LightList lights;
            SharedLightState* point = lights.Add(MakeLight(kLightPoint, Vector3f(0, 0, -10), 2.0f));
            BoxView view;
            VisibleLightSet set;
            Cull(lights, view, set);
            EXPECT_EQ((std::vector<int32_t>{kLightSpot, kLightPoint}), s_Custom.types);
            ASSERT_EQ(3u, set.GetCount());
            EXPECT_EQ(1u, set.spotCount);
            EXPECT_EQ(2u, set.pointCount);
            EXPECT_EQ(s_Custom.spot, set.records[set.GetFirstSpot()].light);
            EXPECT_EQ(point, set.records[set.GetFirstPoint()].light);
            EXPECT_EQ(s_Custom.point, set.records[set.GetFirstPoint() + 1].light);
            // The custom set let go of its references; the visible set holds one.
            EXPECT_EQ(2, s_Custom.spot->GetRefCount());

            // With no lights of the scene at all the custom ones still come through.
            LightList none;
            VisibleLightSet only;
            Cull(none, view, only);
            EXPECT_EQ(1u, only.spotCount);
            EXPECT_EQ(1u, only.pointCount);
            EXPECT_EQ(s_Custom.point, only.records[only.GetFirstPoint()].light);
        }
        // The callback list is global. Left registered, the callback would run in later tests with
        // lights that are released just below.
        GetCustomLightCallbacks().Unregister(&AddCustomLight);
        EXPECT_EQ(1, s_Custom.spot->GetRefCount());
        s_Custom.spot->Release();
        s_Custom.point->Release();
    }
}

// The flags cover the four local lights and skip the directional one. Only the shadowed light with
// unreduced strength gets a 1, and a strength of 0.5 is not enough. They are read before the fence
// is synced, so CullLights has to fill them before it returns. The index map has four entries
// because the far light is culled.
TEST(LightCulling, ResultsGetTheStrongShadowFlagsOfGatheredLightsAndAnIdentityIndexMap)
{
    ScopedLightJobQueue jobs(2);
    LightList lights;
    lights.Add(MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f));
    SharedLightState* strong = lights.Add(MakeLight(kLightPoint, Vector3f(0, 0, -5), 2.0f));
    strong->m_Shadows.m_Type = 1;
    SharedLightState* weak = lights.Add(MakeLight(kLightPoint, Vector3f(2, 0, -5), 2.0f));
    weak->m_Shadows.m_Type = 1;
    weak->m_Shadows.m_Strength = 0.5f;
    lights.Add(MakeLight(kLightPoint, Vector3f(-2, 0, -5), 2.0f));
    // Far outside the view: gathered, but culled.
    lights.Add(MakeLight(kLightPoint, Vector3f(500, 0, -5), 2.0f));
    const BoxView view;
    CullResults results;
    JobFence fence;
    CullLights(lights.candidates.data(), static_cast<int32_t>(lights.candidates.size()), view.parameters, view.info,
               results.visibleLights, fence, &results);
    // One entry per gathered local light, at once, in gathering order.
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0}),
              std::vector<uint8_t>(results.lightHasStrongShadows.begin(), results.lightHasStrongShadows.end()));
    SyncFence(fence);
    ASSERT_EQ(4u, results.visibleLights.GetCount());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}),
              std::vector<int32_t>(results.lightIndexMap.begin(), results.lightIndexMap.end()));
}

// With the quality level's shadows on, every on-screen light that may cast shadows into the view gets
// its own shadow record, directional lights first; the deferred and pre-pass loops draw shadows only
// for those.
TEST(LightCulling, ShadowCastersInTheViewGetTheirOwnShadowRecords)
{
    for (int32_t qualityShadows : {1, 0})
    {
        SCOPED_TRACE(qualityShadows);
        ScopedLightJobQueue jobs(0);
        LightList lights;
        const auto shadowed = [](SharedLightState* light)
        {
            light->m_Shadows.m_Type = 2;
            return light;
        };
        SharedLightState* sun = shadowed(lights.Add(MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f)));
        SharedLightState* fill = lights.Add(MakeLight(kLightDirectional, Vector3f(0, 0, 0), 1.0f));
        SharedLightState* spot = shadowed(lights.Add(MakeLight(kLightSpot, Vector3f(0, 0, -5), 3.0f)));
        SharedLightState* point = shadowed(lights.Add(MakeLight(kLightPoint, Vector3f(2, 0, -5), 2.0f)));
        SharedLightState* plain = lights.Add(MakeLight(kLightPoint, Vector3f(-2, 0, -5), 2.0f));
        // Beyond the shadow distance, and off screen (kept for its fade): no shadows of theirs show.
        SharedLightState* far = shadowed(lights.Add(MakeLight(kLightPoint, Vector3f(0, 0, -17), 2.0f)));
        SharedLightState* aside = shadowed(lights.Add(MakeLight(kLightPoint, Vector3f(-13, 0, -10), 2.0f)));
        BoxView view;
        // The far light at z = -17 with range 2 comes no nearer than 15, which is beyond 12 but
        // still inside the view's depth of 20, so it is visible without shadows.
        view.info.shadowDistance = 12.0f;
        view.info.qualityShadows = qualityShadows;
        VisibleLightSet set;
        Cull(lights, view, set);
        ASSERT_EQ(7u, set.GetCount());
        // Record numbers go only to lights that qualify: sun 0, spot 1, point 2. The others have
        // -1, and with the quality level's shadows off so do all seven.
        const std::pair<SharedLightState*, int32_t> expected[] = {
            {sun, 0}, {fill, -1}, {spot, 1}, {point, 2}, {plain, -1}, {far, -1}, {aside, -1},
        };
        for (const auto& e : expected)
        {
            const VisibleLightData* found = nullptr;
            // Searches by light, since a record's place in the set need not match the order in
            // which the lights were added.
            for (const VisibleLightData& record : set.records)
                found = record.light == e.first ? &record : found;
            ASSERT_NE(nullptr, found);
            EXPECT_EQ(qualityShadows != 0 ? e.second : -1, found->shadowRecordIndex)
                << "record " << (found - set.records.data());
        }
    }
}
