/*
 * Checks the world-space arithmetic of transform hierarchies: positions, rotations, lossy scale,
 * matrices, point and direction conversions, scale classification and the change marks that
 * setters leave. The tests write local or world values into a root, a parent and child pair or a
 * longer chain, then read the result back by another route or compare it with a value worked out
 * by hand. Tests that write to a hierarchy themselves finish by calling ClearChanged on it or by
 * deleting its root, so no marks carry over into the next case. The chain builder clears its own
 * marks before returning, so tests that only read from a chain have nothing left to clear.
 */
#include <cmath>
#include <random>
#include "Runtime/Transform/TransformType.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
// Builds a rotation of the given angle about an axis of any non-zero length. A quarter turn about
// z gives roughly (0, 0, 0.707, 0.707).
Quaternionf AxisAngle(const Vector3f& axis, float radians)
{
    // A quaternion acts on a vector from both sides, so it carries half the angle.
    const float s = std::sin(radians * 0.5f);
    const Vector3f n = Normalize(axis);
    return Quaternionf(n.x * s, n.y * s, n.z * s, std::cos(radians * 0.5f));
}

// As a float this is only close to a quarter turn, so results that depend on it are compared with
// a tolerance.
constexpr float kHalfPi = 1.57079632679f;
} // namespace

// Adds the two hierarchy shapes that the tests share; nodes come from the base fixture's
// NewTransform and NewChild.
class TransformWorldMathTest : public TransformTest
{
protected:
    // parent -> child, both awake.
    void BuildPair(Transform*& parent, Transform*& child)
    {
        // Tests address the pair inside the hierarchy by index: 0 is the parent and 1 is the
        // child.
        parent = &NewTransform();
        child = &NewChild(*parent);
        // The child is attached first, so this single call on the root covers both nodes.
        Awake(*parent);
    }

    // A chain of depth nodes with varied positive and negative scales.
    std::vector<Transform*> BuildChain(int depth, bool positiveScales)
    {
        // The fixed seed gives the same chain on each call with the same arguments, so a failure
        // can be repeated.
        std::mt19937 random(7u);
        // Draws from 10000 even steps starting at low, with high itself left out: value(-3, 3) on
        // a remainder of 5000 gives 0, and on 9999 gives 2.9994.
        auto value = [&](float low, float high) {
            return low + (high - low) * static_cast<float>(random() % 10000) / 10000.0f;
        };
        // The root is created up front, so a depth of 1 or less still yields one node.
        std::vector<Transform*> chain = {&NewTransform()};
        // Each new node hangs from the last one, so chain[i] sits i levels below the root and
        // chain.back() is the leaf.
        for (int i = 1; i < depth; ++i)
            chain.push_back(&NewChild(*chain.back()));
        Awake(*chain[0]);
        for (Transform* t : chain)
        {
            t->SetLocalPosition(Vector3f(value(-3, 3), value(-3, 3), value(-3, 3)));
            // The axis keeps z at 1, so it can't have zero length whatever x and y are drawn.
            t->SetLocalRotation(AxisAngle(Vector3f(value(-1, 1), value(-1, 1), 1.0f), value(-3, 3)));
            // Magnitudes stay between 0.5 and 2, away from zero, because the tests invert these
            // transforms.
            Vector3f s(value(0.5f, 2.0f), value(0.5f, 2.0f), value(0.5f, 2.0f));
            if (!positiveScales && t != chain[0])
                s.y = -s.y;
            t->SetLocalScale(s);
        }
        // The setters above leave change marks; clearing them here hands the caller a chain with
        // none pending.
        ClearChanged(*chain[0]->GetTransformHierarchyNoSync());
        return chain;
    }
};

// A root has no parent to combine with, so its world values must equal the stored ones exactly,
// without a tolerance.
TEST_F(TransformWorldMathTest, RootWorldValuesAreItsLocalValues)
{
    Transform& root = NewTransform();
    Awake(root);
    const Vector3f p(1.5f, -2.0f, 3.25f);
    const Quaternionf q = AxisAngle(Vector3f(1.0f, 2.0f, 3.0f), 0.7f);
    root.SetPosition(p);
    EXPECT_EQ(root.GetLocalPosition(), p); // stored unchanged
    root.SetLocalRotation(q);
    root.SetLocalScale(Vector3f(2.0f, 3.0f, 4.0f));
    // Read again after rotation and scale were set: a node's own rotation and scale must not move
    // its own origin.
    EXPECT_EQ(root.GetPosition(), p);
    // The comparison uses the rotation read back instead of q, so any adjustment made by the
    // setter on storing doesn't matter.
    const Quaternionf stored = root.GetLocalRotation();
    const Quaternionf world = root.GetRotation();
    EXPECT_EQ(world.x, stored.x);
    EXPECT_EQ(world.w, stored.w);
    ClearChanged(*root.GetTransformHierarchyNoSync());
}

// Traces one child through its parent: (1, 0, 0) is scaled to (2, 0, 0), turned by the parent's
// rotation and then shifted by (10, 20, 30).
TEST_F(TransformWorldMathTest, ChildPositionScalesThenRotatesThenTranslates)
{
    Transform* parent;
    Transform* child;
    BuildPair(parent, child);
    const Quaternionf q = AxisAngle(Vector3f(0.0f, 1.0f, 1.0f), 0.9f);
    parent->SetLocalPosition(Vector3f(10.0f, 20.0f, 30.0f));
    parent->SetLocalRotation(q);
    parent->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    child->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    const Vector3f expected =
        Vector3f(10.0f, 20.0f, 30.0f) + RotateVectorByQuat(parent->GetLocalRotation(), Vector3f(2.0f, 0.0f, 0.0f));
    // Three routes must reach the same point: the child's own getter, the parent's point
    // conversion applied to the child's local position, and the translation held in the child's
    // matrix.
    EXPECT_TRUE(VectorNear(child->GetPosition(), expected));
    EXPECT_TRUE(VectorNear(parent->TransformPoint(Vector3f(1.0f, 0.0f, 0.0f)), expected));
    EXPECT_TRUE(VectorNear(child->GetLocalToWorldMatrix().GetPosition(), expected));
    ClearChanged(*parent->GetTransformHierarchyNoSync());
}

// Mirroring one axis of the parent reverses the sense of rotations about the other two axes. In
// quaternion terms, a negative x scale keeps x and w and negates y and z.
TEST_F(TransformWorldMathTest, NegativeParentScaleFlipsChildRotationComponents)
{
    struct Case
    {
        Vector3f parentScale;
        // Expected sign factors for the x, y and z components of the child's world rotation.
        float sx, sy, sz;
    };
    // Flips multiply together: negative x gives (1, -1, -1) and negative y gives (-1, 1, -1), so
    // both at once give (-1, -1, 1). Magnitudes play no part, as the last row shows.
    const Case cases[] = {
        {Vector3f(-1.0f, 1.0f, 1.0f), 1.0f, -1.0f, -1.0f},
        {Vector3f(-1.0f, -1.0f, 1.0f), -1.0f, -1.0f, 1.0f},
        {Vector3f(1.0f, 1.0f, -0.0f), -1.0f, -1.0f, 1.0f}, // -0.0 counts as negative
        {Vector3f(2.0f, 3.0f, 4.0f), 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        Transform* parent;
        Transform* child;
        BuildPair(parent, child);
        parent->SetLocalScale(c.parentScale);
        child->SetLocalRotation(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
        // The quaternion set above has a squared length of 0.95, so the expectation starts from
        // what was stored, not from the literals.
        const Quaternionf local = child->GetLocalRotation();
        const Quaternionf world = child->GetRotation();
        EXPECT_TRUE(QuaternionNear(world, Quaternionf(c.sx * local.x, c.sy * local.y, c.sz * local.z, local.w)))
            << c.parentScale.x << " " << c.parentScale.y << " " << c.parentScale.z;
        // Deleting the root ends this case's hierarchy before the next iteration builds its own.
        DeleteObject(parent);
    }
}

// After a quarter turn about z the child's x axis lies along the parent's y, scaled by 1, and its
// y axis along the parent's x, scaled by 2. The lossy scale is therefore (1, 2, 1), with the
// parent's factors swapped.
TEST_F(TransformWorldMathTest, LossyScaleOfARotatedChildUnderNonUniformParent)
{
    Transform* parent;
    Transform* child;
    BuildPair(parent, child);
    parent->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    child->SetLocalRotation(AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), kHalfPi));
    EXPECT_TRUE(VectorNear(child->GetWorldScaleLossy(), Vector3f(1.0f, 2.0f, 1.0f)));
    // A quarter turn keeps the axes of both nodes aligned, so the off-diagonal entry, which would
    // hold shear, stays near zero.
    const Matrix3x3f m = child->GetWorldScaleMatrix();
    EXPECT_TRUE(Near(m.Get(0, 1), 0.0f));
    EXPECT_TRUE(VectorNear(parent->GetWorldScaleLossy(), Vector3f(2.0f, 1.0f, 1.0f)));
    ClearChanged(*parent->GetTransformHierarchyNoSync());
}

// A zero scale has no inverse. The matrix answers with a row of zeros for that axis instead of
// infinities, and the remaining axes invert as usual.
TEST_F(TransformWorldMathTest, ZeroScaleGivesAZeroRowInTheWorldToLocalMatrix)
{
    Transform& root = NewTransform();
    Awake(root);
    root.SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    // An offset along the collapsed axis means that a plain division would show in the translation
    // column as well.
    root.SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    const Matrix4x4f m = root.GetWorldToLocalMatrix();
    // The fourth column is included, so the translation part of the collapsed row must be zero
    // too.
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(m.Get(0, c), 0.0f) << c;
        EXPECT_TRUE(std::isfinite(m.Get(1, c)));
    }
    EXPECT_EQ(m.Get(3, 3), 1.0f);
    ClearChanged(*root.GetTransformHierarchyNoSync());
}

TEST_F(TransformWorldMathTest, TransformTypeClassifiesScale)
{
    struct Case
    {
        Vector3f scale;
        uint32_t type;
    };
    const Case cases[] = {
        {Vector3f(1.0f, 1.0f, 1.0f), 0},         {Vector3f(1.00005f, 1.00005f, 1.00005f), 0},
        {Vector3f(2.0f, 2.0f, 2.0f), 1},         {Vector3f(1.0f, 2.0f, 1.0f), 2},
        {Vector3f(-1.0f, 1.0f, 1.0f), 6},        {Vector3f(-1.0f, -1.0f, 1.0f), 2},
        {Vector3f(-1.0f, -1.0f, -1.0f), 6},      {Vector3f(1.0f, 1.0f, -0.0f), 6},
        {Vector3f(1.0f, 1.0f, 1.0002f), 2},      {Vector3f(2.0f, 2.0f, 1.00005f), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeTransformType(c.scale), c.type) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
}

// Down the chain the odd-negative bit toggles and non-uniform wins over uniform. Types 6 and 6
// combine to 2 because the two 4s cancel; types 1 and 2 combine to 2.
TEST_F(TransformWorldMathTest, WorldTransformTypeCombinesTheChain)
{
    struct Case
    {
        Vector3f parentScale;
        Vector3f childScale;
        uint32_t worldType;
    };
    const Case cases[] = {
        {Vector3f(-1.0f, 1.0f, 1.0f), Vector3f(-1.0f, 1.0f, 1.0f), 2}, // two negatives cancel
        {Vector3f(-1.0f, 1.0f, 1.0f), Vector3f(1.0f, 1.0f, 1.0f), 6},
        {Vector3f(2.0f, 2.0f, 2.0f), Vector3f(1.0f, 1.0f, 1.0f), 1},
        {Vector3f(2.0f, 2.0f, 2.0f), Vector3f(1.0f, 3.0f, 1.0f), 2}, // non-uniform clears uniform
        {Vector3f(1.0f, 1.0f, 1.0f), Vector3f(1.0f, 1.0f, 1.0f), 0},
    };
    for (const Case& c : cases)
    {
        Transform* parent;
        Transform* child;
        BuildPair(parent, child);
        parent->SetLocalScale(c.parentScale);
        child->SetLocalScale(c.childScale);
        // Index 1 selects the child, so the result covers both scales.
        EXPECT_EQ(GetWorldTransformType(*parent->GetTransformHierarchyNoSync(), 1), c.worldType);
        DeleteObject(parent);
    }
}

// Point conversions and matrices are separate routes through the chain and must agree. Rounding
// builds up over six levels, hence the wider tolerance of 1e-3.
TEST_F(TransformWorldMathTest, ConversionsAgreeWithTheMatrices)
{
    // With negative scales, five of the six nodes flip y; the odd count leaves the leaf mirrored.
    const std::vector<Transform*> chain = BuildChain(6, false);
    Transform& leaf = *chain.back();
    const Matrix4x4f localToWorld = leaf.GetLocalToWorldMatrix();
    const Matrix4x4f worldToLocal = leaf.GetWorldToLocalMatrix();
    const Vector3f v(0.3f, -1.2f, 2.5f);
    const Vector3f world = leaf.TransformPoint(v);
    EXPECT_TRUE(VectorNear(world, localToWorld.MultiplyPoint3(v), 1e-3f));
    EXPECT_TRUE(VectorNear(leaf.InverseTransformPoint(world), v, 1e-3f));
    EXPECT_TRUE(VectorNear(worldToLocal.MultiplyPoint3(world), v, 1e-3f));
    EXPECT_TRUE(VectorNear(leaf.GetPosition(), localToWorld.GetPosition(), 1e-3f));

    // Multiplying the two matrices must give the identity, which shows that they are inverses as
    // whole matrices and not just at the one point tested above.
    Matrix4x4f product;
    MultiplyMatrices3x4(localToWorld, worldToLocal, product);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(CompareApproximately(product, identity, 1e-3f));

    // Directions ignore scale magnitudes but keep the signs.
    const Vector3f d = Normalize(Vector3f(1.0f, 2.0f, -0.5f));
    const Vector3f worldDirection = leaf.TransformDirection(d);
    // Turns and sign flips preserve length, so a unit direction comes out with length 1 even
    // though the chain is scaled.
    EXPECT_TRUE(Near(Magnitude(worldDirection), 1.0f));
    EXPECT_TRUE(VectorNear(leaf.InverseTransformDirection(worldDirection), d, 1e-4f));
}

// Scale still affects where the leaf ends up, but must not appear in the axes of the no-scale
// matrices.
TEST_F(TransformWorldMathTest, NoScaleMatricesUseWorldPositionAndRotationOnly)
{
    const std::vector<Transform*> chain = BuildChain(4, true);
    Transform& leaf = *chain.back();
    Vector3f p;
    Quaternionf q;
    leaf.GetPositionAndRotation(p, q);
    EXPECT_TRUE(VectorNear(p, leaf.GetPosition()));
    EXPECT_TRUE(QuaternionNear(q, leaf.GetRotation()));
    const Matrix4x4f noScale = leaf.GetLocalToWorldMatrixNoScale();
    EXPECT_TRUE(VectorNear(noScale.GetPosition(), p));
    // Moving the x axis as a vector drops the translation; it must match the bare rotation, so any
    // leftover scale would show up here.
    EXPECT_TRUE(VectorNear(noScale.MultiplyVector3(Vector3f(1.0f, 0.0f, 0.0f)),
                           RotateVectorByQuat(q, Vector3f(1.0f, 0.0f, 0.0f))));
    // The inverse must take the leaf's world position back to the local origin.
    EXPECT_TRUE(VectorNear(leaf.GetWorldToLocalMatrixNoScale().MultiplyPoint3(p), Vector3f(0.0f, 0.0f, 0.0f), 1e-4f));
}

// World setters have to convert through the parents into local values, so each value is read back
// in world space, with and without mirrored parents.
TEST_F(TransformWorldMathTest, WorldSettersRoundTrip)
{
    for (bool positive : {true, false})
    {
        const std::vector<Transform*> chain = BuildChain(5, positive);
        Transform& leaf = *chain.back();
        const Vector3f p(4.0f, -3.0f, 2.0f);
        const Quaternionf q = AxisAngle(Vector3f(1.0f, -1.0f, 0.5f), 1.1f);
        leaf.SetPosition(p);
        EXPECT_TRUE(VectorNear(leaf.GetPosition(), p, 1e-3f));
        leaf.SetRotation(q);
        // A quaternion and its negation describe the same rotation, so either sign is accepted.
        EXPECT_TRUE(QuaternionNear(leaf.GetRotation(), q, 1e-4f) || QuaternionNear(leaf.GetRotation(), q * -1.0f, 1e-4f));
        EXPECT_TRUE(VectorNear(leaf.GetPosition(), p, 1e-3f)); // the rotation does not move the node

        const Vector3f p2(-1.0f, 0.5f, 7.0f);
        const Quaternionf q2 = AxisAngle(Vector3f(0.0f, 1.0f, 0.0f), -0.4f);
        // The combined setter gets new values, so a call that did nothing would fail the checks
        // below.
        leaf.SetPositionAndRotation(p2, q2);
        Vector3f p3;
        Quaternionf q3;
        leaf.GetPositionAndRotation(p3, q3);
        EXPECT_TRUE(VectorNear(p3, p2, 1e-3f));
        EXPECT_TRUE(QuaternionNear(q3, q2, 1e-4f) || QuaternionNear(q3, q2 * -1.0f, 1e-4f));
        DeleteObject(chain[0]);
    }
}

// The node itself gets a mark for its local change plus one for each world part that moved. A
// descendant gets a position mark in both situations, because turning a parent swings its children
// around it, and a rotation mark only when the parent turned.
TEST_F(TransformWorldMathTest, SetPositionAndRotationMarksWhatChanged)
{
    struct Case
    {
        bool movePosition;
        bool moveRotation;
    };
    const Case cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Case& c : cases)
    {
        Transform* parent;
        Transform* child;
        BuildPair(parent, child);
        TransformHierarchy& h = *parent->GetTransformHierarchyNoSync();
        // An unmoved part is passed as zero or identity, the value it is expected to hold already,
        // so it must leave no mark.
        const Vector3f p = c.movePosition ? Vector3f(1.0f, 2.0f, 3.0f) : Vector3f(0.0f, 0.0f, 0.0f);
        const Quaternionf q = c.moveRotation ? AxisAngle(Vector3f(0.0f, 0.0f, 1.0f), 0.5f) : Quaternionf(0, 0, 0, 1);
        parent->SetPositionAndRotation(p, q);
        const uint64_t node = Bit(m_SelfLocal) | (c.movePosition ? Bit(m_WorldT) : 0) |
                              (c.moveRotation ? Bit(m_WorldR) : 0);
        const uint64_t descendant = (c.movePosition || c.moveRotation ? Bit(m_WorldT) : 0) |
                                    (c.moveRotation ? Bit(m_WorldR) : 0);
        EXPECT_EQ(h.systemChanged[0], node) << c.movePosition << c.moveRotation;
        EXPECT_EQ(h.systemChanged[1], descendant) << c.movePosition << c.moveRotation;
        // Index 0 means that the hierarchy is queued for dispatch; the next test shows -1 for one
        // that is not.
        EXPECT_EQ(h.dispatchIndex, 0);
        DeleteObject(parent);
    }
}

// These setters separate marking from queueing: changes gather on the node, and the hierarchy
// joins the queue only once QueueChanges is called.
TEST_F(TransformWorldMathTest, NoQueueSettersMarkWithoutEnqueueing)
{
    Transform* parent;
    Transform* child;
    BuildPair(parent, child);
    TransformHierarchy& h = *parent->GetTransformHierarchyNoSync();
    child->SetPositionNoQueue(Vector3f(1.0f, 0.0f, 0.0f));
    child->SetRotationNoQueue(AxisAngle(Vector3f(1.0f, 0.0f, 0.0f), 0.3f));
    // The marks of the two calls add up; the second does not replace the first.
    EXPECT_EQ(h.systemChanged[1], Bit(m_SelfLocal) | Bit(m_WorldT) | Bit(m_WorldR));
    EXPECT_EQ(h.dispatchIndex, -1);
    child->QueueChanges();
    EXPECT_EQ(h.dispatchIndex, 0);
    ClearChanged(h);
}

// Unlike the matrix, the direct point conversion divides by the scale as it is: x becomes 1 / 0,
// which is infinity, while y stays 2 / 1 = 2.
TEST_F(TransformWorldMathTest, InversePointOfZeroScaleIsNotGuarded)
{
    Transform& root = NewTransform();
    Awake(root);
    root.SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    const Vector3f local = root.InverseTransformPoint(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(std::isinf(local.x));
    EXPECT_EQ(local.y, 2.0f);
    ClearChanged(*root.GetTransformHierarchyNoSync());
}
