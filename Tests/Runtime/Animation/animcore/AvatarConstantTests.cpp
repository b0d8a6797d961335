/*
 * Builds avatar constants from small skeletons, then checks their index maps and what is left of
 * them after storing and reading back. The first group creates constants over skeletons with
 * hand-picked ids and compares the maps with the positions found by matching ids. The second group
 * keeps one humanoid constant as reference and sends it through the block stream, the type-tree
 * conversion and the blob copy, with one shared comparison for the three results. The remaining
 * cases spoil a constant or a skeleton before writing it: the read itself still succeeds, but
 * yields the empty constant or a skeleton with no nodes.
 */
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <vector>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/CopyBlob.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Tests/Runtime/Animation/animcore/AvatarTestSupport.h"
#include "Tests/Runtime/Animation/animcore/BlockTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

using namespace animcore;

namespace
{
// Skeletons in plain memory, freed by the fixture; the avatar constant goes through a heap
// allocator so that a missed or doubled free shows under the sanitizers.
class AvatarConstantTest : public ::testing::Test
{
protected:
    // Builds a flat hierarchy: node 0 is the root and the other nodes hang directly under it. The
    // skeleton points into the vectors kept in m_Nodes and m_Ids. When those outer vectors grow,
    // the inner ones are moved and keep their buffers, so earlier skeletons stay valid. Do not
    // resize an inner vector after this call.
    Skeleton& MakeSkeleton(const std::vector<uint32_t>& ids)
    {
        m_Nodes.emplace_back(ids.size(), SkeletonNode{-1, -1});
        m_Ids.emplace_back(ids);
        // Starts at 1 so that node 0 keeps the parent -1 that marks a root.
        for (size_t i = 1; i < ids.size(); ++i)
            m_Nodes.back()[i].m_ParentId = 0;
        m_Skeletons.emplace_back(new Skeleton());
        Skeleton& skeleton = *m_Skeletons.back();
        skeleton.m_Count = static_cast<uint32_t>(ids.size());
        skeleton.m_Node.Set(m_Nodes.back().data());
        skeleton.m_ID.Set(m_Ids.back().data());
        return skeleton;
    }
    // Frees the skeletons only; a test has to destroy the constants it created before it ends.
    void TearDown() override
    {
        for (Skeleton* s : m_Skeletons)
            delete s;
    }

    memory::HeapAllocator m_Allocator{kMemAnimation};
    std::vector<std::vector<SkeletonNode>> m_Nodes;
    std::vector<std::vector<uint32_t>> m_Ids;
    // Held by pointer so that the references handed out by MakeSkeleton survive growth of this
    // vector.
    std::vector<Skeleton*> m_Skeletons;
};

TEST_F(AvatarConstantTest, HumanoidGetsBothIndexMaps)
{
    Skeleton& avatar = MakeSkeleton({1, 2, 3, 4, 5});
    Skeleton& humanSkeleton = MakeSkeleton({4, 9, 2});
    HumanConstant human;
    human.m_Skeleton.Set(&humanSkeleton);
    AvatarConstant* constant =
        CreateAvatarConstant(&avatar, nullptr, nullptr, &human, nullptr, -1, XformIdentity(), m_Allocator);
    ASSERT_NE(nullptr, constant);
    EXPECT_TRUE(AvatarHasHuman(*constant));
    ASSERT_EQ(3u, constant->m_HumanNodeToAvatarNodeCount);
    // One entry per human node, holding the avatar node with the same id. Human id 4 sits at
    // avatar index 3, id 9 is not in the avatar and gives -1, and id 2 sits at index 1.
    const int32_t humanToAvatar[3] = {3, -1, 1};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(humanToAvatar[i], constant->m_HumanNodeToAvatarNode[i]) << i;
    ASSERT_EQ(5u, constant->m_AvatarNodeToHumanNodeCount);
    // The same relation seen from the avatar: id 2 at index 1 is human node 2, id 4 at index 3 is
    // human node 0, and the ids without a human counterpart give -1.
    const int32_t avatarToHuman[5] = {-1, 2, -1, 0, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(avatarToHuman[i], constant->m_AvatarNodeToHumanNode[i]) << i;
    EXPECT_TRUE(constant->m_RootMotionChainToAvatarNode.IsNull());
    // The constant refers to the caller's human rather than to a copy, so the human has to outlive
    // it.
    EXPECT_EQ(&human, constant->m_HumanConstant.Get());
    DestroyAvatarConstant(constant, m_Allocator);
}

TEST_F(AvatarConstantTest, GenericCharacterMapsItsRootMotionChain)
{
    Skeleton& avatar = MakeSkeleton({1, 2, 3});
    Skeleton& chain = MakeSkeleton({1, 3});
    xform node = XformIdentity();
    node.t = float3(0.0f, 1.0f, 0.0f);
    AvatarConstant* constant = CreateAvatarConstant(&avatar, nullptr, nullptr, nullptr, &chain, 2, node, m_Allocator);
    ASSERT_NE(nullptr, constant);
    EXPECT_FALSE(AvatarHasHuman(*constant));
    EXPECT_TRUE(constant->m_HumanNodeToAvatarNode.IsNull());
    ASSERT_EQ(2u, constant->m_RootMotionChainToAvatarNodeCount);
    // Chain ids 1 and 3 are found at avatar indices 0 and 2; the avatar node with id 2 is not part
    // of the chain.
    EXPECT_EQ(0, constant->m_RootMotionChainToAvatarNode[0]);
    EXPECT_EQ(2, constant->m_RootMotionChainToAvatarNode[1]);
    EXPECT_EQ(1.0f, constant->m_RootMotionNodeX.t.y);
    DestroyAvatarConstant(constant, m_Allocator);

    // The empty constant of an animator without avatar.
    AvatarConstant* empty =
        CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, XformIdentity(), m_Allocator);
    // With no parts at all creation still returns an object, whose root-motion node is -1 and
    // whose transform is the identity rather than zeros.
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(-1, empty->m_RootMotionNodeIndex);
    EXPECT_EQ(1.0f, empty->m_RootMotionNodeX.q.w);
    DestroyAvatarConstant(empty, m_Allocator);
    // Destroying null has to be accepted, so callers need no check of their own.
    DestroyAvatarConstant(nullptr, m_Allocator);
}

// A humanoid avatar whose every part differs, built in test memory.
class AvatarTransferTest : public ::testing::Test
{
protected:
    // The values differ from field to field so that a swapped or skipped one shows in
    // ExpectSameAvatar, which repeats many of them as literals. Change both together.
    void SetUp() override
    {
        EnsureCommonStringTable();
        Skeleton& avatar = m_Store.MakeSkeleton({-1, 0, 1, 1}, {11, 12, 13, 14});
        // Node 3 alone refers to the single axes entry, so a lost axes index can be told from the
        // default.
        avatar.m_Node[3].m_AxesId = 0;
        m_Axes.m_PreQ = float4(0.0f, 0.5f, 0.0f, 0.5f);
        m_Axes.m_LimitMax = float4(1.0f, 2.0f, 3.0f, 0.0f);
        m_Axes.m_Length = 0.25f;
        m_Axes.m_Type = 2;
        avatar.m_AxesCount = 1;
        avatar.m_AxesArray.Set(&m_Axes);
        // Human ids 12 and 14 are avatar nodes 1 and 3. The maps built from them are {1, 3} for
        // the human and {-1, 0, -1, 1} for the avatar.
        Skeleton& human = m_Store.MakeSkeleton({-1, 0}, {12, 14});
        SkeletonPose& pose = m_Store.MakePose(4);
        SkeletonPose& rest = m_Store.MakePose(4);
        for (uint32_t i = 0; i < 4; ++i)
        {
            pose.m_X[i] = MakeX(static_cast<float>(i), 1.0f, 0.0f, AxisRotation(1, 0.1f * static_cast<float>(i)));
            // The scale of 1.5 is set in the rest pose only, which tells the two poses apart after
            // reading.
            rest.m_X[i] = MakeX(0.0f, static_cast<float>(i), 2.0f, QuatIdentity(), 1.5f);
        }
        m_Human.m_Skeleton.Set(&human);
        m_Human.m_HumanScale = 1.25f;
        m_Human.m_FootSpacing = 0.125f;
        m_Skeleton = &avatar;
        m_Pose = &pose;
        m_Rest = &rest;
        // Has to come last, since Build reads the skeleton, pose and human members set above.
        m_Constant = Build();
    }

    // Each call makes a new constant over the same skeleton, poses and human. A test can therefore
    // spoil the fields of one without changing m_Constant.
    AvatarConstant* Build()
    {
        AvatarConstant* constant = CreateAvatarConstant(m_Skeleton, m_Pose, m_Rest, &m_Human, nullptr, 3,
                                                        MakeX(4.0f, 5.0f, 6.0f), m_Built);
        // The auxiliary array is no argument of the creation and is added afterwards from the same
        // allocator. Entry 0 is given no value here and is not compared later.
        ResizeBlobArray(constant->m_AuxiliaryCount, constant->m_AuxiliaryArray, 2, &m_Built);
        constant->m_AuxiliaryArray[1] = 77;
        return constant;
    }

    // Compares a constant that was read with the reference. The ASSERT macros leave only this
    // helper when they fail, so the calling test goes on with its next route.
    void ExpectSameAvatar(const AvatarConstant& read)
    {
        const Skeleton* skeleton = read.m_AvatarSkeleton.Get();
        ASSERT_NE(nullptr, skeleton);
        ASSERT_EQ(4u, skeleton->m_Count);
        for (uint32_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(m_Constant->m_AvatarSkeleton->m_Node[i].m_ParentId, skeleton->m_Node[i].m_ParentId) << i;
            EXPECT_EQ(11u + i, skeleton->m_ID[i]) << i;
            EXPECT_EQ(m_Constant->m_AvatarSkeletonPose->m_X[i].q.y, read.m_AvatarSkeletonPose->m_X[i].q.y) << i;
            EXPECT_EQ(1.5f, read.m_RestPose->m_X[i].s.z) << i;
        }
        EXPECT_EQ(0, skeleton->m_Node[3].m_AxesId);
        ASSERT_EQ(1u, skeleton->m_AxesCount);
        EXPECT_EQ(0.5f, skeleton->m_AxesArray[0].m_PreQ.w);
        EXPECT_EQ(3.0f, skeleton->m_AxesArray[0].m_LimitMax.z);
        EXPECT_EQ(2, skeleton->m_AxesArray[0].m_Type);
        ASSERT_EQ(2u, read.m_AuxiliaryCount);
        EXPECT_EQ(77u, read.m_AuxiliaryArray[1]);
        ASSERT_TRUE(AvatarHasHuman(read));
        EXPECT_EQ(1.25f, read.m_HumanConstant->m_HumanScale);
        EXPECT_EQ(0.125f, read.m_HumanConstant->m_FootSpacing);
        EXPECT_EQ(14u, read.m_HumanConstant->m_Skeleton->m_ID[1]);
        ASSERT_EQ(2u, read.m_HumanNodeToAvatarNodeCount);
        // Human node 1 has id 14, which is avatar node 3. The other way round, avatar node 1 with
        // id 12 is human node 0, and node 2 with id 13 has no human node.
        EXPECT_EQ(3, read.m_HumanNodeToAvatarNode[1]);
        ASSERT_EQ(4u, read.m_AvatarNodeToHumanNodeCount);
        EXPECT_EQ(0, read.m_AvatarNodeToHumanNode[1]);
        EXPECT_EQ(-1, read.m_AvatarNodeToHumanNode[2]);
        EXPECT_EQ(3, read.m_RootMotionNodeIndex);
        EXPECT_EQ(6.0f, read.m_RootMotionNodeX.t.z);
        EXPECT_EQ(0u, read.m_RootMotionChainToAvatarNodeCount);
    }

    AvatarTestStore m_Store;
    // The avatar skeleton points at this entry and the constants point at m_Human, so both are
    // members that last as long as the test.
    SkeletonAxes m_Axes{};
    HumanConstant m_Human;
    // Holds the constants made by Build; none of them is destroyed one by one.
    memory::ChainedAllocator m_Built;
    Skeleton* m_Skeleton = nullptr;
    SkeletonPose* m_Pose = nullptr;
    SkeletonPose* m_Rest = nullptr;
    AvatarConstant* m_Constant = nullptr;
};

TEST_F(AvatarTransferTest, RoundTripsThroughTheStreamTheTreeAndTheBlobCopy)
{
    const std::vector<uint8_t> bytes = WriteBlockStream(*m_Constant);
    memory::ChainedAllocator streamed;
    AvatarConstant* fromStream = streamed.Construct<AvatarConstant>();
    ASSERT_TRUE(ReadBlockStream(bytes, *fromStream, streamed));
    ExpectSameAvatar(*fromStream);

    TypeTree tree;
    // The tree is generated from the constant that was written, so it describes exactly the layout
    // of the bytes read through it.
    GenerateBlockTree(*m_Constant, tree);
    memory::ChainedAllocator converted;
    AvatarConstant* fromTree = converted.Construct<AvatarConstant>();
    ASSERT_TRUE(ReadBlockConverting(tree, bytes, *fromTree, converted));
    ExpectSameAvatar(*fromTree);

    // One relocatable piece: moved elsewhere it still reads the same through its offsets.
    memory::HeapAllocator heap(kMemAnimation);
    size_t size = 0;
    AvatarConstant* copy = CopyBlob(*m_Constant, heap, size);
    ASSERT_NE(nullptr, copy);
    // Sixteen spare bytes leave room to shift the start to a 16-byte boundary, which takes at most
    // 15.
    std::vector<uint8_t> moved(size + 16);
    // For an address that is 8 past a boundary this adds (16 - 8) % 16 = 8. For an aligned one the
    // outer remainder turns 16 into 0.
    uint8_t* place = moved.data() + (16 - reinterpret_cast<uintptr_t>(moved.data()) % 16) % 16;
    std::memcpy(place, copy, size);
    // Freed before the comparison, so a pointer that still led into the first block would read
    // freed memory. One call releases the whole copy because it is a single allocation.
    heap.Deallocate(copy);
    ExpectSameAvatar(*reinterpret_cast<AvatarConstant*>(place));
}

TEST_F(AvatarTransferTest, OlderSkeletonFieldNamesReadIntoTheAvatarSkeleton)
{
    // The renames have to be registered before the conversions below look up fields by name.
    RegisterAvatarConstantFieldRenames();
    const std::vector<uint8_t> bytes = WriteBlockStream(*m_Constant);
    struct Case
    {
        const char* skeletonName;
        const char* poseName;
        bool found;
    };
    // The first pair of names is covered by the registered renames. The second is not, so its
    // fields find no counterpart and stay unread.
    const Case cases[] = {{"m_Skeleton", "m_SkeletonPose", true}, {"m_Bones", "m_BonePose", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.skeletonName);
        TypeTree tree;
        GenerateBlockTree(*m_Constant, tree);
        // Only the names in the tree change while the bytes stay as written, which imitates data
        // stored under other field names. The tree is generated anew for each case because
        // FindNode looks for the current names.
        tree.AssignNameString(FindNode(tree.Root(), "m_AvatarSkeleton"), c.skeletonName);
        tree.AssignNameString(FindNode(tree.Root(), "m_AvatarSkeletonPose"), c.poseName);
        memory::ChainedAllocator converted;
        AvatarConstant* read = converted.Construct<AvatarConstant>();
        ASSERT_TRUE(ReadBlockConverting(tree, bytes, *read, converted));
        // A null pointer and a skeleton with no nodes both count as not found.
        EXPECT_EQ(c.found ? 4u : 0u, read->m_AvatarSkeleton.IsNull() ? 0u : read->m_AvatarSkeleton->m_Count);
        EXPECT_EQ(c.found ? 4u : 0u, read->m_AvatarSkeletonPose.IsNull() ? 0u : read->m_AvatarSkeletonPose->m_Count);
        // Without its skeleton the index maps fit nothing: the avatar reads as the empty one.
        EXPECT_EQ(c.found ? 3 : -1, read->m_RootMotionNodeIndex);
    }
}

// The steps index poses and index maps by node without checks: a stored avatar whose parts do not
// fit its skeletons reads as the empty constant.
TEST_F(AvatarTransferTest, InconsistentAvatarsReadAsTheEmptyConstant)
{
    SkeletonPose& shortPose = m_Store.MakePose(3);
    struct Case
    {
        const char* name;
        std::function<void(AvatarConstant&)> corrupt;
    };
    // Each case breaks one rule. The avatar has nodes 0 to 3 and the human 0 and 1, so 4 and 2 are
    // the first indices out of range. An entry of -1 means unmapped and is valid, while -2 is not.
    // Map and pose lengths have to match the skeleton's node count.
    const Case cases[] = {
        {"consistent", [](AvatarConstant&) {}},
        {"human map names no avatar node", [](AvatarConstant& c) { c.m_HumanNodeToAvatarNode[1] = 4; }},
        {"avatar map names no human node", [](AvatarConstant& c) { c.m_AvatarNodeToHumanNode[0] = 2; }},
        {"map entry below -1", [](AvatarConstant& c) { c.m_AvatarNodeToHumanNode[2] = -2; }},
        {"map shorter than its skeleton", [](AvatarConstant& c) { c.m_AvatarNodeToHumanNodeCount = 3; }},
        {"rest pose short of the skeleton", [&shortPose](AvatarConstant& c) { c.m_RestPose.Set(&shortPose); }},
        {"root-motion node past the skeleton", [](AvatarConstant& c) { c.m_RootMotionNodeIndex = 4; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AvatarConstant* stored = Build();
        c.corrupt(*stored);
        // Writing takes the constant as it is; the inconsistency is caught when the bytes are
        // read.
        const std::vector<uint8_t> bytes = WriteBlockStream(*stored);
        memory::ChainedAllocator allocator;
        AvatarConstant* read = allocator.Construct<AvatarConstant>();
        ASSERT_TRUE(ReadBlockStream(bytes, *read, allocator));
        // The good case is recognised by its name, so renaming it in the table would turn its
        // expectations round.
        const bool consistent = std::strcmp(c.name, "consistent") == 0;
        // The check on the constant in memory has to agree with what reading makes of the same
        // data.
        EXPECT_EQ(consistent, IsAvatarConstantConsistent(*stored));
        EXPECT_EQ(consistent, !read->m_AvatarSkeleton.IsNull());
        EXPECT_EQ(consistent, read->m_HumanNodeToAvatarNodeCount == 2);
        EXPECT_EQ(consistent ? 3 : -1, read->m_RootMotionNodeIndex);
        EXPECT_EQ(consistent, AvatarHasHuman(*read));
    }
}

// A skeleton as stored: the node and id arrays each with their own count.
struct StoredSkeleton
{
    // Skeleton keeps one count for nodes and ids; separate counts here make it possible to store
    // arrays of different length.
    uint32_t nodeCount = 0;
    OffsetPtr<SkeletonNode> nodes;
    uint32_t idCount = 0;
    OffsetPtr<uint32_t> ids;
    uint32_t axesCount = 0;
    OffsetPtr<SkeletonAxes> axes;

    static const char* GetTypeString() { return "Skeleton"; }
    // Names, order and element types have to match what Skeleton reads, since the bytes written
    // here are read back as a Skeleton.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, nodeCount, nodes, "m_Node");
        TransferBlobArray(transfer, idCount, ids, "m_ID");
        TransferBlobArray(transfer, axesCount, axes, "m_AxesArray");
    }
};

// The pose kernels walk parents without checks: a stored skeleton they would walk outside of
// reads as one without nodes.
TEST(SkeletonTransfer, MalformedSkeletonsReadWithoutNodes)
{
    EnsureCommonStringTable();
    struct Case
    {
        const char* name;
        std::function<void(StoredSkeleton&)> corrupt;
        bool valid;
    };
    // The starting point is a chain with parents -1, 0 and 1 whose node 2 uses axes entry 0 of
    // one. A valid skeleton has node 0 as its single root, parents with a lower index than their
    // children, axes indices below the axes count, and as many ids as nodes.
    const Case cases[] = {
        {"well formed", [](StoredSkeleton&) {}, true},
        {"parent after its child", [](StoredSkeleton& s) { s.nodes[1].m_ParentId = 2; }, false},
        {"node is its own parent", [](StoredSkeleton& s) { s.nodes[2].m_ParentId = 2; }, false},
        {"root with a parent", [](StoredSkeleton& s) { s.nodes[0].m_ParentId = 0; }, false},
        {"second root", [](StoredSkeleton& s) { s.nodes[2].m_ParentId = -1; }, false},
        {"axes index past the axes", [](StoredSkeleton& s) { s.nodes[2].m_AxesId = 1; }, false},
        {"fewer ids than nodes", [](StoredSkeleton& s) { s.idCount = 2; }, false},
        {"more ids than nodes", [](StoredSkeleton& s) { s.nodeCount = 2; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        memory::ChainedAllocator built;
        StoredSkeleton stored;
        ResizeBlobArray(stored.nodeCount, stored.nodes, 3, &built);
        ResizeBlobArray(stored.idCount, stored.ids, 3, &built);
        ResizeBlobArray(stored.axesCount, stored.axes, 1, &built);
        const int32_t parents[3] = {-1, 0, 1};
        for (uint32_t i = 0; i < 3; ++i)
        {
            stored.nodes[i] = SkeletonNode{parents[i], i == 2 ? 0 : -1};
            stored.ids[i] = 5 + i;
        }
        // Runs after the arrays are filled. Lowering a count leaves the array in place and just
        // stores fewer of its elements.
        c.corrupt(stored);
        const std::vector<uint8_t> bytes = WriteBlockStream(stored);

        memory::ChainedAllocator allocator;
        Skeleton* read = allocator.Construct<Skeleton>();
        ASSERT_TRUE(ReadBlockStream(bytes, *read, allocator));
        EXPECT_EQ(c.valid ? 3u : 0u, read->m_Count);
        TypeTree tree;
        Skeleton generated;
        // The tree comes from Skeleton, not from StoredSkeleton, so the converting read sees the
        // layout of the real type. Both ways of reading have to reject the same cases.
        GenerateBlockTree(generated, tree);
        Skeleton* converted = allocator.Construct<Skeleton>();
        ASSERT_TRUE(ReadBlockConverting(tree, bytes, *converted, allocator));
        EXPECT_EQ(c.valid ? 3u : 0u, converted->m_Count);
        if (c.valid)
        {
            // Ids were written as 5 + i, so node 2 carries 7.
            EXPECT_EQ(7u, converted->m_ID[2]);
        }
    }
}
} // namespace
