/*
 * Checks how the LOD group manager picks levels and fades for each camera. A test sets up group 1
 * with UpdateGroup, then ComputeForCamera turns the camera's position into a level mask and a
 * fade, both read at the group's index. Time comes from a fake clock that moves only when a test
 * advances it, so animated fades and camera expiry are repeatable. The last test calls the
 * renderer's fade function directly, without a manager.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
double s_Now = 100.0;
double FakeNow()
{
    return s_Now;
}

class LODGroupManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 100.0;
        SetTimeSinceStartupFunction(&FakeNow);
    }
    void TearDown() override { SetTimeSinceStartupFunction(nullptr); }

    // Size 2 at the origin, levels at heights 0.6, 0.3 and 0.1.
    static LODGroupSettings ThreeLevels(int32_t fadeMode = 0, bool animate = false)
    {
        LODGroupSettings settings = {};
        settings.instanceID = 42;
        settings.fadeMode = fadeMode;
        settings.animateCrossFading = animate;
        settings.levelCount = 3;
        const float heights[] = {0.6f, 0.3f, 0.1f};
        for (int i = 0; i < 3; ++i)
            settings.levels[i] = LODGroupLevelSettings{heights[i], 0.0f, 1, false};
        return settings;
    }
    // The groups in these tests sit at the origin, so z is the distance to the camera.
    static LODCameraParameters PerspectiveAt(float z)
    {
        return LODCameraParameters{false, Vector3f(0, 0, z), 60.0f, 5.0f};
    }

    LODGroupManager manager;
};
} // namespace

// A level ends at size / height, so the last one ends at 2 / 0.1 = 20. Distance 10 gives a metric
// of 11.55, between 6.67 and 20: level 2, mask 1 << 2 = 4. Distance 18 gives 20.78, past the end,
// so the mask is 0. A maximum level of 1 moves distance 1 from level 0 to level 1, and 3 leaves no
// level to show.
TEST_F(LODGroupManagerTest, DistanceChoosesTheLevel)
{
    manager.UpdateGroup(1, ThreeLevels(), Vector3f(0, 0, 0), 2.0f);
    EXPECT_NEAR(20.0f, manager.GetGroup(1).cullDistance, 1e-4f);
    struct Case
    {
        float distance;
        int32_t maximumLevel;
        uint8_t mask;
    };
    // Metric = 2 tan(30 deg) x distance; switch distances 3.33, 6.67, 20.
    const Case cases[] = {{10.0f, 0, 4}, {1.0f, 0, 1}, {5.0f, 0, 2}, {1.0f, 1, 2}, {18.0f, 0, 0}, {10.0f, 3, 0}};
    int32_t camera = 1;
    for (const Case& c : cases)
    {
        manager.SetMaximumLODLevel(c.maximumLevel);
        // A new camera id for each row keeps one row's state from reaching the next.
        const LODCameraOutput output = manager.ComputeForCamera(camera++, PerspectiveAt(c.distance), 0.0f);
        ASSERT_EQ(2u, output.count);
        EXPECT_EQ(c.mask, output.masks[1]) << "distance " << c.distance << " max " << c.maximumLevel;
        EXPECT_EQ(0.0f, output.fades[1]);
    }
}

TEST_F(LODGroupManagerTest, BiasScalesTheMetricAndOrthographicIgnoresDistance)
{
    manager.UpdateGroup(1, ThreeLevels(), Vector3f(0, 0, 0), 2.0f);
    manager.SetLODBias(2.0f);
    // Half the metric: 5.77 lies in level 1.
    EXPECT_EQ(2, manager.ComputeForCamera(1, PerspectiveAt(10.0f), 0.0f).masks[1]);
    manager.SetLODBias(1.0f);
    // Orthographic: metric = 2 x size = 10, wherever the camera is.
    EXPECT_EQ(4, manager.ComputeForCamera(2, LODCameraParameters{true, Vector3f(0, 0, 1000), 60.0f, 5.0f}, 0.0f)
                     .masks[1]);
}

TEST_F(LODGroupManagerTest, FadeSpanBlendsTwoLevels)
{
    LODGroupSettings settings = ThreeLevels(1);
    settings.levels[1].fadeTransitionWidth = 0.5f;
    manager.UpdateGroup(1, settings, Vector3f(0, 0, 0), 2.0f);
    const float d1 = 2.0f / 0.3f;
    // Span = d1 - s / (h1 + w (h0 - h1)).
    const float span = d1 - 2.0f / (0.3f + 0.5f * (0.6f - 0.3f));
    const float factor = 2.0f * std::tan(3.14159265358979f / 6.0f);
    // With d1 = 6.67 and a span of 2.22 this is 6.11, a quarter span before the switch, and the
    // fade is the 0.25 of the span still to go. Dividing by factor turns the metric back into a
    // camera distance.
    const float metric = d1 - span / 4.0f;
    const LODCameraOutput output = manager.ComputeForCamera(1, PerspectiveAt(metric / factor), 0.0f);
    EXPECT_EQ(2 | 4, output.masks[1]);
    EXPECT_NEAR(0.25f, output.fades[1], 1e-3f);
}

// The first request settles on level 2. Moving out to 100 starts a fade to culled, which has the
// bit after the last level, 8. The fade drops by 0.2 for each 0.1 seconds, so it runs from 1 to 0
// in 0.5 seconds.
TEST_F(LODGroupManagerTest, AnimatedFadeToCulledRunsOverTheCrossFadeTime)
{
    manager.UpdateGroup(1, ThreeLevels(1, true), Vector3f(0, 0, 0), 2.0f);
    EXPECT_EQ(4, manager.ComputeForCamera(1, PerspectiveAt(10.0f), 0.1f).masks[1]);
    const float fades[] = {1.0f, 0.8f, 0.6f};
    for (float fade : fades)
    {
        s_Now += 0.1;
        const LODCameraOutput output = manager.ComputeForCamera(1, PerspectiveAt(100.0f), 0.1f);
        EXPECT_EQ(4 | 8, output.masks[1]);
        EXPECT_NEAR(fade, output.fades[1], 1e-5f);
    }
    // A second request within a millisecond shares the evaluation.
    s_Now += 0.0005;
    EXPECT_NEAR(0.6f, manager.ComputeForCamera(1, PerspectiveAt(100.0f), 0.1f).fades[1], 1e-5f);
    // Three steps take 0.6 down to 0, and the fourth lands past the end of the fade.
    for (int i = 0; i < 4; ++i)
    {
        s_Now += 0.1;
        manager.ComputeForCamera(1, PerspectiveAt(100.0f), 0.1f);
    }
    const LODCameraOutput output = manager.ComputeForCamera(1, PerspectiveAt(100.0f), 0.1f);
    EXPECT_EQ(8, output.masks[1]);
    EXPECT_EQ(0.0f, output.fades[1]);
}

// When expiry runs, camera 1 has been idle for 0.6 seconds and camera 2 for 0.2, so only camera 1
// goes. Removing id 2 then empties the list, which proves that it was the survivor.
TEST_F(LODGroupManagerTest, IdleCamerasExpire)
{
    manager.UpdateGroup(1, ThreeLevels(), Vector3f(0, 0, 0), 2.0f);
    manager.ComputeForCamera(1, PerspectiveAt(10.0f), 0.0f);
    manager.ComputeForCamera(2, PerspectiveAt(10.0f), 0.0f);
    s_Now += 0.4;
    manager.ComputeForCamera(2, PerspectiveAt(10.0f), 0.0f);
    s_Now += 0.2;
    manager.RemoveExpiredCameras();
    EXPECT_EQ(1u, manager.GetCameraCount());
    manager.RemoveCamera(2);
    EXPECT_EQ(0u, manager.GetCameraCount());
}

// Level 7 takes the top bit of an 8-bit mask, so a culled state after it would need 1 << 8, which
// does not fit.
TEST_F(LODGroupManagerTest, EighthLevelCannotFadeToCulled)
{
    LODGroupSettings settings = {};
    settings.instanceID = 42;
    settings.fadeMode = 1;
    settings.levelCount = 8;
    for (int i = 0; i < 8; ++i)
        settings.levels[i] = LODGroupLevelSettings{0.9f - 0.1f * static_cast<float>(i), 0.05f, 1, false};
    TestLogRecorder log;
    manager.UpdateGroup(1, settings, Vector3f(0, 0, 0), 2.0f);
    EXPECT_EQ(1u, log.Count("Cross-fading from LOD7 to Culled is disabled."));
    EXPECT_EQ(0u, manager.GetGroup(1).fadeParameter[7]);
}

// With two active levels the lower one gets the fade and the higher one 1 - fade, such as 0.7 and
// 0.3, and a renderer in both gets 0. Results are kept within 0.001 and 0.999, and 0.5 is split
// into 0.499 and 0.501. With one active level a positive fade comes back negated and a negative
// one gives 0.
TEST(LODFade, RendererFadeFromTheActiveMask)
{
    struct Case
    {
        uint8_t renderer;
        uint8_t active;
        float fade;
        float expected;
    };
    const Case cases[] = {
        {1, 3, 0.7f, 0.7f},   {2, 3, 0.7f, 0.3f},   {1, 3, 0.5f, 0.499f}, {2, 3, 0.5f, 0.501f},
        {3, 3, 0.7f, 0.0f},   {1, 1, 0.4f, -0.4f},  {1, 1, -0.2f, 0.0f},  {1, 7, 0.7f, 0.0f},
        {1, 3, 0.0f, 0.001f}, {1, 3, 1.0f, 0.999f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, ComputeLODFade(c.renderer, c.active, c.fade), 1e-6f)
            << int(c.renderer) << " " << int(c.active) << " " << c.fade;
}
