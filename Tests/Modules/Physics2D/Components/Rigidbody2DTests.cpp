#include <cmath>
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"
#include "Tests/Runtime/Logging/LogOutputCapture.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Physics2D/Rigidbody2DWriter.h"

namespace
{
class Rigidbody2DMotion : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        NoGravity();
    }
};

TEST_F(Rigidbody2DMotion, MovePositionLastsOneStepThenTheOldVelocityReturns)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(3.0f, 0.0f));
    body.m_LinearDrag = 0.5f;
    body.GetBody()->m_linearDamping = 0.0f;
    body.SetVelocity(Vector2f(3.0f, 0.0f));
    body.MovePosition(Vector2f(3.1f, 0.0f));
    EXPECT_NEAR(5.0f, body.GetBody()->GetLinearVelocity().x, 1e-4f);
    EXPECT_EQ(0.0f, body.GetBody()->m_linearDamping);
    EXPECT_EQ(3.0f, body.GetVelocity().x);
    ASSERT_TRUE(GetPhysicsManager2D()->Simulate(&DefaultScene(), 0.02f));
    EXPECT_NEAR(3.1f, body.GetTransformPtr()->GetPosition().x, 1e-5f);
    EXPECT_EQ(3.0f, body.GetBody()->GetLinearVelocity().x);
    EXPECT_EQ(0.5f, body.GetBody()->m_linearDamping);
    EXPECT_FALSE(body.GetInterpolationRecord().movePositionPending);
}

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

TEST_F(Rigidbody2DMotion, MoveRotationTakesTheShortTurn)
{
    Rigidbody2D& body = NewBody("Wheel", Vector2f(0.0f, 0.0f));
    body.SetRotation(350.0f);
    body.MoveRotation(10.0f);
    EXPECT_NEAR(20.0f * 0.017453292f / 0.02f, body.GetBody()->GetAngularVelocity(), 1e-3f);
    ASSERT_TRUE(GetPhysicsManager2D()->Simulate(&DefaultScene(), 0.02f));
    EXPECT_NEAR(370.0f, body.GetRotation(), 1e-3f);
    EXPECT_EQ(0.0f, body.GetAngularVelocity());
}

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
        LogOutputCapture log;
        c.call(body);
        EXPECT_EQ(1u, log.Count(c.warning)) << c.warning;
    }
    EXPECT_EQ(1.0f, body.GetPosition().x);
    EXPECT_EQ(0.0f, body.GetRotation());
    EXPECT_EQ(kFreezeRotation, body.GetConstraints());
}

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

TEST_F(Rigidbody2DMotion, MassCannotBeSetUnderAutoMassAndIsClampedOtherwise)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    body.SetMass(3.0f);
    body.SetUseAutoMass(true);
    {
        LogOutputCapture log;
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
