/*
 * Checks which systems hear of a hierarchy change, for which nodes and in what order. A test
 * registers callbacks for kinds of change, marks the nodes each system is interested in, and then
 * dispatches to a subtree, a parent chain or a single node. The callbacks append to the shared
 * s_Calls, which the test compares with the expected tags and node indices. Since s_Calls and the
 * dispatch outlive a test, the fixture clears the one and unregisters its systems from the other.
 */
#include <utility>
#include <vector>
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
struct Call
{
    int tag;
    std::vector<uint32_t> nodes;
};

std::vector<Call> s_Calls;

// The callback is a plain function without a user pointer, so the template argument is what tells
// the systems apart in s_Calls. The indices are copied out, so nothing depends on the accesses
// array after the call returns.
template <int Tag> void Record(const TransformAccess* accesses, uint32_t count)
{
    Call call{Tag, {}};
    for (uint32_t i = 0; i < count; ++i)
        call.nodes.push_back(accesses[i].index);
    s_Calls.push_back(call);
}

// root { a { a1, a2 }, b }: chain order root, a, a1, a2, b.
class TransformHierarchyChangeDispatchTest : public TransformTest
{
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        ASSERT_NE(GetTransformHierarchyChangeDispatch(), nullptr);
        m_Root = &NewTransform();
        m_A = &NewChild(*m_Root);
        m_A1 = &NewChild(*m_A);
        m_A2 = &NewChild(*m_A);
        m_B = &NewChild(*m_Root);
        // Waking the root gives the nodes their hierarchy and indices, which N, H and Interest
        // rely on.
        Awake(*m_Root);
        s_Calls.clear();
    }
    void TearDown() override
    {
        // Taken by reference because UnregisterSystem writes -1 into the variable it is given.
        for (int32_t& system : m_Systems)
            HierarchyDispatch().UnregisterSystem(system);
        s_Calls.clear();
        TransformTest::TearDown();
    }

    static TransformHierarchyChangeDispatch& HierarchyDispatch() { return *GetTransformHierarchyChangeDispatch(); }

    // Remembers the index for TearDown, so a test that stops at a failed assertion still leaves no
    // system registered.
    int32_t Add(const char* name, uint32_t kinds, TransformHierarchyChangeCallback callback)
    {
        const int32_t index = HierarchyDispatch().RegisterSystem(name, kinds, callback);
        m_Systems.push_back(index);
        return index;
    }
    void Interest(int32_t system, std::initializer_list<Transform*> transforms)
    {
        for (Transform* t : transforms)
            HierarchyDispatch().SetSystemInterested(Hierarchy(*t), t->GetTransformIndex(), system, true);
    }
    static uint32_t N(Transform* t) { return t->GetTransformIndex(); }
    TransformHierarchy& H() { return Hierarchy(*m_Root); }

    std::vector<int32_t> m_Systems;
    Transform* m_Root = nullptr;
    Transform* m_A = nullptr;
    Transform* m_A1 = nullptr;
    Transform* m_A2 = nullptr;
    Transform* m_B = nullptr;
};
} // namespace

TEST_F(TransformHierarchyChangeDispatchTest, RegistrationStopsAt31WithTheMessageAndReusesFreedRecords)
{
    // Systems registered before this test keep their bits, so just the free ones are filled. Each
    // registration must return the lowest free index, which is why the loop counter is the
    // expected value.
    const uint32_t taken = HierarchyDispatch().GetRegisteredSystems();
    int32_t expected = 0;
    for (int32_t i = 0; i < TransformHierarchyChangeDispatch::kMaxSystems; ++i)
    {
        if ((taken & (1u << i)) != 0)
            continue;
        EXPECT_EQ(Add("Filler", kHierarchyChangeChildren, &Record<0>), i);
        ++expected;
    }
    EXPECT_EQ(static_cast<int32_t>(m_Systems.size()), expected);
    // Indices 0 to 30 are now taken, which sets the low 31 bits; the top bit stays clear.
    EXPECT_EQ(HierarchyDispatch().GetRegisteredSystems(), 0x7FFFFFFFu);
    {
        LogRecorder log;
        int32_t extra = HierarchyDispatch().RegisterSystem("One too many", kHierarchyChangeParent, &Record<1>);
        EXPECT_EQ(extra, -1);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].message, "TransformHierarchyChangeDispatch only supports up to 31 systems");
    }

    // A copy is unregistered, so m_Systems still holds the old index until the record is
    // registered again below.
    int32_t freed = m_Systems.back();
    const int32_t freedIndex = freed;
    HierarchyDispatch().UnregisterSystem(freed);
    EXPECT_EQ(freed, -1);
    EXPECT_EQ(HierarchyDispatch().GetRegisteredSystems() & (1u << freedIndex), 0u);
    // A freed record reports nothing even where the interest bit stayed behind.
    Interest(freedIndex, {m_A});
    // The mask ~0u matches all kinds, so a silent result can only come from the record being free
    // and not from its kind.
    HierarchyDispatch().DispatchNode(H(), N(m_A), ~0u);
    EXPECT_TRUE(s_Calls.empty());
    // -1 is what a refused registration returns, and it may be passed on to UnregisterSystem.
    int32_t unregistered = -1;
    HierarchyDispatch().UnregisterSystem(unregistered);

    // All other records are taken, so the new system has to land in the one just freed.
    m_Systems.back() = HierarchyDispatch().RegisterSystem("Again", kHierarchyChangeParent, &Record<2>);
    EXPECT_EQ(m_Systems.back(), freedIndex);
}

TEST_F(TransformHierarchyChangeDispatchTest, SubtreeReachesOnlyInterestedNodesOfSystemsOfTheKinds)
{
    const int32_t parent = Add("Parent", kHierarchyChangeParent, &Record<1>);
    const int32_t children = Add("Children", kHierarchyChangeChildren, &Record<2>);
    const int32_t both = Add("Both", kHierarchyChangeParent | kHierarchyChangeDestroyed, &Record<3>);
    const int32_t idle = Add("Idle", kHierarchyChangeParent, &Record<4>);
    // The transforms are listed out of chain order on purpose: the calls must follow the chain and
    // not the order in which interest was set.
    Interest(parent, {m_Root, m_A2, m_A1, m_B});
    Interest(children, {m_A, m_A1});
    Interest(both, {m_A});
    (void)idle;

    // The subtree of a is a, a1, a2. Parent asked for root, a2, a1 and b, so a1 and a2 remain;
    // Both asked for a, and one matching kind out of its two is enough. Children has nodes here
    // but the wrong kind, and Idle has the kind but no nodes.
    HierarchyDispatch().DispatchSubtree(H(), N(m_A), kHierarchyChangeParent);

    // System index order, nodes in chain order; nothing outside a's subtree, no wrong kind, no empty call.
    ASSERT_EQ(s_Calls.size(), 2u);
    EXPECT_EQ(s_Calls[0].tag, 1);
    EXPECT_EQ(s_Calls[0].nodes, (std::vector<uint32_t>{N(m_A1), N(m_A2)}));
    EXPECT_EQ(s_Calls[1].tag, 3);
    EXPECT_EQ(s_Calls[1].nodes, (std::vector<uint32_t>{N(m_A)}));
}

TEST_F(TransformHierarchyChangeDispatchTest, ParentChainGoesFromTheNodeUpToTheRoot)
{
    const int32_t chain = Add("Chain", kHierarchyChangeChildren, &Record<1>);
    const int32_t alone = Add("Alone", kHierarchyChangeChildren, &Record<2>);
    const int32_t other = Add("Other", kHierarchyChangeDestroyed, &Record<3>);
    Interest(chain, {m_Root, m_A1, m_B, m_A2});
    Interest(alone, {m_A1});
    Interest(other, {m_A1, m_A, m_Root});

    // The walk visits a1, a and root. Chain did not ask for a, so it gets a1 and root in one call;
    // its b and a2 are off the path. Other asked for all three nodes but not for this kind.
    HierarchyDispatch().DispatchParentChain(H(), N(m_A1), kHierarchyChangeChildren);
    ASSERT_EQ(s_Calls.size(), 2u);
    EXPECT_EQ(s_Calls[0].tag, 1);
    EXPECT_EQ(s_Calls[0].nodes, (std::vector<uint32_t>{N(m_A1), N(m_Root)}));
    EXPECT_EQ(s_Calls[1].tag, 2);
    EXPECT_EQ(s_Calls[1].nodes, (std::vector<uint32_t>{N(m_A1)}));

    s_Calls.clear();
    // -1 is the parent index of a root, so there is no node to start from and nobody is called.
    HierarchyDispatch().DispatchParentChain(H(), -1, ~0u);
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(TransformHierarchyChangeDispatchTest, NodeReachesSystemsInterestedInThatNodeOnly)
{
    const int32_t first = Add("First", kHierarchyChangeStorageMoved, &Record<1>);
    const int32_t elsewhere = Add("Elsewhere", kHierarchyChangeStorageMoved, &Record<2>);
    const int32_t wrongKind = Add("WrongKind", kHierarchyChangeParent, &Record<3>);
    const int32_t second = Add("Second", kHierarchyChangeStorageMoved | kHierarchyChangeChildren, &Record<4>);
    Interest(first, {m_B});
    Interest(elsewhere, {m_A, m_Root});
    Interest(wrongKind, {m_B});
    Interest(second, {m_B});

    HierarchyDispatch().DispatchNode(H(), N(m_B), kHierarchyChangeStorageMoved);
    ASSERT_EQ(s_Calls.size(), 2u);
    EXPECT_EQ(s_Calls[0].tag, 1);
    EXPECT_EQ(s_Calls[0].nodes, (std::vector<uint32_t>{N(m_B)}));
    EXPECT_EQ(s_Calls[1].tag, 4);
    EXPECT_EQ(s_Calls[1].nodes, (std::vector<uint32_t>{N(m_B)}));

    // Interest is one bit per system and node, so clearing it for one system must leave the other
    // system's bit on the same node.
    HierarchyDispatch().SetSystemInterested(H(), N(m_B), first, false);
    EXPECT_FALSE(HierarchyDispatch().GetSystemInterested(H(), N(m_B), first));
    EXPECT_TRUE(HierarchyDispatch().GetSystemInterested(H(), N(m_B), second));
}

TEST_F(TransformHierarchyChangeDispatchTest, LargeSubtreesAreReportedWhole)
{
    // Past the stack scratch size, so the buffer comes from the temporary allocator.
    for (int i = 0; i < 200; ++i)
        NewChild(*m_B);
    // The new children have to be part of the hierarchy before interest can be set on them. The
    // rebuild may renumber nodes, so indices are read again after it.
    m_Root->RebuildTransformHierarchy();
    const int32_t system = Add("All", kHierarchyChangeDestroyed, &Record<1>);
    // The root sits at index 0, and a negative next index ends the chain.
    for (int32_t n = 0; n >= 0; n = H().nextIndices[n])
        HierarchyDispatch().SetSystemInterested(H(), n, system, true);

    HierarchyDispatch().DispatchSubtree(H(), N(m_B), kHierarchyChangeDestroyed);
    ASSERT_EQ(s_Calls.size(), 1u);
    ASSERT_EQ(s_Calls[0].nodes.size(), 201u);
    // Expects b and its 200 children, 201 nodes, as one unbroken run of the chain starting at b.
    int32_t n = N(m_B);
    for (uint32_t reported : s_Calls[0].nodes)
    {
        EXPECT_EQ(reported, static_cast<uint32_t>(n));
        n = H().nextIndices[n];
    }
}
