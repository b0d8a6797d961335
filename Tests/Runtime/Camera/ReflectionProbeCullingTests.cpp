/*
 * Checks the culling of reflection probes against planes and the list that is filled from its
 * result. ScheduleProbeCulling takes candidate indices into the scene data and writes the kept
 * ones and their count, which may be read only after SyncFence. FillVisibleProbes then lists every
 * candidate and uses the kept indices to mark which are in view. Two helpers build small scenes
 * whose outcome can be worked out by hand.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ReflectionProbeCulling.h"
#include "Runtime/Camera/ReflectionProbeSceneData.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
ReflectionProbeRecord RecordAt(const Vector3f& position, int32_t instanceID)
{
    // Zeroed first, so the fields a test doesn't set have a known value.
    ReflectionProbeRecord record = {};
    record.localToWorld.SetTranslate(position);
    record.probeInstanceID = instanceID;
    return record;
}

CullingParameters PlanesKeepingXBelow(float x)
{
    CullingParameters parameters;
    std::memset(&parameters, 0, sizeof(parameters));
    // With the normal (-1, 0, 0) and distance x, a point p has the signed distance x - p.x, which
    // is zero or more while p.x <= x.
    parameters.cullingPlanes[0] = Plane{Vector3f(-1, 0, 0), x};
    parameters.cullingPlaneCount = 1;
    return parameters;
}
} // namespace

// Forty probes two units apart along x; every other one is a candidate. Run on workers the blocks
// each write their own range, and the kept indices come out in candidate order.
TEST(ReflectionProbeCulling, BlocksOnWorkersKeepTheCandidatesInsideInTheirOrder)
{
    CreateJobQueue("Job", "Worker", 3);
    ReflectionProbeSceneData data;
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < 80; ++i)
    {
        const Vector3f position(2.0f * i, 0, 0);
        data.boxes.push_back(ReflectionProbeBox{position, Vector3f(0.5f, 0.5f, 0.5f)});
        data.records.push_back(RecordAt(position, 1000 + i));
        if (i % 2 == 1)
            candidates.push_back(i);
    }
    // Keeps x <= 60: box i reaches it while 2i - 0.5 <= 60.
    const CullingParameters parameters = PlanesKeepingXBelow(60.0f);
    // Room for every candidate, since all of them may be kept; a -1 marks a slot that nothing was
    // written to.
    std::vector<int32_t> visible(candidates.size(), -1);
    int32_t visibleCount = -1;
    JobFence fence;
    ScheduleProbeCulling(fence, parameters, data, candidates.data(), static_cast<int32_t>(candidates.size()),
                         visible.data(), &visibleCount);
    SyncFence(fence);
    std::vector<int32_t> expected;
    // The odd indices 1 to 29 pass: box 29 starts at 57.5, while box 31 starts at 61.5, so 15 of
    // the 40 candidates are kept.
    for (int32_t i : candidates)
        if (2.0f * i - 0.5f <= 60.0f)
            expected.push_back(i);
    ASSERT_EQ(static_cast<int32_t>(expected.size()), visibleCount);
    EXPECT_EQ(expected, std::vector<int32_t>(visible.begin(), visible.begin() + visibleCount));

    CullResults results;
    FillVisibleProbes(results, data, candidates.data(), static_cast<int32_t>(candidates.size()), visible.data(),
                      visibleCount);
    ASSERT_EQ(candidates.size(), results.visibleReflectionProbes.size());
    for (size_t k = 0; k < candidates.size(); ++k)
    {
        const VisibleProbeData& probe = results.visibleReflectionProbes[k];
        EXPECT_EQ(static_cast<uint64_t>(candidates[k]), probe.index);
        EXPECT_EQ(2.0f * candidates[k] - 0.5f <= 60.0f, probe.inView) << candidates[k];
        EXPECT_EQ(1000 + candidates[k], probe.probe.probeInstanceID);
        EXPECT_EQ(Vector3f(2.0f * candidates[k], 0, 0), probe.bounds.center);
        // No candidate is dropped from the list, so the map is the identity.
        EXPECT_EQ(static_cast<int32_t>(k), results.reflectionProbeIndexMap[k]);
    }
    EXPECT_EQ(candidates.size(), results.reflectionProbeIndexMap.size());
    DestroyJobQueue();
}

TEST(ReflectionProbeCulling, BoxesAreTestedInTheProbesOwnFrame)
{
    // The same long box at x = 10, once unturned and once on a probe turned a quarter about z: turned,
    // the box lies across y and stays behind the plane x <= 7.
    ReflectionProbeSceneData data;
    for (int32_t turned = 0; turned < 2; ++turned)
    {
        // Unturned, the box spans x from 6 to 14 and reaches the plane at 7. Turned, its half size
        // along x is 0.5, so it starts at 9.5.
        data.boxes.push_back(ReflectionProbeBox{Vector3f(10, 0, 0), Vector3f(4, 0.5f, 0.5f)});
        ReflectionProbeRecord record = RecordAt(Vector3f(10, 0, 0), turned);
        if (turned != 0)
            record.localToWorld.SetBasisAndPosition(Vector3f(10, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, 0, 0),
                                                    Vector3f(0, 0, 1));
        data.records.push_back(record);
    }
    const int32_t candidates[2] = {0, 1};
    int32_t visible[2] = {-1, -1};
    int32_t visibleCount = -1;
    JobFence fence;
    ScheduleProbeCulling(fence, PlanesKeepingXBelow(7.0f), data, candidates, 2, visible, &visibleCount);
    SyncFence(fence);
    ASSERT_EQ(1, visibleCount);
    EXPECT_EQ(0, visible[0]);
}

TEST(ReflectionProbeCulling, WithoutCandidatesNothingIsScheduled)
{
    ReflectionProbeSceneData data;
    int32_t visibleCount = -1;
    JobFence fence;
    ScheduleProbeCulling(fence, PlanesKeepingXBelow(1.0f), data, nullptr, 0, nullptr, &visibleCount);
    EXPECT_TRUE(fence.IsEmpty());
    // The count keeps its start value: with no candidates a caller must not expect a zero to be
    // written.
    EXPECT_EQ(-1, visibleCount);
    CullResults results;
    FillVisibleProbes(results, data, nullptr, 0, nullptr, 0);
    EXPECT_TRUE(results.visibleReflectionProbes.empty());
}
