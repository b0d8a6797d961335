/*
 * Checks the hinge component against the solver joint it creates: anchors, limits, motor,
 * breaking, re-enabling and reading older data. Break tests do not simulate; they write a reaction
 * impulse straight into the solver joint and then call CheckJointBreaks with the same time step.
 * RecordBreak collects the IDs of broken joints in s_Broken and can destroy another joint's game
 * object from inside the message. Gravity is off in the fixture, so no load arises by itself.
 */
#include <cmath>
#include "Modules/Physics2D/HingeJoint2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2RevoluteJoint.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

namespace
{
std::vector<int32_t> s_Broken;
bool s_DestroyOtherOnBreak = false;
int32_t s_Other = 0;

void RecordBreak(Vuruz::Component*, int32_t, const MessageData& data)
{
    s_Broken.push_back(static_cast<Object*>(data.GetPointer())->GetInstanceID());
    if (s_DestroyOtherOnBreak)
    {
        // Cleared first, so only the first break message destroys anything.
        s_DestroyOtherOnBreak = false;
        if (Object* other = InstanceIDToObject(s_Other))
            DestroyObjectInternal(static_cast<Vuruz::Component*>(other)->GetGameObjectPtr());
    }
}

class Hinges2D : public Physics2DTest
{
protected:
    void RegisterMessageHandlers(MessageHandler& handler) override
    {
        handler.RegisterMessageCallback(&TypeRecords::Transform, EngineMessages::OnJointBreak2D, &RecordBreak,
                                        EngineMessages::OnJointBreak2D.GetParameterType());
    }
    void SetUp() override
    {
        Physics2DTest::SetUp();
        s_Broken.clear();
        s_DestroyOtherOnBreak = false;
        NoGravity();
    }
    HingeJoint2D& NewHinge(const char* name, const Vector2f& position)
    {
        Rigidbody2D& body = NewBody(name, position);
        AddComponent(body.GetGameObject(), &TypeRecords::HingeJoint2D, nullptr, nullptr);
        return *body.GetGameObject().QueryComponent<HingeJoint2D>();
    }
    static void SetTorque(HingeJoint2D& hinge, float torque, float step)
    {
        p2RevoluteJoint& joint = *static_cast<p2RevoluteJoint*>(hinge.GetSolverJoint());
        // The solver keeps impulses, and a reaction is the impulse divided by the time step. A
        // torque of 10 at 0.02 is stored as 0.2 and reads back as 10 only if the check uses 0.02
        // too. The third component is the angular part, the first two are the linear force.
        joint.m_impulse = p2Vec3(0.0f, 0.0f, torque * step);
    }
};

TEST_F(Hinges2D, AHingeOnTheGroundPinsItsAnchorWhereItWas)
{
    HingeJoint2D& hinge = NewHinge("Door", Vector2f(3.0f, 4.0f));
    hinge.SetAnchor(Vector2f(0.5f, 0.0f));
    ASSERT_NE(nullptr, hinge.GetSolverJoint());
    // With no connected body the hinge is tied to the scene's ground body, so its connected anchor
    // is a world position: 3 + 0.5 = 3.5 across and 4 up.
    EXPECT_EQ(DefaultScene().GetGroundBody(), hinge.GetSolverJoint()->GetBodyB());
    EXPECT_FLOAT_EQ(3.5f, hinge.GetConnectedAnchor().x);
    EXPECT_FLOAT_EQ(4.0f, hinge.GetConnectedAnchor().y);
}

TEST_F(Hinges2D, AHingeConnectedToItsOwnBodyWarnsWithItsInstanceID)
{
    HingeJoint2D& hinge = NewHinge("Box", Vector2f(0.0f, 0.0f));
    Rigidbody2D& own = *hinge.GetGameObject().QueryComponent<Rigidbody2D>();
    // Capturing starts before the body is connected to itself, so the single expected record
    // covers both calls that follow.
    CapturedLog2D log;
    hinge.SetConnectedBody(PPtr<Rigidbody2D>(&own));
    hinge.ReCreate(true);
    EXPECT_EQ(nullptr, hinge.GetSolverJoint());
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("Cannot create the 2D joint on 'Box' because it connects to itself.\n", log.Records()[0].message);
    EXPECT_EQ(hinge.GetInstanceID(), log.Records()[0].instanceID);
}

TEST_F(Hinges2D, BreakTorqueBreaksInEitherDirectionOnce)
{
    struct Case
    {
        float torque;
        bool breaks;
    };
    // The limit is 5 and the size of the torque counts, not its sign: -10 breaks, while -4 and 4.9
    // both stay below it.
    const Case cases[] = {{10.0f, true}, {-10.0f, true}, {-4.0f, false}, {4.9f, false}};
    for (const Case& c : cases)
    {
        s_Broken.clear();
        HingeJoint2D& hinge = NewHinge("Wheel", Vector2f(0.0f, 0.0f));
        hinge.m_BreakTorque = 5.0f;
        hinge.ReCreate(false);
        ASSERT_TRUE(hinge.GetSceneNode().IsInList());
        // The ID is taken while the hinge still exists. A break destroys the component, after
        // which the reference must not be used and only the ID can show that it is gone.
        const int32_t id = hinge.GetInstanceID();
        SetTorque(hinge, c.torque, 0.02f);
        DefaultScene().CheckJointBreaks(0.02f);
        EXPECT_EQ(c.breaks ? 1u : 0u, s_Broken.size()) << c.torque;
        EXPECT_EQ(c.breaks, InstanceIDToObject(id) == nullptr) << c.torque;
        // A surviving hinge is removed together with its body, so it cannot take part in the next
        // case's check.
        if (!c.breaks)
            DestroyObjectInternal(&hinge.GetGameObject());
    }
}

TEST_F(Hinges2D, BreakForceComparesTheReactionsLength)
{
    HingeJoint2D& hinge = NewHinge("Gate", Vector2f(0.0f, 0.0f));
    hinge.m_BreakForce = 5.0f;
    hinge.ReCreate(false);
    p2RevoluteJoint& joint = *static_cast<p2RevoluteJoint*>(hinge.GetSolverJoint());
    // Neither 3 nor 4.1 reaches the limit of 5 alone, but the length, the root of 9 + 16.81, is
    // about 5.08 and does.
    joint.m_impulse = p2Vec3(3.0f * 0.02f, 4.1f * 0.02f, 0.0f);
    DefaultScene().CheckJointBreaks(0.02f);
    EXPECT_EQ(1u, s_Broken.size());
}

TEST_F(Hinges2D, AJointDestroyedByAnotherJointsBreakMessageIsNotBrokenAgain)
{
    HingeJoint2D& first = NewHinge("First", Vector2f(0.0f, 0.0f));
    HingeJoint2D& second = NewHinge("Second", Vector2f(5.0f, 0.0f));
    for (HingeJoint2D* hinge : {&first, &second})
    {
        hinge->m_BreakTorque = 1.0f;
        hinge->ReCreate(false);
        SetTorque(*hinge, 3.0f, 0.02f);
    }
    s_Other = second.GetInstanceID();
    s_DestroyOtherOnBreak = true;
    // Both joints are over their limit, and the break message of the first destroys the second
    // before its turn. This relies on First being checked before Second; in the other order both
    // would be recorded.
    DefaultScene().CheckJointBreaks(0.02f);
    ASSERT_EQ(1u, s_Broken.size());
    EXPECT_EQ(nullptr, InstanceIDToObject(s_Other));
}

TEST_F(Hinges2D, LimitsAndMotorReachTheSolverInRadians)
{
    HingeJoint2D& hinge = NewHinge("Arm", Vector2f(0.0f, 0.0f));
    // The larger angle is passed first, yet the solver must receive -30 degrees as its lower limit
    // and 30 as its upper.
    hinge.SetLimits(JointAngleLimits2D{30.0f, -30.0f});
    // 90 degrees per second becomes about 1.5708 radians, and the torque of 2000000 is capped at
    // 1000000.
    hinge.SetMotor(JointMotor2D{90.0f, 2000000.0f});
    const p2RevoluteJoint& joint = *static_cast<const p2RevoluteJoint*>(hinge.GetSolverJoint());
    EXPECT_FLOAT_EQ(-30.0f * 0.017453292f, joint.m_lowerAngle);
    EXPECT_FLOAT_EQ(30.0f * 0.017453292f, joint.m_upperAngle);
    EXPECT_FLOAT_EQ(1.5707963f, joint.m_motorSpeed);
    EXPECT_EQ(1000000.0f, joint.m_maxMotorTorque);
    EXPECT_EQ(0.0f, hinge.GetReactionForce(0.00005f).x);
}

TEST_F(Hinges2D, ReenablingKeepsTheReferenceAngle)
{
    HingeJoint2D& hinge = NewHinge("Wheel", Vector2f(0.0f, 0.0f));
    Rigidbody2D& body = *hinge.GetGameObject().QueryComponent<Rigidbody2D>();
    const float before = static_cast<p2RevoluteJoint*>(hinge.GetSolverJoint())->m_referenceAngle;
    // Turns the body a quarter circle before the joint is rebuilt. An angle measured afresh from
    // this pose would differ from the stored one, so equality shows that the first angle was kept.
    body.GetBody()->SetTransform(body.GetBody()->GetPosition(), 1.5707963f);
    hinge.SetEnabled(false);
    EXPECT_EQ(nullptr, hinge.GetSolverJoint());
    hinge.SetEnabled(true);
    ASSERT_NE(nullptr, hinge.GetSolverJoint());
    EXPECT_EQ(before, static_cast<p2RevoluteJoint*>(hinge.GetSolverJoint())->m_referenceAngle);
}

TEST_F(Hinges2D, OldDataNamesTheCollisionFlagDifferently)
{
    HingeJoint2D& hinge = NewHinge("Old", Vector2f(0.0f, 0.0f));
    hinge.m_EnableCollision = true;
    ObjectBody body = MakeObjectBody(static_cast<Object&>(hinge));
    // Only the name in the type tree changes; the stored bytes stay as they were, which imitates
    // data saved under the other field name.
    for (TypeTreeIterator it = body.tree->Root().Children(); !it.IsNull(); it = it.Next())
        if (std::strcmp(it.Name(), "m_EnableCollision") == 0)
            body.tree->AssignNameString(it, "m_CollideConnected");
    HingeJoint2D* read = static_cast<HingeJoint2D*>(
        Produce(&TypeRecords::HingeJoint2D, &TypeRecords::HingeJoint2D, 0, kMemDefault, kCreateObjectDefault));
    // Set to false first, so a true afterwards can only have come from the stored data.
    read->m_EnableCollision = false;
    StoredBytes(body.bytes).ReadConverting(*read, *body.tree);
    EXPECT_TRUE(read->m_EnableCollision);
    DeleteObject(read);
}
} // namespace
