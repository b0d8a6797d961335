/*
 * Steps real bodies through the manager and compares two views of each: the pose of the kit's
 * actor and the position of the transform. A step moves the actor and then writes the result to
 * the transform. Interpolation afterwards changes the transform alone, so the actor's pose serves
 * as the reference. Other tests cover the steps that are refused, the order in which parents and
 * children are written, and the way back from a moved transform to the kit.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Tests/Modules/Physics/PhysicsTestSupport.h"

namespace
{
// These texts are compared with the whole logged message, so they must match it character for
// character.
const char kNegativeTime[] =
    "Physics.Simulate(...) was called with a negative time. This is not supported therefore the simulation was not run.";
const char kInvalidScene[] =
    "Physics.Simulate(...) was called with an invalid scene handle therefore the simulation was not run.";
const char kFromCallback[] = "Physics.Simulate(...) was called from a physics callback. This is not supported as it "
                             "can cause many side effects therefore the simulation was not run.";
constexpr float kStep = 0.02f;

float WorldY(Rigidbody& body)
{
    return body.GetTransformPtr()->GetPosition().y;
}

// Reads through the actor without a check, so the body must already have one.
float KitY(Rigidbody& body)
{
    return body.GetActor()->getGlobalPose().p.y;
}

// A sphere shape whose pair asks for contact reports.
void AttachReportingSphere(Rigidbody& body, float radius)
{
    physx::PxPhysics& physics = *GetPhysicsSDKContext().m_Physics;
    physx::PxShape* shape = physics.createShape(physx::PxGeometryHolder(physx::PxSphereGeometry{radius}),
                                                *GetPhysicsManager().GetDefaultPhysicsScenePtr()->GetSceneMaterial());
    // The report bits sit above the low eight bits, which hold the layer, here 0. They are what
    // makes the pair call the contact callback.
    shape->setSimulationFilterData(physx::PxFilterData(0x214u << 8, 0, 0, 0));
    body.GetActor()->attachShape(*shape);
}

// Steps its scene again from inside the contact report.
class ReenteringCallback : public physx::PxSimulationEventCallback
{
public:
    explicit ReenteringCallback(int32_t handle) : m_Handle(handle) {}
    void onConstraintBreak(physx::PxConstraintInfo*, uint32_t) override {}
    void onWake(physx::PxRigidActor**, uint32_t) override {}
    void onSleep(physx::PxRigidActor**, uint32_t) override {}
    void onContact(const physx::PxContactPairHeader&, const physx::PxContactPair*, uint32_t) override
    {
        // Counted before the step is tried, so the count can be matched with the number of
        // warnings.
        ++contacts;
        GetPhysicsManager().Simulate(m_Handle, kStep);
    }
    void onTrigger(physx::PxTriggerPair*, uint32_t) override {}
    void onAdvance(const physx::PxRigidActor* const*, const physx::PxTransform*, uint32_t) override {}
    int contacts = 0;

private:
    int32_t m_Handle;
};

class PhysicsStepTest : public PhysicsKitTest
{
};

TEST_F(PhysicsStepTest, TheDefaultSceneIsHandleZero)
{
    EXPECT_EQ(0, Manager().GetDefaultPhysicsSceneHandle());
    EXPECT_TRUE(Manager().IsDefaultPhysicsScene(0));
    const int32_t second = Manager().CreatePhysicsScene();
    EXPECT_EQ(1, second);
    Manager().DestroyPhysicsScene(second);
    // An old handle finds nothing, even if it was kept after its scene was destroyed.
    EXPECT_EQ(nullptr, Manager().GetPhysicsSceneFromHandle(second));
    // Handles are never reused.
    const int32_t third = Manager().CreatePhysicsScene();
    EXPECT_EQ(2, third);
    Manager().DestroyPhysicsScene(third);
}

// Each refused step warns once, in a scene with bodies and in one without.
void ExpectRefusedStepsWarn(Rigidbody* body)
{
    const struct
    {
        int32_t handle;
        float step;
        const char* warning;
    } cases[] = {
        {0, 0.0f, kNegativeTime},
        {0, -0.02f, kNegativeTime},
        {0, std::nanf(""), kNegativeTime},
        {7, kStep, kInvalidScene},
        {-1, kStep, kInvalidScene},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.step);
        CapturedPhysicsLog log;
        GetPhysicsManager().Simulate(c.handle, c.step);
        ASSERT_EQ(1u, log.Records().size());
        EXPECT_EQ(c.warning, log.Records()[0].message);
        EXPECT_EQ(kLogModeScriptingWarning, log.Records()[0].mode);
        // The body starts at height 10 and would fall in any step that ran, so an exact 10 shows
        // that none did. Null stands for the scene without bodies.
        if (body != nullptr)
        {
            EXPECT_EQ(10.0f, KitY(*body));
        }
    }
}

TEST_F(PhysicsStepTest, RefusedStepsWarnAndLeaveTheBodyWhereItWas)
{
    ExpectRefusedStepsWarn(&NewBody("Body", Vector3f(0.0f, 10.0f, 0.0f)));
}

TEST_F(PhysicsStepTest, AnEmptySceneRefusesTheSameSteps)
{
    // Handle and time must be checked before the shortcut for empty scenes, or these calls would
    // return without a warning.
    ExpectRefusedStepsWarn(nullptr);
}

TEST_F(PhysicsStepTest, AnEmptySceneNeverReachesTheKit)
{
    Manager().Simulate(0, kStep);
    // The duration is stored only by a step that really runs, so it is still 0 here.
    EXPECT_EQ(0.0f, DefaultScene().GetLastStepDuration());

    Rigidbody& body = NewBody("Body", Vector3f(0.0f, 10.0f, 0.0f));
    Manager().Simulate(0, kStep);
    EXPECT_EQ(kStep, DefaultScene().GetLastStepDuration());
    EXPECT_LT(KitY(body), 10.0f);
    // Without interpolation the transform gets the simulated pose unchanged, hence the exact
    // comparison.
    EXPECT_EQ(KitY(body), WorldY(body));
}

TEST_F(PhysicsStepTest, AStepFromAContactCallbackIsRefusedAndTheOuterStepCompletes)
{
    Rigidbody& lower = NewBody("Lower", Vector3f(0.0f, 0.0f, 0.0f));
    // The centres are 0.8 apart and the radii add up to 1.0, so the spheres overlap by 0.2 and
    // touch in the very first step.
    Rigidbody& upper = NewBody("Upper", Vector3f(0.0f, 0.8f, 0.0f));
    AttachReportingSphere(lower, 0.5f);
    AttachReportingSphere(upper, 0.5f);
    ReenteringCallback callback(0);
    DefaultScene().GetKitScene()->setSimulationEventCallback(&callback);

    CapturedPhysicsLog log;
    Manager().Simulate(0, kStep);
    // The callback is a local object, so the scene must let go of it before this test ends.
    DefaultScene().GetKitScene()->setSimulationEventCallback(nullptr);

    ASSERT_GE(callback.contacts, 1);
    // Each contact report tried one step and must have brought exactly one warning.
    EXPECT_EQ(static_cast<size_t>(callback.contacts), log.Count(kFromCallback));
    // The refused inner call must not upset the outer step, which still finishes and writes its
    // poses.
    EXPECT_FALSE(DefaultScene().IsSimulating());
    EXPECT_EQ(KitY(upper), WorldY(upper));
    EXPECT_EQ(KitY(lower), WorldY(lower));
}

TEST_F(PhysicsStepTest, ParentsAreWrittenBeforeTheirChildren)
{
    // The child joins the lists last, so a single list would hand it out first.
    Rigidbody& parent = NewBody("Parent", Vector3f(0.0f, 10.0f, 0.0f));
    Rigidbody& child = NewBody("Child", Vector3f(0.0f, 11.0f, 0.0f), parent.GetTransformPtr());
    Rigidbody& grandchild = NewBody("Grandchild", Vector3f(0.0f, 12.0f, 0.0f), child.GetTransformPtr());
    // Nothing but the parent falls, so a child written first would be carried down with it.
    child.GetActor()->setRigidBodyFlag(physx::eKINEMATIC, true);
    grandchild.GetActor()->setRigidBodyFlag(physx::eKINEMATIC, true);

    for (int i = 0; i < 3; ++i)
        Manager().Simulate(0, kStep);
    EXPECT_LT(KitY(parent), 10.0f);
    EXPECT_FLOAT_EQ(KitY(parent), WorldY(parent));
    // If the child were written first, at 11, and the parent then moved down by d, the child would
    // end at 11 - d. The comparison allows for rounding, as the position is worked out through the
    // parent.
    EXPECT_FLOAT_EQ(11.0f, WorldY(child));
    EXPECT_FLOAT_EQ(12.0f, WorldY(grandchild));
}

TEST_F(PhysicsStepTest, InterpolationBlendsThePreviousAndTheCurrentPose)
{
    Rigidbody& body = NewBody("Body", Vector3f(0.0f, 10.0f, 0.0f));
    body.SetInterpolation(Rigidbody::kInterpolate);
    Manager().Simulate(0, kStep);
    const float previous = 10.0f;
    const float current = KitY(body);
    ASSERT_LT(current, previous);
    const double start = DefaultScene().GetLastStepTime();

    const struct
    {
        // Time since the last step, divided by its length and held between 0 and 1, gives the
        // blend. 0.01 of 0.02 is halfway, -1 is held at the previous pose, and 0.06 at the current
        // one.
        double elapsed;
        float expected;
    } cases[] = {
        {0.5 * kStep, 0.5f * (previous + current)},
        {-1.0, previous},
        {0.0, previous},
        {3.0 * kStep, current},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.elapsed);
        Manager().InterpolatePoses(start + c.elapsed);
        EXPECT_NEAR(c.expected, WorldY(body), 1e-5f);
        // The kit keeps the simulated pose whatever the transform shows.
        EXPECT_EQ(current, KitY(body));
    }
    // Puts the simulated pose back into the transform, so that a shown, blended pose is not taken
    // for a real move.
    Manager().ResetInterpolatedPoses();
    EXPECT_EQ(current, WorldY(body));
}

TEST_F(PhysicsStepTest, ExtrapolationRunsAheadAlongTheVelocity)
{
    Rigidbody& body = NewBody("Body", Vector3f(0.0f, 10.0f, 0.0f));
    body.SetInterpolation(Rigidbody::kExtrapolate);
    Manager().Simulate(0, kStep);
    const float current = KitY(body);
    const float velocity = body.GetActor()->getLinearVelocity().y;
    // 0.01 after the step an interpolated body would still lie between its last two poses; this
    // one is already past the current pose by velocity * 0.01.
    Manager().InterpolatePoses(DefaultScene().GetLastStepTime() + 0.01);
    EXPECT_NEAR(current + velocity * 0.01f, WorldY(body), 1e-5f);
}

TEST_F(PhysicsStepTest, TransformMovesReachTheKitBeforeTheStep)
{
    Rigidbody& body = NewBody("Body", Vector3f(0.0f, 10.0f, 0.0f));
    body.GetActor()->setRigidBodyFlag(physx::eKINEMATIC, true);
    body.GetTransformPtr()->SetPosition(Vector3f(3.0f, 4.0f, 5.0f));
    // No step is run in this test, so the moved position has to be in the kit before any
    // simulation starts.
    Manager().SyncTransforms();
    const physx::PxVec3 p = body.GetActor()->getGlobalPose().p;
    EXPECT_EQ(3.0f, p.x);
    EXPECT_EQ(4.0f, p.y);
    EXPECT_EQ(5.0f, p.z);
}
} // namespace
