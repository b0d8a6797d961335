/*
 * Exercises a rigidbody without starting the physics kit: bodies are produced as bare objects with
 * no game object, and Simulate on the manager is the step. Under these conditions moves are stored
 * as targets, and the step copies them into the pose once. The tests check that timing, which
 * rotations are refused or accepted, and that a deleted body no longer takes part. There is no
 * teardown, so each test deletes the bodies it makes.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/Rigidbody.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Modules/Physics/PhysicsTestSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Restarts only the engine's types; unlike PhysicsKitTest it does not initialize the kit, and the
// expected results differ for that reason.
class RigidbodyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
    }

    // A body as AddComponent leaves it: made, then awake.
    Rigidbody& NewBody()
    {
        Object* object =
            Produce(&TypeRecords::Rigidbody, &TypeRecords::Rigidbody, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(nullptr, object);
        Rigidbody& body = *static_cast<Rigidbody*>(object);
        body.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        return body;
    }
};

TEST_F(RigidbodyTest, KinematicTargetsWaitForTheNextStepAndAreTakenOnce)
{
    Rigidbody& body = NewBody();
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), body.GetPosition());
    EXPECT_EQ(Quaternionf::identity(), body.GetRotation());

    const Quaternionf quarterTurn(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    // SetPosition acts at once, while the two moves after it only leave targets. That is why the
    // position read before the step is (1, 2, 3) and not (9, 8, 7).
    body.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    body.MovePosition(Vector3f(9.0f, 8.0f, 7.0f));
    body.MoveRotation(quarterTurn);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), body.GetPosition());
    EXPECT_EQ(Quaternionf::identity(), body.GetRotation());

    GetPhysicsManager().Simulate();
    EXPECT_EQ(Vector3f(9.0f, 8.0f, 7.0f), body.GetPosition());
    EXPECT_EQ(quarterTurn, body.GetRotation());

    // A pose set after the step stays: the targets were used up.
    body.SetPosition(Vector3f(-1.0f, 0.0f, 0.0f));
    body.SetRotation(Quaternionf::identity());
    // A second step with nothing pending: a target left over from the first would pull the body
    // back to (9, 8, 7).
    GetPhysicsManager().Simulate();
    EXPECT_EQ(Vector3f(-1.0f, 0.0f, 0.0f), body.GetPosition());
    EXPECT_EQ(Quaternionf::identity(), body.GetRotation());
    DeleteObject(&body);
}

TEST_F(RigidbodyTest, MoveRotationRefusesRotationsThatAreNotUnitLength)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Lengths 0, 2 and about 1.41 are plainly wrong, and 0.999 shows how tight the tolerance is.
    // The NaN case matters because comparisons with NaN are false, so a test for "too far from 1"
    // alone would let it through.
    const Quaternionf refused[] = {Quaternionf(0.0f, 0.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 2.0f),
                                   Quaternionf(1.0f, 1.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 0.999f),
                                   Quaternionf(nan, 0.0f, 0.0f, 1.0f)};
    const Quaternionf earlierTarget(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    for (const Quaternionf& rotation : refused)
    {
        SCOPED_TRACE(testing::Message() << rotation.x << " " << rotation.y << " " << rotation.z << " " << rotation.w);
        Rigidbody& body = NewBody();
        // A valid target is left pending first, so the step further down can show whether the
        // refused call overwrote or cleared it.
        body.MoveRotation(earlierTarget);
        CapturedPhysicsLog log;
        body.MoveRotation(rotation);
        // Exactly one record is expected, which also rules out a second error for the same call;
        // the assert guards the indexing below.
        ASSERT_EQ(1u, log.Records().size());
        EXPECT_EQ("Rotation quaternions must be unit length.", log.Records()[0].message);
        EXPECT_EQ(kLogModeError, log.Records()[0].mode);
        EXPECT_EQ(body.GetInstanceID(), log.Records()[0].instanceID);
        // The refused call changed nothing, not even the target set before it.
        GetPhysicsManager().Simulate();
        EXPECT_EQ(earlierTarget, body.GetRotation());
        DeleteObject(&body);
    }
}

TEST_F(RigidbodyTest, RotationsWithinRoundingOfUnitLengthAreAccepted)
{
    const float h = 1.0f / std::sqrt(2.0f);
    // h is rounded, so the squares in (h, h, 0, 0) need not add up to exactly 1, and the check
    // must allow for that. A w of -1 also has unit length: only the length decides, not the sign.
    const Quaternionf accepted[] = {Quaternionf::identity(), Quaternionf(0.0f, 0.0f, 0.0f, -1.0f),
                                    Quaternionf(h, h, 0.0f, 0.0f), Quaternionf(0.5f, 0.5f, 0.5f, 0.5f)};
    for (const Quaternionf& rotation : accepted)
    {
        Rigidbody& body = NewBody();
        CapturedPhysicsLog log;
        body.MoveRotation(rotation);
        // The step is needed to turn the accepted target into the rotation that is read back.
        GetPhysicsManager().Simulate();
        EXPECT_TRUE(log.Records().empty());
        EXPECT_EQ(rotation, body.GetRotation());
        DeleteObject(&body);
    }
}

TEST_F(RigidbodyTest, ADestroyedBodyLeavesTheStep)
{
    Rigidbody& gone = NewBody();
    gone.MovePosition(Vector3f(1.0f, 1.0f, 1.0f));
    // The body is deleted with its target still pending, the state in which the step would
    // otherwise have work to do on it.
    DeleteObject(&gone);
    Rigidbody& kept = NewBody();
    kept.MovePosition(Vector3f(2.0f, 2.0f, 2.0f));
    // The step must not reach the freed body (the address sanitizer run shows it if it does).
    GetPhysicsManager().Simulate();
    // Shows that the step really ran and still served the remaining body.
    EXPECT_EQ(Vector3f(2.0f, 2.0f, 2.0f), kept.GetPosition());
    DeleteObject(&kept);
}
} // namespace
