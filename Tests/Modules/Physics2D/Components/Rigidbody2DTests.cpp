/*
 * Drives a 2D rigid body through its component interface and compares the result with the solver
 * body, the transform and the log. The motion tests queue moves, set velocities, masses and
 * constraints, then step the scene by 0.02 seconds where the outcome depends on a step. The root
 * motion tests send the animator's message with a motion record that the handler reads and marks
 * as applied, with a time manager installed in the manager context first. The data tests need no
 * scene step: they write a body in a chosen stored version, read it into a fresh object and check
 * the converted and corrected fields.
 */
#include <cmath>
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Physics2D/Rigidbody2DWriter.h"

namespace
{
// With gravity off, a velocity seen in these tests comes from the calls in them. A test that needs
// gravity sets it again itself.
class Rigidbody2DMotion : public Physics2DTest
{
protected:
    // The class's handlers must be in the message table when it is built.
    void RegisterMessageHandlers(MessageHandler&) override { Rigidbody2D::InitializeClass(); }
    void SetUp() override
    {
        Physics2DTest::SetUp();
        NoGravity();
    }
};

// A pending move replaces the solver's velocity with the one that covers the distance in a single
// step: (3.1 - 3.0) / 0.02 = 5. The body's own velocity of 3 is kept aside and put back after the
// step.
TEST_F(Rigidbody2DMotion, MovePositionLastsOneStepThenTheOldVelocityReturns)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(3.0f, 0.0f));
    // The component's drag and the solver's damping are written directly to different values, so
    // the 0.5 found after the step can only have been copied from the component when the move
    // ended.
    body.m_LinearDrag = 0.5f;
    body.GetBody()->m_linearDamping = 0.0f;
    body.SetVelocity(Vector2f(3.0f, 0.0f));
    body.MovePosition(Vector2f(3.1f, 0.0f));
    EXPECT_NEAR(5.0f, body.GetBody()->GetLinearVelocity().x, 1e-4f);
    EXPECT_EQ(0.0f, body.GetBody()->m_linearDamping);
    // While the move is pending, the getter answers with the velocity that will return, not with
    // the 5 the solver is using.
    EXPECT_EQ(3.0f, body.GetVelocity().x);
    ASSERT_TRUE(GetPhysicsManager2D()->Simulate(&DefaultScene(), 0.02f));
    EXPECT_NEAR(3.1f, body.GetTransformPtr()->GetPosition().x, 1e-5f);
    EXPECT_EQ(3.0f, body.GetBody()->GetLinearVelocity().x);
    EXPECT_EQ(0.5f, body.GetBody()->m_linearDamping);
    EXPECT_FALSE(body.GetInterpolationRecord().movePositionPending);
}

// The second MovePosition replaces the target of the first, and a velocity set in between changes
// only what is restored later. The solver goes on at 0.4 / 0.02 = 20 along x until the step is
// done, then takes (0, 2).
TEST_F(Rigidbody2DMotion, VelocitySetDuringAMoveIsTheOneAfterIt)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    body.SetVelocity(Vector2f(1.0f, 0.0f));
    body.MovePosition(Vector2f(0.2f, 0.0f));
    body.MovePosition(Vector2f(0.4f, 0.0f));
    body.SetVelocity(Vector2f(0.0f, 2.0f));
    EXPECT_EQ(2.0f, body.GetVelocity().y);
    EXPECT_NEAR(20.0f, body.GetBody()->GetLinearVelocity().x, 1e-3f);
    ASSERT_TRUE(GetPhysicsManager2D()->Simulate(&DefaultScene(), 0.02f));
    EXPECT_NEAR(0.4f, body.GetTransformPtr()->GetPosition().x, 1e-5f);
    EXPECT_EQ(0.0f, body.GetBody()->GetLinearVelocity().x);
    EXPECT_EQ(2.0f, body.GetBody()->GetLinearVelocity().y);
}

// From 350 to 10 degrees the direct difference is -340, but the turn taken is +20. That gives 20
// degrees in 0.02 seconds, about 17.45 radians per second.
TEST_F(Rigidbody2DMotion, MoveRotationTakesTheShortTurn)
{
    Rigidbody2D& body = NewBody("Wheel", Vector2f(0.0f, 0.0f));
    body.SetRotation(350.0f);
    body.MoveRotation(10.0f);
    EXPECT_NEAR(20.0f * 0.017453292f / 0.02f, body.GetBody()->GetAngularVelocity(), 1e-3f);
    ASSERT_TRUE(GetPhysicsManager2D()->Simulate(&DefaultScene(), 0.02f));
    // The angle is not wrapped: 350 + 20 stays 370 rather than becoming 10.
    EXPECT_NEAR(370.0f, body.GetRotation(), 1e-3f);
    EXPECT_EQ(0.0f, body.GetAngularVelocity());
}

// Each refused call must log its warning exactly once. The recorder is created inside the loop, so
// every case counts its own messages only.
TEST_F(Rigidbody2DMotion, StaticBodiesRefuseMotionWithAWarning)
{
    Rigidbody2D& body = NewBody("Wall", Vector2f(1.0f, 1.0f), kBodyStatic);
    struct Case
    {
        void (*call)(Rigidbody2D&);
        const char* warning;
    };
    const Case cases[] = {
        {[](Rigidbody2D& r) { r.MovePosition(Vector2f(5.0f, 5.0f)); }, "Cannot use 'MovePosition' on a static body."},
        {[](Rigidbody2D& r) { r.MoveRotation(45.0f); }, "Cannot use 'MoveRotation' on a static body."},
        {[](Rigidbody2D& r) { r.SetVelocity(Vector2f(5.0f, 5.0f)); }, "Cannot use 'velocity' on a static body."},
        {[](Rigidbody2D& r) { r.SetConstraints(kFreezeRotation); }, "Cannot use 'constraints' on a static body."},
    };
    for (const Case& c : cases)
    {
        TestLogRecorder log;
        c.call(body);
        EXPECT_EQ(1u, log.Count(c.warning)) << c.warning;
    }
    EXPECT_EQ(1.0f, body.GetPosition().x);
    EXPECT_EQ(0.0f, body.GetRotation());
    // Unlike the position and the rotation, the constraints read back as the value passed in, even
    // though the call warned.
    EXPECT_EQ(kFreezeRotation, body.GetConstraints());
}

// The limit applies to each axis by itself: x is cut from 2000000 to 1000000 while y keeps its 5.
// An impulse changes the velocity at once by impulse times inverse mass, without a step, and a
// kinematic body ignores it.
TEST_F(Rigidbody2DMotion, TeleportsAreClampedAndImpulsesSkipKinematicBodies)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    body.SetPosition(Vector2f(2000000.0f, 5.0f));
    EXPECT_EQ(1000000.0f, body.GetPosition().x);
    EXPECT_EQ(5.0f, body.GetPosition().y);
    body.AddForce(Vector2f(2.0f, 0.0f), kForceModeImpulse);
    EXPECT_FLOAT_EQ(2.0f * body.GetBody()->m_invMass, body.GetVelocity().x);
    Rigidbody2D& kinematic = NewBody("Platform", Vector2f(0.0f, 0.0f), kBodyKinematic);
    kinematic.AddForce(Vector2f(2.0f, 0.0f), kForceModeImpulse);
    EXPECT_EQ(0.0f, kinematic.GetVelocity().x);
}

// The 3 is stored before auto-mass is turned on, so reading 3 afterwards shows that the refused 7
// left the mass alone. With auto-mass off, values are limited to the range 0.0001 to 1000000,
// which also covers zero and negative input.
TEST_F(Rigidbody2DMotion, MassCannotBeSetUnderAutoMassAndIsClampedOtherwise)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    body.SetMass(3.0f);
    body.SetUseAutoMass(true);
    {
        TestLogRecorder log;
        body.SetMass(7.0f);
        EXPECT_EQ(1u, log.Count("Mass cannot be set on the rigid-body when it is using auto-mass."));
    }
    EXPECT_EQ(3.0f, body.GetMass());
    body.SetUseAutoMass(false);
    const float cases[][2] = {{0.0f, 0.0001f}, {-4.0f, 0.0001f}, {2000000.0f, 1000000.0f}, {2.5f, 2.5f}};
    for (const auto& c : cases)
    {
        body.SetMass(c[0]);
        EXPECT_EQ(c[1], body.GetMass()) << c[0];
    }
}

// Only a scale other than zero has to wake the body, since with zero scale gravity has nothing to
// move. Large values are cut to 1000000.
TEST_F(Rigidbody2DMotion, GravityScaleZeroLeavesASleepingBodyAsleep)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    body.SetAsleep(true);
    body.SetGravityScale(0.0f);
    EXPECT_TRUE(body.IsSleeping());
    body.SetGravityScale(2.0f);
    EXPECT_FALSE(body.IsSleeping());
    body.SetGravityScale(5e6f);
    EXPECT_EQ(1000000.0f, body.GetGravityScale());
}

// Gravity pulls sideways as well as down, so an unfrozen body would drift about 0.07 along x in
// these ten steps, far past the 0.001 allowed. Along y it falls about 0.2 from 4, which puts it
// below 3.9.
TEST_F(Rigidbody2DMotion, FrozenPositionKeepsTheBodyOnItsLine)
{
    m_Settings->m_Gravity = Vector2f(3.0f, -9.81f);
    Manager().SetGravity(m_Settings->m_Gravity);
    Rigidbody2D& body = NewBody("Box", Vector2f(2.0f, 4.0f));
    body.SetConstraints(kFreezePositionX);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
    EXPECT_NEAR(2.0f, body.GetTransformPtr()->GetPosition().x, 1e-3f);
    EXPECT_LT(body.GetTransformPtr()->GetPosition().y, 3.9f);
}

// Root motion reaches the body through the animator's message; the time manager gives the frame's 50 Hz.
class Rigidbody2DRootMotion : public Rigidbody2DMotion
{
protected:
    void SetUp() override
    {
        // The time manager is reset before its rate is read, and goes into the context only once
        // the rate is known to be 50. The expected velocities below are the motion's delta times
        // that rate.
        Rigidbody2DMotion::SetUp();
        m_Time = static_cast<TimeManager*>(
            Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Time);
        m_Time->ResetFields();
        m_Time->ResetTime(true);
        ASSERT_EQ(50.0f, m_Time->GetInvDeltaTime());
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
    }
    void TearDown() override
    {
        // The context lets go of the pointer before the object is deleted, so nothing can reach a
        // deleted time manager through it.
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        DeleteObject(m_Time);
        Rigidbody2DMotion::TearDown();
    }

    // The message carries a pointer to the caller's record, not a copy. That is how the handler's
    // didApply gets back to the test.
    static void Send(Rigidbody2D& body, RootMotionData& motion)
    {
        const EngineMessage& message = EngineMessages::OnAnimatorMoveBuiltin;
        body.GetGameObject().SendMessageAny(message, MessageData::FromPointer(message.GetParameterType(), &motion));
    }

    TimeManager* m_Time = nullptr;
};

// A quaternion holds the sine and cosine of half the angle: 90 degrees gives (0, 0, 0.7071,
// 0.7071).
Quaternionf AboutZ(float degrees)
{
    const float half = 0.5f * degrees * 0.017453292f;
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
}

// No step is run: the body goes straight to (1 + 0.5, 2 - 0.25) and to the target angle, and is
// woken from sleep. The delta's z has no place in the 2D pose.
TEST_F(Rigidbody2DRootMotion, KinematicBodyTakesTheMotionAtOnce)
{
    Rigidbody2D& body = NewBody("Walker", Vector2f(1.0f, 2.0f), kBodyKinematic);
    body.GetBody()->SetAwake(false);
    RootMotionData motion;
    motion.deltaPosition = Vector3f(0.5f, -0.25f, 3.0f);
    motion.targetRotation = AboutZ(90.0f);
    Send(body, motion);
    EXPECT_TRUE(motion.didApply);
    EXPECT_FLOAT_EQ(1.5f, body.GetBody()->GetPosition().x);
    EXPECT_FLOAT_EQ(1.75f, body.GetBody()->GetPosition().y);
    EXPECT_NEAR(1.5707964f, body.GetBody()->GetAngle(), 1e-5f);
    EXPECT_TRUE(body.GetBody()->IsAwake());
}

// The animation drives the velocity; the gravity weight hands the transform's vertical back to the body.
TEST_F(Rigidbody2DRootMotion, DynamicBodyMixesTheAnimatedAndItsOwnVelocity)
{
    // The delta (0.1, 0.2) times 50 gives the animated (5, 10). The weight blends only the part
    // along the transform's up: at 0.5 it is 0.5 * 10 + 0.5 * -3 = 3.5. The share of gravity not
    // handed back is cancelled by a force: 10 * 2 * (1 - 0.5) = 10.
    struct Case
    {
        float transformDegrees;
        float gravityWeight;
        Vector2f velocity;
        float counterGravity;
    };
    // Own velocity (0, -3) and an animated (5, 10) per second; gravity (0, -10), mass 2, gravity scale 1.
    const Case cases[] = {
        {0.0f, 0.0f, Vector2f(5.0f, 10.0f), 20.0f},
        {0.0f, 1.0f, Vector2f(5.0f, -3.0f), 0.0f},
        {0.0f, 0.5f, Vector2f(5.0f, 3.5f), 10.0f},
        // Turned a quarter: the transform's up is world -x, so the body keeps its own x.
        {90.0f, 1.0f, Vector2f(0.0f, 10.0f), 0.0f},
    };
    m_Settings->m_Gravity = Vector2f(0.0f, -10.0f);
    for (const Case& c : cases)
    {
        Rigidbody2D& body = NewBody("Walker", Vector2f(0.0f, 0.0f));
        // Transform and body both get the angle, so the two agree when the message arrives.
        body.GetTransformPtr()->SetRotation(AboutZ(c.transformDegrees));
        body.SetRotation(c.transformDegrees);
        body.SetMass(2.0f);
        body.SetVelocity(Vector2f(0.0f, -3.0f));
        RootMotionData motion;
        motion.deltaPosition = Vector3f(0.1f, 0.2f, 0.0f);
        motion.targetRotation = AboutZ(30.0f);
        motion.gravityWeight = c.gravityWeight;
        Send(body, motion);
        EXPECT_TRUE(motion.didApply);
        const p2Body& solver = *body.GetBody();
        EXPECT_NEAR(c.velocity.x, solver.GetLinearVelocity().x, 1e-4f) << c.transformDegrees << " " << c.gravityWeight;
        EXPECT_NEAR(c.velocity.y, solver.GetLinearVelocity().y, 1e-4f) << c.transformDegrees << " " << c.gravityWeight;
        EXPECT_EQ(0.0f, solver.m_force.x);
        EXPECT_NEAR(c.counterGravity, solver.m_force.y, 1e-4f);
        EXPECT_TRUE(body.GetInterpolationRecord().moveRotationPending);
        // The target rotation becomes a pending MoveRotation, to be finished in one step: from 90
        // to 30 degrees it is -60 degrees in 0.02 seconds, about -52.4 radians per second.
        EXPECT_NEAR((30.0f - c.transformDegrees) * 0.017453292f / 0.02f, solver.GetAngularVelocity(), 1e-3f);
        DestroyObjectInternal(&body.GetGameObject());
    }
}

// A static body leaves didApply false, so the sender can tell that nobody took the motion. A
// record already marked as applied is not applied a second time, even by a kinematic body that
// would otherwise take it.
TEST_F(Rigidbody2DRootMotion, StaticOrHandledMotionIsLeftToTheAnimator)
{
    Rigidbody2D& wall = NewBody("Wall", Vector2f(1.0f, 1.0f), kBodyStatic);
    Rigidbody2D& box = NewBody("Box", Vector2f(1.0f, 1.0f), kBodyKinematic);
    RootMotionData motion;
    motion.deltaPosition = Vector3f(1.0f, 1.0f, 0.0f);
    Send(wall, motion);
    EXPECT_FALSE(motion.didApply);
    EXPECT_EQ(1.0f, wall.GetBody()->GetPosition().x);
    motion.didApply = true;
    Send(box, motion);
    EXPECT_EQ(1.0f, box.GetBody()->GetPosition().x);
}

TEST_F(Rigidbody2DMotion, LayerChangeWakesTheBody)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    body.SetAsleep(true);
    ASSERT_TRUE(body.IsSleeping());
    body.GetGameObject().SendMessageAny(EngineMessages::OnLayersChanged, MessageData());
    EXPECT_FALSE(body.IsSleeping());
}

// Bodies are produced here without a game object, so the fixture owns them. They live until
// TearDown, which keeps the references returned by Make and ReadBack valid for the whole test.
class Rigidbody2DData : public Physics2DTest
{
protected:
    void TearDown() override
    {
        for (Object* made : m_Made)
            DeleteObject(made);
        Physics2DTest::TearDown();
    }
    Rigidbody2D& Make()
    {
        Object* object =
            Produce(&TypeRecords::Rigidbody2D, &TypeRecords::Rigidbody2D, 0, kMemDefault, kCreateObjectDefault);
        m_Made.push_back(object);
        return *static_cast<Rigidbody2D*>(object);
    }
    // Stores the source in the layout of the given version, reads it into a new object by way of
    // the type tree, then runs CheckConsistency, which puts invalid values right. The source is
    // left as it was and can be changed and stored again.
    Rigidbody2D& ReadBack(Rigidbody2D& source, int version)
    {
        const ObjectBody body = MakeRigidbody2DBody(source, version);
        Rigidbody2D& read = Make();
        // The old flags are looked up after the current fields, so only the current form ends at its end.
        const uint64_t end = StoredBytes(body.bytes).ReadConverting(read, *body.tree);
        if (version >= 4)
        {
            EXPECT_EQ(body.bytes.size(), end);
        }
        read.CheckConsistency();
        return read;
    }
    std::vector<Object*> m_Made;
};

TEST_F(Rigidbody2DData, OldFlagsBecomeTheConstraintBitAndTheBodyType)
{
    Rigidbody2D& source = Make();
    source.m_Constraints = kFreezeRotation | kFreezePositionY;
    source.m_BodyType = kBodyKinematic;
    source.m_Mass = 2.5f;
    const Rigidbody2D& one = ReadBack(source, 1);
    EXPECT_EQ(kFreezeRotation | kFreezePositionY, one.m_Constraints);
    EXPECT_EQ(kBodyKinematic, one.m_BodyType);
    EXPECT_EQ(2.5f, one.m_Mass);
    const Rigidbody2D& three = ReadBack(source, 3);
    EXPECT_EQ(kBodyKinematic, three.m_BodyType);
    source.m_Constraints = 0;
    source.m_BodyType = kBodyDynamic;
    EXPECT_EQ(0, ReadBack(source, 1).m_Constraints);
    EXPECT_EQ(kBodyDynamic, ReadBack(source, 3).m_BodyType);
    source.m_BodyType = kBodyStatic;
    EXPECT_EQ(kBodyStatic, ReadBack(source, 4).m_BodyType);
}

// A stored value outside an enumeration goes back to a fixed default: body types 3 and 5 both load
// as dynamic. The negative drag travels along in every case and must load as 0.
TEST_F(Rigidbody2DData, OutOfRangeStoredValuesAreReset)
{
    struct Case
    {
        int32_t Rigidbody2D::*field;
        int32_t stored;
        int32_t loaded;
    };
    const Case cases[] = {
        {&Rigidbody2D::m_BodyType, 3, kBodyDynamic},         {&Rigidbody2D::m_BodyType, 5, kBodyDynamic},
        {&Rigidbody2D::m_SleepingMode, -1, kSleepStartAwake}, {&Rigidbody2D::m_Interpolate, 3, kInterpolateNone},
        {&Rigidbody2D::m_CollisionDetection, 2, kCollisionDiscrete},
    };
    for (const Case& c : cases)
    {
        Rigidbody2D& source = Make();
        source.*c.field = c.stored;
        source.m_LinearDrag = -3.0f;
        const Rigidbody2D& read = ReadBack(source, 4);
        EXPECT_EQ(c.loaded, read.*c.field) << c.stored;
        EXPECT_EQ(0.0f, read.m_LinearDrag);
    }
}
} // namespace
