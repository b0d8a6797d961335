/*
 * Exercises the skeleton pose functions on small hierarchies built by the fixture: composing local
 * into global transforms and back, partial copies, index maps, mirrored scales, affine poses and
 * masks. Most tests make a skeleton, create poses for it from the fixture's allocator, fill one
 * and compare the result with numbers worked out by hand or by a second route. Where two routes
 * must agree, such as a full pass and a single chain, both start from the same local pose. Nodes
 * are stored with parents before children, which lets one forward pass compose a hierarchy.
 */
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Animation/animcore/ChainedAllocator.h"

using namespace animcore;

namespace
{
// Owns the allocator from which every skeleton, pose and mask here is made, so results of one test
// are not shared with another.
class SkeletonPoseTest : public ::testing::Test
{
protected:
    // Parents precede children; ids default to 100 + node.
    Skeleton& MakeSkeleton(const std::vector<int32_t>& parents, std::vector<uint32_t> ids = {})
    {
        // An empty list asks for the default ids. A list that is given needs at least one id per
        // parent, since the copy below runs over the parents' count.
        if (ids.empty())
            for (size_t i = 0; i < parents.size(); ++i)
                ids.push_back(static_cast<uint32_t>(100 + i));
        Skeleton* skeleton = m_Allocator.Construct<Skeleton>();
        const size_t n = parents.size();
        SkeletonNode* nodes = static_cast<SkeletonNode*>(m_Allocator.Allocate(n * sizeof(SkeletonNode), 4));
        uint32_t* idArray = static_cast<uint32_t*>(m_Allocator.Allocate(n * sizeof(uint32_t), 4));
        for (size_t i = 0; i < n; ++i)
        {
            nodes[i] = SkeletonNode{parents[i], -1};
            idArray[i] = ids[i];
        }
        skeleton->m_Count = static_cast<uint32_t>(n);
        skeleton->m_Node.Set(nodes);
        skeleton->m_ID.Set(idArray);
        return *skeleton;
    }

    // Gives a repeatable transform for each seed. The scales stay between 0.85 and 1.1, never zero
    // or negative, so a global pose can be divided back into a local one; the 1 in w keeps the
    // quaternion from being zero before it is normalised.
    static xform Transform(float seed)
    {
        xform x;
        x.t = float3(std::sin(seed), 0.5f * std::cos(seed * 1.3f), 0.25f * seed);
        x.q = Normalize4(float4(std::sin(seed * 0.7f), std::cos(seed * 0.3f), 0.2f, 1.0f));
        x.s = float3(1.0f + 0.1f * std::sin(seed), 1.0f, 0.9f + 0.05f * std::cos(seed));
        return x;
    }

    static void ExpectNear(const xform& a, const xform& b, float tolerance)
    {
        EXPECT_NEAR(a.t.x, b.t.x, tolerance);
        EXPECT_NEAR(a.t.y, b.t.y, tolerance);
        EXPECT_NEAR(a.t.z, b.t.z, tolerance);
        // q and -q are the same rotation.
        const float sign = Dot4(a.q, b.q) < 0.0f ? -1.0f : 1.0f;
        // One sign serves all four components: flipping them one by one would let a different
        // rotation pass.
        EXPECT_NEAR(a.q.x, sign * b.q.x, tolerance);
        EXPECT_NEAR(a.q.y, sign * b.q.y, tolerance);
        EXPECT_NEAR(a.q.z, sign * b.q.z, tolerance);
        EXPECT_NEAR(a.q.w, sign * b.q.w, tolerance);
        EXPECT_NEAR(a.s.x, b.s.x, tolerance);
        EXPECT_NEAR(a.s.y, b.s.y, tolerance);
        EXPECT_NEAR(a.s.z, b.s.z, tolerance);
    }

    memory::ChainedAllocator m_Allocator;
};

// A branching hierarchy of 30 nodes: node i hangs under (i - 1) / 2.
std::vector<int32_t> TreeParents(int count)
{
    std::vector<int32_t> parents{-1};
    // Integer division gives each parent two children: node 29 hangs under 14, then 6, 2 and 0.
    // The parent's index is always below the child's. A count below 1 still yields the root.
    for (int i = 1; i < count; ++i)
        parents.push_back((i - 1) / 2);
    return parents;
}

TEST_F(SkeletonPoseTest, LocalToGlobalToLocalRoundTrip)
{
    const Skeleton& skeleton = MakeSkeleton(TreeParents(30));
    SkeletonPose* local = CreateSkeletonPose(skeleton, m_Allocator);
    SkeletonPose* global = CreateSkeletonPose(skeleton, m_Allocator);
    SkeletonPose* back = CreateSkeletonPose(skeleton, m_Allocator);
    for (uint32_t i = 0; i < 30; ++i)
        local->m_X[i] = Transform(static_cast<float>(i) + 0.5f);
    SkeletonPoseLocalToGlobal(skeleton, *local, *global);
    // Node 29's chain, computed on its own, agrees with the whole pass.
    SkeletonPose* chain = CreateSkeletonPose(skeleton, m_Allocator);
    // Walks only 29, 14, 6, 2 and 0. The ancestors are written on the way, which is why node 14
    // can be compared below as well.
    SkeletonPoseGlobalChain(skeleton, *local, *chain, 29, 0);
    ExpectNear(global->m_X[29], chain->m_X[29], 1e-6f);
    ExpectNear(global->m_X[14], chain->m_X[14], 1e-6f);
    // Node and stop node are the same, so each call derives one local transform from the node's
    // and its parent's global ones.
    for (int32_t node = 29; node >= 0; --node)
        SkeletonPoseLocalChain(skeleton, *global, *back, node, node);
    for (uint32_t i = 0; i < 30; ++i)
    {
        SCOPED_TRACE(i);
        // Ten times looser than the chain check above, because these values went through
        // composition and then its inverse, and rounding from both adds up.
        ExpectNear(local->m_X[i], back->m_X[i], 1e-5f);
    }
    // The rotation-only chains give the same rotations.
    SkeletonPose* rotations = CreateSkeletonPose(skeleton, m_Allocator);
    SkeletonPoseGlobalRotationChain(skeleton, *local, *rotations, 29, 0);
    // Only y is compared, so the sign of the whole quaternion has to be settled first, as in
    // ExpectNear.
    const float sign = Dot4(rotations->m_X[29].q, global->m_X[29].q) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(global->m_X[29].q.y, sign * rotations->m_X[29].q.y, 1e-5f);
    SkeletonPose* localRotations = CreateSkeletonPose(skeleton, m_Allocator);
    SkeletonPoseLocalRotationChain(skeleton, *global, *localRotations, 29, 0);
    // Node 14 is the parent of 29, so the chain down from the root has written its local rotation
    // too.
    EXPECT_NEAR(local->m_X[14].q.x, localRotations->m_X[14].q.x, 1e-5f);
}

TEST_F(SkeletonPoseTest, ChainStopsAtTheStopNode)
{
    const Skeleton& skeleton = MakeSkeleton({-1, 0, 1, 2});
    SkeletonPose* local = CreateSkeletonPose(skeleton, m_Allocator);
    SkeletonPose* global = CreateSkeletonPose(skeleton, m_Allocator);
    for (uint32_t i = 0; i < 4; ++i)
        local->m_X[i].t = float3(1.0f, 0.0f, 0.0f);
    // The stop node's parent is trusted as it stands in the global pose: here still identity.
    SkeletonPoseGlobalChain(skeleton, *local, *global, 3, 2);
    // The stop node itself is composed: node 2 is 0 + 1 on top of the identity parent, and node 3
    // adds 1 more.
    EXPECT_FLOAT_EQ(2.0f, global->m_X[3].t.x);
    EXPECT_FLOAT_EQ(0.0f, global->m_X[0].t.x);
    SkeletonPoseGlobalChain(skeleton, *local, *global, 3, 0);
    // Stopping at the root composes all four unit steps, replacing the 2 written before.
    EXPECT_FLOAT_EQ(4.0f, global->m_X[3].t.x);
}

TEST_F(SkeletonPoseTest, SingleNodeEmptyAndPartialCopies)
{
    const Skeleton& one = MakeSkeleton({-1});
    SkeletonPose* local = CreateSkeletonPose(one, m_Allocator);
    SkeletonPose* global = CreateSkeletonPose(one, m_Allocator);
    local->m_X[0].t = float3(3.0f, 2.0f, 1.0f);
    SkeletonPoseLocalToGlobal(one, *local, *global);
    EXPECT_EQ(3.0f, global->m_X[0].t.x);

    // Without parents the skeleton has no nodes; its pose must still exist, but with a null array.
    const Skeleton& none = MakeSkeleton({});
    SkeletonPose* empty = CreateSkeletonPose(none, m_Allocator);
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(empty->m_X.IsNull());
    // Nothing is there to copy, so the destination's only node has to keep its 3.
    SkeletonPoseCopy(*empty, *local);
    EXPECT_EQ(3.0f, local->m_X[0].t.x);

    SkeletonPose* ten = CreateSkeletonPose(MakeSkeleton(TreeParents(10)), m_Allocator);
    SkeletonPose* seven = CreateSkeletonPose(MakeSkeleton(TreeParents(7)), m_Allocator);
    for (uint32_t i = 0; i < 10; ++i)
        ten->m_X[i].t.x = static_cast<float>(i + 1);
    // The copy stops at the shorter pose: ten nodes go into seven, and the last one, node 6,
    // receives 6 + 1 = 7.
    SkeletonPoseCopy(*ten, *seven);
    EXPECT_EQ(7.0f, seven->m_X[6].t.x);
    // Indexed by source node: source 0 goes to 2, source 1 nowhere, source 2 to 0. Nodes 2 and 0
    // therefore end up with 1 and 3.
    const int32_t map[3] = {2, -1, 0};
    SkeletonPoseCopyIndexed(*ten, *seven, 3, map);
    EXPECT_EQ(1.0f, seven->m_X[2].t.x);
    EXPECT_EQ(3.0f, seven->m_X[0].t.x);
    EXPECT_EQ(2.0f, seven->m_X[1].t.x); // from the plain copy: source 1 maps to -1
}

TEST_F(SkeletonPoseTest, CollapsedParentScaleGivesZeroNotInfinity)
{
    const Skeleton& skeleton = MakeSkeleton({-1, 0});
    SkeletonPose* global = CreateSkeletonPose(skeleton, m_Allocator);
    SkeletonPose* local = CreateSkeletonPose(skeleton, m_Allocator);
    // Going to local space divides by the parent's scale. In x that gives 4 / 2 = 2 for the
    // position and 2 / 2 = 1 for the scale; in y it would be 3 / 0 and 5 / 0, where the result
    // must be 0 so that no infinity spreads through the pose.
    global->m_X[0].s = float3(2.0f, 0.0f, 1.0f);
    global->m_X[1].t = float3(4.0f, 3.0f, 1.0f);
    global->m_X[1].s = float3(2.0f, 5.0f, 1.0f);
    SkeletonPoseLocalChain(skeleton, *global, *local, 1, 1);
    EXPECT_FLOAT_EQ(2.0f, local->m_X[1].t.x);
    EXPECT_EQ(0.0f, local->m_X[1].t.y);
    EXPECT_EQ(0.0f, local->m_X[1].s.y);
    EXPECT_FLOAT_EQ(1.0f, local->m_X[1].s.x);
}

TEST_F(SkeletonPoseTest, FindNodeAndIndexMaps)
{
    const Skeleton& source = MakeSkeleton({-1, 0, 1, 1}, {7, 8, 9, 10});
    // Id 7 occurs twice here and id 10 not at all, which covers the duplicate and the missing case
    // of both the search and the map.
    const Skeleton& destination = MakeSkeleton({-1, 0, 0, 2, 3}, {9, 7, 7, 11, 8});
    EXPECT_EQ(1, SkeletonFindNode(destination, 7)); // the first of two
    EXPECT_EQ(-1, SkeletonFindNode(destination, 10));
    int32_t map[4];
    SkeletonBuildIndexMap(map, source, destination);
    // One entry per source node: id 7 is found at 1, its first place, 8 at 4, 9 at 0, and 10 has
    // no match.
    const int32_t expected[4] = {1, 4, 0, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], map[i]) << i;
    int32_t inverse[5];
    InvertIndexMap(inverse, map, source, destination);
    // One entry per destination node. Node 2 repeats id 7, but the map names only node 1 for it,
    // so node 2 gets -1 just like node 3, whose id 11 the source lacks.
    const int32_t expectedInverse[5] = {2, 0, -1, -1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expectedInverse[i], inverse[i]) << i;
}

TEST_F(SkeletonPoseTest, MirroredParentsFlipRotationComponents)
{
    const Skeleton& skeleton = MakeSkeleton({-1, 0});
    SkeletonPose* local = CreateSkeletonPose(skeleton, m_Allocator);
    // Not of unit length: the squares sum to 0.95. The expected components have the same sizes, so
    // the rotation must not be renormalised on the way.
    local->m_X[1].q = float4(0.1f, 0.2f, 0.3f, 0.9f);
    struct Case
    {
        float3 parentScale;
        float expected[4];
    };
    // A negative scale on one axis flips the rotation's components on the other two. With x and y
    // both negative, z flips twice and keeps its sign, giving (-0.1, -0.2, 0.3). The last row
    // shows that the sign bit decides: -0 mirrors although it is not less than zero.
    const Case cases[] = {
        {float3(1.0f, 1.0f, 1.0f), {0.1f, 0.2f, 0.3f, 0.9f}},
        {float3(-1.0f, 1.0f, 1.0f), {0.1f, -0.2f, -0.3f, 0.9f}},
        {float3(-1.0f, -1.0f, 1.0f), {-0.1f, -0.2f, 0.3f, 0.9f}},
        {float3(-0.0f, 1.0f, 1.0f), {0.1f, -0.2f, -0.3f, 0.9f}},
    };
    for (const Case& c : cases)
    {
        local->m_X[0].s = c.parentScale;
        const float4 r = SkeletonGlobalRotationSigned(skeleton, *local, 1);
        EXPECT_FLOAT_EQ(c.expected[0], r.x);
        EXPECT_FLOAT_EQ(c.expected[1], r.y);
        EXPECT_FLOAT_EQ(c.expected[2], r.z);
        EXPECT_FLOAT_EQ(c.expected[3], r.w);
    }
}

TEST_F(SkeletonPoseTest, AffinePassMatchesTransformPass)
{
    const Skeleton& skeleton = MakeSkeleton(TreeParents(6));
    SkeletonPose* local = CreateSkeletonPose(skeleton, m_Allocator);
    SkeletonPose* global = CreateSkeletonPose(skeleton, m_Allocator);
    AffinePose* localAffine = CreateAffinePose(skeleton, m_Allocator);
    AffinePose* globalAffine = CreateAffinePose(skeleton, m_Allocator);
    // A new affine pose starts as identity, but the translation column has 0 in w, not the 1 of a
    // full 4x4 matrix.
    EXPECT_EQ(0.0f, localAffine->m_X[3].c[3].w);
    EXPECT_EQ(1.0f, localAffine->m_X[3].c[2].z);
    for (uint32_t i = 0; i < 6; ++i)
    {
        local->m_X[i] = Transform(static_cast<float>(i));
        // With unequal axes, a rotated child under a scaled parent would be sheared; a matrix
        // keeps the shear, while position, rotation and scale have no place for it.
        local->m_X[i].s = float3(1.5f, 1.5f, 1.5f); // uniform: the two forms compose alike
    }
    SkeletonPoseLocalToGlobal(skeleton, *local, *global);
    SkeletonPoseToAffine(*local, *localAffine);
    AffinePoseLocalToGlobal(skeleton, *localAffine, *globalAffine);
    AffinePose* expected = CreateAffinePose(skeleton, m_Allocator);
    // This route composes first and converts afterwards, while globalAffine was converted first
    // and then composed.
    SkeletonPoseToAffine(*global, *expected);
    for (uint32_t i = 0; i < 6; ++i)
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(expected->m_X[i].c[c].x, globalAffine->m_X[i].c[c].x, 1e-4f);
            EXPECT_NEAR(expected->m_X[i].c[c].y, globalAffine->m_X[i].c[c].y, 1e-4f);
            EXPECT_NEAR(expected->m_X[i].c[c].z, globalAffine->m_X[i].c[c].z, 1e-4f);
        }
}

TEST_F(SkeletonPoseTest, MaskCopy)
{
    const SkeletonMaskElement elements[2] = {{5u, 0.5f}, {6u, 1.0f}};
    SkeletonMask* mask = CreateSkeletonMaskCopy(2, elements, m_Allocator);
    ASSERT_EQ(2u, mask->m_Count);
    EXPECT_EQ(6u, mask->m_Data[1].m_PathHash);
    EXPECT_EQ(0.5f, mask->m_Data[0].m_Weight);
    DestroySkeletonMask(mask, m_Allocator);
    // Null has to be accepted, so callers need no check of their own.
    DestroySkeletonMask(nullptr, m_Allocator);
    // Zero elements still give a mask object, only its data pointer is null.
    SkeletonMask* empty = CreateSkeletonMaskCopy(0, nullptr, m_Allocator);
    EXPECT_TRUE(empty->m_Data.IsNull());
}
} // namespace
