#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/PerNodeLightCulling.h"
#include "Runtime/Camera/ReflectionProbeSceneData.h"
#include "Runtime/Camera/RenderLoops/ReflectionProbeBlend.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"

namespace
{
// One visible probe with its manager record; texture ids tell the probes apart.
struct ProbeSpec
{
    Vector3f center;
    Vector3f extents;
    int32_t importance;
    bool boxProjection;
};

struct ProbeScene
{
    ReflectionProbeSceneData data;
    dynamic_array<VisibleProbeData> visible{kMemTempAlloc};
    std::vector<int32_t> indices;

    explicit ProbeScene(const std::vector<ProbeSpec>& specs)
    {
        for (size_t i = 0; i < specs.size(); ++i)
        {
            ReflectionProbeRecord record = {};
            record.textureID = static_cast<uint32_t>(100 + i);
            record.importance = specs[i].importance;
            record.boxProjection = specs[i].boxProjection ? 1 : 0;
            record.localToWorld.SetTranslate(specs[i].center);
            data.records.push_back(record);
            data.boxes.push_back(ReflectionProbeBox{specs[i].center, specs[i].extents});
            VisibleProbeData probe = {};
            probe.probe = record;
            probe.bounds = AABB(specs[i].center, specs[i].extents);
            probe.index = i;
            probe.inView = true;
            visible.push_back(probe);
            indices.push_back(static_cast<int32_t>(i));
        }
    }

    RendererProbeBlendData Blend(const AABB& renderer, int32_t mode, int32_t explicitProbe = -1)
    {
        RendererProbeBlendData defaults = {};
        defaults.probes[0].textureID = 7;
        defaults.probes[1].textureID = 8;
        defaults.blendWeight = 1.0f;
        const RendererProbeBlendInput input = {mode, explicitProbe, 5, renderer};
        RendererProbeBlendData out;
        ComputeReflectionProbeBlend(defaults, visible, input, indices.data(), static_cast<int32_t>(indices.size()),
                                    out);
        return out;
    }
};

const Vector3f kUnit(0.5f, 0.5f, 0.5f); // a renderer of volume 1
} // namespace

TEST(ReflectionProbeBlendTest, ProbeChoiceAndWeight)
{
    struct Case
    {
        const char* what;
        std::vector<ProbeSpec> probes;
        int32_t mode;
        uint32_t first, second;
        float weight;
    };
    const Vector3f origin(0, 0, 0);
    const std::vector<Case> cases = {
        // Fully inside a small probe of importance 1, half inside a large one of importance 2.
        {"importance first", {{origin, Vector3f(1, 1, 1), 1, false}, {Vector3f(10.0f, 0, 0), Vector3f(10, 10, 10), 2, false}},
         1, 101, 100, 0.5f},
        // Equal importance and overlap: the nearer centre wins; neither box holds the other.
        {"nearer centre", {{Vector3f(0.6f, 0, 0), Vector3f(1, 1, 1), 1, false}, {Vector3f(-0.7f, 0, 0), Vector3f(1.1f, 1, 1), 1, false}},
         1, 100, 101, 0.5f},
        // One probe over half the renderer: blended with the skybox in mode 2, alone in mode 1.
        {"half, with skybox", {{Vector3f(1.0f, 0, 0), Vector3f(1, 1, 1), 1, false}}, 2, 100, 8, 0.5f},
        {"half, probes only", {{Vector3f(1.0f, 0, 0), Vector3f(1, 1, 1), 1, false}}, 1, 100, 8, 1.0f},
        // A probe that misses the renderer is no candidate: the defaults stand.
        {"no overlap", {{Vector3f(50.0f, 0, 0), Vector3f(1, 1, 1), 1, false}}, 1, 7, 8, 1.0f},
    };
    for (const Case& c : cases)
    {
        ProbeScene scene(c.probes);
        const RendererProbeBlendData out = scene.Blend(AABB(origin, kUnit), c.mode);
        EXPECT_EQ(c.first, out.probes[0].textureID) << c.what;
        EXPECT_EQ(c.second, out.probes[1].textureID) << c.what;
        EXPECT_FLOAT_EQ(c.weight, out.blendWeight) << c.what;
    }
}

TEST(ReflectionProbeBlendTest, BoxProjectedProbesStretchOverTheRendererAndNamedProbesStandAlone)
{
    // The named probe is box projected and far from the renderer: it is still used, in full, and its
    // box grows to reach the renderer.
    ProbeScene scene({{Vector3f(0.25f, 0, 0), Vector3f(1, 1, 1), 1, false}, {Vector3f(10.0f, 0, 0), Vector3f(1, 1, 1), 3, true}});
    const AABB renderer(Vector3f(0, 0, 0), kUnit);
    const RendererProbeBlendData named = scene.Blend(renderer, 1, 1);
    EXPECT_EQ(101u, named.probes[0].textureID);
    EXPECT_EQ(8u, named.probes[1].textureID);
    EXPECT_FLOAT_EQ(1.0f, named.blendWeight);
    EXPECT_FLOAT_EQ(-0.5f, named.probes[0].center.x - named.probes[0].extents.x);
    EXPECT_FLOAT_EQ(11.0f, named.probes[0].center.x + named.probes[0].extents.x);
    EXPECT_EQ(Vector4f(10.0f, 0, 0, 1.0f), named.probes[0].position);
    // A named probe the camera did not list leaves the renderer to the probes its bounds reach.
    const RendererProbeBlendData unlisted = scene.Blend(renderer, 1, 9);
    EXPECT_EQ(100u, unlisted.probes[0].textureID);
    EXPECT_EQ(8u, unlisted.probes[1].textureID);
}

TEST(ReflectionProbeBlendTest, OverlapVolumes)
{
    const AABB renderer(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FLOAT_EQ(2.0f, CalculateProbeOverlapVolume(renderer, AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1))));
    // Touching boxes intersect with the least volume; apart they do not.
    EXPECT_FLOAT_EQ(0.00001f, CalculateProbeOverlapVolume(renderer, AABB(Vector3f(2.0f, 0, 0), Vector3f(1, 1, 1))));
    EXPECT_FLOAT_EQ(-1.0f, CalculateProbeOverlapVolume(renderer, AABB(Vector3f(2.5f, 0, 0), Vector3f(1, 1, 1))));
}

// A node's pair comes from its own probe list when its usage asks for probes; otherwise, and for an
// empty list, from the snapshot's default block.
TEST(ReflectionProbeBlendTest, NodesTakeTheirListOrTheDefaultReflection)
{
    ProbeScene scene({{Vector3f(0, 0, 0), Vector3f(2, 2, 2), 1, false}});
    RendererSceneSnapshot snapshot(kMemTempAlloc);
    snapshot.reflectionProbeData = scene.data;
    snapshot.reflectionProbeData.defaults[0].textureID = 40;
    snapshot.reflectionProbeData.defaults[1].textureID = 41;
    for (const VisibleProbeData& probe : scene.visible)
        snapshot.probes.push_back(probe);
    // Node 0 lists the probe, node 1 lists nothing.
    snapshot.nodeProbes.indices.push_back(0);
    for (uint32_t offset : {0u, 1u, 1u})
        snapshot.nodeProbes.offsets.push_back(offset);
    struct Case
    {
        int32_t node;
        uint32_t usage;
        uint32_t first;
    };
    for (const Case& c : {Case{0, 1, 100}, Case{0, 0, 40}, Case{1, 1, 40}})
    {
        RenderNode node = {};
        node.rendererFlags = c.usage << RenderNode::kReflectionProbeUsageShift;
        node.anchorProbeIndex = -1;
        node.worldAABB = AABB(Vector3f(0, 0, 0), kUnit);
        RendererProbeBlendData out;
        GetRendererReflectionProbes(snapshot, MakeDefaultReflectionProbePair(snapshot.reflectionProbeData), node,
                                    c.node, out);
        EXPECT_EQ(c.first, out.probes[0].textureID) << c.node << " " << c.usage;
        EXPECT_EQ(41u, out.probes[1].textureID);
    }
}
