/*
 * Compares scene culling with a plain loop that applies the same filters to each entry.
 * MakeParameters builds the camera and MakeScene scatters the boxes; a test then sets the sources,
 * allocates the index lists, schedules the culling and syncs the fence before reading them. The
 * results must match as ordered lists, so the way work is split between jobs must not show.
 * Separate tests cover the block split, running without workers, empty sources, and layer
 * distances combined with LOD masks.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
class ScopedJobQueue
{
public:
    explicit ScopedJobQueue(int32_t workers) { CreateJobQueue("Job", "Worker", workers); }
    ~ScopedJobQueue() { DestroyJobQueue(); }
    // Copying is disabled because each object destroys the one global queue in its destructor.
    ScopedJobQueue(const ScopedJobQueue&) = delete;
    ScopedJobQueue& operator=(const ScopedJobQueue&) = delete;
};

int s_RendererStandIn;
// The filter only needs a non-null renderer, so the address of an int is enough and is not
// dereferenced here.
BaseRenderer* const kRenderer = reinterpret_cast<BaseRenderer*>(&s_RendererStandIn);

// A camera at the origin looking down -z with a 60 degree frustum to 100, layers 0-7 seen, layer 5
// cut at 20 along the view axis.
CullingParameters MakeParameters()
{
    CullingParameters parameters = {};
    Matrix4x4f clip;
    clip.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    ExtractFrustumPlanes(clip, parameters.cullingPlanes);
    parameters.cullingPlaneCount = kPlaneFrustumCount;
    parameters.cullingMask = 0xFFu;
    parameters.sceneCullingMask = kDefaultSceneCullingMask;
    parameters.layerCull = 1;
    // A distance of 100 equals the far plane and cuts nothing more, which leaves layer 5 as the
    // one layer with a shorter reach.
    for (int i = 0; i < kNumLayers; ++i)
        parameters.layerCullDistances[i] = 100.0f;
    parameters.layerCullDistances[5] = 20.0f;
    return parameters;
}

// Deterministic scattered boxes and entries, some that the masks must drop.
void MakeScene(int32_t count, std::vector<RendererEntry>& entries, std::vector<AABB>& bounds)
{
    // Every call restarts from this seed, so repeated runs of one build see the same scene, and
    // the 37-entry scene equals the first 37 entries of the larger one.
    uint32_t seed = 12345u;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves a 24-bit number, which a float holds exactly. Divided by
        // 2 to the power 24, it lies from 0 up to but not including 1.
        return (seed >> 8) / 16777216.0f;
    };
    for (int32_t i = 0; i < count; ++i)
    {
        RendererEntry entry = {};
        entry.sceneCullingMask = next() < 0.95f ? kDefaultSceneCullingMask : 1u;
        entry.renderer = next() < 0.97f ? kRenderer : nullptr;
        // Gives layers 0 to 9, while the camera's mask covers 0 to 7. A draw of 0.85 becomes layer
        // 8 and must be dropped.
        entry.layer = static_cast<int32_t>(next() * 10.0f);
        entry.packed = next() < 0.03f ? RendererEntry::kRemovalPending : 0u;
        entries.push_back(entry);
        // Depths run from 0 to 150 in front of the camera, past the far plane at 100, so some
        // boxes fail on distance alone.
        const Vector3f center((next() - 0.5f) * 200.0f, (next() - 0.5f) * 200.0f, -next() * 150.0f);
        bounds.push_back(AABB(center, Vector3f(next() * 3.0f, next() * 3.0f, next() * 3.0f)));
    }
}

// The filter written out per entry, one plane at a time.
std::vector<int32_t> BruteForce(const CullingParameters& parameters, const std::vector<RendererEntry>& entries,
                                const std::vector<AABB>& bounds)
{
    std::vector<int32_t> visible;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const RendererEntry& e = entries[i];
        if ((parameters.cullingMask & (1u << (e.layer & 31))) == 0 ||
            (e.sceneCullingMask & parameters.sceneCullingMask) == 0 || e.renderer == nullptr ||
            (e.packed & RendererEntry::kRemovalPending) != 0)
            continue;
        // Reuses the far plane's direction with the layer's own distance. That works because the
        // camera sits at the origin; elsewhere the distance would need the camera's offset. It
        // matches layerCull 1, not the spherical mode of the last test.
        const Plane layerPlane = {parameters.cullingPlanes[kPlaneFrustumFar].normal,
                                  parameters.layerCullDistances[e.layer]};
        if (!IntersectAABBPlanes(bounds[i], &layerPlane, 1))
            continue;
        if (!IntersectAABBPlanes(bounds[i], parameters.cullingPlanes, kPlaneFrustumCount))
            continue;
        // Entries are visited in index order, so the expected list is ascending and the comparison
        // also checks order.
        visible.push_back(static_cast<int32_t>(i));
    }
    return visible;
}
} // namespace

TEST(SceneCulling, ThousandNodesOnThreeWorkersSplitIntoFourBlocksOf250)
{
    ScopedJobQueue queue(3);
    BlockRange ranges[kMaxJobsPerParallelLoop];
    // Three workers give four blocks, starting at 0, 250, 500 and 750, with no node left over or
    // counted twice.
    ASSERT_EQ(4, ConfigureSceneCullingBlocks(ranges, 1000));
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_EQ(250u * b, ranges[b].startIndex);
        EXPECT_EQ(250u, ranges[b].rangeSize);
    }
}

TEST(SceneCulling, JobsGiveTheBruteForceListInAscendingOrder)
{
    ScopedJobQueue queue(3);
    std::vector<RendererEntry> entries;
    std::vector<AABB> bounds;
    MakeScene(1000, entries, bounds);
    std::vector<RendererEntry> intermediates;
    std::vector<AABB> intermediateBounds;
    MakeScene(37, intermediates, intermediateBounds);

    CullResults results;
    results.cullingParameters = MakeParameters();
    results.sources[kSourceSceneRenderers] = RendererSourceList{bounds.data(), entries.data(), entries.size()};
    results.sources[kSourceIntermediateRenderers] =
        RendererSourceList{intermediateBounds.data(), intermediates.data(), intermediates.size()};
    // Comes after the sources are set, since the lists are allocated for them; with empty sources
    // the index pointers stay null.
    results.AllocateVisibleIndices();
    ScheduleSceneCulling(results.rendererCullingFence, results, results.visibleIndices);
    // The jobs write into the lists and read the local vectors, so nothing may be read before this
    // wait.
    SyncFence(results.rendererCullingFence);

    const std::vector<int32_t> expected = BruteForce(results.cullingParameters, entries, bounds);
    // Both limits guard the comparison: a scene that was almost wholly dropped or wholly kept
    // would prove little.
    ASSERT_GT(expected.size(), 20u);
    ASSERT_LT(expected.size(), 900u);
    const VisibleIndexList& list = results.visibleIndices[kSourceSceneRenderers];
    EXPECT_EQ(expected, std::vector<int32_t>(list.indices, list.indices + list.size));
    const VisibleIndexList& small = results.visibleIndices[kSourceIntermediateRenderers];
    EXPECT_EQ(BruteForce(results.cullingParameters, intermediates, intermediateBounds),
              std::vector<int32_t>(small.indices, small.indices + small.size));
    EXPECT_EQ(0, results.visibleIndices[kSourceStaticOccluded].size);
    // Only the scene and intermediate sources were filled.
    EXPECT_EQ(2, CountNonEmptySourceLists(results.sources));
}

TEST(SceneCulling, WithoutWorkersTheSameListComesOut)
{
    std::vector<RendererEntry> entries;
    std::vector<AABB> bounds;
    MakeScene(600, entries, bounds);
    CullResults results;
    results.cullingParameters = MakeParameters();
    results.sources[kSourceSceneRenderers] = RendererSourceList{bounds.data(), entries.data(), entries.size()};
    results.AllocateVisibleIndices();
    ScheduleSceneCulling(results.rendererCullingFence, results, results.visibleIndices);
    // Without a queue the work is finished inside the call and the fence stays empty, so the list
    // is read without a sync.
    EXPECT_TRUE(results.rendererCullingFence.IsEmpty());
    const VisibleIndexList& list = results.visibleIndices[kSourceSceneRenderers];
    EXPECT_EQ(BruteForce(results.cullingParameters, entries, bounds),
              std::vector<int32_t>(list.indices, list.indices + list.size));
}

TEST(SceneCulling, EmptySourcesScheduleNothing)
{
    ScopedJobQueue queue(2);
    CullResults results;
    results.cullingParameters = MakeParameters();
    results.AllocateVisibleIndices();
    ScheduleSceneCulling(results.rendererCullingFence, results, results.visibleIndices);
    EXPECT_TRUE(results.rendererCullingFence.IsEmpty());
    for (const VisibleIndexList& list : results.visibleIndices)
    {
        EXPECT_EQ(nullptr, list.indices);
        EXPECT_EQ(0, list.size);
    }
}

TEST(SceneCulling, SphericalLayerDistanceAndLODMasks)
{
    std::vector<RendererEntry> entries(4);
    // The boxes are identical and lie inside the frustum, 29 to 31 in front of the camera, so only
    // the layer or the LOD mask can drop one.
    std::vector<AABB> bounds(4, AABB(Vector3f(0.0f, 0.0f, -30.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    for (RendererEntry& e : entries)
    {
        e.sceneCullingMask = kDefaultSceneCullingMask;
        e.renderer = kRenderer;
    }
    entries[1].layer = 5;              // 30 away, its layer reaches 20
    entries[2].packed = 1;             // LOD group 1: level 1 active
    entries[2].lodMask = 2;
    entries[3].packed = 1;
    entries[3].lodMask = 4;
    // Group 1 has mask 2. Entry 2 passes because 2 & 2 is not zero, entry 3 fails because 4 & 2 is
    // zero, and entry 0 has no group and passes.
    const uint8_t groupMasks[2] = {0, 2};
    const uint8_t* sets[1] = {groupMasks};
    const LODOutput lod = {sets, 1, nullptr};

    CullResults results;
    results.cullingParameters = MakeParameters();
    // This mode measures the layer distance from the camera's position and not along its axis. The
    // zero distances set next mean no limit: entries 0 and 2 are 30 away on layer 0 and are kept,
    // while entry 1 lies beyond its 20.
    results.cullingParameters.layerCull = 2;
    std::fill(results.cullingParameters.layerCullDistances, results.cullingParameters.layerCullDistances + kNumLayers,
              0.0f);
    results.cullingParameters.layerCullDistances[5] = 20.0f;
    results.lodMasks = &lod;
    results.sources[kSourceSceneRenderers] = RendererSourceList{bounds.data(), entries.data(), entries.size()};
    results.AllocateVisibleIndices();
    ScheduleSceneCulling(results.rendererCullingFence, results, results.visibleIndices);
    SyncFence(results.rendererCullingFence);
    const VisibleIndexList& list = results.visibleIndices[kSourceSceneRenderers];
    EXPECT_EQ((std::vector<int32_t>{0, 2}), std::vector<int32_t>(list.indices, list.indices + list.size));
}
