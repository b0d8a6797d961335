/*
 * Exercises the 2D physics manager and its scenes: handle allocation, the choice of scene for a
 * body, refused steps, pose interpolation, write-back to transforms, depth-ordered body lists and
 * gravity. The usual pattern is to build a body through the fixture, step the default scene with
 * Simulate, then compare the solver body with the transform it drives. SyncTransforms carries data
 * the other way, from a moved transform to its body, and InterpolatePoses writes a transform for a
 * time after the last step. The steps that move bodies last 0.02 seconds, so expected positions
 * follow from velocity times time.
 */
#include <cmath>
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/SceneManager/RuntimeScene.h"
#include "Runtime/Transform/TransformSceneHooks.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
using PhysicsManager2DSteps = Physics2DTest;

const char* const kNegativeStep =
    "2D Physics Simulate(...) was called with a negative time.  This is not supported therefore the simulation was "
    "not run.";
const char* const kFromCallback =
    "2D Physics Simulate(...) was called from a physics callback.  This is not supported as it can cause many side "
    "effects therefore the simulation was not run.";

TEST_F(PhysicsManager2DSteps, DefaultSceneIsHandleZeroAndHandlesAreNeverReused)
{
    EXPECT_EQ(0, Manager().GetDefaultPhysicsSceneHandle());
    EXPECT_TRUE(Manager().IsDefaultPhysicsScene(0));
    EXPECT_EQ(&Manager(), GetIPhysics2D());
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    EXPECT_NE(nullptr, slots[kPlayerLoopSystem_FixedUpdate_Physics2DFixedUpdate]);
    EXPECT_NE(nullptr, slots[kPlayerLoopSystem_PreUpdate_Physics2DUpdate]);
    const int32_t first = Manager().CreatePhysicsScene();
    Manager().DestroyPhysicsScene(first);
    EXPECT_EQ(nullptr, Manager().GetPhysicsScene(first));
    const int32_t second = Manager().CreatePhysicsScene();
    // The first handle was freed just before, so a larger second one shows that freed handles are
    // not handed out again.
    EXPECT_GT(second, first);
    ASSERT_NE(nullptr, Manager().GetPhysicsScene(second));
    EXPECT_TRUE(Manager().GetPhysicsScene(second)->IsEmpty());
    // A fresh scene counts as empty although its world already holds one body, the ground body.
    EXPECT_EQ(1, Manager().GetPhysicsScene(second)->GetWorld()->GetBodyCount());
    Manager().DestroyPhysicsScene(second);
    Manager().DestroyPhysicsScene(12345);
}

// A scene's 2D physics scene takes the bodies under its roots; objects in no scene use the default one.
TEST_F(PhysicsManager2DSteps, BodiesJoinThePhysicsSceneOfTheirScene)
{
    // As the scene manager answers for its scenes.
    SetTransformSceneHooks(TransformSceneHooks{nullptr, nullptr, nullptr,
                                               [](const RuntimeScene& s) { return s.GetPhysics2DSceneHandle(); }});
    RuntimeScene* scene = RuntimeScene::Create(kMemSceneManager, "Assets/Scenes/Level.vuruz", "", 1);
    const int32_t local = Manager().CreatePhysicsScene();
    // The second argument is the 2D handle, the one the hook above returns; the first stays 0.
    scene->SetPhysicsSceneHandles(0, local);
    GameObject& root = CreateGameObject("Root", "Transform", nullptr);
    scene->AddRootObject(*root.QueryComponent<Transform>());
    GameObject& child = CreateGameObject("Child", "Transform", nullptr);
    // The child is parented before it gets its rigid body, so the scene can be found through the
    // root when the body is created.
    child.QueryComponent<Transform>()->SetParent(root.QueryComponent<Transform>(), true);
    AddComponent(child, &TypeRecords::Rigidbody2D, nullptr, nullptr);
    Rigidbody2D& inScene = *child.QueryComponent<Rigidbody2D>();
    Rigidbody2D& loose = NewBody("Loose", Vector2f(0.0f, 0.0f));
    EXPECT_EQ(local, Manager().GetPhysicsSceneHandleForGameObject(&child));
    EXPECT_EQ(Manager().GetPhysicsScene(local), inScene.GetPhysicsScene());
    EXPECT_EQ(&DefaultScene(), loose.GetPhysicsScene());

    // The scene takes its physics scene along; its bodies are left without one.
    scene->Release();
    // The hooks are global, so they are cleared here and do not reach later tests.
    SetTransformSceneHooks(TransformSceneHooks{});
    EXPECT_EQ(nullptr, Manager().GetPhysicsScene(local));
    EXPECT_EQ(nullptr, inScene.GetBody());
    EXPECT_NE(nullptr, loose.GetBody());
}

TEST_F(PhysicsManager2DSteps, RefusedStepsWarnAndLeaveTheSceneAlone)
{
    // An empty scene is never stepped, not even to refuse.
    {
        TestLogRecorder log;
        // The result is true even for a negative time, because the empty scene is dealt with
        // before the time is checked.
        EXPECT_TRUE(Manager().Simulate(&DefaultScene(), -1.0f));
        EXPECT_EQ("", log.Text());
    }
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 5.0f));
    const uint32_t steps = DefaultScene().GetStepCount();
    {
        TestLogRecorder log;
        EXPECT_FALSE(Manager().Simulate(&DefaultScene(), -1.0f));
        EXPECT_EQ(1u, log.Count(kNegativeStep));
    }
    {
        // As a collision message inside the step would see it.
        DefaultScene().m_InSimulation = true;
        TestLogRecorder log;
        EXPECT_FALSE(Manager().Simulate(&DefaultScene(), 0.02f));
        EXPECT_EQ(1u, log.Count(kFromCallback));
        // The flag has to be cleared by hand, or the accepted step below would be refused as well.
        DefaultScene().m_InSimulation = false;
    }
    EXPECT_EQ(steps, DefaultScene().GetStepCount());
    EXPECT_EQ(5.0f, body.GetBody()->GetPosition().y);
    EXPECT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
    EXPECT_EQ(steps + 1, DefaultScene().GetStepCount());
    EXPECT_FALSE(DefaultScene().m_InSimulation);
    // Gravity is left on here, so one accepted step lets the body fall below 5.
    EXPECT_LT(body.GetTransformPtr()->GetPosition().y, 5.0f);
}

TEST_F(PhysicsManager2DSteps, AFixtureOnTheGroundBodyMakesTheSceneNonEmpty)
{
    p2CircleShape circle;
    circle.m_radius = 1.0f;
    p2FixtureDef def;
    def.shape = &circle;
    p2Fixture* fixture = DefaultScene().GetGroundBody()->CreateFixture(&def, true);
    // No rigid body component exists in this scene; the fixture alone decides whether it is empty.
    EXPECT_FALSE(DefaultScene().IsEmpty());
    DefaultScene().GetGroundBody()->DestroyFixture(fixture, true);
    EXPECT_TRUE(DefaultScene().IsEmpty());
}

// At 10 units a second each 0.02 second step moves the body 0.2, so two steps leave previous at
// 0.2 and target at 0.4. A time 0.01 after the last step lies halfway through the next one and
// gives 0.3.
TEST_F(PhysicsManager2DSteps, InterpolationHalfwayBetweenStepsTakesTheMean)
{
    NoGravity();
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    body.SetInterpolation(kInterpolate);
    body.SetVelocity(Vector2f(10.0f, 0.0f));
    ASSERT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
    ASSERT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
    const Rigidbody2DInterpolation& record = body.GetInterpolationRecord();
    ASSERT_TRUE(record.poseValid);
    const float previous = record.previous.position.x;
    const float target = record.target.position.x;
    EXPECT_NEAR(0.2f, previous, 1e-5f);
    EXPECT_NEAR(0.4f, target, 1e-5f);
    Manager().InterpolatePoses(DefaultScene().m_LastSimulationTime + 0.01);
    EXPECT_FLOAT_EQ(0.5f * (previous + target), body.GetTransformPtr()->GetPosition().x);
    // The interpolation's own write is not taken for a script's move.
    Manager().SyncTransforms();
    EXPECT_TRUE(record.poseValid);
    EXPECT_FLOAT_EQ(target, body.GetBody()->GetPosition().x);
    // A script's move is: the body follows and no interpolated pose is written until the next step.
    body.GetTransformPtr()->SetPosition(Vector3f(7.0f, 1.0f, 0.0f));
    Manager().SyncTransforms();
    EXPECT_FALSE(record.poseValid);
    EXPECT_EQ(7.0f, body.GetBody()->GetPosition().x);
    Manager().InterpolatePoses(DefaultScene().m_LastSimulationTime + 0.01);
    // An interpolated pose would have pulled x back to about 0.3.
    EXPECT_EQ(7.0f, body.GetTransformPtr()->GetPosition().x);
}

TEST_F(PhysicsManager2DSteps, ExtrapolationRunsAheadOnTheVelocity)
{
    NoGravity();
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    body.SetInterpolation(kExtrapolate);
    body.SetVelocity(Vector2f(10.0f, 0.0f));
    ASSERT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
    ASSERT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
    const float target = body.GetInterpolationRecord().target.position.x;
    Manager().InterpolatePoses(DefaultScene().m_LastSimulationTime + 0.01);
    EXPECT_NEAR(target + 0.1f, body.GetTransformPtr()->GetPosition().x, 1e-5f);
}

// One bad coordinate resets the whole state: y goes to 0 although 3 is finite, and both linear and
// angular velocity are cleared, so the body does not drift away from the origin again.
TEST_F(PhysicsManager2DSteps, NonFiniteBodyPoseIsResetToTheOrigin)
{
    NoGravity();
    Rigidbody2D& body = NewBody("Box", Vector2f(2.0f, 3.0f));
    body.SetVelocity(Vector2f(4.0f, 4.0f));
    body.GetBody()->SetAngularVelocity(3.0f);
    body.GetBody()->SetTransform(p2Vec2(std::nanf(""), 3.0f), 0.0f);
    ASSERT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
    const Vector3f position = body.GetTransformPtr()->GetPosition();
    EXPECT_EQ(0.0f, position.x);
    EXPECT_EQ(0.0f, position.y);
    EXPECT_EQ(0.0f, body.GetBody()->GetLinearVelocity().x);
    EXPECT_EQ(0.0f, body.GetBody()->GetLinearVelocity().y);
    EXPECT_EQ(0.0f, body.GetBody()->GetAngularVelocity());
}

TEST_F(PhysicsManager2DSteps, WriteBackTurnsOnlyAboutZAndKeepsDepth)
{
    NoGravity();
    Rigidbody2D& body = NewBody("Box", Vector2f(1.0f, 2.0f));
    Transform& transform = *body.GetTransformPtr();
    transform.SetPosition(Vector3f(1.0f, 2.0f, 4.0f));
    Manager().SyncTransforms();
    // 25 radians a second for 0.02 seconds turns the body about 0.5 radians in the step.
    body.GetBody()->SetAngularVelocity(0.5f / 0.02f);
    ASSERT_TRUE(Manager().Simulate(&DefaultScene(), 0.02f));
    EXPECT_EQ(4.0f, transform.GetPosition().z);
    EXPECT_NEAR(body.GetBody()->GetAngle(), PlanarAngle2D(transform.GetRotation()), 1e-5f);
}

// The links sit at depths 1 to 69 below the root, and only the root and the deepest one carry a
// rigid body. The parent search therefore has to pass 68 bare links, while the deepest body lands
// in list 63, the last one.
TEST_F(PhysicsManager2DSteps, DeepRigidbodiesShareTheLastDepthList)
{
    Rigidbody2D& root = NewBody("Root", Vector2f(0.0f, 0.0f));
    Transform* parent = root.GetTransformPtr();
    for (int depth = 1; depth < 70; ++depth)
    {
        GameObject& child = CreateGameObject("Link", "Transform", nullptr);
        child.QueryComponent<Transform>()->SetParent(parent, true);
        parent = child.QueryComponent<Transform>();
    }
    GameObject& deepest = *parent->GetGameObjectPtr();
    AddComponent(deepest, &TypeRecords::Rigidbody2D, nullptr, nullptr);
    Rigidbody2D& deep = *deepest.QueryComponent<Rigidbody2D>();
    EXPECT_EQ(&root, deep.GetParentRigidbody());
    ListNode<Rigidbody2D>& last = DefaultScene().GetRigidbodyList(63);
    EXPECT_EQ(&deep, last.GetNext()->GetData());
    TestLogRecorder log;
    // Index 64 is answered with the last list and one log line, not with an access past the end.
    EXPECT_EQ(&last, &DefaultScene().GetRigidbodyList(64));
    EXPECT_EQ(1u, log.Count("Rigidbody2D hierarchy too deep to perform ordering."));
}

// Zero gravity leaves a sleeping body asleep; the non-zero one wakes it. The second scene is there
// to show that SetGravity reaches more than the default world.
TEST_F(PhysicsManager2DSteps, GravityChangesReachEveryWorldAndWakeBodies)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    body.SetAsleep(true);
    const int32_t other = Manager().CreatePhysicsScene();
    Manager().SetGravity(Vector2f(0.0f, 0.0f));
    EXPECT_TRUE(body.IsSleeping());
    Manager().SetGravity(Vector2f(1.0f, -2.0f));
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_EQ(-2.0f, Manager().GetPhysicsScene(other)->GetWorld()->GetGravity().y);
    Manager().DestroyPhysicsScene(other);
}
} // namespace
