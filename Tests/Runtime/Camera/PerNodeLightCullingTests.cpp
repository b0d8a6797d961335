/*
 * Runs per-node light and reflection probe culling over a few hand-placed boxes and checks which
 * lights or probes each node gets. FillNodes builds the queue, while NewState and PointRecord make
 * the lights that go into a VisibleLightSet. The schedule calls write their lists through jobs, so
 * the fence must be synced before anything is read. The result is a flat list plus offsets, one
 * more than there are nodes: node n owns the entries from offset n up to offset n + 1.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/PerNodeLightCulling.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Jobs/JobSystem.h"

namespace
{
// Ties the job queue to a test's scope. Declared first, it is destroyed last, after the node queue
// and the lists. Copying is deleted because a second owner would destroy the queue twice.
class ScopedNodeJobQueue
{
public:
    explicit ScopedNodeJobQueue(int32_t workers) { CreateJobQueue("Job", "Worker", workers); }
    ~ScopedNodeJobQueue() { DestroyJobQueue(); }
    ScopedNodeJobQueue(const ScopedNodeJobQueue&) = delete;
    ScopedNodeJobQueue& operator=(const ScopedNodeJobQueue&) = delete;
};

// Centers and layers run in parallel, so layers needs at least as many elements as centers. Each
// node gets a box of side 1, since the extents are 0.5.
void FillNodes(RenderNodeQueue& queue, const std::vector<Vector3f>& centers, const std::vector<int32_t>& layers)
{
    queue.ResizeNodes(static_cast<uint32_t>(centers.size()));
    queue.rendererNodeCount = static_cast<uint32_t>(centers.size());
    for (size_t i = 0; i < centers.size(); ++i)
    {
        RenderNode& node = queue.GetNodes()[i];
        node = RenderNode{};
        node.worldMatrix.SetTranslate(centers[i]);
        node.worldAABB = AABB(centers[i], Vector3f(0.5f, 0.5f, 0.5f));
        node.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        node.layer = layers[i];
        node.lightmapIndex = 0xFFFF;
        // With -1 a node picks its probes by overlap. The touching test overrides it on node 1 to
        // name a probe directly.
        node.anchorProbeIndex = -1;
        node.rendererFlags = 1u << RenderNode::kReflectionProbeUsageShift;
        node.reflectionProbeBounds = node.worldAABB;
    }
}

// The caller holds the reference and must call Release. Precalc runs last, when type, range, mask
// and position are all in place. The default mask has every bit set, so the light reaches all
// layers.
SharedLightState* NewState(int32_t type, const Vector3f& position, float range, uint32_t mask = 0xFFFFFFFFu)
{
    SharedLightState* light = VZ_NEW_ALIGNED(SharedLightState, kMemTempAlloc, 16)(kMemTempAlloc);
    light->m_Type = type;
    light->m_Range = range;
    light->m_CullingMask = mask;
    light->m_LocalToWorld.SetTranslate(position);
    light->Precalc();
    return light;
}

// A point record of the given group, as light culling would make it.
VisibleLightData PointRecord(SharedLightState& light, bool onScreen)
{
    VisibleLightData record = {};
    LightCullingPlane plane = {Vector3f(0, 0, -1), 0.0f, 100.0f, true, 0xFFFFFFFFu};
    LightCullingInfo info = {};
    info.nearDistance = 0.1f;
    info.farDistance = 100.0f;
    const LightScreenRect rects[2] = {{0, 0, 1, 1}, {0, 0, 0, 0}};
    MakeLocalLightData(plane, info, light, light.m_LocalToWorld.GetPosition(), light.m_Range, rects, false, onScreen,
                       1.0f, record);
    return record;
}

struct Lists
{
    PerNodeLightLists lights;
    std::vector<int32_t> Of(uint32_t node) const
    {
        std::vector<int32_t> out;
        // Offsets carry flag bits beside the position, so both ends are masked before use. Two
        // equal positions give an empty list.
        for (uint32_t e = lights.offsets[node] & kNodeLightOffsetMask; e < (lights.offsets[node + 1] & kNodeLightOffsetMask); ++e)
            out.push_back(lights.entries[e].lightIndex);
        return out;
    }
};
} // namespace

TEST(PerNodeLightCulling, MasksGroupsAndImportance)
{
    // Zero and three workers must give the same lists; the worker count is printed with the list
    // comparison of node 0.
    for (int workers : {0, 3})
    {
        ScopedNodeJobQueue jobs(workers);
        RenderNodeQueue queue(kMemTempAlloc);
        // Node 0 near both point lights, node 1 in layer 5, node 2 far from the point lights.
        FillNodes(queue, {Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(50, 0, 0)}, {0, 5, 0});
        // Bit 5 is cleared, so the sun skips node 1 in layer 5 and reaches the other two nodes.
        SharedLightState* sun = NewState(kLightDirectional, Vector3f(0, 0, 0), 0, ~(1u << 5));
        // With range 3 the point lights at x = 1 and x = -2 both reach the boxes at the origin,
        // but not node 2 at x = 50.
        SharedLightState* near = NewState(kLightPoint, Vector3f(1, 0, 0), 3.0f);
        SharedLightState* fading = NewState(kLightPoint, Vector3f(-2, 0, 0), 3.0f);
        VisibleLightSet set;
        VisibleLightData record;
        MakeDirectionalLightData(*sun, record);
        // The append order fixes the light indices: sun 0, near 1, fading 2. The counts describe
        // the groups in that same order, directional, on-screen point, off-screen point, and must
        // be kept in step with it.
        set.Append(record);
        set.directionalCount = 1;
        set.hasMainLight = true;
        set.Append(PointRecord(*near, true));
        set.pointCount = 1;
        set.Append(PointRecord(*fading, false));
        set.offScreenPointCount = 1;

        Lists lists;
        JobFence fence;
        ScheduleNodeLightCulling(1, queue, set, NodeLightCullingHooks{8, nullptr}, lists.lights, fence);
        SyncFence(fence);
        ASSERT_EQ(4u, lists.lights.offsets.size());
        // Directional first by importance, then the nearer point light, then the off-screen one.
        EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), lists.Of(0)) << workers;
        // The bit is set for node 0, which has point lights, and clear for node 2, which has only
        // the sun.
        EXPECT_NE(0u, lists.lights.offsets[0] & kNodeLightSecondGroupBit);
        // Layer 5 is outside the sun's mask; the point lights still reach it.
        EXPECT_EQ((std::vector<int32_t>{1, 2}), lists.Of(1));
        EXPECT_EQ((std::vector<int32_t>{0}), lists.Of(2));
        EXPECT_EQ(0u, lists.lights.offsets[2] & kNodeLightSecondGroupBit);
        // The closing offset is compared without a mask, so it must be free of flag bits. Here it
        // is 3 + 2 + 1 = 6.
        EXPECT_EQ(static_cast<uint32_t>(lists.lights.entries.size()), lists.lights.offsets[3]);
        // Entries 0 to 2 belong to node 0; the descending order is required within a node, not
        // across nodes.
        for (size_t e = 1; e < 3; ++e)
            EXPECT_GE(lists.lights.entries[e - 1].importance, lists.lights.entries[e].importance);
        sun->Release();
        near->Release();
        fading->Release();
    }
}

TEST(PerNodeLightCulling, WithoutLightsTheOffsetsAreStillSized)
{
    ScopedNodeJobQueue jobs(0);
    RenderNodeQueue queue(kMemTempAlloc);
    FillNodes(queue, {Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {0, 0});
    VisibleLightSet set;
    PerNodeLightLists lights;
    lights.offsets.push_back(77u); // stale lists of an earlier pass
    lights.entries.push_back(PerNodeLightEntry{3, 1.0f});
    JobFence fence;
    ScheduleNodeLightCulling(1, queue, set, NodeLightCullingHooks{8, nullptr}, lights, fence);
    SyncFence(fence);
    // Two nodes still need three offsets, all zero, so that a reader finds empty ranges and none
    // of the earlier contents.
    ASSERT_EQ(3u, lights.offsets.size());
    for (uint32_t offset : lights.offsets)
        EXPECT_EQ(0u, offset);
    EXPECT_TRUE(lights.entries.empty());

    PerNodeProbeLists probes;
    ScheduleNodeReflectionProbeCulling(queue, nullptr, 0, probes, fence);
    SyncFence(fence);
    ASSERT_EQ(3u, probes.offsets.size());
    EXPECT_TRUE(probes.indices.empty());
}

TEST(PerNodeLightCulling, ProbeWhoseBoundsOnlyTouchIsListed)
{
    ScopedNodeJobQueue jobs(2);
    RenderNodeQueue queue(kMemTempAlloc);
    FillNodes(queue, {Vector3f(0, 0, 0), Vector3f(10, 0, 0)}, {0, 0});
    // Probe 0 touches node 0's box face to face; probe 1 is apart from both.
    VisibleProbeData probes[2] = {};
    // The probe spans x from 0.5 to 2.5 and node 0 ends at 0.5, so the overlap has zero width and
    // still counts.
    probes[0].bounds = AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1));
    probes[0].index = 4;
    // Spanning x from 4 to 6, it misses node 0, which ends at 0.5, and node 1, which starts at
    // 9.5.
    probes[1].bounds = AABB(Vector3f(5, 0, 0), Vector3f(1, 1, 1));
    probes[1].index = 9;
    queue.GetNodes()[1].anchorProbeIndex = 9;
    PerNodeProbeLists lists;
    JobFence fence;
    ScheduleNodeReflectionProbeCulling(queue, probes, 2, lists, fence);
    SyncFence(fence);
    ASSERT_EQ(3u, lists.offsets.size());
    ASSERT_EQ(2u, lists.indices.size());
    // The lists hold positions in the probes array, 0 and 1, not the index fields 4 and 9. The
    // anchor, in contrast, is matched against the index field.
    EXPECT_EQ(0, lists.indices[lists.offsets[0]]);
    EXPECT_EQ(1u, lists.offsets[1]);
    // Node 1 names probe 9 by its anchor: only that one, whatever the overlap.
    EXPECT_EQ(1, lists.indices[lists.offsets[1]]);
}
