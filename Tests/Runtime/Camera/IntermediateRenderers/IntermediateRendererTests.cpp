/*
 * Tests how an intermediate renderer is set up, turned into a render node, kept in a list and
 * given light probe data. Each fixture saves the current hooks in SetUp, installs its own and puts
 * the saved ones back in TearDown. The hooks record references and sample positions in file-level
 * variables, which the tests compare with the expected values. That state outlives a single test,
 * so it has to be reset before use, in SetUp or for each table row.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Transform/TransformType.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Looked up as a substring of the recorded log, so the message for a refused add has to contain
// this text to the letter, line breaks included.
const char kLockedError[] =
    "Unable to add Renderer to the Scene after Culling.\nPossible cause: A Camera callback, such as OnPreRender, "
    "called Graphics.DrawMesh.\nSolution: If this is the cause, move the callback to earlier in the frame, to in "
    "OnPreCull, for example.";

// Retains minus releases for each sheet address. Reading an absent sheet through operator[]
// inserts 0, the same value as for a sheet that was fully released.
std::map<const ShaderPropertySheet*, int> s_SheetRefs;
int s_MaterialRefs;
int s_Destroyed;

class TrackedRenderer : public IntermediateRenderer
{
public:
    ~TrackedRenderer() override { ++s_Destroyed; }
};

// Reference counting done by the test, so every take and drop is visible.
class IntermediateRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_SheetRefs.clear();
        s_MaterialRefs = 0;
        s_Destroyed = 0;
        // Has to be read before the replacement below, or TearDown would restore the test's own
        // hooks.
        m_Saved = GetRenderNodeReferenceHooks();
        RenderNodeReferenceHooks hooks = {};
        hooks.retainPropertySheet = [](const ShaderPropertySheet* sheet) { ++s_SheetRefs[sheet]; };
        hooks.releasePropertySheet = [](const ShaderPropertySheet* sheet) { --s_SheetRefs[sheet]; };
        hooks.getPropertySheetHashes = [](const ShaderPropertySheet*, uint32_t& hash, uint32_t& hash2) {
            hash = 5;
            hash2 = 9;
        };
        hooks.acquireMaterial = [](const BaseRenderer& renderer, int32_t index, int32_t& queue) {
            ++s_MaterialRefs;
            // The cast holds because the renderers in these tests are all IntermediateRenderer
            // objects. Adding 1000 marks the queue as coming from this hook: material 77 gives
            // 1077.
            queue = static_cast<const IntermediateRenderer&>(renderer).GetMaterialID(index) + 1000;
            return reinterpret_cast<const SharedMaterialData*>(uintptr_t(0x1000));
        };
        hooks.releaseMaterial = [](const SharedMaterialData*) { --s_MaterialRefs; };
        SetRenderNodeReferenceHooks(hooks);
    }
    void TearDown() override { SetRenderNodeReferenceHooks(m_Saved); }

    // Makes a fake sheet address with no object behind it. It may be compared or used as a map
    // key, but not dereferenced.
    static const ShaderPropertySheet* Sheet(uintptr_t value) { return reinterpret_cast<const ShaderPropertySheet*>(value); }

    RenderNodeReferenceHooks m_Saved;
};

Matrix4x4f Translated(float x, float y, float z, float scale)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = scale;
    m.Get(1, 1) = scale;
    m.Get(2, 2) = scale;
    m.Get(0, 3) = x;
    m.Get(1, 3) = y;
    m.Get(2, 3) = z;
    return m;
}
} // namespace

// Layers 40 and -1 become 0 while 31 is kept. A box with an infinite or NaN component is stored as
// a zero box, both local and world. For the valid box, scale 2 and offset 10 give a centre x of 2
// * 1 + 10 = 12, and the extents double to (2, 4, 6).
TEST_F(IntermediateRendererTest, InitializeStoresLayerFlagsAndBounds)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int32_t layer;
        int32_t expectedLayer;
        AABB local;
        uint32_t shadows;
        bool receive;
        AABB expectedLocal;
        AABB expectedWorld;
    };
    const AABB zero(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    const AABB unit(Vector3f(1, 0, 0), Vector3f(1, 2, 3));
    const Case cases[] = {
        {40, 0, unit, 3, false, unit, AABB(Vector3f(12, 20, 30), Vector3f(2, 4, 6))},
        {-1, 0, unit, 0, true, unit, AABB(Vector3f(12, 20, 30), Vector3f(2, 4, 6))},
        {31, 31, AABB(Vector3f(0, inf, 0), Vector3f(1, 1, 1)), 2, true, zero, zero},
        {7, 7, AABB(Vector3f(0, 0, 0), Vector3f(1, nan, 1)), 1, false, zero, zero},
    };
    for (const Case& c : cases)
    {
        IntermediateRenderer renderer;
        renderer.Initialize(Translated(10, 20, 30, 2), c.local, 55, c.layer, c.shadows, c.receive);
        SCOPED_TRACE(c.layer);
        EXPECT_EQ(c.expectedLayer, renderer.GetLayer());
        EXPECT_EQ(55, renderer.GetMaterialID(4));
        EXPECT_EQ(12u, renderer.GetRendererType());
        EXPECT_EQ(c.shadows, renderer.GetShadowCastingMode());
        EXPECT_EQ(c.receive, (renderer.typeAndFlags & (1u << 8)) != 0);
        EXPECT_NE(0u, renderer.typeAndFlags & IntermediateRenderer::kIntermediateFlag);
        EXPECT_NE(0u, renderer.typeAndFlags & (1u << 18));
        EXPECT_EQ(kUniformScaleTransform, renderer.transformType);
        // Stored and expected boxes alternate, so the loop steps by 2 and compares i with i + 1,
        // local first and then world.
        const AABB* boxes[] = {&renderer.localBounds, &c.expectedLocal, &renderer.worldBounds, &c.expectedWorld};
        for (int i = 0; i < 4; i += 2)
        {
            EXPECT_EQ(boxes[i + 1]->center.x, boxes[i]->center.x);
            EXPECT_EQ(boxes[i + 1]->center.y, boxes[i]->center.y);
            EXPECT_EQ(boxes[i + 1]->center.z, boxes[i]->center.z);
            EXPECT_EQ(boxes[i + 1]->extent.x, boxes[i]->extent.x);
            EXPECT_EQ(boxes[i + 1]->extent.y, boxes[i]->extent.y);
            EXPECT_EQ(boxes[i + 1]->extent.z, boxes[i]->extent.z);
        }
    }
}

// Follows the sheet's reference count: 1 while only the renderer holds it, 2 once the node does
// too, 1 after the queue is cleared and 0 when the renderer is gone. The material is held by the
// node alone, so its count is 0 right after the clear.
TEST_F(IntermediateRendererTest, NodeHoldsOneMaterialTheSheetAndNoProbes)
{
    const ShaderPropertySheet* sheet = Sheet(0x2000);
    {
        RenderNodeQueue queue(kMemDynamicArray);
        queue.ResizeNodes(2);
        // Node 0 is empty; node 1 starts as garbage that the fill must overwrite.
        std::memset(queue.GetNodes(), 0, sizeof(RenderNode));
        std::memset(queue.GetNodes() + 1, 0xCD, sizeof(RenderNode));
        PageAllocatorCursor pages(queue.GetPages());
        IntermediateRenderer renderer;
        renderer.Initialize(Translated(0, 0, 0, 1), AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 77, 4, 1, true);
        renderer.SetCustomProperties(sheet);
        EXPECT_EQ(1, s_SheetRefs[sheet]);

        const RenderNodeAddRequest request = {0.25f, 1, &pages, nullptr};
        ASSERT_EQ(1, renderer.AddAsRenderNode(queue, request));
        const RenderNode& node = queue.GetNode(1);
        EXPECT_EQ(&renderer, node.renderer);
        EXPECT_EQ(4, node.layer);
        EXPECT_EQ(0.25f, node.lodFade);
        EXPECT_EQ(sheet, node.propertySheets);
        // The first hash is stored one bit up, so 5 becomes 10 with the lowest bit clear. The
        // second is stored unshifted.
        EXPECT_EQ(5u << 1, node.propertySheetsInfo);
        EXPECT_EQ(9u, node.propertySheetsInfo2);
        EXPECT_EQ(2, s_SheetRefs[sheet]);
        ASSERT_EQ(1, node.materialCount);
        EXPECT_EQ(1077, node.materials[0].customRenderQueue);
        // Bits 13 to 17 include the three-bit usage mode at bit 15. The 0xCD garbage had some of
        // them set, so a zero shows that the fill wrote them.
        EXPECT_EQ(0u, node.rendererFlags & (0x1Fu << 13));
        EXPECT_EQ(0xFFFF, node.lightProbeProxyVolumeIndex);
        EXPECT_EQ(-1, node.anchorProbeIndex);
        EXPECT_EQ(nullptr, node.customData);
        EXPECT_EQ(nullptr, node.drawNode);
        EXPECT_EQ(nullptr, node.cleanup);
        queue.Clear(false);
        EXPECT_EQ(1, s_SheetRefs[sheet]);
        EXPECT_EQ(0, s_MaterialRefs);
    }
    EXPECT_EQ(0, s_SheetRefs[sheet]);
}

// The list takes ownership even when it refuses: a failed Add deletes the renderer, so the caller
// must not use the pointer afterwards. The destroyed count is 1 after the refusal, still 1 after
// growing the list, and 3 once Resize(0) has deleted the two entries.
TEST_F(IntermediateRendererTest, LockedListRefusesWithTheErrorAndDestroysTheRenderer)
{
    const ShaderPropertySheet* sheet = Sheet(0x3000);
    IntermediateRenderers list;
    TrackedRenderer* kept = new TrackedRenderer();
    kept->Initialize(Translated(1, 2, 3, 1), AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 1, 0, 0, false);
    ASSERT_TRUE(list.Add(kept, 3));

    // Locks are counted. Two locks and one unlock leave the list closed, and the second unlock
    // further down opens it.
    list.Lock();
    list.Lock();
    list.Unlock();
    {
        TestLogRecorder log;
        TrackedRenderer* refused = new TrackedRenderer();
        refused->SetCustomProperties(sheet);
        EXPECT_FALSE(list.Add(refused, 4));
        EXPECT_NE(std::string::npos, log.Text().find(kLockedError));
    }
    EXPECT_EQ(1, s_Destroyed);
    EXPECT_EQ(0, s_SheetRefs[sheet]);
    ASSERT_EQ(1u, list.GetCount());
    EXPECT_EQ(kept, list.GetRenderer(0));

    list.Unlock();
    ASSERT_TRUE(list.Add(new TrackedRenderer(), 5));
    EXPECT_EQ(1.0f, list.GetBounds()[0].center.x);
    EXPECT_EQ(3.0f, list.GetBounds()[0].center.z);
    EXPECT_EQ(5, list.GetSceneHandle(1));

    list.Resize(10);
    EXPECT_EQ(1, s_Destroyed);
    EXPECT_EQ(kept, list.GetRenderer(0));
    list.Resize(0);
    EXPECT_EQ(3, s_Destroyed);
}

// The shadow mode fills the top two bits of the entry's flags: mode 3 gives 0xC0000000 and mode 2
// gives 0x80000000. Receiving shadows is on in each row but leaves no bit there.
TEST_F(IntermediateRendererTest, EntriesCarryTheSceneHandleLayerAndShadowMode)
{
    IntermediateRenderers list;
    const struct
    {
        int32_t layer;
        uint32_t shadows;
        SceneHandle handle;
    } cases[] = {{0, 0, 3}, {7, 3, 4}, {31, 2, 5}};
    for (const auto& c : cases)
    {
        TrackedRenderer* renderer = new TrackedRenderer();
        renderer->Initialize(Translated(0, 0, 0, 1), AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 1, c.layer, c.shadows,
                             true);
        ASSERT_TRUE(list.Add(renderer, c.handle));
    }
    for (size_t i = 0; i < 3; ++i)
    {
        const IntermediateRenderers::Entry& entry = list.GetEntries()[i];
        EXPECT_EQ(cases[i].handle, entry.sceneHandle) << i;
        EXPECT_EQ(list.GetRenderer(i), entry.renderer) << i;
        EXPECT_EQ(static_cast<uint32_t>(cases[i].layer), entry.layer) << i;
        EXPECT_EQ(cases[i].shadows << 30, entry.flags) << i;
    }
}

// The registry hands its lock on to the scene list, and it is counted there too: two
// SetLocked(true) calls need two SetLocked(false) calls before an add succeeds. Only the refused
// renderer is destroyed, so the count stays at 1.
TEST_F(IntermediateRendererTest, SceneListIsLockedWithTheRegistry)
{
    RendererRegistry registry;
    registry.SetLocked(true);
    registry.SetLocked(true);
    registry.SetLocked(false);
    {
        TestLogRecorder log;
        EXPECT_FALSE(registry.GetIntermediateRenderers().Add(new TrackedRenderer(), 0));
        EXPECT_NE(std::string::npos, log.Text().find(kLockedError));
    }
    EXPECT_EQ(1, s_Destroyed);
    registry.SetLocked(false);
    EXPECT_TRUE(registry.GetIntermediateRenderers().Add(new TrackedRenderer(), 0));
    EXPECT_EQ(1, s_Destroyed);
}

namespace
{
Vector3f s_SampledAt;
int32_t s_SampleHint;

class LightingDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Saved = GetRenderNodeLightingHooks();
        RenderNodeLightingHooks hooks = {};
        // Transform 9 is a known anchor at (5, 6, 7); any other id is not.
        hooks.getAnchorPosition = [](int32_t id, Vector3f& position) {
            // Written even for an unknown id, so a caller that ignored the false result would
            // sample at x = 5 and fail the rows that expect 1.
            position = Vector3f(5, 6, 7);
            return id == 9;
        };
        hooks.getProbeBounds = [](int32_t id, const AABB& bounds, AABB& out, int16_t& index, int16_t& second) {
            out = bounds;
            index = static_cast<int16_t>(id);
            second = 3;
        };
        hooks.interpolateLightProbes = [](const LightProbeContext*, const Vector3f& position, int32_t hint,
                                          LightProbeSample& sample) {
            s_SampledAt = position;
            s_SampleHint = hint;
            // 100 marks an interpolated sample and 200, in the next hook, a custom one, so the
            // index tells which path ran.
            sample.index = 100;
            return hint + 1;
        };
        hooks.getCustomProbeSample = [](const LightProbeContext*, LightProbeSample& sample) { sample.index = 200; };
        SetRenderNodeLightingHooks(hooks);
    }
    void TearDown() override { SetRenderNodeLightingHooks(m_Saved); }

    RenderNodeLightingHooks m_Saved;
};
} // namespace

// In these rows modes 1, 2 and 4 interpolate, at the anchor if it is known and otherwise at the
// centre of worldAABB: anchor 42 samples at x = 1. Mode 2 without a proxy volume falls back to
// mode 1. Mode 3 takes the custom sample and needs no position, and modes 0, 5 and 7 leave the
// sample alone.
TEST_F(LightingDataTest, UsageModeDecidesSamplingAndAnchorDecidesWhere)
{
    struct Case
    {
        uint32_t mode;
        int32_t anchor;
        int32_t proxyVolume;
        uint32_t expectedMode;
        int32_t expectedSample; // -1: untouched
        float expectedX;        // x of the sample position
    };
    const Case cases[] = {
        {1, 9, -1, 1, 100, 5},  {1, 0, -1, 1, 100, 1},  {1, 42, -1, 1, 100, 1}, {4, 9, -1, 4, 100, 5},
        {2, 0, -1, 1, 100, 1},  {2, 0, 6, 2, 100, 1},   {3, 9, -1, 3, 200, 0},  {0, 9, -1, 0, -1, 0},
        {5, 9, -1, 5, -1, 0},   {7, 0, -1, 7, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " anchor " << c.anchor);
        RenderNode node;
        std::memset(&node, 0, sizeof(node));
        node.worldAABB = AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
        // Bit 18 lies just above the three mode bits and must survive when the mode is rewritten.
        node.rendererFlags = (c.mode << 15) | 0x40000u;
        node.lightProbeSample.index = -1;
        s_SampledAt = Vector3f(0, 0, 0);
        s_SampleHint = -5;
        int32_t hint = 11;
        FillRenderNodeLightingData(c.anchor, hint, c.proxyVolume, nullptr, node);
        EXPECT_EQ(c.expectedMode, (node.rendererFlags >> 15) & 7u);
        EXPECT_EQ(0x40000u, node.rendererFlags & ~(7u << 15));
        EXPECT_EQ(c.expectedSample, node.lightProbeSample.index);
        EXPECT_EQ(c.expectedX, s_SampledAt.x);
        // Interpolation returns hint + 1, so 12 shows that the caller's hint was updated, and 11
        // that it was left alone.
        EXPECT_EQ(c.expectedSample == 100 ? 12 : 11, hint);
        if (c.expectedSample == 100)
        {
            EXPECT_EQ(11, s_SampleHint);
        }
        EXPECT_EQ(static_cast<uint16_t>(static_cast<int16_t>(c.proxyVolume)), node.lightProbeProxyVolumeIndex);
        // An unknown anchor such as 42 is passed on as 0, not as its own id.
        EXPECT_EQ(c.anchor == 9 ? 9 : 0, node.anchorProbeIndex);
        EXPECT_EQ(3, node.anchorProbeImportance);
    }
}
