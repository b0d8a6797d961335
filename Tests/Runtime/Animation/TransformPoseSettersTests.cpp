/*
 * Drives the pose setters and inverse transforms on a three-node hierarchy and checks the stored
 * local values and the change bits raised. The fixture builds a fresh chain for each test; the
 * tests place nodes with SetNodeTRS, call a setter or an inverse, then read the results, in part
 * straight from localTransforms and systemChanged. Raised bits stay in the hierarchy, so a test
 * that makes a second change calls ClearBits first to see that change alone.
 */
#include "Runtime/Animation/TransformPoseSetters.h"
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Transform/TransformHierarchy.h"

namespace
{
const uint64_t kT = 1, kR = 2, kS = 4, kSelf = 8, kExtra = 16;

// A chain root -> a -> b, every node interested in every bit.
class TransformPoseSettersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = CreateTransformHierarchy(3, kMemTempAlloc);
        ASSERT_NE(nullptr, h);
        for (uint32_t i = 0; i < 3; ++i)
        {
            // Node 0 gets parent -1, which marks the root, and deepChildCount includes the node
            // itself: 3, 2, 1 down the chain.
            h->parentIndices[i] = static_cast<int32_t>(i) - 1;
            h->deepChildCount[i] = 3 - i;
            // With all interest bits set, no raised bit is masked away, so the checks see what a
            // setter raises.
            h->systemInterested[i] = ~uint64_t(0);
            h->systemChanged[i] = 0;
            SetNodeTRS(*h, i, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
        }
        h->firstFree = -1;
        h->globalTSystems = kT;
        h->globalRSystems = kR;
        h->globalSSystems = kS;
        h->selfLocalSystems = kSelf;
        h->combinedSystemChanged = 0;
    }
    void TearDown() override { DestroyTransformHierarchy(h); }
    void ClearBits()
    {
        for (uint32_t i = 0; i < 3; ++i)
            h->systemChanged[i] = 0;
        h->combinedSystemChanged = 0;
    }
    Vector3f Scale(uint32_t i) const { return h->localTransforms[i].GetScale(); }

    TransformHierarchy* h = nullptr;
};

TEST_F(TransformPoseSettersTest, SameLocalPoseTwiceReturnsFalseAndRaisesNoBits)
{
    EXPECT_TRUE(SetLocalTRS(*h, 1, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 2), Vector3f(1, 1, 1), kExtra));
    // The moved node gets kSelf because its own local pose changed; its child is moved along and
    // gets kT and the caller's kExtra, but not kSelf.
    EXPECT_EQ(kT | kSelf | kExtra, h->systemChanged[1]);
    EXPECT_EQ(kT | kExtra, h->systemChanged[2]);
    // The w of 2 is normalized before it is stored, so the second call must compare the normalized
    // value: comparing 2 with the stored 1 would report a change.
    EXPECT_EQ(1.0f, h->localTransforms[1].rotation[3]);
    ClearBits();
    EXPECT_FALSE(SetLocalTRS(*h, 1, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 2), Vector3f(1, 1, 1), kExtra));
    EXPECT_EQ(0u, h->systemChanged[1]);
    EXPECT_EQ(0u, h->combinedSystemChanged);
}

TEST_F(TransformPoseSettersTest, ZeroRotationStoresIdentityAndAScaleChangeReachesDescendants)
{
    EXPECT_TRUE(SetLocalTRS(*h, 1, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 0), Vector3f(2, 1, 1), 0));
    const float* q = h->localTransforms[1].rotation;
    EXPECT_EQ(0.0f, q[0]);
    EXPECT_EQ(1.0f, q[3]);
    EXPECT_FALSE(std::isnan(q[3]));
    EXPECT_EQ(kS | kSelf, h->systemChanged[1]);
    // A parent's scale can affect a child's world position, rotation and size, so the child gets
    // all three global bits although its local pose is untouched.
    EXPECT_EQ(kT | kR | kS, h->systemChanged[2]);
    EXPECT_EQ(kT | kR | kS | kSelf, h->combinedSystemChanged);
}

TEST_F(TransformPoseSettersTest, ReparentingKeepsTheWorldScale)
{
    // Parent a of scale (2, 2, 2); b's world scale (2, 2, 2) keeps its world pose: local scale 1.
    SetNodeTRS(*h, 1, Vector3f(1, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));
    const float worldScale[3][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    // The local position is (3 - 1) / 2 = 1 and the local scale 2 / 2 = 1 on each axis.
    EXPECT_TRUE(SetWorldPositionRotation(*h, 2, Vector3f(3, 0, 0), Quaternionf(0, 0, 0, 1), worldScale));
    EXPECT_FLOAT_EQ(1.0f, Scale(2).x);
    EXPECT_FLOAT_EQ(1.0f, Scale(2).y);
    EXPECT_FLOAT_EQ(1.0f, Scale(2).z);
    EXPECT_FLOAT_EQ(1.0f, h->localTransforms[2].translation[0]);
}

TEST_F(TransformPoseSettersTest, RotatedNonUniformParentKeepsOnlyTheDiagonal)
{
    const float s = std::sqrt(0.5f);
    SetNodeTRS(*h, 1, Vector3f(0, 0, 0), Quaternionf(0, 0, s, s), Vector3f(2, 1, 1));
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    SetWorldPositionRotation(*h, 2, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), identity);
    // The child's local rotation is a quarter turn back; the parent's x scale lands on its y.
    EXPECT_NEAR(1.0f, Scale(2).x, 1e-5f);
    EXPECT_NEAR(0.5f, Scale(2).y, 1e-5f);
    EXPECT_NEAR(1.0f, Scale(2).z, 1e-5f);
}

TEST_F(TransformPoseSettersTest, ScaleOnlyChangeRaisesScaleBitsButNoPositionOrRotationOnTheIndex)
{
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    SetWorldPositionRotation(*h, 1, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), identity);
    // The first call sets the baseline; its bits must not mix with those of the doubling.
    ClearBits();
    const float doubled[3][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    EXPECT_TRUE(SetWorldPositionRotation(*h, 1, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), doubled));
    EXPECT_EQ(kS | kSelf, h->systemChanged[1]);
    EXPECT_EQ(kT | kR | kS, h->systemChanged[2]);
}

TEST_F(TransformPoseSettersTest, ZeroScaleAxisMapsToZeroInsteadOfInfinity)
{
    SetNodeTRS(*h, 1, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(2, 0, 1));
    Vector3f p(4, 5, 6);
    HierarchyInverseTransformPoint(*h, 1, p);
    EXPECT_FLOAT_EQ(2.0f, p.x);
    // The inverse of a zero scale is taken as 0, so 5 becomes exactly 0, while x gives 4 / 2 = 2.
    EXPECT_EQ(0.0f, p.y);
    EXPECT_FLOAT_EQ(6.0f, p.z);

    Vector3f world(4, 5, 6);
    Quaternionf rotation(0, 0, 0, 1);
    WorldToLocalPositionRotation(*h, 2, world, rotation);
    EXPECT_EQ(0.0f, world.y);
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    SetWorldPositionRotation(*h, 2, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), identity);
    EXPECT_EQ(0.0f, Scale(2).y);
    EXPECT_FLOAT_EQ(0.5f, Scale(2).x);
}

TEST_F(TransformPoseSettersTest, InverseTransformsUndoTheChainFromTheRoot)
{
    const float s = std::sqrt(0.5f);
    SetNodeTRS(*h, 0, Vector3f(1, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    SetNodeTRS(*h, 1, Vector3f(0, 1, 0), Quaternionf(0, 0, s, s), Vector3f(1, 1, 1));
    Vector3f root(2, 0, 0);
    HierarchyInverseTransformPoint(*h, 0, root);
    EXPECT_FLOAT_EQ(1.0f, root.x);
    Vector3f p(1, 2, 0); // one unit along the world y from a's origin (1, 1, 0): a's local x
    HierarchyInverseTransformPoint(*h, 1, p);
    EXPECT_NEAR(1.0f, p.x, 1e-6f);
    EXPECT_NEAR(0.0f, p.y, 1e-6f);
    Quaternionf q(0, 0, s, s);
    HierarchyInverseTransformRotation(*h, 1, q);
    // q and -q are the same rotation, so w may come out as 1 or -1.
    EXPECT_NEAR(1.0f, std::fabs(q.w), 1e-6f);
    // A mirrored node flips the rotation's components to match.
    SetNodeTRS(*h, 1, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(-1, 1, 1));
    Quaternionf r(0.1f, 0.2f, 0.3f, 0.9f);
    HierarchyInverseTransformRotation(*h, 1, r);
    // Mirroring x reverses turns about y and z but keeps the sense of turns about x, hence 0.1
    // stays and 0.2 and 0.3 change sign.
    EXPECT_FLOAT_EQ(0.1f, r.x);
    EXPECT_FLOAT_EQ(-0.2f, r.y);
    EXPECT_FLOAT_EQ(-0.3f, r.z);
}
} // namespace
