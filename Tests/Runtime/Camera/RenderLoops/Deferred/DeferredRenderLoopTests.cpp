/*
 * Checks the deferred render path at three depths: the pure helpers (layer stencil table, entry
 * order), the classification step on a hand-built draw list, and whole camera renders through
 * DoDeferredRenderLoop and DoRenderLoop. The fixtures build on one another: the classify fixture
 * supplies shaders, materials and a list, the camera fixture adds an event hook, and the driver
 * fixture renders a scene snapshot. Results are read from what the run leaves behind: the leftover
 * list, recorded draws, global shader textures, device calls and s_Events. Hooks, installed loops
 * and that event list are process-wide, so tests clear or remove them.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/DeferredGBufferPass.h"
#include "Runtime/Camera/RenderLoops/DeferredLoopHooks.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoopScratch.h"
#include "Runtime/Camera/RenderLoops/MotionVectorRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopHooks.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Tests/Runtime/Camera/RenderLoops/Deferred/DeferredLoopTestSupport.h"

namespace
{
// Camera events in the order they ran. It sits at file scope because the hook that fills it gets
// no user pointer, so it outlives each test and has to be cleared before a run whose events are
// compared.
std::vector<int32_t> s_Events;
void RecordEvent(Camera&, int32_t event, RenderNodeQueue*)
{
    s_Events.push_back(event);
}

// Answers 0 for a global that was never set. Two missing textures would therefore compare equal,
// which is why the tests first require a target or an ID to exist before they match it against a
// global.
uint32_t GlobalTextureID(const char* name)
{
    const ShaderPropertySheet& globals = GetDefaultPassContext().GetProperties();
    const int offset = globals.FindTexture(FastPropertyName(name));
    return offset < 0 ? 0 : globals.GetTextureEntry(offset).textureID;
}

TEST(LayerStencilTableTest, FirstFourLayersOfTheMaskTakeBitsThreeDownToZero)
{
    DeferredLayerStencilTable table;
    // Five layers compete for four bits. Going up from the lowest layer, 2, 5, 9 and 12 take bits
    // 3, 2, 1 and 0, and layer 20 comes too late. It still counts, so the count is 5 and not 4.
    BuildLayerStencilTable(table, (1u << 2) | (1u << 5) | (1u << 9) | (1u << 12) | (1u << 20));
    EXPECT_EQ(5, table.count);
    // Pairs of layer and expected bit, where -1 means no bit. Layers 0 and 31 are the ends of the
    // table and are not in the mask, so they show that untouched slots hold -1 and not 0, which
    // would be a valid bit.
    const int32_t expected[][2] = {{2, 3}, {5, 2}, {9, 1}, {12, 0}, {20, -1}, {0, -1}, {31, -1}};
    for (const auto& e : expected)
        EXPECT_EQ(e[1], table.bits[e[0]]) << "layer " << e[0];
    // The lookup answers a mask and not an index: layer 2 has bit 3, and 1 << 3 is 8. For a layer
    // without a bit the stored -1 must turn into an empty mask instead of being used as a shift
    // count.
    EXPECT_EQ(8u, LayerStencilBitOf(table, 2));
    EXPECT_EQ(0u, LayerStencilBitOf(table, 20));
    // Layers outside 0..31 have no bit rather than reading past the table.
    EXPECT_EQ(0u, LayerStencilBitOf(table, 32));
    EXPECT_EQ(0u, LayerStencilBitOf(table, -1));
}

// Runs only the classification, on entries written by hand, so a test decides the lightmap index,
// layer and distance of each object without any culling or list building.
class DeferredLoopClassifyTest : public DeferredLoopTest
{
protected:
    void SetUp() override
    {
        DeferredLoopTest::SetUp();
        m_DeferredShader = &MakeLightModeShader("Test/Deferred", {"DEFERRED"});
        m_ForwardShader = &MakeLightModeShader("Test/Forward", {"FORWARDBASE"});
        m_Deferred = MakeMaterial(*m_DeferredShader);
        m_Forward = MakeMaterial(*m_ForwardShader);
    }

    // Adds one object twice over: as a node in m_Queue and as a list entry that points to it. The
    // lightmap index and layer live on the node, the shader and queue on the entry. The returned
    // node index is what tests compare with the leftovers.
    uint32_t Add(bool deferred, uint16_t lightmap, int32_t layer, float z)
    {
        const uint32_t node = AddNode(Vector3f(0, 0, z), {{deferred ? m_Deferred : m_Forward, -1}});
        m_Queue.GetNodes()[node].lightmapIndex = lightmap;
        m_Queue.GetNodes()[node].layer = layer;
        // Zeroing matters: the sort keys not set below stay equal between entries, so
        // EntryOrderKeys can change a single key and know that it alone decides.
        DrawListEntry entry = {};
        entry.shader = deferred ? m_DeferredShader : m_ForwardShader;
        entry.nodeIndex = node;
        entry.subShaderIndex = kNoReplacementSubShader;
        entry.renderQueue = 2000;
        entry.depth = z;
        m_List.push_back(entry);
        return node;
    }

    // Sorted, so a comparison does not depend on the order in which entries were left over.
    // Expected lists must be written in ascending node order for the same reason.
    static std::vector<uint32_t> Nodes(const DrawList& list)
    {
        std::vector<uint32_t> nodes;
        for (const DrawListEntry& entry : list)
            nodes.push_back(entry.nodeIndex);
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    }

    // Classifies the fixture's list as the loop does after its sort.
    DeferredRenderLoop* Classify(int32_t shadowMaskMode, bool mixedMainLight, uint32_t culledLayers, DrawList& leftovers)
    {
        CameraLoopContext& context = MakeContext(0);
        DeferredRenderLoop* loop = VZ_NEW(DeferredRenderLoop, kMemTempJobAlloc)(context, kMemTempJobAlloc);
        loop->entries.assign(m_List.begin(), m_List.end());
        // The identity order stands in for the sort, so position i in the loop's entries is also
        // position i in m_List.
        for (size_t i = 0; i < m_List.size(); ++i)
            loop->order.push_back(static_cast<uint32_t>(i));
        // The loop keeps a pointer to the caller's list and fills it during classification, so
        // that list has to exist before the call and is the place to read the leftovers from.
        loop->leftoverList = &leftovers;
        DeferredRenderLoopScratch* scratch =
            VZ_NEW(DeferredRenderLoopScratch, kMemTempJobAlloc)(GetDefaultPassContext(), context);
        scratch->shadowMaskMode = shadowMaskMode;
        scratch->mixedMainLight = mixedMainLight;
        PrepareDeferredEntries(*scratch, *loop, culledLayers);
        // The scratch serves the classification only and is released here. The loop goes to the
        // caller, who reads its marks, bounds and stencil table and then has to call Release on
        // it.
        scratch->Release();
        return loop;
    }

    Shader* m_DeferredShader = nullptr;
    Shader* m_ForwardShader = nullptr;
    SharedMaterialData* m_Deferred = nullptr;
    SharedMaterialData* m_Forward = nullptr;
    DrawList m_List{kMemTempJobAlloc};
};

TEST_F(DeferredLoopClassifyTest, LeftoverRulesOfTheShadowMaskAndMixedLightModes)
{
    // Three lightmap values among deferred-capable entries: 0xFFFF, an ordinary index, and 0xFFFE.
    // The last one separates the two rules below: it goes forward when the mask does not fit the
    // targets, but stays deferred under a mixed main light.
    const uint32_t plain = Add(true, 0xFFFF, 0, 5);
    const uint32_t baked = Add(true, 3, 0, 6);
    const uint32_t realtimeOnly = Add(true, 0xFFFE, 0, 7);
    const uint32_t forward = Add(false, 0xFFFF, 0, 8);
    struct Case
    {
        int32_t shadowMaskMode;
        bool mixed;
        std::vector<uint32_t> leftovers;
    };
    const Case cases[] = {
        {DeferredRenderLoopScratch::kShadowMaskNone, false, {forward}},
        {DeferredRenderLoopScratch::kShadowMaskTarget, false, {forward}},
        // Four targets cannot hold the mask: every lightmap index other than 0xFFFF goes forward.
        {DeferredRenderLoopScratch::kShadowMaskForward, false, {baked, realtimeOnly, forward}},
        // A mixed main light of mode 1: entries with a baked lightmap go forward.
        {DeferredRenderLoopScratch::kShadowMaskNone, true, {baked, forward}},
    };
    // Each case classifies the same four entries into a new list and a new loop, so leftovers and
    // marks of one mode cannot show up in the next.
    for (const Case& c : cases)
    {
        DrawList leftovers(kMemTempJobAlloc);
        DeferredRenderLoop* loop = Classify(c.shadowMaskMode, c.mixed, 0, leftovers);
        EXPECT_EQ(c.leftovers, Nodes(leftovers)) << c.shadowMaskMode << " " << c.mixed;
        // Marks are set for deferred-capable entries sent forward, so the G-buffer skips them.
        for (size_t i = 0; i < loop->entries.size(); ++i)
        {
            // Marks are indexed by entry position and the expected leftovers by node, so the node
            // has to be looked up through the entry.
            const uint32_t node = loop->entries[i].nodeIndex;
            const bool sentForward = std::count(c.leftovers.begin(), c.leftovers.end(), node) != 0;
            // The forward-only entry is a leftover in all four cases but must carry no mark. In
            // the third case, for example, baked and realtimeOnly are marked, while plain and
            // forward are not.
            EXPECT_EQ(sentForward && node != forward, (loop->leftoverMarks[i] & DeferredRenderLoop::kLeftoverMark) != 0)
                << node;
        }
        loop->Release();
    }
    (void)plain;
}

TEST_F(DeferredLoopClassifyTest, OnlyDeferredLayersThatLightsCullTakeStencilBits)
{
    // Layer 1 is culled but drawn forward only; layers 3..8 are deferred, 3 of them not culled.
    Add(false, 0xFFFF, 1, 5);
    for (int32_t layer : {3, 4, 5, 6, 7, 8})
        Add(true, 0xFFFF, layer, 6);
    // The mask holds layers 1 and 4 to 8. Layer 3 has deferred entries but is missing here, and
    // layer 1 is here but has no deferred entry, so each fails one of the two conditions for a
    // bit.
    const uint32_t culled = (1u << 1) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8);
    DrawList leftovers(kMemTempJobAlloc);
    DeferredRenderLoop* loop = Classify(DeferredRenderLoopScratch::kShadowMaskNone, false, culled, leftovers);
    const DeferredLayerStencilTable& table = loop->layerStencil;
    // Layers 4 to 8 remain, one more than there are bits. They take bits 3, 2, 1 and 0 in
    // ascending order, and layer 8 stays in the mask and in the count with -1.
    EXPECT_EQ(culled & ~(1u << 1), table.mask);
    EXPECT_EQ(5, table.count);
    EXPECT_EQ(-1, table.bits[1]);
    EXPECT_EQ(-1, table.bits[3]);
    EXPECT_EQ(3, table.bits[4]);
    EXPECT_EQ(2, table.bits[5]);
    EXPECT_EQ(1, table.bits[6]);
    EXPECT_EQ(0, table.bits[7]);
    EXPECT_EQ(-1, table.bits[8]);
    loop->Release();
}

TEST_F(DeferredLoopClassifyTest, ReceiversWithinShadowRangeGrowTheBoundsAndFlagLeftovers)
{
    const uint32_t near = Add(true, 0xFFFF, 0, 5);
    const uint32_t far = Add(true, 0xFFFF, 0, 900);
    const uint32_t forward = Add(false, 0xFFFF, 0, 6);
    // The flag is set on the nodes after they are added, because classification reads it from the
    // queue and not from the list entries.
    for (uint32_t node : {near, far, forward})
        m_Queue.GetNodes()[node].rendererFlags |= RenderNode::kReceiveShadows;
    DrawList leftovers(kMemTempJobAlloc);
    DeferredRenderLoop* loop = Classify(DeferredRenderLoopScratch::kShadowMaskNone, false, 0, leftovers);
    // Set by the forward entry, the only one of the three that is left over.
    EXPECT_TRUE(loop->leftoverReceiver);
    ASSERT_TRUE(loop->HasReceivers());
    // Nodes at z 5 and 6 with half extents 0.5; the one at 900 lies beyond the shadow distance.
    EXPECT_FLOAT_EQ(4.5f, loop->receiverBounds.minimum.z);
    // The upper edge comes from the forward node, 6 + 0.5, so leftovers grow the bounds just as
    // deferred entries do. With deferred entries alone it would be 5.5.
    EXPECT_FLOAT_EQ(6.5f, loop->receiverBounds.maximum.z);
    loop->Release();

    // The far node keeps its flag on purpose. Being out of range it must count neither as a
    // receiver nor towards the bounds, so both answers below turn false although one flagged
    // object remains.
    m_Queue.GetNodes()[near].rendererFlags = 0;
    m_Queue.GetNodes()[forward].rendererFlags = 0;
    // A second list is needed because the first already holds the leftover of the run above.
    DrawList none(kMemTempJobAlloc);
    loop = Classify(DeferredRenderLoopScratch::kShadowMaskNone, false, 0, none);
    EXPECT_FALSE(loop->leftoverReceiver);
    EXPECT_FALSE(loop->HasReceivers());
    loop->Release();
}

TEST_F(DeferredLoopClassifyTest, EntryOrderKeys)
{
    // Two entries alike in every key. A case changes one property of a, of b or of b's node, and
    // aFirst tells which entry must then come first.
    const uint32_t a = Add(true, 0xFFFF, 0, 5);
    const uint32_t b = Add(true, 0xFFFF, 0, 5);
    RenderNode& nb = m_Queue.GetNodes()[b];
    DrawListEntry ea = m_List[0];
    DrawListEntry eb = m_List[1];
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to this plain function pointer. The node is passed by
        // reference into the queue, since static batching and lightmaps are compared there.
        void (*change)(DrawListEntry&, DrawListEntry&, RenderNode&);
        bool aFirst;
    };
    // In the first case -1 read as unsigned is the largest possible value, so a moves behind b,
    // whose value is 0. A signed comparison would put it in front. The material key sorts
    // ascending, 0 before 7, and the instancing key the other way round, 7 before 0.
    const Case cases[] = {
        {"sorting value unsigned", [](DrawListEntry& x, DrawListEntry&, RenderNode&) { x.sortingValue = -1; }, false},
        {"queue", [](DrawListEntry& x, DrawListEntry&, RenderNode&) { x.renderQueue = 1999; }, true},
        {"static batched first", [](DrawListEntry&, DrawListEntry&, RenderNode& n) { n.staticBatchSubMeshCount = 1; }, false},
        {"lightmaps", [](DrawListEntry&, DrawListEntry&, RenderNode& n) { n.lightmapIndex = 0; }, false},
        {"material key", [](DrawListEntry& x, DrawListEntry&, RenderNode&) { x.materialSortKey = 7; }, false},
        {"instancing key descending", [](DrawListEntry& x, DrawListEntry&, RenderNode&) { x.instancingKey = 7; }, true},
        {"nearer first", [](DrawListEntry& x, DrawListEntry&, RenderNode&) { x.distanceKey = 1.0f; }, true},
    };
    for (const Case& c : cases)
    {
        DrawListEntry x = ea;
        DrawListEntry y = eb;
        // The entries are copied for each case but the node is shared, so the two fields a case
        // may have changed are put back first. Otherwise the static batching case would decide
        // those after it.
        nb.staticBatchSubMeshCount = 0;
        nb.lightmapIndex = 0xFFFF;
        c.change(x, y, nb);
        EXPECT_EQ(c.aFirst, DeferredEntryLess(m_Queue, false, x, y)) << c.what;
        // The swapped call must give the opposite answer, which catches a comparison that answers
        // true both ways and would break a sort.
        EXPECT_EQ(!c.aFirst, DeferredEntryLess(m_Queue, false, y, x)) << c.what;
    }
    // The coarse distance byte decides before batching only with distance sorting.
    DrawListEntry x = ea;
    DrawListEntry y = eb;
    x.distanceKey = 1.0f;
    y.distanceKey = 1e30f;
    // The material keys, 0 for y and 9 for x, speak for y, while the distance keys speak for x.
    // The same pair therefore gives opposite answers when only the distance sorting argument
    // changes.
    y.materialSortKey = 0;
    x.materialSortKey = 9;
    EXPECT_TRUE(DeferredEntryLess(m_Queue, true, x, y));
    EXPECT_FALSE(DeferredEntryLess(m_Queue, false, x, y));
    (void)a;
}

// Runs the complete loop for a camera, using the same hand-built list as the classification tests,
// and records the camera events it raises.
class DeferredLoopCameraTest : public DeferredLoopClassifyTest
{
protected:
    void SetUp() override
    {
        DeferredLoopClassifyTest::SetUp();
        RenderLoopHooks hooks = {};
        hooks.runCameraEvent = &RecordEvent;
        SetRenderLoopHooks(hooks);
        // The list may still hold events of an earlier test, and some tests here compare it as a
        // whole.
        s_Events.clear();
    }
    void TearDown() override
    {
        // The hooks are global, so an empty set goes back in before the base fixture is torn down.
        SetRenderLoopHooks(RenderLoopHooks{});
        DeferredLoopClassifyTest::TearDown();
    }

    struct Outputs
    {
        RenderTexture* depth = nullptr;
        RenderTexture* depthNormals = nullptr;
        // Starts as true, the opposite of what the tests expect, so a false afterwards proves that
        // the loop wrote it.
        bool flag = true;
    };
    Outputs Run(Camera& camera, CullResults& results, DrawList& leftovers)
    {
        CameraLoopContext& context = MakeCameraContext(camera);
        // Entries hold node indices only, so the context must point to the queue that Add filled
        // for them to resolve to the right objects.
        context.nodeQueue = &m_Queue;
        context.opaqueList.assign(m_List.begin(), m_List.end());
        Outputs out;
        DoDeferredRenderLoop(context, context.opaqueList, leftovers, results, out.depth, out.depthNormals, out.flag);
        return out;
    }
};

TEST_F(DeferredLoopCameraTest, WithoutTheShadingMaterialNothingIsDrawnOrLeftOver)
{
    Add(true, 0xFFFF, 0, 5);
    Add(false, 0xFFFF, 0, 6);
    // No deferred shader was installed before this, which is the condition under test.
    Camera& camera = NewCamera(3, false);
    CullResults results;
    DrawList leftovers(kMemTempJobAlloc);
    RecordedDraws().clear();
    const Outputs out = Run(camera, results, leftovers);
    EXPECT_EQ(nullptr, out.depth);
    EXPECT_EQ(nullptr, out.depthNormals);
    // The two texture pointers start as null and would pass untouched. The flag shows that the
    // outputs are written even when the loop gives up.
    EXPECT_FALSE(out.flag);
    // Even the forward-only entry is not handed on, so this case differs from a loop that merely
    // finds nothing deferred to draw.
    EXPECT_TRUE(leftovers.empty());
    EXPECT_TRUE(RecordedDraws().empty());
    EXPECT_TRUE(s_Events.empty());
}

TEST_F(DeferredLoopCameraTest, FourTargetShadowMaskDeviceSendsLightmappedEntriesForward)
{
    // The target limit and the local shadow mask set on the visible lights below act together:
    // with four targets there is no room for a mask target, which gives the same leftovers as the
    // kShadowMaskForward case of the classification test.
    GetGraphicsCapsForUpdate().maxRenderTargets = 4;
    InstallBuiltinShader(kBuiltinShaderDeferred, "Hidden/Test-DeferredShading", {"ALWAYS", "ALWAYS"});
    const uint32_t plain = Add(true, 0xFFFF, 0, 5);
    const uint32_t baked = Add(true, 3, 0, 6);
    const uint32_t realtimeOnly = Add(true, 0xFFFE, 0, 7);
    const uint32_t forward = Add(false, 0xFFFF, 0, 8);
    Camera& camera = NewCamera(3, false);
    CullResults results;
    results.visibleLights.localShadowmask = true;
    DrawList leftovers(kMemTempJobAlloc);
    RecordedDraws().clear();
    const Outputs out = Run(camera, results, leftovers);

    EXPECT_EQ((std::vector<uint32_t>{baked, realtimeOnly, forward}), Nodes(leftovers));
    // Has to stop the test when it fails, because the next line reads the first draw.
    ASSERT_FALSE(RecordedDraws().empty());
    EXPECT_EQ(plain, RecordedDraws()[0].nodeIndex);
    for (const RecordedNodeDraw& draw : RecordedDraws())
        EXPECT_EQ(plain, draw.nodeIndex);
    // Target 0 stands for the depth texture; the targets are published in order; LDR resolves the
    // accumulation target (target 3) in the final pass.
    Object* target0 = m_Stack.FindBuiltinTemporary(kGBufferTarget0Type);
    Object* target3 = m_Stack.FindBuiltinTemporary(kGBufferTarget3Type);
    ASSERT_NE(nullptr, target0);
    ASSERT_NE(nullptr, target3);
    EXPECT_EQ(target0, out.depth);
    EXPECT_FALSE(out.flag);
    EXPECT_EQ(static_cast<RenderTexture*>(target0)->GetTextureID(), GlobalTextureID("_CameraGBufferTexture0"));
    EXPECT_EQ(static_cast<RenderTexture*>(target3)->GetTextureID(), GlobalTextureID("_CameraGBufferTexture3"));
    EXPECT_EQ(static_cast<RenderTexture*>(target3)->GetTextureID(), GlobalTextureID("_LightBuffer"));
    // Targets 0 to 3 use up the device's four, so no fifth may have been requested.
    EXPECT_EQ(nullptr, m_Stack.FindBuiltinTemporary(kGBufferTarget4Type));
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6, 7, 8, 9}), s_Events);
    // Off the OpenGL back end the camera target's own depth is what shaders sample.
    ASSERT_NE(nullptr, CameraTarget());
    const uint32_t depthID = CameraTarget()->GetDepthSamplingTextureID().m_ID;
    // Without this check a missing depth texture would pass, since GlobalTextureID also answers 0
    // for an unset global.
    EXPECT_NE(0u, depthID);
    EXPECT_EQ(depthID, GlobalTextureID("_CameraDepthTexture"));
    EXPECT_EQ(depthID, GlobalTextureID("_LastCameraDepthTexture"));
}

TEST_F(DeferredLoopCameraTest, HDRCameraAccumulatesIntoItsTargetWithoutFinalPass)
{
    InstallBuiltinShader(kBuiltinShaderDeferred, "Hidden/Test-DeferredShading", {"ALWAYS", "ALWAYS"});
    Add(true, 0xFFFF, 0, 5);
    Camera& camera = NewCamera(3, true);
    CullResults results;
    DrawList leftovers(kMemTempJobAlloc);
    // Read before the run, since the check below is that the global keeps its value, whatever that
    // was, and not that it is unset.
    const uint32_t lightBufferBefore = GlobalTextureID("_LightBuffer");
    Run(camera, results, leftovers);
    ASSERT_NE(nullptr, CameraTarget());
    // The camera target itself is published in the slot of target 3, so no temporary texture of
    // that type may exist. The events are still the same six as in the LDR case.
    EXPECT_EQ(CameraTarget()->GetTextureID(), GlobalTextureID("_CameraGBufferTexture3"));
    EXPECT_EQ(nullptr, m_Stack.FindBuiltinTemporary(kGBufferTarget3Type));
    // No resolve: the light buffer global is not touched.
    EXPECT_EQ(lightBufferBefore, GlobalTextureID("_LightBuffer"));
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6, 7, 8, 9}), s_Events);
}

class RenderingPathTest : public DeferredLoopTest
{
protected:
    void SetUp() override
    {
        DeferredLoopTest::SetUp();
        InstallDeferredRenderLoops();
    }
    void TearDown() override
    {
        RemoveDeferredRenderLoops();
        DeferredLoopTest::TearDown();
    }
};

TEST_F(RenderingPathTest, DeferredPathsNeedMemoryAndMoreThanThreeColourTargets)
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.shaderCaps |= 0x80u;
    struct Case
    {
        int32_t targets;
        int32_t memoryMB;
        int32_t path2;
        int32_t path3;
    };
    // Path 2 depends on memory only: with three targets it stays 2, while path 3 falls back to 1.
    // With 449 MB both fall back even with eight targets. A memory size of 0 does not count as too
    // little, so both paths remain.
    const Case cases[] = {{4, 2048, 2, 3}, {3, 2048, 2, 1}, {8, 449, 1, 1}, {8, 0, 2, 3}};
    for (const Case& c : cases)
    {
        caps.maxRenderTargets = c.targets;
        caps.FinishSetup(kGfxRendererOpenGLES3x, c.memoryMB);
        Camera& camera = NewCamera(2, false);
        EXPECT_EQ(c.path2, camera.GetRenderingPath()) << c.targets << " " << c.memoryMB;
        camera.SetRenderingPath(3);
        EXPECT_EQ(c.path3, camera.GetRenderingPath()) << c.targets << " " << c.memoryMB;
        // Orthographic cameras never take a deferred path.
        camera.SetOrthographic(true);
        // The camera still asks for path 3 here, so in the rows where that was granted a moment
        // ago only the projection changes the answer to 1.
        EXPECT_EQ(1, camera.GetRenderingPath());
    }
}
} // namespace

namespace
{
// Goes through DoRenderLoop with a context built from the snapshot, so the choice of loop and the
// forward drawing of leftovers are covered as well. Objects must be added to the snapshot's main
// queue; the fixture's own list is not used.
class DeferredDriverTest : public DeferredLoopCameraTest
{
protected:
    // One camera render of the snapshot's queue through the driver; answers the drawn nodes.
    std::vector<uint32_t> Render(int32_t path, int32_t depthTextureMode = 0, bool clearStencilAfterLighting = false)
    {
        Camera& camera = NewCamera(path, false);
        camera.SetDepthTextureMode(depthTextureMode);
        camera.SetClearStencilAfterLightingPass(clearStencilAfterLighting);
        CullResults results;
        // Starts empty, is filled by CreateCameraLoopContext and must be given back to
        // ReleaseCameraLoopContext once the render is done.
        CameraRenderLoop holder = {nullptr, nullptr, nullptr};
        CreateCameraLoopContext(&camera, m_Snapshot, holder);
        // Cleared on each call, so a test may render several times and gets the draws and events
        // of the last render only.
        RecordedDraws().clear();
        s_Events.clear();
        DoRenderLoop(holder, path, results, nullptr);
        ReleaseCameraLoopContext(holder);
        std::vector<uint32_t> drawn;
        for (const RecordedNodeDraw& draw : RecordedDraws())
            drawn.push_back(draw.nodeIndex);
        return drawn;
    }
    // Later events are cut off, so a test can compare the leading ones alone. The min keeps the
    // range valid when fewer events ran, and the shorter result then fails the comparison instead
    // of reading past the end.
    std::vector<int32_t> FirstEvents(size_t count) const
    {
        return std::vector<int32_t>(s_Events.begin(), s_Events.begin() + std::min(count, s_Events.size()));
    }
};

TEST_F(DeferredDriverTest, DeferredPathsRunTheirLoopsThenTheLeftoversForward)
{
    InstallBuiltinShader(kBuiltinShaderDeferred, "Hidden/Test-DeferredShading", {"ALWAYS", "ALWAYS"});
    // Has passes for both deferred paths but none for forward drawing, so this object vanishes
    // whenever the driver falls back to forward.
    Shader& both = MakeLightModeShader("Test/DeferredAndPrePass", {"DEFERRED", "PREPASSBASE", "PREPASSFINAL"});
    const uint32_t deferred = AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 4), {{MakeMaterial(both), -1}});
    const uint32_t forward = AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 6), {{m_Forward, -1}});

    // Without the installed loops the driver draws every path forward.
    EXPECT_EQ((std::vector<uint32_t>{forward}), Render(3));
    EXPECT_EQ((std::vector<int32_t>{10, 11}), FirstEvents(2));

    InstallDeferredRenderLoops();
    CameraServices services = GetCameraServices();
    // Answers yes for every path, so this check cannot turn a deferred path down. The rest of the
    // services is kept by copying the current set first.
    services.supportsRenderingPath = [](int32_t) { return true; };
    SetCameraServices(services);
    EXPECT_EQ((std::vector<uint32_t>{deferred, forward}), Render(3));
    EXPECT_EQ((std::vector<int32_t>{4, 5, 6, 7, 8, 9, 10, 11}), FirstEvents(8));
    // The light pre-pass draws its base and final passes; without the legacy deferred material no
    // light is drawn (no lighting events) and objects get no dynamic light.
    EXPECT_EQ((std::vector<uint32_t>{deferred, deferred, forward}), Render(2));
    EXPECT_EQ((std::vector<int32_t>{4, 5, 8, 9, 10, 11}), FirstEvents(6));
    // These loops were installed by the test and not by its fixture, so it removes them itself.
    // The first render above relies on none being installed.
    RemoveDeferredRenderLoops();
}
} // namespace

namespace
{
TEST_F(DeferredDriverTest, ForwardDrawnObjectsJoinTheDepthNormalsTextureAfterTheLeftoversAndTheTransparentList)
{
    // A subshader of one untagged pass with these subshader tags.
    const auto TaggedShader = [](const std::vector<std::pair<const char*, const char*>>& tags) {
        SerializedShader serialized;
        SerializedSubShader subShader;
        subShader.m_Passes.push_back(PlainPass("P"));
        for (const auto& tag : tags)
            subShader.m_Tags.tags[ShaderTagNameToID(tag.first)] = ShaderTagNameToID(tag.second);
        serialized.m_SubShaders.push_back(subShader);
        return serialized;
    };
    InstallBuiltinShader(kBuiltinShaderDeferred, "Hidden/Test-DeferredShading", {"ALWAYS", "ALWAYS"});
    Shader& combine = MakeLightModeShader("Hidden/Internal-CombineDepthNormals", {"ALWAYS"});
    // Registers the shader under its name with the script mapper, so that a lookup by that name
    // can find it.
    m_Mapper->AddShader(combine.GetInstanceID(), core::string("Hidden/Internal-CombineDepthNormals"));
    // The depth-normals shader has a subshader for both render types.
    SerializedShader depthNormals = TaggedShader({{"RenderType", "Opaque"}});
    // Replacement picks a subshader by its RenderType tag, so a shader with only the opaque one
    // could not draw the transparent object a second time.
    depthNormals.m_SubShaders.push_back(TaggedShader({{"RenderType", "Transparent"}}).m_SubShaders[0]);
    m_Graphics->GetBuiltinShaderSettingsForUpdate(kBuiltinShaderDepthNormals).m_Shader =
        MakeShader("Hidden/Test-DepthNormals", depthNormals).GetInstanceID();

    Shader& deferredShader = MakeLightModeShader("Test/Deferred", {"DEFERRED"});
    const uint32_t deferred = AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 4), {{MakeMaterial(deferredShader), -1}});
    // Without a deferred pass: a leftover.
    Shader& forwardShader = MakeShader("Test/ForwardOpaque", TaggedShader({{"RenderType", "Opaque"}}));
    const uint32_t forward = AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 6), {{MakeMaterial(forwardShader), -1}});
    Shader& transparentShader =
        MakeShader("Test/Transparent", TaggedShader({{"RenderType", "Transparent"}, {"Queue", "Transparent"}}));
    const uint32_t transparent =
        AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 8), {{MakeMaterial(transparentShader), -1}});

    InstallDeferredRenderLoops();
    CameraServices services = GetCameraServices();
    services.supportsRenderingPath = [](int32_t) { return true; };
    SetCameraServices(services);
    // The expected nodes are in draw order, as Render does not sort them. A node listed twice was
    // drawn by its own shader and again for the depth-normals texture; the deferred one appears
    // once in both cases.
    struct Case
    {
        int32_t path;
        int32_t depthTextureMode;
        std::vector<uint32_t> drawn;
    };
    // The deferred object is in the texture through the loop's own combine; the forward-drawn ones are
    // drawn once more with the depth-normals shader: the leftover after the leftovers, the transparent
    // object after the transparent list. A camera that asks for no depth-normals gets neither.
    for (const Case& c : {Case{3, kDepthTextureModeDepthNormals, {deferred, forward, forward, transparent, transparent}},
                          Case{3, 0, {deferred, forward, transparent}}})
        EXPECT_EQ(c.drawn, Render(c.path, c.depthTextureMode)) << c.path << " " << c.depthTextureMode;
    RemoveDeferredRenderLoops();
}
} // namespace

namespace
{
TEST_F(DeferredDriverTest, CamerasThatAskClearTheStencilOnceTheLightsAreDrawn)
{
    InstallBuiltinShader(kBuiltinShaderDeferred, "Hidden/Test-DeferredShading", {"ALWAYS", "ALWAYS"});
    Shader& both = MakeLightModeShader("Test/DeferredAndPrePass", {"DEFERRED", "PREPASSBASE", "PREPASSFINAL"});
    AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 4), {{MakeMaterial(both), -1}});
    InstallDeferredRenderLoops();
    CameraServices services = GetCameraServices();
    services.supportsRenderingPath = [](int32_t) { return true; };
    SetCameraServices(services);
    // Covers both deferred paths with the setting off and on, so a clear that happens regardless
    // of the setting would fail too.
    for (int32_t path : {3, 2})
        for (bool clear : {false, true})
        {
            // Forgets the calls of the previous combination, otherwise its clears would be counted
            // again.
            m_Device.ClearCalls();
            Render(path, 0, clear);
            size_t stencilClears = 0;
            // Walks the recorded clears by index until there is none left. Only those whose
            // arguments match the text exactly are counted, so other clears of the same render do
            // not matter. With the setting on there must be exactly one.
            for (size_t i = 0; m_Device.FindCall("Clear", i) != nullptr; ++i)
                stencilClears += m_Device.FindCall("Clear", i)->arguments == "4,{},1,0" ? 1 : 0;
            EXPECT_EQ(clear ? 1u : 0u, stencilClears) << path << " " << clear;
        }
    RemoveDeferredRenderLoops();
}
} // namespace

namespace
{
// The fog setting as seen at the moment of each draw. Checking it after the render would not do,
// because the loop has put it back by then.
std::vector<bool> s_FogAtDraw;
void RecordFogDraw(const RenderNodeQueue&, uint32_t, int32_t, void*)
{
    s_FogAtDraw.push_back(GetRenderSettingsPtr()->GetUseFog());
}
// Adds one value for each node of the batch, so the result has the same length whether the object
// is drawn alone or through a batch.
void RecordFogBatch(const RenderNodeQueue&, const RenderNodeSubset*, uint32_t count, void*)
{
    for (uint32_t i = 0; i < count; ++i)
        s_FogAtDraw.push_back(GetRenderSettingsPtr()->GetUseFog());
}

TEST_F(DeferredDriverTest, DeferredShadingLeftoversDrawWithoutFogAndThePrePassKeepsIt)
{
    RenderSettings* settings = static_cast<RenderSettings*>(
        Produce(RenderSettings::GetStaticType(), RenderSettings::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    settings->ResetFields();
    // Makes this object the current render settings, so that the loop and the recording callbacks
    // can look at the same one.
    SetManagerPtrInContext(ManagerContext::kRenderSettings, settings);
    settings->SetUseFog(true);
    InstallBuiltinShader(kBuiltinShaderDeferred, "Hidden/Test-DeferredShading", {"ALWAYS", "ALWAYS"});
    const uint32_t forward = AddNodeTo(m_Snapshot->mainQueue, Vector3f(0, 0, 6), {{m_Forward, -1}});
    // Both entry points of the node are replaced, so the fog state is recorded whichever of them
    // the forward loop uses.
    m_Snapshot->mainQueue.GetNodes()[forward].drawNode = &RecordFogDraw;
    m_Snapshot->mainQueue.GetNodes()[forward].drawBatch = &RecordFogBatch;
    InstallDeferredRenderLoops();
    CameraServices services = GetCameraServices();
    services.supportsRenderingPath = [](int32_t) { return true; };
    SetCameraServices(services);

    for (int32_t path : {3, 2})
    {
        s_FogAtDraw.clear();
        Render(path);
        // A list with a single value, so it also requires exactly one draw: false for path 3 and
        // true for path 2.
        EXPECT_EQ(std::vector<bool>{path == 2}, s_FogAtDraw) << path;
        // Switching fog off for the leftovers must not outlast the render, or everything drawn
        // afterwards would lose it.
        EXPECT_TRUE(settings->GetUseFog()) << path;
    }
    RemoveDeferredRenderLoops();
    // The pointer is global, so it is reset to null to keep later tests from finding these
    // settings.
    SetManagerPtrInContext(ManagerContext::kRenderSettings, nullptr);
}
} // namespace
