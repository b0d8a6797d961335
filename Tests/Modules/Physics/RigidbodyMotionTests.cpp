/*
 * Checks how velocities, moves, forces, mass and constraints set on a rigidbody reach the actor
 * behind it. Some tests read the result right after the call, to show what takes effect at once;
 * others run steps first, because forces and frozen axes show their effect only in simulation.
 * Several compare the component's value with the actor's own, since the two must not drift apart.
 */
#include <cmath>
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Tests/Modules/Physics/PhysicsBodyTestSupport.h"

namespace
{
using RigidbodyMotionTest = PhysicsBodyTest;

TEST_F(RigidbodyMotionTest, VelocitiesLoseTheirFrozenAxes)
{
    Rigidbody& body = NewBody("Body", Vector3f(0.0f, 5.0f, 0.0f));
    body.SetConstraints(Rigidbody::kFreezePositionX | Rigidbody::kFreezePositionZ);
    body.SetVelocity(Vector3f(1.0f, 2.0f, 3.0f));
    // Frozen components are zeroed when the velocity is set, with no step in between: (1, 2, 3)
    // with x and z frozen reads back as (0, 2, 0).
    EXPECT_EQ(Vector3f(0.0f, 2.0f, 0.0f), body.GetVelocity());
    body.SetConstraints(Rigidbody::kFreezeRotationY);
    body.SetAngularVelocity(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 3.0f), body.GetAngularVelocity());
}

TEST_F(RigidbodyMotionTest, NonUnitRotationsAreRefusedWithTheBodyAsContext)
{
    Rigidbody& body = NewBody("Body", Vector3f(0.0f, 5.0f, 0.0f));
    CapturedPhysicsLog log;
    body.MoveRotation(Quaternionf(0.0f, 0.0f, 0.0f, 0.98f));
    body.SetRotation(Quaternionf(0.0f, 0.0f, 0.0f, 0.98f));
    // Both calls must log, one record each. The assert stops the test here if they do not, as the
    // next line indexes the first record.
    ASSERT_EQ(2u, log.Count("Rotation quaternions must be unit length."));
    EXPECT_EQ(body.GetInstanceID(), log.Records()[0].instanceID);
    EXPECT_EQ(Quaternionf::identity(), body.GetRotation());
}

TEST_F(RigidbodyMotionTest, MovesTeleportDynamicBodiesAndCombineIntoOneKinematicTarget)
{
    Rigidbody& dynamic = NewBody("Dynamic", Vector3f(0.0f, 5.0f, 0.0f));
    // A dynamic body jumps to the new position at once; no step runs before the check.
    dynamic.MovePosition(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), dynamic.GetPosition());

    Rigidbody& kinematic = NewBody("Kinematic", Vector3f(0.0f, 5.0f, 0.0f));
    kinematic.SetIsKinematic(true);
    const Quaternionf turn(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    // The rotation is given first and the position second, so the second call has to keep the
    // rotation already in the target. Until a step runs, the body still reports its old position.
    kinematic.MoveRotation(turn);
    kinematic.MovePosition(Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(Vector3f(0.0f, 5.0f, 0.0f), kinematic.GetPosition());
    physx::PxTransform target;
    // The actor returns false when it has no target and `target` would then hold nothing usable,
    // hence the assert.
    ASSERT_TRUE(kinematic.GetActor()->getKinematicTarget(target));
    EXPECT_EQ(4.0f, target.p.x);
    EXPECT_EQ(turn.y, target.q.y);
    EXPECT_FALSE(kinematic.GetKinematicTargetFromTransform());
}

TEST_F(RigidbodyMotionTest, ForceModesScaleByMassAsTheirKindSays)
{
    struct Case
    {
        int mode;
        float expectedSpeed;
    };
    // Mass 4, one step of 0.02 s without gravity: a force of 10 gives 10 / 4 x 0.02; an impulse 10 / 4;
    // a velocity change 10; an acceleration 10 x 0.02; an unknown mode acts as a force.
    const Case cases[] = {{0, 0.05f}, {1, 2.5f}, {2, 10.0f}, {5, 0.2f}, {3, 0.05f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Rigidbody& body = NewBody("Pushed", Vector3f(0.0f, 50.0f, 0.0f));
        Add<SphereCollider>(*body.GetGameObjectPtr()).Create();
        body.SetUseGravity(false);
        body.SetMass(4.0f);
        body.AddForce(Vector3f(10.0f, 0.0f, 0.0f), c.mode);
        Step(1);
        EXPECT_NEAR(c.expectedSpeed, body.GetVelocity().x, 1e-4f);
        // The pushed body is removed before the next case, since each case places a new one at the
        // same spot.
        m_Colliders.clear();
        DestroyObjectInternal(body.GetGameObjectPtr());
    }
}

TEST_F(RigidbodyMotionTest, MassIsHeldBetweenItsLimits)
{
    Rigidbody& body = NewBody("Body", Vector3f(0.0f, 5.0f, 0.0f));
    // Each pair is the mass given and the mass kept: zero and negative values rise to 1e-7, 5e9
    // drops to 1e9, and 2 passes unchanged. The actor must hold the same limited value as the
    // component.
    const float masses[][2] = {{0.0f, 1e-7f}, {-3.0f, 1e-7f}, {5e9f, 1e9f}, {2.0f, 2.0f}};
    for (const auto& m : masses)
    {
        body.SetMass(m[0]);
        EXPECT_EQ(m[1], body.GetMass()) << m[0];
        EXPECT_EQ(m[1], body.GetActor()->getMass()) << m[0];
    }
}

TEST_F(RigidbodyMotionTest, FrozenAxesHoldThroughSteps)
{
    Floor();
    Rigidbody& body = NewBody("Held", Vector3f(0.0f, 3.0f, 0.0f));
    Add<SphereCollider>(*body.GetGameObjectPtr()).Create();
    body.SetConstraints(Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotation);
    body.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    // 25 steps are 0.5 s, so at speed 1 the body should travel about 0.5 along x; 0.4 leaves some
    // slack. Gravity stays on, which makes the unchanged height prove the frozen y axis.
    Step(25);
    EXPECT_FLOAT_EQ(3.0f, body.GetTransformPtr()->GetPosition().y);
    EXPECT_GT(body.GetTransformPtr()->GetPosition().x, 0.4f);
    EXPECT_EQ(0.0f, body.GetVelocity().y);
}

TEST_F(RigidbodyMotionTest, DeactivationKeepsVelocityAndSettings)
{
    Rigidbody& body = NewBody("Body", Vector3f(0.0f, 5.0f, 0.0f));
    body.SetMass(3.0f);
    body.SetSolverIterations(20);
    body.SetVelocity(Vector3f(0.0f, 4.0f, 0.0f));
    GameObject& gameObject = *body.GetGameObjectPtr();
    // Deactivating takes the body out of the scene, and its state must be there again once it
    // returns. No step runs in this test, so gravity cannot alter the vertical speed of 4.
    gameObject.SetActive(false);
    EXPECT_FALSE(body.IsInScene());
    gameObject.SetActive(true);
    EXPECT_TRUE(body.IsInScene());
    EXPECT_EQ(Vector3f(0.0f, 4.0f, 0.0f), body.GetVelocity());
    EXPECT_EQ(3.0f, body.GetActor()->getMass());
    uint32_t position = 0, velocity = 0;
    // Fills both counts, but only the position count was set, to 20, and only that one is
    // compared.
    body.GetActor()->getSolverIterationCounts(position, velocity);
    EXPECT_EQ(20u, position);
}
} // namespace
