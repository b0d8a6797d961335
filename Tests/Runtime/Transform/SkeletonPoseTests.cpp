/*
 * Checks that the free functions converting between world space and a node's local space agree
 * with the results of the Transform class. A fixture builds a three-node chain, and the tests
 * compare point and rotation conversions, the local values that a world-space set leaves behind,
 * and the change bits it marks. The nodes share one hierarchy and its change masks, so the tests
 * clear the marks between steps to keep one check from seeing bits left by another.
 */
#include "Runtime/Transform/SkeletonPose.h"
#include "Runtime/Transform/TransformType.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
class SkeletonPoseTest : public TransformTest
{
protected:
    // root -> a -> b, with rotations, non-uniform and one negative scale.
    void SetUp() override
    {
        TransformTest::SetUp();
        m_Root = &NewTransform();
        m_A = &NewChild(*m_Root);
        m_B = &NewChild(*m_A);
        m_Root->m_LocalPosition = Vector3f(1, 2, 3);
        // A 45 degree turn about Y: sin(22.5°) is 0.3826834 and cos(22.5°) is 0.9238795.
        m_Root->m_LocalRotation = Quaternionf(0, 0.3826834f, 0, 0.9238795f);
        m_Root->m_LocalScale = Vector3f(2, 2, 2);
        m_A->m_LocalPosition = Vector3f(0, 1.5f, -1);
        // This is (1, 2, 3, 4) divided by the square root of 30, a unit rotation about an axis
        // that lines up with none of the main axes, so swapped components show up.
        m_A->m_LocalRotation = Quaternionf(0.1825742f, 0.3651484f, 0.5477226f, 0.7302967f);
        m_A->m_LocalScale = Vector3f(1, -0.5f, 3);
        m_B->m_LocalPosition = Vector3f(0.25f, 0, 2);
        m_B->m_LocalRotation = Quaternionf(0, 0, 0.7071068f, 0.7071068f);
        m_B->m_LocalScale = Vector3f(1.5f, 1, 1);
        // Awake comes last, once the links and local values of the three nodes are in place.
        Awake(*m_Root);
    }

    Transform* m_Root = nullptr;
    Transform* m_A = nullptr;
    Transform* m_B = nullptr;
};
} // namespace

TEST_F(SkeletonPoseTest, ConversionsMatchTheTransformWorldMath)
{
    Transform* nodes[] = {m_Root, m_A, m_B};
    const Vector3f points[] = {Vector3f(0, 0, 0), Vector3f(4, -2, 7.5f), Vector3f(-1, 0.125f, 3)};
    for (Transform* node : nodes)
    {
        TransformHierarchy& h = Hierarchy(*node);
        const int32_t index = static_cast<int32_t>(node->GetTransformIndex());
        for (const Vector3f& p : points)
        {
            const Vector3f local = animcore::SkeletonPoseGlobalToLocal(h, index, p);
            EXPECT_TRUE(VectorNear(local, node->InverseTransformPoint(p), 1e-5f));
            EXPECT_TRUE(VectorNear(node->TransformPoint(local), p, 1e-4f));
        }
        // Converting the node's own world rotation into its own space gives identity up to sign.
        const Quaternionf own = animcore::SkeletonPoseGlobalToLocalQ(h, index, node->GetRotation());
        // q and -q are the same rotation, so w may come out as 1 or -1. In a unit quaternion |w| =
        // 1 leaves nothing for x, y and z.
        EXPECT_NEAR(std::fabs(own.w), 1.0f, 1e-5f);
    }
}

TEST_F(SkeletonPoseTest, InverseTRIntoTheParentGivesWhatSetPositionAndRotationStores)
{
    const Vector3f position(3, -1, 0.5f);
    const Quaternionf rotation(0.1f, 0.7f, -0.1f, 0.7f);
    TransformHierarchy& h = Hierarchy(*m_B);
    Vector3f p = position;
    Quaternionf q = rotation;
    // p and q go in as world values and come back relative to m_A, the parent of m_B. They are
    // copies, so position and rotation keep the world values for the calls below.
    animcore::SkeletonPoseInverseTR(h, static_cast<int32_t>(m_A->GetTransformIndex()), p, q);
    EXPECT_TRUE(VectorNear(p, animcore::SkeletonPoseGlobalToLocal(h, m_A->GetTransformIndex(), position), 0));

    m_B->SetPositionAndRotation(position, rotation);
    ClearChanged(h);
    const Vector3f storedP = m_B->GetLocalPosition();
    const Quaternionf storedQ = m_B->GetLocalRotation();
    EXPECT_EQ(p.x, storedP.x);
    EXPECT_EQ(p.y, storedP.y);
    EXPECT_EQ(p.z, storedP.z);
    // The setter stores a normalised rotation, so q gets the same normalisation before the exact
    // comparison.
    const Quaternionf n = NormalizeTransformRotation(q);
    EXPECT_EQ(n.x, storedQ.x);
    EXPECT_EQ(n.y, storedQ.y);
    EXPECT_EQ(n.z, storedQ.z);
    EXPECT_EQ(n.w, storedQ.w);
}

TEST_F(SkeletonPoseTest, SetGlobalTRRoundTripsAWorldPoseAndMarksOnlyWhatChanged)
{
    Transform* nodes[] = {m_Root, m_A, m_B};
    // The loop leaves a node shifted by one unit, which also moves its children. The expected
    // values are therefore read inside the loop, when the node's turn comes.
    for (Transform* t : nodes)
    {
        TransformHierarchy& h = Hierarchy(*t);
        const int32_t node = static_cast<int32_t>(t->GetTransformIndex());
        const Vector3f position = t->GetPosition();
        const Quaternionf rotation = t->GetRotation();
        const Matrix3x3f worldScale = t->GetWorldScaleMatrix();
        const Vector3f localPosition = t->GetLocalPosition();
        const Quaternionf localRotation = t->GetLocalRotation();
        const Vector3f localScale = t->GetLocalScale();

        // The node's own world pose gives back its local values up to rounding.
        animcore::SkeletonPoseSetGlobalTR(h, node, position, rotation, worldScale);
        EXPECT_TRUE(VectorNear(t->GetLocalPosition(), localPosition, 1e-4f));
        EXPECT_TRUE(QuaternionNear(t->GetLocalRotation(), localRotation, 1e-4f));
        EXPECT_TRUE(VectorNear(t->GetLocalScale(), localScale, 1e-4f));
        EXPECT_EQ(h.transformType[node], ComputeTransformType(t->GetLocalScale()));
        // The first set may store slightly different values through rounding and so mark bits.
        // Without this clear, the zero checks after the repeated call could fail.
        ClearChanged(h);

        // The same inputs again store the same values: nothing changes, nothing is marked.
        EXPECT_FALSE(animcore::SkeletonPoseSetGlobalTR(h, node, position, rotation, worldScale));
        EXPECT_EQ(h.systemChanged[node], 0u);
        EXPECT_EQ(h.combinedSystemChanged, 0u);

        // A moved position marks world-T and self-local on the node, not world-R or world-S.
        EXPECT_TRUE(animcore::SkeletonPoseSetGlobalTR(h, node, position + Vector3f(1, 0, 0), rotation, worldScale));
        EXPECT_NE(h.systemChanged[node] & Bit(m_WorldT), 0u);
        EXPECT_NE(h.systemChanged[node] & Bit(m_SelfLocal), 0u);
        EXPECT_EQ(h.systemChanged[node] & (Bit(m_WorldR) | Bit(m_WorldS)), 0u);
        // It does not enqueue the hierarchy.
        EXPECT_TRUE(Dispatch().GetChangedHierarchies().empty());
        ClearChanged(h);
    }
}
