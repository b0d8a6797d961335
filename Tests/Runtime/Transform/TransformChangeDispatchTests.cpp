/*
 * Exercises the dispatch that tells registered systems which transform nodes changed. A system is
 * one bit in a 64-bit mask. Each node keeps an interest mask and a changed mask, and its hierarchy
 * keeps combined versions of both. A hierarchy with pending bits is queued in the dispatch's list
 * and remembers its position there in dispatchIndex. Collecting a mask waits for the hierarchy's
 * jobs, reports the matching nodes and clears their bits, and a hierarchy leaves the list once
 * nothing collectable is pending. The dispatch is shared between tests, so they drain it and
 * restore the masks and registrations they alter.
 */
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
// A node is identified by its hierarchy and its index in it. Using a set makes the comparisons
// independent of the order in which blocks report.
typedef std::set<std::pair<const TransformHierarchy*, uint32_t>> NodeSet;

// Turns a collection result into a set, and fails the running test if one node occurs twice, which
// the set alone would hide.
NodeSet ToSet(const dynamic_array<TransformAccess>& accesses)
{
    NodeSet nodes;
    for (const TransformAccess& a : accesses)
        EXPECT_TRUE(nodes.insert({a.hierarchy, a.index}).second) << "reported twice";
    return nodes;
}

// Builds the expected set from live transforms. The indices are read at call time, so call it once
// the transforms have their nodes in a hierarchy.
NodeSet Nodes(std::initializer_list<Transform*> transforms)
{
    NodeSet nodes;
    for (Transform* t : transforms)
        nodes.insert({t->GetTransformHierarchyNoSync(), t->GetTransformIndex()});
    return nodes;
}

// Creates a job queue with the given number of workers for one test; 0 leaves the blocks inline.
class ScopedJobQueue
{
public:
    explicit ScopedJobQueue(int32_t workers) : m_Created(workers > 0)
    {
        if (m_Created)
            CreateJobQueue("Job", "Worker", workers);
    }
    // Destroys the queue only if this object created it, so a run with 0 workers leaves the job
    // system as it found it.
    ~ScopedJobQueue()
    {
        if (m_Created)
            DestroyJobQueue();
    }
    // Not copyable, because a second owner would destroy the same queue again.
    ScopedJobQueue(const ScopedJobQueue&) = delete;
    ScopedJobQueue& operator=(const ScopedJobQueue&) = delete;

private:
    bool m_Created;
};

// Called for its side effect, not its result: asking about every bit takes the collectable
// changes, after which the list of changed hierarchies is empty. The hasChanged bits of the nodes
// survive it.
void DrainAll()
{
    GetTransformChangeDispatch()->AnyTransformChanged(~uint64_t(0));
}
} // namespace

// Indices are handed out from the bottom: with n class systems, the fixture holds n to n + 3 and
// the fillers take n + 4 to 63.
TEST_F(TransformTest, SystemsTakeTheLowestFreeIndexUpTo64)
{
    // The transform classes' systems hold the lowest indices (hasChanged first), the fixture's the
    // next four.
    const int32_t classCount = __builtin_popcountll(ClassSystems());
    EXPECT_EQ(Transform::GetHasChangedMask(), Bit(0));
    // Proves that the class systems have no gap between them: three of them must give the mask
    // 0b111, which is Bit(3) - 1.
    EXPECT_EQ(ClassSystems(), Bit(classCount) - 1);
    EXPECT_EQ(m_SelfLocal, classCount);
    EXPECT_EQ(m_WorldS, classCount + 3);
    const int32_t firstFree = classCount + 4;
    std::vector<int32_t> systems;
    for (int i = firstFree; i < TransformChangeDispatch::kMaxSystems; ++i)
        systems.push_back(Dispatch().RegisterSystem("Filler", kTransformChangeRefresh));
    for (size_t i = 0; i < systems.size(); ++i)
        EXPECT_EQ(systems[i], static_cast<int32_t>(i) + firstFree);

    {
        LogRecorder log;
        // All 64 indices are taken here, so registration fails with -1 and exactly one log entry.
        EXPECT_EQ(Dispatch().RegisterSystem("One too many", kTransformChangeWorldT), -1);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].message, "Only up to 64 systems are supported in TransformChangeDispatch");
    }

    // Unregistering takes the variable by reference and resets it to -1, so the same handle can be
    // passed again without freeing an index that somebody else has received since.
    Dispatch().UnregisterSystem(systems[0]); // index firstFree
    EXPECT_EQ(systems[0], -1);
    int32_t again = Dispatch().RegisterSystem("Again", kTransformChangeWorldS);
    EXPECT_EQ(again, firstFree);
    // The reused index must carry only the kinds of its new owner. A refresh bit left from the
    // filler would send the new system changes it never asked for.
    EXPECT_NE(Dispatch().GetSystemsOfKinds(kTransformChangeWorldS) & Bit(firstFree), 0u);
    EXPECT_EQ(Dispatch().GetSystemsOfKinds(kTransformChangeRefresh) & Bit(firstFree), 0u);
    int32_t none = -1;
    Dispatch().UnregisterSystem(none); // nothing
    Dispatch().UnregisterSystem(again);
    // The first entry is already -1 and is ignored, as the call with none has just shown.
    for (int32_t& system : systems)
        Dispatch().UnregisterSystem(system);
    // Only the systems that existed before the test remain, so later tests find the same free
    // indices.
    EXPECT_EQ(Dispatch().GetSystemsOfKinds(0x1FF),
              ClassSystems() | Bit(m_SelfLocal) | Bit(m_WorldT) | Bit(m_WorldR) | Bit(m_WorldS));
}

TEST_F(TransformTest, ChangedListHoldsHierarchiesWithPendingBitsOtherThanHasChanged)
{
    TransformHierarchy* a = CreateTransformHierarchy(1, kMemBaseObject);
    TransformHierarchy* b = CreateTransformHierarchy(1, kMemBaseObject);
    TransformHierarchy* c = CreateTransformHierarchy(1, kMemBaseObject);
    const uint64_t classWorldT = ClassSystems() & Dispatch().GetSystemsOfKinds(kTransformChangeWorldT);
    // The hasChanged system listens to world-T too, which is why the expected mask in the next
    // check includes the class systems and not the fixture's bit alone.
    EXPECT_NE(classWorldT & Transform::GetHasChangedMask(), 0u);
    EXPECT_EQ(a->globalTSystems, Bit(m_WorldT) | classWorldT);
    EXPECT_EQ(a->selfLocalSystems, Bit(m_SelfLocal));

    // Lets the fixture's world-S system play the part of hasChanged for this test. The mask
    // belongs to the shared dispatch and must be put back at the end.
    const uint64_t saved = Dispatch().GetHasChangedSystemMask();
    Dispatch().SetHasChangedSystemMask(Bit(m_WorldS));
    a->combinedSystemChanged = Bit(m_WorldS); // hasChanged alone: not listed
    Dispatch().QueueChangedHierarchy(*a);
    EXPECT_EQ(a->dispatchIndex, -1);
    // The system is still noted as having changes, although the hierarchy was not added to the
    // list.
    EXPECT_NE(Dispatch().GetChangedSystems() & Bit(m_WorldS), 0u);

    for (TransformHierarchy* h : {a, b, c})
    {
        // Hierarchy a now holds both bits. The collectable one is enough to get it listed.
        h->combinedSystemChanged |= Bit(m_WorldT);
        Dispatch().QueueChangedHierarchy(*h);
        Dispatch().QueueChangedHierarchy(*h); // listed once
    }
    EXPECT_EQ(Dispatch().GetChangedHierarchies().size(), 3u);
    EXPECT_EQ(c->dispatchIndex, 2);

    // Removal swaps the last entry into the gap: {a, b, c} becomes {c, b}. The moved hierarchy's
    // dispatchIndex must follow, here from 2 to 0, or a later removal would take out the wrong
    // entry.
    DestroyTransformHierarchy(a); // the last entry takes its place
    ASSERT_EQ(Dispatch().GetChangedHierarchies().size(), 2u);
    EXPECT_EQ(Dispatch().GetChangedHierarchies()[0], c);
    EXPECT_EQ(c->dispatchIndex, 0);
    EXPECT_EQ(b->dispatchIndex, 1);
    DestroyTransformHierarchy(b);
    DestroyTransformHierarchy(c);
    // Destroying null is allowed and does nothing.
    DestroyTransformHierarchy(nullptr);
    Dispatch().SetHasChangedSystemMask(saved);
}

// A hierarchy counts as queued exactly when queueing it again would change nothing the dispatch
// keeps: neither its noted systems nor its list of changed hierarchies.
TEST_F(TransformTest, AHierarchyIsQueuedWhenQueueingItAgainChangesNothing)
{
    const uint64_t saved = Dispatch().GetHasChangedSystemMask();
    Dispatch().SetHasChangedSystemMask(Bit(m_WorldS));
    struct Case
    {
        // The row's name, printed when its check fails.
        const char* what;
        // The combined mask at the time of the first queueing; 0 skips that queueing altogether.
        uint64_t queuedBefore;
        // The combined mask at the time the question is asked.
        uint64_t combined;
    };
    const Case cases[] = {
        {"nothing pending", 0, 0},
        {"hasChanged alone, not noted yet", 0, Bit(m_WorldS)},
        {"hasChanged alone, noted", Bit(m_WorldS), Bit(m_WorldS)},
        {"a collected system, not listed yet", 0, Bit(m_WorldT)},
        {"a collected system, listed", Bit(m_WorldT), Bit(m_WorldT)},
        {"listed, then another system", Bit(m_WorldT), Bit(m_WorldT) | Bit(m_SelfLocal)},
        {"listed for hasChanged only, then a collected system", Bit(m_WorldS), Bit(m_WorldS) | Bit(m_WorldT)},
    };
    for (const Case& c : cases)
    {
        // Collects what is still pending, so that a row is not influenced by the list the one
        // before it used.
        DrainAll();
        TransformHierarchy* h = CreateTransformHierarchy(1, kMemBaseObject);
        h->combinedSystemChanged = c.queuedBefore;
        if (c.queuedBefore != 0)
            Dispatch().QueueChangedHierarchy(*h);
        // Overwrites the mask without telling the dispatch, as a write between two queueings
        // would.
        h->combinedSystemChanged = c.combined;
        // Has to be asked before the second queueing, which may itself turn the answer into true.
        const bool queued = Dispatch().IsQueued(*h);
        const uint64_t systems = Dispatch().GetChangedSystems();
        const size_t listed = Dispatch().GetChangedHierarchies().size();
        Dispatch().QueueChangedHierarchy(*h);
        // Compares the dispatch before and after. For a collected system that is not listed yet,
        // the list grows from 0 to 1 entries, so changed is true and IsQueued must have said
        // false.
        const bool changed =
            Dispatch().GetChangedSystems() != systems || Dispatch().GetChangedHierarchies().size() != listed;
        EXPECT_EQ(!changed, queued) << c.what;
        DestroyTransformHierarchy(h);
    }
    Dispatch().SetHasChangedSystemMask(saved);
}

// A pending bit must not outlive the interest in it, or a system would be told of a node it has
// stopped watching.
TEST_F(TransformTest, InterestSwitchedOffAlsoClearsPendingChanges)
{
    TransformHierarchy* h = CreateTransformHierarchy(2, kMemBaseObject);
    // Zeroes the masks so that the exact comparisons below see only what this test sets.
    h->systemInterested[1] = 0;
    h->systemChanged[1] = 0;
    h->combinedSystemInterested = 0;
    Dispatch().SetSystemInterested(*h, 1, m_WorldR, true);
    EXPECT_TRUE(Dispatch().GetSystemInterested(*h, 1, m_WorldR));
    // Switching interest on must reach the combined mask too, not only the node's own.
    EXPECT_EQ(h->combinedSystemInterested, Bit(m_WorldR));
    // Marks a change by hand, to give the switch-off something to clear.
    h->systemChanged[1] = Bit(m_WorldR);
    Dispatch().SetSystemInterested(*h, 1, m_WorldR, false);
    EXPECT_FALSE(Dispatch().GetSystemInterested(*h, 1, m_WorldR));
    EXPECT_EQ(h->systemChanged[1], 0u);
    DestroyTransformHierarchy(h);
}

TEST_F(TransformTest, RotatingAParentReportsItsSubtreeByKind)
{
    // Runs once inline and once with two workers; the reports must be the same.
    for (int32_t workers : {0, 2})
    {
        SCOPED_TRACE(workers);
        ScopedJobQueue queue(workers);
        Transform& root = NewTransform();
        Transform& a = NewChild(root);
        Transform& b = NewChild(a);
        Transform& c = NewChild(a);
        Transform& d = NewChild(b);
        Transform& other = NewChild(root);
        Awake(root);
        TransformHierarchy& h = Hierarchy(root);

        // A quarter turn about the y axis: the sine and cosine of 45 degrees are both about
        // 0.7071, giving y and w.
        a.SetLocalRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
        ASSERT_EQ(h.dispatchIndex, 0);

        // Rotation moves the descendants and turns the node and its descendants; nothing scales.
        const struct
        {
            int32_t system;
            // Node a is missing from the world-T row because turning about its own origin does not
            // move it. Only a has a new local value, so the self-local row holds it alone.
            NodeSet expected;
        } cases[] = {
            {m_WorldT, Nodes({&b, &c, &d})},
            {m_WorldR, Nodes({&a, &b, &c, &d})},
            {m_WorldS, NodeSet()},
            {m_SelfLocal, Nodes({&a})},
        };
        // The rows share one change: each collection takes just its own system's bit and must
        // leave the others for the rows after it.
        for (const auto& test : cases)
        {
            SCOPED_TRACE(test.system);
            dynamic_array<TransformAccess> changed(kMemTempAlloc);
            EXPECT_EQ(ExpandBitsToArray(test.system, changed), test.expected.size());
            EXPECT_EQ(ToSet(changed), test.expected);
            // The second collection finds the bits cleared.
            EXPECT_EQ(ExpandBitsToArray(test.system, changed), 0u);
            EXPECT_TRUE(changed.empty());
        }
        // A sibling of the rotated node lies outside its subtree and must have no bit set.
        EXPECT_EQ(h.systemChanged[other.GetTransformIndex()], 0u);
        // With the last pending bit collected, the hierarchy has left the list.
        EXPECT_EQ(h.dispatchIndex, -1);
        EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());

        // An unchanged value marks nothing.
        d.SetLocalPosition(d.GetLocalPosition());
        EXPECT_FALSE(Dispatch().AnyTransformChanged(~uint64_t(0)));
        DeleteObject(&root);
    }
}

TEST_F(TransformTest, CollectingManyHierarchiesKeepsThoseWithOtherPendingBits)
{
    // Sizes chosen to give several blocks and batches of 32 within one hierarchy.
    const struct
    {
        int32_t workers;
        int32_t hierarchies;
        // With 70 children a hierarchy has 71 nodes, which makes batches of 32, 32 and 7; with 33
        // it has 34, so the second batch holds only 2.
        int32_t children;
    } cases[] = {{0, 3, 1}, {2, 1, 70}, {2, 40, 2}, {1, 200, 1}, {2, 17, 33}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.workers << " workers, " << test.hierarchies << " x " << test.children);
        ScopedJobQueue queue(test.workers);
        std::vector<Transform*> roots;
        NodeSet children;
        NodeSet moved;
        for (int32_t i = 0; i < test.hierarchies; ++i)
        {
            Transform& root = NewTransform();
            for (int32_t c = 0; c < test.children; ++c)
                NewChild(root);
            Awake(root);
            roots.push_back(&root);
            // Indices are read after Awake, when the nodes have their places in the hierarchy.
            for (Transform* child : root.GetChildrenInternal())
                children.insert({&Hierarchy(root), child->GetTransformIndex()});
        }
        // Every third hierarchy gets a position change: world-T for the root and children, and a
        // self-local bit that the world-T collection leaves pending.
        for (int32_t i = 0; i < test.hierarchies; ++i)
        {
            if (i % 3 == 0)
            {
                roots[i]->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
                // The root is node 0 of its hierarchy, which is also how the lookup of a child's
                // root works further down.
                moved.insert({&Hierarchy(*roots[i]), 0});
            }
            else
            {
                roots[i]->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
            }
        }
        // A moved root: itself and its children change world-T. A scaled root: its children change
        // world-T and world-R (its own world-S bit is outside the collected mask).
        std::map<std::pair<const TransformHierarchy*, uint32_t>, uint64_t> expected;
        for (const auto& node : moved)
            expected[node] = Bit(m_WorldT);
        for (const auto& child : children)
            expected[child] = moved.count({child.first, 0}) ? Bit(m_WorldT) : Bit(m_WorldT) | Bit(m_WorldR);

        std::atomic<int32_t> finished{0};
        const uint64_t both = Bit(m_WorldT) | Bit(m_WorldR);
        // The capacity is an upper bound for sizing buffers, so it may exceed the real count but
        // never fall below it. It is asked first because collecting clears the bits.
        EXPECT_GE(Dispatch().CountChangedCapacity(both), expected.size());
        dynamic_array<TransformAccess> accesses(kMemTempAlloc);
        dynamic_array<uint64_t> masks(kMemTempAlloc);
        EXPECT_EQ(Dispatch().GetChangedTransformsAndMasks(both, accesses, masks), expected.size());
        // The two arrays run in parallel: masks[i] belongs to accesses[i].
        ASSERT_EQ(masks.size(), accesses.size());
        std::map<std::pair<const TransformHierarchy*, uint32_t>, uint64_t> reported;
        // A node with both bits pending must come back as one entry with a merged mask; a second
        // entry for it makes the insertion fail.
        for (size_t i = 0; i < accesses.size(); ++i)
            EXPECT_TRUE(reported.insert({{accesses[i].hierarchy, accesses[i].index}, masks[i]}).second);
        EXPECT_TRUE(reported == expected);

        // Every hierarchy keeps a self-local or world-S bit; the list stays consistent after compaction.
        const dynamic_array<TransformHierarchy*>& listed = Dispatch().GetChangedHierarchies();
        ASSERT_EQ(listed.size(), static_cast<size_t>(test.hierarchies));
        // Entries are moved while the list is compacted. Comparing the number of distinct pointers
        // shows that none was duplicated over another.
        std::set<TransformHierarchy*> unique(listed.begin(), listed.end());
        EXPECT_EQ(unique.size(), listed.size());
        // Each stored index must still match the real position, since removal relies on it.
        for (size_t i = 0; i < listed.size(); ++i)
            EXPECT_EQ(listed[i]->dispatchIndex, static_cast<int32_t>(i));

        EXPECT_FALSE(Dispatch().AnyTransformChanged(both));
        // Nothing is left for this mask, so the block callback must not run. The completion
        // callback still has to run exactly once, before the call returns, or a caller waiting for
        // it would never go on.
        Dispatch().GetChangedTransforms(
            both, [](void*, int32_t, const TransformAccess*, const uint64_t*, uint32_t) { ADD_FAILURE(); }, &finished,
            [](void* data) { ++*static_cast<std::atomic<int32_t>*>(data); });
        EXPECT_EQ(finished.load(), 1);

        dynamic_array<TransformAccess> selfLocal(kMemTempAlloc);
        // Every root had its own position or scale set, so there is one self-local node for each
        // hierarchy.
        EXPECT_EQ(ExpandBitsToArray(m_SelfLocal, selfLocal), static_cast<size_t>(test.hierarchies));
        // Only the world-S bits of the scaled hierarchies are left.
        EXPECT_EQ(Dispatch().GetChangedHierarchies().size(), static_cast<size_t>(test.hierarchies - moved.size()));
        DrainAll();
        EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());
        for (Transform* root : roots)
            DeleteObject(root);
    }
}

TEST_F(TransformTest, CollectionWaitsForJobsWritingTheHierarchy)
{
    // Real workers are needed for the job to run beside the collection.
    ScopedJobQueue queue(2);
    Transform& root = NewTransform();
    Transform& child = NewChild(root);
    Awake(root);
    TransformHierarchy& h = Hierarchy(root);
    root.SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));

    // A job that marks the child; the collection must see its write.
    struct Mark
    {
        // The job gets a pointer to this local, so it must have finished before the test returns;
        // the collection's wait ensures that.
        TransformHierarchy* hierarchy;
        uint32_t node;
        uint64_t bit;
    } mark{&h, child.GetTransformIndex(), Bit(m_SelfLocal)};
    // Scheduling on the hierarchy's own fence is what makes the job known to the collection.
    ScheduleJob(
        h.fence,
        [](void* data)
        {
            Mark& m = *static_cast<Mark*>(data);
            // Writes the node's mask and the combined one, since both must hold the bit for the
            // node to be found. No queueing is needed, because the position change above has
            // already listed the hierarchy.
            m.hierarchy->systemChanged[m.node] |= m.bit;
            m.hierarchy->combinedSystemChanged |= m.bit;
        },
        &mark);
    dynamic_array<TransformAccess> accesses(kMemTempAlloc);
    dynamic_array<uint64_t> masks(kMemTempAlloc);
    Dispatch().GetChangedTransformsAndMasks(Bit(m_SelfLocal), accesses, masks);
    EXPECT_TRUE(h.fence.IsEmpty());
    // The root comes from the position change, the child only from the job. A collection that read
    // too early would miss the child.
    EXPECT_EQ(ToSet(accesses), Nodes({&root, &child}));
    DrainAll();
    DeleteObject(&root);
}

TEST_F(TransformTest, EveryBlockWaitsForTheJobsWritingItsHierarchies)
{
    // Enough hierarchies for several blocks, with fenced ones at the block edges and between.
    const struct
    {
        int32_t workers;
        int32_t hierarchies;
        // Hierarchies whose index is a multiple of this get a job: 100 with 7 gives 0, 7 up to 98,
        // so 15 of them, and 16 with 16 gives just the first.
        int32_t fencedEvery;
    } cases[] = {{1, 5, 1}, {2, 40, 3}, {4, 100, 7}, {2, 16, 16}};
    struct Mark
    {
        TransformHierarchy* hierarchy;
        uint64_t bit;
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.workers << " workers, " << test.hierarchies << " hierarchies");
        ScopedJobQueue queue(test.workers);
        std::vector<Transform*> roots;
        // Sized once up front. The jobs hold pointers to the elements, which growing the vector
        // would invalidate.
        std::vector<Mark> marks(test.hierarchies);
        NodeSet expected;
        for (int32_t i = 0; i < test.hierarchies; ++i)
        {
            Transform& root = NewTransform();
            Awake(root);
            roots.push_back(&root);
            TransformHierarchy& h = Hierarchy(root);
            // Listed through another system's bit; only the jobs set the collected one, except on the
            // first hierarchy, which tells the dispatch that the collected kind has changes.
            const uint64_t listedBits = Bit(m_WorldR) | (i == 0 ? Bit(m_SelfLocal) : 0);
            // The masks are written directly and not through a setter, so the hierarchy must also
            // be queued by hand.
            h.systemChanged[0] |= listedBits;
            h.combinedSystemChanged |= listedBits;
            Dispatch().QueueChangedHierarchy(h);
            // Index 0 passes for every divisor, so the first hierarchy always has a job and
            // belongs in the expected set.
            if (i % test.fencedEvery != 0)
                continue;
            marks[i] = Mark{&h, Bit(m_SelfLocal)};
            expected.insert({&h, 0});
            ScheduleJob(
                h.fence,
                [](void* data)
                {
                    const Mark& m = *static_cast<Mark*>(data);
                    m.hierarchy->systemChanged[0] |= m.bit;
                    m.hierarchy->combinedSystemChanged |= m.bit;
                },
                &marks[i]);
        }
        // Straight to the blocks: the array form would wait for every fence before it collects.
        struct Reported
        {
            // Blocks can report from several workers at once, so the shared set needs a lock.
            std::mutex lock;
            NodeSet nodes;
        } reported;
        Dispatch().GetChangedTransforms(
            Bit(m_SelfLocal),
            [](void* data, int32_t, const TransformAccess* accesses, const uint64_t*, uint32_t count)
            {
                Reported& out = *static_cast<Reported*>(data);
                std::lock_guard<std::mutex> guard(out.lock);
                for (uint32_t i = 0; i < count; ++i)
                    out.nodes.insert({accesses[i].hierarchy, accesses[i].index});
            },
            &reported, nullptr);
        // Read without the lock, since every block has finished when the call returns. A block
        // that skipped its wait would leave out nodes whose bit was not written yet.
        EXPECT_TRUE(reported.nodes == expected);
        for (Transform* root : roots)
            EXPECT_TRUE(Hierarchy(*root).fence.IsEmpty());
        // Takes the world-R bits that were only there to get the hierarchies listed.
        DrainAll();
        for (Transform* root : roots)
            DeleteObject(root);
    }
}

TEST_F(TransformTest, TypeRegisteredSystemsFollowTheComponentsOfTheNode)
{
    const uint32_t transformIndex = TypeRecords::Transform.GetRuntimeTypeIndex();
    const uint32_t rectIndex = TypeRecords::RectTransform.GetRuntimeTypeIndex();
    const uint32_t componentIndex = TypeRecords::Component.GetRuntimeTypeIndex();

    // The class's hasChanged system is registered for Transform and so for every transform type;
    // derived transform classes may hold typed systems of their own.
    const uint64_t hasChanged = Transform::GetHasChangedMask();
    // The existing typed systems are captured first and the later checks are relative to them, so
    // the test holds whatever the classes register themselves.
    const uint64_t baseTransform = Dispatch().GetTypeInterest(transformIndex);
    const uint64_t baseRect = Dispatch().GetTypeInterest(rectIndex);
    const uint64_t baseFiltered = Dispatch().GetTypeFilteredSystems();
    EXPECT_EQ(baseTransform, hasChanged);
    EXPECT_EQ(baseRect & hasChanged, hasChanged);
    int32_t forTransform = Dispatch().RegisterSystemForType("ForTransform", &TypeRecords::Transform, 1);
    int32_t forRect = Dispatch().RegisterSystemForType("ForRect", &TypeRecords::RectTransform, 1);
    ASSERT_GE(forTransform, 0);
    ASSERT_GE(forRect, 0);
    const struct
    {
        uint32_t type;
        // Interest passes from a type to the types derived from it and not upwards: RectTransform
        // gets both new systems, Transform only its own, and Component none.
        uint64_t expected;
    } interest[] = {
        {transformIndex, Bit(forTransform) | baseTransform},
        {rectIndex, Bit(forTransform) | Bit(forRect) | baseRect},
        {componentIndex, 0},
    };
    for (const auto& test : interest)
        EXPECT_EQ(Dispatch().GetTypeInterest(test.type), test.expected) << test.type;
    EXPECT_EQ(Dispatch().GetTypeFilteredSystems(), Bit(forTransform) | Bit(forRect) | baseFiltered);

    // An abstract type gets no entry of its own; its concrete subclasses do.
    int32_t forRenderer = Dispatch().RegisterSystemForType("ForRenderer", &TypeRecords::Renderer, 1);
    EXPECT_EQ(Dispatch().GetTypeInterest(TypeRecords::Renderer.GetRuntimeTypeIndex()), 0u);
    EXPECT_EQ(Dispatch().GetTypeInterest(TypeRecords::TrailRenderer.GetRuntimeTypeIndex()), Bit(forRenderer));
    Dispatch().UnregisterSystem(forRenderer);
    // Unregistering has to clear the entries of all derived types as well, or the next owner of
    // the index would inherit them.
    EXPECT_EQ(Dispatch().GetTypeInterest(TypeRecords::TrailRenderer.GetRuntimeTypeIndex()), 0u);

    Transform& root = NewTransform();
    Transform& child = NewChild(root);
    Awake(root);
    TransformHierarchy& h = Hierarchy(root);
    const uint32_t node = child.GetTransformIndex();
    h.systemInterested[node] = Bit(m_WorldT); // set by a system itself: survives recomputation
    h.combinedSystemInterested = Bit(m_WorldT);

    Dispatch().AddComponentInterest(h, node, &TypeRecords::Component); // no typed system: nothing
    // The bit set by hand is untouched, because no typed system covers Component.
    EXPECT_EQ(h.systemInterested[node], Bit(m_WorldT));
    Dispatch().AddComponentInterest(h, node, &TypeRecords::RectTransform);
    EXPECT_EQ(h.systemInterested[node], Bit(m_WorldT) | Bit(forTransform) | Bit(forRect) | baseRect);
    EXPECT_EQ(h.combinedSystemInterested, h.systemInterested[node]);
    // Gaining interest is not a change, so nothing becomes pending.
    EXPECT_EQ(h.systemChanged[node], 0u);

    // Gives one pending bit to the system about to lose interest and two to systems that keep it.
    h.systemChanged[node] = Bit(forRect) | Bit(forTransform) | Bit(m_WorldT);
    // The node is a plain Transform: only its own type's systems stay, with their pending bits.
    Dispatch().RemoveComponentInterest(h, node, &TypeRecords::RectTransform);
    // Removal recomputes the typed bits from the components still there. The world-T bit stays
    // because it is not a type-filtered system.
    EXPECT_EQ(h.systemInterested[node], Bit(m_WorldT) | Bit(forTransform) | baseTransform);
    // The RectTransform system's pending bit went with its interest, while the other two are kept.
    EXPECT_EQ(h.systemChanged[node], Bit(m_WorldT) | Bit(forTransform));
    h.systemChanged[node] = 0;

    Dispatch().UnregisterSystem(forRect);
    EXPECT_EQ(forRect, -1);
    EXPECT_EQ(Dispatch().GetTypeInterest(rectIndex), Bit(forTransform) | baseRect);
    Dispatch().UnregisterSystem(forTransform);
    EXPECT_EQ(Dispatch().GetTypeInterest(transformIndex), baseTransform);
    EXPECT_EQ(Dispatch().GetTypeFilteredSystems(), baseFiltered);

    // When every index is taken a typed registration registers nothing.
    std::vector<int32_t> fillers;
    // Counts the indices in use, so that the loop fills exactly the remaining ones.
    const size_t used = static_cast<size_t>(__builtin_popcountll(Dispatch().GetSystemsOfKinds(0x1FF)));
    while (fillers.size() + used < static_cast<size_t>(TransformChangeDispatch::kMaxSystems))
        fillers.push_back(Dispatch().RegisterSystem("Filler", kTransformChangeRefresh));
    {
        LogRecorder log;
        EXPECT_EQ(Dispatch().RegisterSystemForType("Late", &TypeRecords::Transform, 1), -1);
        EXPECT_EQ(log.entries.size(), 1u);
    }
    // The failed registration must leave the type tables alone; treating its -1 as an index would
    // corrupt them.
    EXPECT_EQ(Dispatch().GetTypeFilteredSystems(), baseFiltered);
    EXPECT_EQ(Dispatch().GetTypeInterest(transformIndex), baseTransform);
    for (int32_t& system : fillers)
        Dispatch().UnregisterSystem(system);
    DeleteObject(&root);
}

TEST_F(TransformTest, HasChangedIsSetByBuildAndWorldChangesAndClearedOnlyByTheSetter)
{
    Transform& root = NewTransform();
    Transform& child = NewChild(root);
    root.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    TransformHierarchy& h = Hierarchy(root);
    // Building the hierarchy marks every node, so a new transform starts out as changed.
    EXPECT_TRUE(root.GetHasChanged());
    EXPECT_TRUE(child.GetHasChanged());
    // Only the hasChanged bit is pending, so nothing is listed for collection.
    EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());

    root.SetHasChanged(false);
    child.SetHasChanged(false);
    EXPECT_FALSE(root.GetHasChanged());
    EXPECT_FALSE(child.GetHasChanged());

    root.SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f)); // unchanged: nothing
    EXPECT_FALSE(child.GetHasChanged());
    root.SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(root.GetHasChanged());
    // The child's own values are the same, but its world position moved with the root.
    EXPECT_TRUE(child.GetHasChanged());
    EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());

    DrainAll(); // collections never take the bit
    EXPECT_TRUE(child.GetHasChanged());
    // The bit is cleared for one node only, so the root still reports a change.
    child.SetHasChanged(false);
    EXPECT_FALSE(child.GetHasChanged());
    EXPECT_TRUE(root.GetHasChanged());

    // The setter does not ask for interest.
    h.systemInterested[child.GetTransformIndex()] &= ~Transform::GetHasChangedMask();
    child.SetHasChanged(true);
    EXPECT_TRUE(child.GetHasChanged());
    // The setter also updates the combined mask, even for a node without interest.
    EXPECT_NE(h.combinedSystemChanged & Transform::GetHasChangedMask(), 0u);
    DeleteObject(&root);
}
