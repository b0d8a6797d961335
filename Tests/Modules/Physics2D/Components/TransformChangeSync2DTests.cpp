// Transform changes reach the solver through the change dispatch: only what scripts, animation or the
// hierarchy changed is pushed, and the physics' own writes are not taken for such changes.
#include <cmath>
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"

namespace
{
// The tests share one pattern: change a transform, let the manager synchronize, then look at the
// solver's body or fixtures. Those about parents, and the interest masks, are mostly checked
// without a synchronization, because there the effect must be immediate.
class TransformSync2D : public Physics2DTest
{
protected:
    // The component is looked up by type after it is added, so this is meant for an object that
    // has no T yet.
    template <class T> T& AddTo(GameObject& gameObject)
    {
        AddComponent(gameObject, T::GetStaticType(), nullptr, nullptr);
        return *gameObject.QueryComponent<T>();
    }

    // The position is set before any collider or body is added, so what is added later starts out
    // in the right place.
    GameObject& NewObject(const char* name, const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        return gameObject;
    }

    Rigidbody2D& InterpolatingBody(const char* name, const Vector2f& position, int32_t mode = kInterpolate,
                                   int32_t bodyType = kBodyDynamic)
    {
        Rigidbody2D& body = NewBody(name, position, bodyType);
        body.SetInterpolation(mode);
        return body;
    }

    // The first step lists the bodies for interpolation, the second's preparation makes their poses valid.
    void StepTwice()
    {
        // A failed ASSERT here only leaves this helper, not the test that called it. Tests that
        // rely on valid poses therefore assert poseValid themselves afterwards.
        ASSERT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
        ASSERT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
    }

    // The list is a ring whose head carries no body, so the walk ends on coming back to the head,
    // and an empty list gives false at once. Depth 0 holds bodies without a parent body, depth 1
    // those directly below one.
    bool InDepthList(int depth, const Rigidbody2D& body)
    {
        ListNode<Rigidbody2D>& list = DefaultScene().GetRigidbodyList(depth);
        for (ListNode<Rigidbody2D>* node = list.GetNext(); node != &list; node = node->GetNext())
            if (node->GetData() == &body)
                return true;
        return false;
    }

    // A snapshot of the systems that want to hear about one transform: one mask for changes of the
    // transform, one for changes of the hierarchy. Values are copied, so a snapshot taken earlier
    // can be compared with a later one.
    struct Interest
    {
        uint64_t changeSystems;
        uint32_t hierarchySystems;
        bool operator==(const Interest& other) const
        {
            return changeSystems == other.changeSystems && hierarchySystems == other.hierarchySystems;
        }
    };
    static Interest InterestOf(Transform& transform)
    {
        const TransformAccess access = transform.GetTransformAccess();
        return Interest{access.hierarchy->systemInterested[access.index],
                        access.hierarchy->hierarchySystemInterested[access.index]};
    }

    // Valid only for a collider whose first fixture holds a polygon. The shape belongs to the
    // fixture and goes away with it on a rebuild, so callers fetch it again after each
    // synchronization.
    static const p2PolygonShape& BoxShape(const Collider2D& collider)
    {
        return *static_cast<const p2PolygonShape*>(collider.GetFixtures()[0]->GetShape());
    }
};

// Moving, turning and both together are tried apart, to show that the part of the pose the script
// did not touch keeps its value.
TEST_F(TransformSync2D, ScriptMovesBetweenStepsReachTheBody)
{
    NoGravity();
    struct Case
    {
        bool move;
        bool turn;
    };
    const Case cases[] = {{true, false}, {false, true}, {true, true}};
    // Half of a quarter turn is a quarter of pi, which gives the body an angle of pi / 2, about
    // 1.5708.
    const Quaternionf quarter(0.0f, 0.0f, std::sin(0.25f * 3.14159265f), std::cos(0.25f * 3.14159265f));
    for (const Case& c : cases)
    {
        Rigidbody2D& body = InterpolatingBody("Box", Vector2f(1.0f, 2.0f));
        StepTwice();
        ASSERT_TRUE(body.GetInterpolationRecord().poseValid);
        Transform& transform = *body.GetTransformPtr();
        if (c.move)
            transform.SetPosition(Vector3f(-4.0f, 6.0f, 0.0f));
        if (c.turn)
            transform.SetRotation(quarter);
        Manager().SyncTransforms();
        EXPECT_EQ(c.move ? -4.0f : 1.0f, body.GetBody()->GetPosition().x) << c.move << c.turn;
        EXPECT_EQ(c.move ? 6.0f : 2.0f, body.GetBody()->GetPosition().y) << c.move << c.turn;
        EXPECT_NEAR(c.turn ? 0.5f * 3.14159265f : 0.0f, body.GetBody()->GetAngle(), 1e-5f) << c.move << c.turn;
        const Rigidbody2DInterpolation& record = body.GetInterpolationRecord();
        // A script's move ends the interpolation. Previous, current and target collapse into one
        // pose, so no later blend can start from where the body was before.
        EXPECT_FALSE(record.poseValid);
        EXPECT_EQ(record.current.position.x, record.previous.position.x);
        EXPECT_EQ(record.current.position.x, record.target.position.x);
        // No interpolated pose until the next step: the frame leaves the script's pose alone.
        Manager().InterpolatePoses(DefaultScene().m_LastSimulationTime + 0.01);
        EXPECT_EQ(c.move ? -4.0f : 1.0f, transform.GetPosition().x);
        DestroyObjectInternal(&body.GetGameObject());
    }
}

// The physics writes transforms too. If those writes counted as changes, the interpolated pose,
// which trails the solver, would be pushed into the body and set it back a little each time.
TEST_F(TransformSync2D, UntouchedBodiesAndThePhysicsOwnWritesAreNotPushedBack)
{
    NoGravity();
    Rigidbody2D& moved = InterpolatingBody("Moved", Vector2f(0.0f, 0.0f));
    Rigidbody2D& still = InterpolatingBody("Still", Vector2f(5.0f, 0.0f));
    still.SetVelocity(Vector2f(3.0f, 0.0f));
    StepTwice();
    const Rigidbody2DInterpolation& record = still.GetInterpolationRecord();
    ASSERT_TRUE(record.poseValid);
    // The write-back moved the transform; that is not a script's move.
    const float x = still.GetBody()->GetPosition().x;
    // Another body is really moved, so the synchronization has work to do and must still leave
    // this one out.
    moved.GetTransformPtr()->SetPosition(Vector3f(9.0f, 9.0f, 0.0f));
    Manager().SyncTransforms();
    EXPECT_TRUE(record.poseValid);
    EXPECT_EQ(x, still.GetBody()->GetPosition().x);
    EXPECT_EQ(3.0f, still.GetBody()->GetLinearVelocity().x);
    // A body teleported in the solver keeps its pose: its transform did not change.
    still.SetPosition(Vector2f(-2.0f, -3.0f));
    // The transform still shows the old place near x = 5. Pushing it would undo the teleport to
    // (-2, -3).
    Manager().SyncTransforms();
    EXPECT_EQ(-2.0f, still.GetBody()->GetPosition().x);
    EXPECT_EQ(-3.0f, still.GetBody()->GetPosition().y);
}

TEST_F(TransformSync2D, InterpolationToleranceAppliesOnlyToInterpolatingBodies)
{
    NoGravity();
    struct Case
    {
        int32_t mode;
        float offset;
        bool taken;
    };
    const Case cases[] = {
        {kInterpolate, 5e-5f, false},
        {kInterpolate, 1e-3f, true},
        {kExtrapolate, 5e-5f, true},
    };
    for (const Case& c : cases)
    {
        Rigidbody2D& body = InterpolatingBody("Box", Vector2f(1.0f, 1.0f), c.mode);
        body.SetVelocity(Vector2f(10.0f, 0.0f));
        StepTwice();
        // Half a step after the last simulation, at speed 10, the shown pose and the solver's
        // differ by about 0.1. That gap makes it plain whether the body stayed where it was or
        // jumped to the transform.
        Manager().InterpolatePoses(DefaultScene().m_LastSimulationTime + 0.01);
        const Rigidbody2DInterpolation& record = body.GetInterpolationRecord();
        ASSERT_TRUE(record.poseValid);
        const float bodyX = body.GetBody()->GetPosition().x;
        // This is a copy, because the synchronization may rewrite the record it comes from.
        const Vector3f shown = record.current.position;
        body.GetTransformPtr()->SetPosition(Vector3f(shown.x + c.offset, shown.y, shown.z));
        Manager().SyncTransforms();
        EXPECT_EQ(!c.taken, record.poseValid) << c.mode << " " << c.offset;
        EXPECT_FLOAT_EQ(c.taken ? shown.x + c.offset : bodyX, body.GetBody()->GetPosition().x)
            << c.mode << " " << c.offset;
        DestroyObjectInternal(&body.GetGameObject());
    }
}

// All three cases must bring the body to (2, 3); they differ only in whether the interpolated pose
// survives. It does for a kinematic body moved by animation, but not for the same write without
// the animation mark, nor for a static body.
TEST_F(TransformSync2D, AnimationMovesNonStaticBodiesWithoutEndingTheirInterpolation)
{
    NoGravity();
    const uint64_t animation = GetTransformChangeDispatch()->GetSystemsOfKinds(kTransformChangeAnimation);
    // With an empty mask the animated cases would pass the same 0 as the unmarked one, and the
    // comparison would prove nothing.
    ASSERT_NE(0u, animation);
    struct Case
    {
        int32_t bodyType;
        bool animated;
        bool poseValidAfter;
    };
    const Case cases[] = {
        {kBodyKinematic, true, true},
        {kBodyKinematic, false, false},
        {kBodyStatic, true, false},
    };
    for (const Case& c : cases)
    {
        Rigidbody2D& body = InterpolatingBody("Animated", Vector2f(0.0f, 0.0f), kInterpolate, c.bodyType);
        StepTwice();
        ASSERT_TRUE(body.GetInterpolationRecord().poseValid);
        Transform& transform = *body.GetTransformPtr();
        // As the animator writes: mark with the animation systems, then queue the hierarchy.
        transform.SetLocalPositionWithSystems(Vector3f(2.0f, 3.0f, 0.0f), c.animated ? animation : 0);
        transform.QueueChanges();
        Manager().SyncTransforms();
        EXPECT_EQ(2.0f, body.GetBody()->GetPosition().x) << c.bodyType << c.animated;
        EXPECT_EQ(3.0f, body.GetBody()->GetPosition().y) << c.bodyType << c.animated;
        EXPECT_EQ(c.poseValidAfter, body.GetInterpolationRecord().poseValid) << c.bodyType << c.animated;
        DestroyObjectInternal(&body.GetGameObject());
    }
}

// No synchronization is called: setting the parent alone must find the parent body, move the child
// from list 0 to list 1 and drop its interpolated pose. Clearing the parent must lead back to list
// 0.
TEST_F(TransformSync2D, ReparentedBodyResolvesItsParentAndDepthAgain)
{
    NoGravity();
    Rigidbody2D& parent = NewBody("Parent", Vector2f(0.0f, 0.0f));
    Rigidbody2D& child = InterpolatingBody("Child", Vector2f(3.0f, 0.0f));
    StepTwice();
    ASSERT_TRUE(child.GetInterpolationRecord().poseValid);
    ASSERT_TRUE(InDepthList(0, child));

    child.GetTransformPtr()->SetParent(parent.GetTransformPtr(), true);
    EXPECT_EQ(&parent, child.GetParentRigidbody());
    EXPECT_TRUE(InDepthList(1, child));
    EXPECT_FALSE(InDepthList(0, child));
    EXPECT_FALSE(child.GetInterpolationRecord().poseValid);

    child.GetTransformPtr()->SetParent(nullptr, true);
    EXPECT_EQ(nullptr, child.GetParentRigidbody());
    EXPECT_TRUE(InDepthList(0, child));
    EXPECT_FALSE(InDepthList(1, child));
}

// Three boxes separate the outcomes: one scaled, one moved by less than the tolerance, one never
// touched. Friction serves as a marker here, since it has no part in where or how large a shape
// is.
TEST_F(TransformSync2D, OnlyCollidersWhoseTransformChangedAreRebuilt)
{
    BoxCollider2D& scaled = AddTo<BoxCollider2D>(NewObject("Scaled", Vector3f(0.0f, 0.0f, 0.0f)));
    BoxCollider2D& nudged = AddTo<BoxCollider2D>(NewObject("Nudged", Vector3f(5.0f, 0.0f, 0.0f)));
    BoxCollider2D& still = AddTo<BoxCollider2D>(NewObject("Still", Vector3f(-5.0f, 0.0f, 0.0f)));
    // A rebuilt fixture gets the resolved friction back; one left alone keeps the mark.
    const float mark = 0.123f;
    for (BoxCollider2D* box : {&scaled, &nudged, &still})
        box->GetFixtures()[0]->m_friction = mark;
    // The width is saved as a number before the rebuild, which replaces the shape it is read from.
    // The absolute value makes it independent of which corner comes first.
    const float halfWidth = std::fabs(BoxShape(scaled).m_vertices[0].x);

    scaled.GetGameObject().QueryComponent<Transform>()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    // Within the matrix tolerance: no rebuild.
    nudged.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(5.000002f, 0.0f, 0.0f));
    Manager().SyncTransforms();
    // A rebuild must replace the fixture, not add a second one. Scaling x by 2 doubles the
    // corner's distance from the centre, which lies at x = 0 for this box.
    ASSERT_EQ(1u, scaled.GetFixtures().size());
    EXPECT_NE(mark, scaled.GetFixtures()[0]->m_friction);
    EXPECT_NEAR(2.0f * halfWidth, std::fabs(BoxShape(scaled).m_vertices[0].x), 1e-5f);
    EXPECT_EQ(mark, nudged.GetFixtures()[0]->m_friction);
    EXPECT_EQ(mark, still.GetFixtures()[0]->m_friction);

    // A move past the tolerance rebuilds in the new place.
    nudged.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(6.0f, 0.0f, 0.0f));
    Manager().SyncTransforms();
    EXPECT_NE(mark, nudged.GetFixtures()[0]->m_friction);
    // The box has no rigid body, so its shape is laid out on the ground body and its centroid is
    // the world position, here 6.
    EXPECT_NEAR(6.0f, BoxShape(nudged).m_centroid.x, 1e-5f);
    EXPECT_EQ(mark, still.GetFixtures()[0]->m_friction);
}

// A collider without a rigid body above it hangs on the scene's ground body. Changing the parent
// moves the fixture at once, with no synchronization between, and clearing the parent takes it
// back to the ground.
TEST_F(TransformSync2D, ReparentedColliderMovesToTheBodyItNowBelongsTo)
{
    Rigidbody2D& body = NewBody("Body", Vector2f(4.0f, 0.0f));
    GameObject& part = NewObject("Part", Vector3f(5.0f, 0.0f, 0.0f));
    CircleCollider2D& circle = AddTo<CircleCollider2D>(part);
    ASSERT_EQ(DefaultScene().GetGroundBody(), circle.GetFixtures()[0]->GetBody());

    part.QueryComponent<Transform>()->SetParent(body.GetTransformPtr(), true);
    ASSERT_EQ(1u, circle.GetFixtures().size());
    EXPECT_EQ(body.GetBody(), circle.GetFixtures()[0]->GetBody());

    part.QueryComponent<Transform>()->SetParent(nullptr, true);
    ASSERT_EQ(1u, circle.GetFixtures().size());
    EXPECT_EQ(DefaultScene().GetGroundBody(), circle.GetFixtures()[0]->GetBody());
}

TEST_F(TransformSync2D, EveryColliderOfAReparentedObjectMovesToItsNewBody)
{
    // A body at the origin leaves the collider-to-body matrix as it was on the ground: only the
    // re-attachment, not the matrix comparison, can move the colliders over.
    Rigidbody2D& body = NewBody("Body", Vector2f(0.0f, 0.0f));
    GameObject& part = NewObject("Part", Vector3f(2.0f, 0.0f, 0.0f));
    BoxCollider2D& box = AddTo<BoxCollider2D>(part);
    CircleCollider2D& circle = AddTo<CircleCollider2D>(part);
    // Both colliders share one transform, so one change of parent has to reach each of them and
    // not just the first one found.
    part.QueryComponent<Transform>()->SetParent(body.GetTransformPtr(), true);
    Manager().SyncTransforms();
    ASSERT_EQ(1u, box.GetFixtures().size());
    ASSERT_EQ(1u, circle.GetFixtures().size());
    EXPECT_EQ(body.GetBody(), box.GetFixtures()[0]->GetBody());
    EXPECT_EQ(body.GetBody(), circle.GetFixtures()[0]->GetBody());
}

// The masks belong to the transform, which all colliders of the object share. Interest must
// therefore begin with the first enabled collider and end with the last one disabled.
TEST_F(TransformSync2D, ColliderInterestIsCountedPerGameObject)
{
    GameObject& gameObject = NewObject("Pair", Vector3f(0.0f, 0.0f, 0.0f));
    Transform& transform = *gameObject.QueryComponent<Transform>();
    // Taken before any collider is added, this is the state the masks must return to.
    const Interest without = InterestOf(transform);
    BoxCollider2D& box = AddTo<BoxCollider2D>(gameObject);
    CircleCollider2D& circle = AddTo<CircleCollider2D>(gameObject);
    const Interest with = InterestOf(transform);
    EXPECT_FALSE(with == without);

    // One collider leaving keeps the other one following its transform.
    circle.SetEnabled(false);
    EXPECT_TRUE(InterestOf(transform) == with);
    transform.SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    Manager().SyncTransforms();
    // The box still follows to x = 10 although the circle has been disabled.
    EXPECT_NEAR(10.0f, BoxShape(box).m_centroid.x, 1e-5f);

    box.SetEnabled(false);
    // With the last collider disabled, nothing here needs the transform's changes, and enabling
    // one brings the same masks back.
    EXPECT_TRUE(InterestOf(transform) == without);
    box.SetEnabled(true);
    EXPECT_TRUE(InterestOf(transform) == with);
}

// Deactivating the object destroys the solver body and with it the interest; activating it creates
// a body and registers again. A pointer from GetBody does not outlast this, so it is fetched anew
// each time.
TEST_F(TransformSync2D, RigidbodyInterestLastsWhileItsBodyExists)
{
    GameObject& gameObject = NewObject("Box", Vector3f(0.0f, 0.0f, 0.0f));
    Transform& transform = *gameObject.QueryComponent<Transform>();
    const Interest without = InterestOf(transform);
    Rigidbody2D& body = AddTo<Rigidbody2D>(gameObject);
    ASSERT_NE(nullptr, body.GetBody());
    EXPECT_FALSE(InterestOf(transform) == without);
    gameObject.SetActive(false);
    ASSERT_EQ(nullptr, body.GetBody());
    EXPECT_TRUE(InterestOf(transform) == without);
    gameObject.SetActive(true);
    ASSERT_NE(nullptr, body.GetBody());
    // A move after reactivation shows that the interest works again, beyond the masks merely being
    // set.
    transform.SetPosition(Vector3f(1.0f, 2.0f, 0.0f));
    Manager().SyncTransforms();
    EXPECT_EQ(1.0f, body.GetBody()->GetPosition().x);
}
} // namespace
