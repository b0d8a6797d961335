/*
 * Checks which two reflection cubes are bound at the moment a node draws, in the G-buffer job and
 * in the pre-pass base pass. The fixture fills a snapshot with one probe and adds two nodes whose
 * draw callbacks read the device's built-in textures. Each render helper feeds the same two
 * entries to its own pass, and the callbacks append to a file-wide list that the test then reads.
 * That list is emptied before each pass because the draws are counted per pass.
 */
#include <gtest/gtest.h>
#include <functional>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/PerNodeLightCulling.h"
#include "Runtime/Camera/RenderLoops/DeferredGBufferPass.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoopScratch.h"
#include "Runtime/Camera/RenderLoops/PrePassRenderLoop.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLoopTestSupport.h"

namespace
{
// The probe and the two defaults have three different IDs, so a failed check shows which cube was
// bound instead.
constexpr uint32_t kProbeTexture = 100;
constexpr uint32_t kDefaultTextures[2] = {40, 41};

// Per draw: the node and the two cubes its shaders would sample.
struct ProbeDraw
{
    uint32_t node;
    uint32_t cube0;
    uint32_t cube1;
};
std::vector<ProbeDraw> s_ProbeDraws;

// Has to run inside a draw callback: it reads the built-in values as they stand, and the set-up
// for the next node may replace them.
void RecordProbes(uint32_t node)
{
    const DeviceBuiltinValues& builtins = GetGfxDevice().GetBuiltinValues();
    s_ProbeDraws.push_back(ProbeDraw{node, builtins.textures[kShaderTexSpecCube0].textureID,
                                     builtins.textures[kShaderTexSpecCube1].textureID});
}

void DrawWithProbes(const RenderNodeQueue&, uint32_t nodeIndex, int32_t, void*)
{
    RecordProbes(nodeIndex);
}

// A pass may hand over several nodes at once. Recording each subset gives the same list as single
// draws would, so the test doesn't depend on batching.
void BatchWithProbes(const RenderNodeQueue&, const RenderNodeSubset* subsets, uint32_t count, void*)
{
    for (uint32_t i = 0; i < count; ++i)
        RecordProbes(subsets[i].nodeIndex);
}

// One culled cube probe around (0, 0, 5) that both nodes list; the node at x = 10 lies outside its
// box. The snapshot's default reflection block names its own cubes.
class ReflectionProbeBindingTest : public DeferredLoopTest
{
protected:
    void SetUp() override
    {
        DeferredLoopTest::SetUp();
        s_ProbeDraws.clear();
        // The probe is entered twice with the same data: as a record with its box, and below as a
        // culled probe. It is the first in both arrays, which is why the nodes refer to it as
        // index 0.
        ReflectionProbeRecord record = {};
        record.textureID = kProbeTexture;
        record.importance = 1;
        record.localToWorld.SetTranslate(Vector3f(0, 0, 5));
        m_Snapshot->reflectionProbeData.records.push_back(record);
        m_Snapshot->reflectionProbeData.boxes.push_back(ReflectionProbeBox{Vector3f(0, 0, 5), Vector3f(2, 2, 2)});
        for (int k = 0; k < 2; ++k)
            m_Snapshot->reflectionProbeData.defaults[k].textureID = kDefaultTextures[k];
        VisibleProbeData probe = {};
        probe.probe = record;
        probe.bounds = AABB(Vector3f(0, 0, 5), Vector3f(2, 2, 2));
        probe.inView = true;
        m_Snapshot->probes.push_back(probe);

        Shader& shader = MakeLightModeShader("Test/DeferredAndPrePass", {"DEFERRED", "PREPASSBASE"});
        SharedMaterialData* material = MakeMaterial(shader);
        m_Inside = AddNode(Vector3f(0, 0, 5), {{material, -1}});
        // Lists the probe just as the inside node does, so when it gets the default pair the
        // reason is the box and not a missing list entry.
        m_Outside = AddNode(Vector3f(10, 0, 5), {{material, -1}});
        for (uint32_t node : {m_Inside, m_Outside})
        {
            // Within this loop the name means the node, not the probe record above.
            RenderNode& record = m_Queue.GetNodes()[node];
            // Reflection-probe usage 1: blend probes.
            record.rendererFlags = 1u << RenderNode::kReflectionProbeUsageShift;
            record.drawNode = &DrawWithProbes;
            record.drawBatch = &BatchWithProbes;
            // An offset is where a node's run of probe indices begins, so it is taken before the
            // push. With the closing entry after the loop the offsets are {0, 1, 2}: the first
            // node owns 0 to 1, the second 1 to 2.
            m_Snapshot->nodeProbes.offsets.push_back(static_cast<uint32_t>(m_Snapshot->nodeProbes.indices.size()));
            m_Snapshot->nodeProbes.indices.push_back(0);
            DrawListEntry entry = {};
            entry.shader = &shader;
            entry.nodeIndex = node;
            entry.subShaderIndex = kNoReplacementSubShader;
            entry.renderQueue = 2000;
            entry.depth = 5.0f;
            m_List.push_back(entry);
        }
        m_Snapshot->nodeProbes.offsets.push_back(static_cast<uint32_t>(m_Snapshot->nodeProbes.indices.size()));
    }

    // Sets up by hand what the G-buffer job reads: the entries, an order that leaves them as they
    // are, a zero leftover mark for each, and one scratch whose range covers them.
    void RenderGBufferEntries()
    {
        Camera& camera = NewCamera(3, false);
        CameraLoopContext& context = MakeCameraContext(camera);
        DeferredRenderLoop* loop = VZ_NEW(DeferredRenderLoop, kMemTempJobAlloc)(context, kMemTempJobAlloc);
        // A failed ASSERT returns from this helper alone. The draw list then stays empty, and the
        // count check in the test stops it.
        ASSERT_EQ(0, loop->flags & DeferredRenderLoop::kDeferredReflections);
        for (const DrawListEntry& entry : m_List)
        {
            loop->entries.push_back(entry);
            // The size before the push is the next index, so two entries give the order 0, 1.
            loop->order.push_back(static_cast<uint32_t>(loop->order.size()));
            loop->leftoverMarks.push_back(0);
        }
        DeferredRenderLoopScratch* scratch =
            VZ_NEW(DeferredRenderLoopScratch, kMemTempJobAlloc)(GetDefaultPassContext(), context);
        scratch->endItem = static_cast<uint32_t>(m_List.size());
        RenderGBufferJob(*scratch, *loop);
        scratch->Release();
        loop->Release();
    }

    void RenderPrePassBaseEntries()
    {
        Camera& camera = NewCamera(2, false);
        CameraLoopContext& context = MakeCameraContext(camera);
        DrawList entries(kMemTempJobAlloc);
        entries.assign(m_List.begin(), m_List.end());
        PrePassLoopRecord record(context, entries);
        DrawList leftovers(kMemTempJobAlloc);
        bool leftoverReceiver = false;
        RenderPrePassBase(record, CameraTarget(), leftovers, leftoverReceiver);
        // Both nodes use a shader with a PREPASSBASE pass, so the base pass has no reason to hand
        // an entry back.
        EXPECT_TRUE(leftovers.empty());
    }

    uint32_t m_Inside = 0;
    uint32_t m_Outside = 0;
    DrawList m_List{kMemTempJobAlloc};
};

// Expects the cubes 100 and 41 for the inside node and 40 and 41 for the outside one, whichever
// pass draws them. Draws are matched by node and not by position, as both entries have the same
// depth.
TEST_F(ReflectionProbeBindingTest, ANodeInsideTheProbeSamplesItAndANodeOutsideTheDefaultPair)
{
    struct Case
    {
        const char* pass;
        std::function<void()> render;
    };
    const Case cases[] = {
        {"G-buffer without deferred reflections", [this] { RenderGBufferEntries(); }},
        {"pre-pass base", [this] { RenderPrePassBaseEntries(); }},
    };
    for (const Case& c : cases)
    {
        s_ProbeDraws.clear();
        c.render();
        ASSERT_EQ(2u, s_ProbeDraws.size()) << c.pass;
        for (const ProbeDraw& draw : s_ProbeDraws)
        {
            // A single probe covering the node fills the first slot; the second keeps the default.
            const uint32_t first = draw.node == m_Inside ? kProbeTexture : kDefaultTextures[0];
            EXPECT_EQ(first, draw.cube0) << c.pass << " node " << draw.node;
            EXPECT_EQ(kDefaultTextures[1], draw.cube1) << c.pass << " node " << draw.node;
        }
        // Two draws of one node would get through the loop above, so this makes sure that each
        // node drew once.
        EXPECT_NE(s_ProbeDraws[0].node, s_ProbeDraws[1].node) << c.pass;
    }
}
} // namespace
