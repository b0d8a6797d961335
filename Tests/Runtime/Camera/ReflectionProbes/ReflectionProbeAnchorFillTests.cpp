/*
 * Checks that render nodes take their probe anchor data from what the anchor manager worked out at
 * its last update on the main thread. A test renderer type is registered with the node queue, and
 * its callback fills nodes the same way as the direct calls do. Two process-wide functions are
 * replaced for each test: the light probe interpolation, which then reports the position it was
 * given, and the cube probe query, which counts its calls by thread. The tests change the scene,
 * call StepFrame to bring manager indices and cached anchors up to date, and then fill nodes.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/ReflectionProbe.h"
#include "Runtime/Camera/ReflectionProbeAnchorManager.h"
#include "Runtime/Camera/ReflectionProbes.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/RendererEntry.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
constexpr uint32_t kAnchoredType = 12;

// A renderer that names a probe anchor and samples light probes (usage mode 1).
class AnchoredRenderer : public BaseRenderer
{
public:
    AnchoredRenderer(int32_t instanceID, const AABB& bounds) : BaseRenderer(kAnchoredType), m_InstanceID(instanceID)
    {
        worldBounds = bounds;
        // The light probe usage mode sits in the three bits from bit 15 up; they are cleared
        // before 1 is written, so the other flags stay as they were.
        typeAndFlags = (typeAndFlags & ~(7u << 15)) | (1u << 15);
    }
    int32_t AddAsRenderNode(RenderNodeQueue&, const RenderNodeAddRequest&) override { return -1; }
    int32_t GetLayer() const override { return 0; }
    int32_t GetInstanceID() const override { return m_InstanceID; }

    // Instance ID of the anchor. While it is set the manager must hold one reference for this
    // renderer, so change it through SetAnchor.
    int32_t anchor = 0;
    int32_t lightProbeHint = -1;

private:
    int32_t m_InstanceID;
};

void FillNode(AnchoredRenderer& renderer, RenderNode& node)
{
    FillRenderNodeBasicData(renderer, node, 0.0f);
    FillRenderNodeLightingData(renderer.anchor, renderer.lightProbeHint, -1, nullptr, node);
}

void AddAnchoredNodes(RenderNodeBuildContext& context)
{
    // The callback takes the whole run of entries of its own type and stops at the first of
    // another type or at the end. Position and write index must both advance, one node for each
    // entry, because they live in the context shared with the caller.
    while (context.position < context.end && context.GetRendererType() == kAnchoredType)
    {
        FillNode(*static_cast<AnchoredRenderer*>(context.GetEntry().renderer), context.nodes[context.writeIndex++]);
        ++context.position;
    }
}

// The sample carries the position it was taken at, so the node shows which anchor answer it used.
int32_t SamplePosition(const LightProbeContext*, const Vector3f& position, int32_t hint, LightProbeSample& sample)
{
    sample.weights[0] = position.x;
    sample.weights[1] = position.y;
    sample.weights[2] = position.z;
    return hint;
}

// Set in SetUp; a lookup from a thread with another ID counts as one from a worker.
std::thread::id s_MainThread;
// The query the manager had before the swap. CountingQuery forwards to it, so it must be set
// before CountingQuery is installed.
AnchorCubeProbeQuery s_EngineQuery = nullptr;
// Atomic because CountingQuery could be called from several workers at once.
std::atomic<int> s_MainThreadLookups{0};
std::atomic<int> s_OtherThreadLookups{0};

bool CountingQuery(int32_t anchorInstanceID, int16_t& managerIndex, int16_t& importance)
{
    if (std::this_thread::get_id() == s_MainThread)
        ++s_MainThreadLookups;
    else
        ++s_OtherThreadLookups;
    return s_EngineQuery(anchorInstanceID, managerIndex, importance);
}

// What a node of this renderer should carry, worked out from the scene on the main thread.
struct Expected
{
    AABB probeBounds;
    int16_t probeIndex;
    int16_t importance;
    Vector3f samplePosition;
};

// Reads the live objects rather than the manager, so the answer doesn't depend on the cache under
// test. Without an anchor, index and importance are -1 and the bounds are the renderer's own. With
// a probe that has a manager index on the anchor's object, its index and importance are used and
// the bounds stay. With an anchor but no such probe, the bounds keep their extent and move to the
// anchor. Call it after StepFrame, which renumbers the probes.
Expected ExpectedFor(const AnchoredRenderer& renderer)
{
    const AABB& bounds = renderer.worldBounds;
    Expected expected = {bounds, -1, -1, bounds.center};
    // A destroyed anchor's ID no longer resolves to an object, which leads to the result without
    // an anchor.
    Object* object = InstanceIDToObject(renderer.anchor);
    Transform* anchor = object != nullptr && object->Is<Transform>() ? static_cast<Transform*>(object) : nullptr;
    if (anchor == nullptr)
        return expected;
    expected.samplePosition = anchor->GetPosition();
    const ReflectionProbe* probe = anchor->GetGameObject().QueryComponent<ReflectionProbe>();
    if (probe != nullptr && probe->GetManagerIndex() != -1)
    {
        expected.probeIndex = static_cast<int16_t>(probe->GetManagerIndex());
        expected.importance = probe->GetImportance();
    }
    else
        expected.probeBounds.center = anchor->GetPosition();
    return expected;
}

Vector3f SampledAt(const RenderNode& node)
{
    const float* weights = node.lightProbeSample.weights;
    return Vector3f(weights[0], weights[1], weights[2]);
}

void ExpectNode(const Expected& expected, const RenderNode& node)
{
    EXPECT_EQ(expected.probeIndex, node.anchorProbeIndex);
    EXPECT_EQ(expected.importance, node.anchorProbeImportance);
    EXPECT_EQ(expected.probeBounds.center, node.reflectionProbeBounds.center);
    EXPECT_EQ(expected.probeBounds.extent, node.reflectionProbeBounds.extent);
    EXPECT_EQ(expected.samplePosition, SampledAt(node));
}

class ReflectionProbeAnchorFillTest : public CameraRenderingTest
{
protected:
    void SetUp() override
    {
        CameraRenderingTest::SetUp();
        ASSERT_NE(nullptr, GetReflectionProbeAnchorManagerPtr());
        s_MainThread = std::this_thread::get_id();
        s_MainThreadLookups = 0;
        s_OtherThreadLookups = 0;
        s_EngineQuery = ReflectionProbeAnchorManager::GetCubeProbeQuery();
        ASSERT_NE(nullptr, s_EngineQuery);
        ReflectionProbeAnchorManager::SetCubeProbeQuery(&CountingQuery);
        RenderNodeLightingHooks hooks = GetRenderNodeLightingHooks();
        hooks.interpolateLightProbes = &SamplePosition;
        SetRenderNodeLightingHooks(hooks);
        RegisterRendererNodeCallbacks(kAnchoredType, &AddAnchoredNodes, &AddAnchoredNodes, nullptr, nullptr);
    }
    void TearDown() override
    {
        RegisterRendererNodeCallbacks(kAnchoredType, nullptr, nullptr, nullptr, nullptr);
        RenderNodeLightingHooks hooks = GetRenderNodeLightingHooks();
        hooks.interpolateLightProbes = nullptr;
        SetRenderNodeLightingHooks(hooks);
        // An ASSERT that fails in SetUp skips the rest of it but not TearDown, so the query is put
        // back only if the counting one was installed.
        if (ReflectionProbeAnchorManager::GetCubeProbeQuery() == &CountingQuery)
            ReflectionProbeAnchorManager::SetCubeProbeQuery(s_EngineQuery);
        // Releases the reference each renderer still holds, also for anchors that were destroyed,
        // before the fixture's own TearDown runs.
        for (const std::unique_ptr<AnchoredRenderer>& renderer : m_Renderers)
            Anchors().RemoveAnchorReference(renderer->anchor);
        CameraRenderingTest::TearDown();
    }

    static ReflectionProbeAnchorManager& Anchors() { return *GetReflectionProbeAnchorManagerPtr(); }

    // A cube probe on the anchor's object when importance is above 0.
    static Transform& NewAnchor(const Vector3f& position, int16_t importance)
    {
        GameObject& gameObject = importance > 0 ? CreateGameObject("Anchor", "Transform", "ReflectionProbe", nullptr)
                                                : CreateGameObject("Anchor", "Transform", nullptr);
        if (importance > 0)
            gameObject.QueryComponent<ReflectionProbe>()->SetImportance(importance);
        Transform& transform = *gameObject.QueryComponent<Transform>();
        transform.SetPosition(position);
        return transform;
    }

    AnchoredRenderer& NewRenderer(const AABB& bounds, int32_t anchor)
    {
        // Instance IDs start at 1 and follow the order of creation, so the renderer with ID n is
        // m_Renderers[n - 1].
        m_Renderers.emplace_back(new AnchoredRenderer(static_cast<int32_t>(m_Renderers.size()) + 1, bounds));
        SetAnchor(*m_Renderers.back(), anchor);
        return *m_Renderers.back();
    }

    // As a renderer in the scene does when its anchor is set.
    static void SetAnchor(AnchoredRenderer& renderer, int32_t anchor)
    {
        // A new renderer has anchor 0, for which the manager keeps no entry, so its first release
        // has nothing to drop.
        Anchors().RemoveAnchorReference(renderer.anchor);
        Anchors().AddAnchorReference(anchor);
        renderer.anchor = anchor;
    }

    // The frame's steps before culling: the probe manager renumbers its probes, then the anchors update.
    static void StepFrame()
    {
        // The probes come first: the anchors' update relies on the manager indices that this call
        // assigns.
        GetReflectionProbes().Update();
        UpdateReflectionProbeAnchors();
    }

    // Held by pointer so that references returned by NewRenderer stay valid when the vector grows.
    std::vector<std::unique_ptr<AnchoredRenderer>> m_Renderers;
};
} // namespace

TEST_F(ReflectionProbeAnchorFillTest, DestroyedAnchorIsNoAnchorAndAReplacementsProbeIsUsedAfterTheNextUpdate)
{
    Transform& first = NewAnchor(Vector3f(4, 0, 0), 3);
    // A second probe stays in the scene, so the -1 after the first is destroyed shows that the
    // node doesn't fall back to another probe.
    NewAnchor(Vector3f(-4, 0, 0), 2);
    AnchoredRenderer& renderer = NewRenderer(AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3)), first.GetInstanceID());
    StepFrame();
    RenderNode node;
    FillNode(renderer, node);
    EXPECT_EQ(first.GetGameObject().QueryComponent<ReflectionProbe>()->GetManagerIndex(), node.anchorProbeIndex);
    EXPECT_NE(-1, node.anchorProbeIndex);
    EXPECT_EQ(3, node.anchorProbeImportance);
    // With a probe on the anchor the bounds stay with the renderer; only the light probe sample is
    // taken at the anchor.
    EXPECT_EQ(Vector3f(1, 0, 0), node.reflectionProbeBounds.center);
    EXPECT_EQ(Vector3f(4, 0, 0), SampledAt(node));

    // The renderer still names the destroyed anchor: its node is that of a renderer without one.
    DestroyObjectInternal(&first.GetGameObject());
    StepFrame();
    FillNode(renderer, node);
    EXPECT_EQ(-1, node.anchorProbeIndex);
    EXPECT_EQ(-1, node.anchorProbeImportance);
    EXPECT_EQ(Vector3f(1, 0, 0), node.reflectionProbeBounds.center);
    EXPECT_EQ(Vector3f(1, 2, 3), node.reflectionProbeBounds.extent);
    EXPECT_EQ(Vector3f(1, 0, 0), SampledAt(node));

    Transform& replacement = NewAnchor(Vector3f(0, 0, 9), 5);
    SetAnchor(renderer, replacement.GetInstanceID());
    StepFrame();
    FillNode(renderer, node);
    const ReflectionProbe& probe = *replacement.GetGameObject().QueryComponent<ReflectionProbe>();
    EXPECT_EQ(probe.GetManagerIndex(), node.anchorProbeIndex);
    EXPECT_NE(-1, node.anchorProbeIndex);
    EXPECT_EQ(5, node.anchorProbeImportance);
    EXPECT_EQ(Vector3f(1, 0, 0), node.reflectionProbeBounds.center);
    EXPECT_EQ(Vector3f(0, 0, 9), SampledAt(node));

    // The node reads the answer of the last update, not the object: a probe switched off between
    // frames is still this frame's probe until the next update drops it.
    const int16_t probeIndex = node.anchorProbeIndex;
    replacement.GetGameObject().QueryComponent<ReflectionProbe>()->SetEnabled(false);
    FillNode(renderer, node);
    EXPECT_EQ(probeIndex, node.anchorProbeIndex);
    StepFrame();
    FillNode(renderer, node);
    EXPECT_EQ(-1, node.anchorProbeIndex);
    // The anchor itself is still alive and tracked, so without its probe the bounds now move to it
    // and keep their extent.
    EXPECT_EQ(Vector3f(0, 0, 9), node.reflectionProbeBounds.center);
    EXPECT_EQ(Vector3f(1, 2, 3), node.reflectionProbeBounds.extent);
}

TEST_F(ReflectionProbeAnchorFillTest, WorkerFillsReadOnlyTheAnswersOfTheMainThreadUpdate)
{
    ASSERT_FALSE(JobQueueIsCreated());
    struct Workers
    {
        // Tied to a local object, so the queue is destroyed also when an ASSERT returns early.
        // Declared first, it outlives the node queues made in the loop.
        Workers() { CreateJobQueue("Job", "Worker", 4); }
        ~Workers() { DestroyJobQueue(); }
    } workers;
    constexpr int kRenderers = 1000;
    constexpr int kAnchors = 60;
    constexpr int kFrames = 6;
    // Every other anchor carries a cube probe, so destroying anchors renumbers the probes left.
    std::vector<Transform*> anchors;
    auto newAnchor = [](int n) {
        // Even numbers get a cube probe with importance 1 to 5, odd numbers none: n = 4 gives 5, n
        // = 7 gives 0.
        return &NewAnchor(Vector3f(float(n), float(n % 7), 0), n % 2 == 0 ? int16_t(1 + n % 5) : int16_t(0));
    };
    int made = 0;
    for (; made < kAnchors; ++made)
        anchors.push_back(newAnchor(made));
    // Sixteen or seventeen renderers share each anchor, so one entry carries many references.
    for (int r = 0; r < kRenderers; ++r)
        NewRenderer(AABB(Vector3f(float(r), 1, 2), Vector3f(1, 1, 1)), anchors[r % kAnchors]->GetInstanceID());

    std::vector<AABB> bounds;
    std::vector<RendererEntry> entries;
    std::vector<int32_t> indices;
    for (const std::unique_ptr<AnchoredRenderer>& renderer : m_Renderers)
    {
        RendererEntry entry = {};
        entry.renderer = renderer.get();
        entries.push_back(entry);
        bounds.push_back(renderer->worldBounds);
        indices.push_back(static_cast<int32_t>(indices.size()));
    }
    VisibleIndexList lists[kVisibleListCount] = {};
    RendererSourceList sources[kVisibleListCount] = {};
    lists[kSourceSceneRenderers] = VisibleIndexList{indices.data(), kRenderers, kRenderers};
    sources[kSourceSceneRenderers] = RendererSourceList{bounds.data(), entries.data(), entries.size()};

    for (int frame = 0; frame < kFrames; ++frame)
    {
        if (frame > 0)
        {
            // Between frames: some anchors are destroyed (their renderers keep naming them), some
            // renderers move to fresh anchors, and a few anchors move.
            for (int a = frame % 6; a < kAnchors; a += 6)
            {
                DestroyObjectInternal(&anchors[a]->GetGameObject());
                // The number goes on counting, so the new anchor's position and whether it has a
                // probe can differ from those of the one it replaces. In frame 1, slot 1 gets
                // number 60 and with it a probe, which number 1 did not have.
                anchors[a] = newAnchor(made++);
            }
            for (int r = frame; r < kRenderers; r += 4)
                SetAnchor(*m_Renderers[r], anchors[(r + frame) % kAnchors]->GetInstanceID());
            for (int a = 1; a < kAnchors; a += 9)
                anchors[a]->SetPosition(Vector3f(0, float(frame), float(a)));
        }
        StepFrame();
        std::vector<Expected> expected;
        for (const std::unique_ptr<AnchoredRenderer>& renderer : m_Renderers)
        {
            expected.push_back(ExpectedFor(*renderer));
            // The manager's answer on the main thread is the one the workers must read.
            AABB probeBounds;
            int16_t probeIndex = 0, importance = 0;
            Anchors().GetProbeBounds(renderer->anchor, renderer->worldBounds, probeBounds, probeIndex, importance);
            ASSERT_EQ(expected.back().probeIndex, probeIndex);
            ASSERT_EQ(expected.back().probeBounds.center, probeBounds.center);
        }

        RenderNodeQueue queue(kMemTempJobAlloc);
        RenderNodePrepareHeader* header = PrepareRenderNodes(queue, lists, sources, nullptr, 0, 0, nullptr);
        ASSERT_NE(nullptr, header);
        FinishPrepareRenderNodes(header, RenderNodeRequests{nullptr, 0});
        ASSERT_EQ(uint32_t(kRenderers), queue.rendererNodeCount);
        for (uint32_t i = 0; i < queue.rendererNodeCount; ++i)
        {
            const RenderNode& node = queue.GetNode(i);
            SCOPED_TRACE(testing::Message() << "frame " << frame << " renderer " << node.instanceID);
            // Looked up by instance ID, so the check doesn't rely on the order of the nodes in the
            // queue.
            ExpectNode(expected[static_cast<size_t>(node.instanceID - 1)], node);
        }
    }
    // Shows that the counting query was in use; without it the zero for the other threads would
    // prove nothing.
    EXPECT_GT(s_MainThreadLookups.load(), 0);
    EXPECT_EQ(0, s_OtherThreadLookups.load());
}
