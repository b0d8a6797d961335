/*
 * Checks how render nodes are built from visible renderers, from PrepareRenderNodes through
 * FinishPrepareRenderNodes to Clear. Scene supplies the source arrays and index lists, and the
 * registered job writer or the renderer itself fills the nodes. Global hooks count material
 * references and cleanups, so a test can compare them with the number of nodes. The parameterized
 * tests run both without a job queue and with three workers. Every header obtained from the
 * prepare step is handed to the finish step before the queue is read.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <atomic>
#include <memory>
#include <set>
#include <vector>
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/Camera/FakeRenderer.h"

namespace
{
constexpr uint32_t kJobType = 1;
constexpr uint32_t kPlainType = 2;

// Atomic because the node writers that lead to these counters may run on several workers at once.
std::atomic<int> s_MaterialReferences{0};
std::atomic<int> s_Cleanups{0};
// Only its address is used, as a non-null material pointer that nothing here dereferences.
int s_MaterialStandIn;

const SharedMaterialData* AcquireMaterial(const BaseRenderer&, int32_t, int32_t& customRenderQueue)
{
    // The value is read back from the finished nodes, which shows that the hook's output reached
    // each material slot.
    customRenderQueue = 2000;
    ++s_MaterialReferences;
    return reinterpret_cast<const SharedMaterialData*>(&s_MaterialStandIn);
}
void ReleaseMaterial(const SharedMaterialData*)
{
    --s_MaterialReferences;
}
void CountCleanup(RenderNodeQueue&, uint32_t)
{
    ++s_Cleanups;
}

// The job writer of the test type: it skips renderers that are not ready.
void AddJobTypeNodes(RenderNodeBuildContext& context)
{
    // The type is read before the loop checks the range, so the writer must be entered with at
    // least one entry left. It handles one run of equal types and leaves position at the first
    // entry of another type or at end.
    const uint32_t type = context.GetRendererType();
    while (context.position < context.end && context.GetRendererType() == type)
    {
        const RendererEntry& entry = context.GetEntry();
        FakeRenderer& renderer = *static_cast<FakeRenderer*>(entry.renderer);
        if ((entry.packed & RendererEntry::kRemovalPending) == 0 && renderer.ready)
        {
            // writeIndex moves only for a written node, while position moves for every entry. A
            // job can therefore fill fewer nodes than its range holds, and the finished queue must
            // have no gaps from that.
            RenderNode& node = context.nodes[context.writeIndex++];
            FillRenderNodeBasicData(renderer, node, 0.0f);
            FillRenderNodeMaterials(renderer, context.pages, node);
            node.cleanup = &CountCleanup;
        }
        ++context.position;
    }
}

struct ScopedJobQueue
{
    // Zero workers creates no queue at all, which is how the same test body covers the path
    // without jobs. The destructor asks whether a queue exists for that reason.
    explicit ScopedJobQueue(int32_t workers)
    {
        if (workers > 0)
            CreateJobQueue("Job", "Worker", workers);
    }
    ~ScopedJobQueue()
    {
        if (JobQueueIsCreated())
            DestroyJobQueue();
    }
};

// Renderers in one source list, every one of them visible.
struct Scene
{
    // Entries keep raw pointers to the renderers. Holding them by unique_ptr keeps their addresses
    // fixed while this vector grows.
    std::vector<std::unique_ptr<FakeRenderer>> renderers;
    std::vector<RendererEntry> entries;
    std::vector<AABB> bounds;
    std::vector<int32_t> indices;
    VisibleIndexList lists[kVisibleListCount] = {};
    RendererSourceList sources[kVisibleListCount] = {};

    void Add(uint32_t type, bool ready = true, bool removalPending = false)
    {
        renderers.emplace_back(new FakeRenderer(type, 0, static_cast<int32_t>(renderers.size()) + 1));
        renderers.back()->ready = ready;
        // Two materials each, so the expected reference count is twice the node count.
        renderers.back()->materialCount = 2;
        RendererEntry entry = {};
        entry.renderer = renderers.back().get();
        entry.packed = removalPending ? uint32_t(RendererEntry::kRemovalPending) : 0u;
        entries.push_back(entry);
        bounds.push_back(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
        indices.push_back(static_cast<int32_t>(indices.size()));
    }
    // Stores raw pointers into the vectors, so call it after the last Add; a later Add could
    // reallocate them and leave the lists dangling.
    void Finish(int32_t list = kSourceSceneRenderers)
    {
        lists[list] = VisibleIndexList{indices.data(), static_cast<int32_t>(indices.size()),
                                       static_cast<int32_t>(indices.size())};
        sources[list] = RendererSourceList{bounds.data(), entries.data(), entries.size()};
    }
};

class RenderNodeQueueBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_MaterialReferences = 0;
        s_Cleanups = 0;
        SetRenderNodeReferenceHooks({nullptr, nullptr, nullptr, &AcquireMaterial, &ReleaseMaterial});
        // kPlainType is deliberately left unregistered, so its renderers take the main-thread
        // route.
        RegisterRendererNodeCallbacks(kJobType, &AddJobTypeNodes, &AddJobTypeNodes, nullptr, nullptr);
    }
    void TearDown() override
    {
        // Callbacks and hooks are global and outlive the fixture, so both are cleared for the
        // tests that follow.
        RegisterRendererNodeCallbacks(kJobType, nullptr, nullptr, nullptr, nullptr);
        SetRenderNodeReferenceHooks({});
    }

    // Expects each listed renderer exactly once among the contiguous renderer nodes.
    static void ExpectNodesFor(const RenderNodeQueue& queue, const std::set<const BaseRenderer*>& expected)
    {
        // Equal counts, membership and no repeats together prove an exact match. The count is
        // asserted first, but a failed ASSERT returns only from this helper and the calling test
        // goes on.
        ASSERT_EQ(expected.size(), queue.rendererNodeCount);
        std::set<const BaseRenderer*> seen;
        for (uint32_t i = 0; i < queue.rendererNodeCount; ++i)
        {
            const BaseRenderer* renderer = queue.GetNode(i).renderer;
            EXPECT_TRUE(expected.count(renderer) == 1) << "node " << i;
            EXPECT_TRUE(seen.insert(renderer).second) << "node " << i << " repeats a renderer";
        }
    }
};

// The parameter is the number of workers.
class RenderNodeQueueTest : public RenderNodeQueueBase, public ::testing::WithParamInterface<int32_t>
{
};
} // namespace

TEST_P(RenderNodeQueueTest, NodesAreContiguousWhenJobsWriteFewerThanTheirRange)
{
    ScopedJobQueue jobs(GetParam());
    Scene scene;
    std::set<const BaseRenderer*> expected;
    for (int i = 0; i < 1000; ++i)
    {
        // Whole runs of skipped renderers leave some jobs nearly empty.
        const bool ready = (i % 3) != 0 && !(i >= 300 && i < 420);
        // Of 1000 renderers, 334 are multiples of 3, and 80 of the others fall in 300 to 419. That
        // leaves 586 ready ones, so 586 nodes and 1172 material references.
        scene.Add(kJobType, ready);
        if (ready)
            expected.insert(scene.renderers.back().get());
    }
    scene.Finish();
    RenderNodeQueue queue(kMemTempJobAlloc);
    RenderNodePrepareHeader* header =
        PrepareRenderNodes(queue, scene.lists, scene.sources, nullptr, 0, 0, nullptr);
    ASSERT_NE(nullptr, header);
    EXPECT_TRUE(FinishPrepareRenderNodes(header, RenderNodeRequests{nullptr, 0}));
    ExpectNodesFor(queue, expected);
    EXPECT_EQ(queue.rendererNodeCount, queue.GetNodeCount());
    for (uint32_t i = 0; i < queue.rendererNodeCount; ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        ASSERT_EQ(2, node.materialCount);
        EXPECT_EQ(2000, node.materials[1].customRenderQueue);
    }
    EXPECT_EQ(static_cast<int>(expected.size()) * 2, s_MaterialReferences.load());
}

TEST_P(RenderNodeQueueTest, TypesWithoutCallbacksAreAddedOnTheMainThreadByTheRenderer)
{
    ScopedJobQueue jobs(GetParam());
    Scene scene;
    std::set<const BaseRenderer*> expected;
    for (int i = 0; i < 600; ++i)
    {
        // The type changes every seven renderers: 0 to 6 are job type, 7 to 13 plain. Writers thus
        // meet many short runs.
        const uint32_t type = (i / 7) % 2 == 0 ? kJobType : kPlainType;
        // Every eleventh entry from 0 to 594 is pending removal, 55 in all, so 545 nodes are
        // expected.
        const bool pending = i % 11 == 0;
        scene.Add(type, true, pending);
        if (!pending)
            expected.insert(scene.renderers.back().get());
    }
    // Spread over two lists so that the job ranges cross a list boundary.
    scene.Finish();
    scene.lists[kSourceSceneRenderers].size = 250;
    // The second list starts at element 250 of the shared index array and still holds the indices
    // 250 to 599. These count from the start of the whole scene, so the list needs the same source
    // arrays as the first.
    scene.lists[kSourceIntermediateRenderers] =
        VisibleIndexList{scene.indices.data() + 250, 350, 350};
    scene.sources[kSourceIntermediateRenderers] = scene.sources[kSourceSceneRenderers];
    RenderNodeQueue queue(kMemTempJobAlloc);
    EXPECT_TRUE(FinishPrepareRenderNodes(
        PrepareRenderNodes(queue, scene.lists, scene.sources, nullptr, 0, 0, nullptr), RenderNodeRequests{nullptr, 0}));
    ExpectNodesFor(queue, expected);
    int32_t byRenderer = 0;
    for (const auto& renderer : scene.renderers)
    {
        // Only the plain type goes through the renderer's own writer, and only when not being removed.
        byRenderer += renderer->mainThreadNodes;
        EXPECT_EQ(renderer->GetRendererType() == kPlainType && expected.count(renderer.get()) ? 1 : 0,
                  renderer->mainThreadNodes);
    }
    // Shows that the loop did not compare zeros alone.
    EXPECT_GT(byRenderer, 0);
}

INSTANTIATE_TEST_SUITE_P(Workers, RenderNodeQueueTest, ::testing::Values(0, 3));

namespace
{
class ExtraNodes : public IRenderNodeRequest
{
public:
    uint32_t GetNodeCount() const override { return 2; }
    // currentCount is the first free slot, and the return value is the new total. The nodes
    // written must match the number announced by GetNodeCount, since that number was passed to the
    // prepare step.
    uint32_t AddRenderNodes(RenderNodeQueue& queue, uint32_t currentCount, const LODOutput*, const LightProbeContext*,
                            PageAllocatorCursor&) override
    {
        for (uint32_t i = 0; i < 2; ++i)
        {
            RenderNode& node = queue.GetNodes()[currentCount + i];
            // Clears the whole node first, so that the fields not set here, pointers among them,
            // read as zero.
            std::memset(&node, 0, sizeof(node));
            node.nodeKind = RenderNode::kNodeKindBoundsInCustomData;
        }
        return currentCount + 2;
    }
};
} // namespace

TEST(RenderNodeQueue, NothingVisibleGivesNoHeader)
{
    VisibleIndexList lists[kVisibleListCount] = {};
    RendererSourceList sources[kVisibleListCount] = {};
    RenderNodeQueue queue(kMemTempJobAlloc);
    RenderNodePrepareHeader* header = PrepareRenderNodes(queue, lists, sources, nullptr, 0, 3, nullptr);
    EXPECT_EQ(nullptr, header);
    // A null header is accepted and reported as false, so callers can pass the prepare result
    // straight on.
    EXPECT_FALSE(FinishPrepareRenderNodes(header, RenderNodeRequests{nullptr, 0}));
    EXPECT_EQ(0u, queue.GetNodeCount());

    // Provider nodes alone still build a queue.
    ExtraNodes extra;
    IRenderNodeRequest* requests[] = {&extra};
    header = PrepareRenderNodes(queue, lists, sources, nullptr, extra.GetNodeCount(), 0, nullptr);
    ASSERT_NE(nullptr, header);
    EXPECT_TRUE(FinishPrepareRenderNodes(header, RenderNodeRequests{requests, 1}));
    EXPECT_EQ(2u, queue.rendererNodeCount);
    EXPECT_EQ(RenderNode::kNodeKindBoundsInCustomData, queue.GetNode(1).nodeKind);
}

TEST_F(RenderNodeQueueBase, ClearReleasesEveryReferenceAndKeepsMemoryOnlyWhenAsked)
{
    Scene scene;
    for (int i = 0; i < 300; ++i)
        scene.Add(kJobType);
    scene.Finish();
    RenderNodeQueue queue(kMemTempJobAlloc);
    // The same queue is used for both rounds, so the second round also shows that a queue cleared
    // with its memory kept can be filled again.
    for (bool keepMemory : {true, false})
    {
        FinishPrepareRenderNodes(PrepareRenderNodes(queue, scene.lists, scene.sources, nullptr, 0, 0, nullptr),
                                 RenderNodeRequests{nullptr, 0});
        ASSERT_EQ(300u, queue.GetNodeCount());
        EXPECT_EQ(600, s_MaterialReferences.load());
        EXPECT_GT(queue.GetPages().GetPageCount(), 0);
        // Reference counts fall back to zero by themselves, but cleanups only add up, so they are
        // reset in each round.
        s_Cleanups = 0;
        queue.Clear(keepMemory);
        EXPECT_EQ(0, s_MaterialReferences.load());
        EXPECT_EQ(300, s_Cleanups.load());
        EXPECT_EQ(0u, queue.GetNodeCount());
        EXPECT_EQ(0, queue.GetPages().GetPageCount());
        // The capacity must hold 300 nodes after the first round and fewer than 300 after the
        // second. The pages are given up in both.
        EXPECT_EQ(keepMemory, queue.GetNodeCapacity() >= 300u) << keepMemory;
    }
}
