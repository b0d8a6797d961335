/*
 * Sends root motion records to rigidbodies as the animator message does and checks how the body
 * takes them up. The record travels by pointer, so the body can mark it as applied and the sender
 * sees the mark when the call returns. A kinematic body is moved directly, while a dynamic one has
 * its velocity changed and needs a step to show it. The last test covers the search for a parent
 * body.
 */
#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Tests/Modules/Physics/PhysicsBodyTestSupport.h"

namespace
{
class RigidbodyRootMotionTest : public PhysicsBodyTest
{
protected:
    // The message carries only the address of `motion`, so the record must live through the call,
    // and whatever the receiver writes lands in the caller's copy.
    static void Deliver(Rigidbody& body, RootMotionData& motion)
    {
        body.GetGameObject().SendMessageAny(
            EngineMessages::OnAnimatorMoveBuiltin,
            MessageData::FromPointer(EngineMessages::OnAnimatorMoveBuiltin.GetParameterType(), &motion));
    }
};

TEST_F(RigidbodyRootMotionTest, AKinematicBodyIsPlacedByTheDelta)
{
    Rigidbody& body = NewBody("Walker", Vector3f(1, 2, 3));
    body.SetIsKinematic(true);
    RootMotionData motion;
    motion.deltaPosition = Vector3f(0.5f, 0, 0);
    Deliver(body, motion);
    EXPECT_TRUE(motion.didApply);
    EXPECT_NEAR(1.5f, body.GetPosition().x, 1e-5f);
    // A handled record is left alone.
    Deliver(body, motion);
    // The flag is still set from the first delivery, so x stays at 1.5 and does not go on to 2.0.
    EXPECT_NEAR(1.5f, body.GetPosition().x, 1e-5f);
}

TEST_F(RigidbodyRootMotionTest, GravityWeightChoosesBetweenTheBodysFallAndTheAnimation)
{
    // With weight 1 the body keeps its own fall and gains one step of gravity: -3 - 9.81 x 0.02 =
    // -3.1962. With weight 0 the vertical speed is 0 after the step, so neither the earlier fall
    // nor that step's gravity remains.
    const struct
    {
        float weight;
        float verticalAfterStep;
    } cases[] = {{1.0f, -3.0f - 9.81f * 0.02f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        Rigidbody& body = NewBody("Walker", Vector3f(0, 50, 0));
        Add<SphereCollider>(body.GetGameObject()).Create();
        body.SetVelocity(Vector3f(0, -3, 0));
        RootMotionData motion;
        motion.gravityWeight = c.weight;
        Deliver(body, motion);
        Step(1);
        EXPECT_NEAR(c.verticalAfterStep, body.GetVelocity().y, 1e-3f) << c.weight;
        DestroyObjectInternal(&body.GetGameObject());
    }
}

TEST_F(RigidbodyRootMotionTest, ABodyFindsTheNearestBodyAboveIt)
{
    Rigidbody& root = NewBody("Root", Vector3f(0, 0, 0));
    GameObject& middle = NewObject("Middle", Vector3f(0, 0, 0));
    // The object in between has no body, so the search must climb past it and not stop at the
    // direct parent.
    middle.QueryComponent<Transform>()->SetParent(root.GetTransformPtr(), true);
    Rigidbody& leaf = NewBody("Leaf", Vector3f(0, 0, 0), middle.QueryComponent<Transform>());
    EXPECT_EQ(&root, leaf.GetParentBody());
    EXPECT_EQ(nullptr, root.GetParentBody());
    // A body on an inactive object does not count, so the leaf then finds none.
    root.GetGameObject().SetActive(false);
    EXPECT_EQ(nullptr, leaf.GetParentBody());
}
} // namespace
