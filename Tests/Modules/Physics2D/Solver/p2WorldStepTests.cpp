/*
 * Steps whole scenes through the world and checks that poses stay within tight bounds. The first
 * group's scenes are plain functions that build their own world; a table names them, and one
 * parameterized test runs each under a fixture that resets the solver globals. The second group
 * pairs four grounds with four falling shapes and compares the resting height with one computed
 * from the radii. A failed ASSERT returns from its function, so a long run reports one bad step
 * instead of hundreds.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2ChainShape.h"
#include "Modules/Physics2D/Solver/p2ContactSolver.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2RevoluteJoint.h"
#include "Tests/Modules/Physics2D/Solver/p2WorldTestSupport.h"

namespace
{
const float kDegrees = 0.017453292f;

// Ground whose top face is y = 0.
p2Body* MakeGround(p2TestWorld& scene)
{
    return scene.Box(p2_staticBody, p2Vec2(0.0f, -1.0f), 50.0f, 1.0f, 0.0f);
}

void DroppedBoxSettles()
{
    p2TestWorld scene;
    p2CountingListener listener;
    scene.world.SetContactListener(&listener);
    MakeGround(scene);
    p2Body* box = scene.Box(p2_dynamicBody, p2Vec2(0.0f, 5.0f), 0.5f, 0.5f);

    // Three seconds: the fall of 4.5 takes just under one, and the rest is left for settling and
    // falling asleep.
    scene.Step(180);

    EXPECT_FALSE(box->IsAwake());
    // The ground's top is y = 0, so this is the gap between the two faces; it stays above zero
    // because the skins meet before the faces do.
    float bottom = box->GetPosition().y - 0.5f;
    EXPECT_GE(bottom, 0.005f);
    EXPECT_LE(bottom, 0.0151f);
    EXPECT_NEAR(box->GetPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(box->GetAngle(), 0.0f, 1e-4f);
    EXPECT_EQ(listener.begins, 1);
}

void StackStaysUpright()
{
    p2TestWorld scene;
    MakeGround(scene);
    const int count = 10;
    // Each box starts 0.015 above the one below: centres at 0.515, 1.53 and so on up to 9.65, so
    // nothing has to fall first.
    const float gap = 0.015f;
    p2Body* boxes[count];
    for (int i = 0; i < count; ++i)
        boxes[i] = scene.Box(p2_dynamicBody, p2Vec2(0.0f, gap + 0.5f + i * (1.0f + gap)), 0.5f, 0.5f);

    for (int step = 0; step < 600; ++step)
    {
        scene.Step();
        // Top face of whatever lies under the current box: the ground's 0 at first, then the box
        // just checked. Bounding each gap by itself keeps small errors from adding up unseen.
        float below = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            const p2Body* b = boxes[i];
            float bottom = b->GetPosition().y - 0.5f;
            ASSERT_LT(std::fabs(b->GetPosition().x), 0.005f) << "box " << i << " step " << step;
            ASSERT_LT(std::fabs(b->GetAngle()), 0.005f) << "box " << i << " step " << step;
            ASSERT_GE(bottom - below, 0.005f) << "box " << i << " step " << step;
            ASSERT_LE(bottom - below, 0.0151f) << "box " << i << " step " << step;
            below = b->GetPosition().y + 0.5f;
        }
    }
    for (int i = 0; i < count; ++i)
        EXPECT_FALSE(boxes[i]->IsAwake()) << "box " << i;
}

void Pendulum(bool limited)
{
    p2TestWorld scene;
    p2BodyDef groundDef;
    p2Body* ground = scene.world.CreateBody(&groundDef);
    p2Body* bob = scene.Circle(p2_dynamicBody, p2Vec2(5.0f, 10.0f), 0.25f);
    const p2Vec2 pivot(0.0f, 10.0f);

    p2RevoluteJointDef jointDef;
    // Taken in the starting pose, so the joint angle begins at 0 with the bob level with the pivot
    // and 5 to its right; gravity swings it to negative angles.
    jointDef.Initialize(ground, bob, pivot);
    jointDef.enableLimit = limited;
    jointDef.lowerAngle = -30.0f * kDegrees;
    jointDef.upperAngle = 30.0f * kDegrees;
    p2RevoluteJoint* joint = static_cast<p2RevoluteJoint*>(scene.world.CreateJoint(&jointDef));
    ASSERT_NE(joint, nullptr);

    float lowest = 0.0f;
    for (int step = 0; step < 600; ++step)
    {
        scene.Step();
        float radius = p2Distance(bob->GetWorldCenter(), pivot);
        ASSERT_NEAR(radius, 5.0f, 0.005f) << "step " << step;
        if (limited)
        {
            ASSERT_LE(std::fabs(joint->GetJointAngle()), 32.0f * kDegrees) << "step " << step;
        }
        lowest = std::fmin(lowest, joint->GetJointAngle());
    }
    // The bob really swung: down to the limit, or past it without one.
    EXPECT_LT(lowest, -25.0f * kDegrees);
}

void BulletMeetsWall(bool bullet)
{
    p2TestWorld scene(p2Vec2(0.0f, 0.0f));
    // The wall spans x = 10.0 to 10.1. At 500 a second the ball moves 8.33 a step, far more than
    // the wall's thickness.
    scene.Box(p2_staticBody, p2Vec2(10.05f, 0.0f), 0.05f, 5.0f, 0.0f);
    p2Body* ball = scene.Circle(p2_dynamicBody, p2Vec2(0.0f, 0.0f), 0.25f);
    ball->SetBullet(bullet);
    ball->SetLinearVelocity(p2Vec2(500.0f, 0.0f));

    if (!bullet)
    {
        scene.Step(2);
        // The centre is at 8.33 and then 16.67, so neither step ends in the wall; beyond 10.35 the
        // ball of radius 0.25 has cleared it fully.
        EXPECT_GT(ball->GetPosition().x, 10.35f);
        return;
    }
    scene.Step(10);
    // The wall's near face at 10.0 less the radius of 0.25 puts the centre at 9.75.
    EXPECT_GE(ball->GetPosition().x, 9.74f);
    EXPECT_LE(ball->GetPosition().x, 9.76f);
    EXPECT_LT(std::fabs(ball->GetLinearVelocity().x), 0.5f);
}

struct Scenario
{
    // Becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void()> run;
};

const Scenario kScenarios[] = {
    {"DroppedBoxSettles", DroppedBoxSettles},
    {"StackOfTen", StackStaysUpright},
    {"Pendulum", [] { Pendulum(false); }},
    {"PendulumWithLimits", [] { Pendulum(true); }},
    {"BulletStopsAtWall", [] { BulletMeetsWall(true); }},
    {"PlainBodyTunnels", [] { BulletMeetsWall(false); }},
};

void PrintTo(const Scenario& scenario, std::ostream* os)
{
    *os << scenario.name;
}

class p2ScenarioTest : public p2SolverTest, public ::testing::WithParamInterface<Scenario>
{
};

TEST_P(p2ScenarioTest, StaysWithinItsBounds)
{
    GetParam().run();
}

INSTANTIATE_TEST_SUITE_P(Scenes, p2ScenarioTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });
}
namespace
{
// Every kind of ground against every kind of falling shape: each pair comes to rest on the ground's
// surface, by whichever contact class the pair selects.
enum GroundKind
{
    kBoxGround,
    kEdgeGround,
    kChainGround,
    kCapsuleGround
};
// AllRestCases walks both enums from first to last enumerator, so the values must stay
// consecutive, and a kind added at the end needs the loop's end moved.
enum FallingKind
{
    kCircle,
    kBox,
    kCapsule,
    kRoundedBox
};

struct RestCase
{
    GroundKind ground;
    FallingKind falling;
};

void PrintTo(const RestCase& c, std::ostream* os)
{
    *os << "ground " << c.ground << " falling " << c.falling;
}

class p2RestingShapeTest : public p2SolverTest, public ::testing::WithParamInterface<RestCase>
{
};

TEST_P(p2RestingShapeTest, ComesToRestOnTheSurface)
{
    const RestCase& c = GetParam();
    p2TestWorld scene;
    // The chain's vertices belong to the test and outlive the world.
    p2Vec2 chainVertices[3] = {p2Vec2(-20.0f, 0.0f), p2Vec2(0.5f, 0.0f), p2Vec2(20.0f, 0.0f)};
    // Height of the ground's surface, skin included, over y = 0. The capsule ground leaves it at
    // 0: its radius of 0.5 reaches up from a centre line at -0.5, with no skin on top.
    float groundSurface = 0.0f;
    switch (c.ground)
    {
    case kBoxGround:
        scene.Box(p2_staticBody, p2Vec2(0.0f, -1.0f), 50.0f, 1.0f, 0.0f);
        groundSurface = p2_polygonRadius;
        break;
    case kEdgeGround:
    {
        p2EdgeShape edge;
        edge.Set(p2Vec2(-20.0f, 0.0f), p2Vec2(20.0f, 0.0f));
        scene.Body(p2_staticBody, p2Vec2(), edge, 0.0f, 0.0f);
        groundSurface = p2_polygonRadius;
        break;
    }
    case kChainGround:
    {
        p2ChainShape chain;
        chain.m_vertices = chainVertices;
        chain.m_count = 3;
        scene.Body(p2_staticBody, p2Vec2(), chain, 0.0f, 0.0f);
        groundSurface = p2_polygonRadius;
        break;
    }
    case kCapsuleGround:
    {
        p2CapsuleShape capsule;
        capsule.Set(p2Vec2(-20.0f, -0.5f), p2Vec2(20.0f, -0.5f), 0.5f);
        scene.Body(p2_staticBody, p2Vec2(), capsule, 0.0f, 0.0f);
        break;
    }
    }

    float below = 0.0f;
    p2Body* body = nullptr;
    // At x = 0.1 a flat-bottomed shape 1 wide covers -0.4 to 0.6, so on the chain it lies across
    // the inner vertex at 0.5.
    const p2Vec2 start(0.1f, 2.0f);
    switch (c.falling)
    {
    case kCircle:
        body = scene.Circle(p2_dynamicBody, start, 0.5f);
        below = 0.5f;
        break;
    case kBox:
        body = scene.Box(p2_dynamicBody, start, 0.5f, 0.5f);
        below = 0.5f + p2_polygonRadius;
        break;
    case kCapsule:
    {
        p2CapsuleShape capsule;
        capsule.Set(p2Vec2(-0.5f, 0.0f), p2Vec2(0.5f, 0.0f), 0.5f);
        body = scene.Body(p2_dynamicBody, start, capsule, 1.0f, 0.0f);
        below = 0.5f;
        break;
    }
    case kRoundedBox:
    {
        p2PolygonShape box;
        box.SetAsBox(0.4f, 0.4f);
        box.m_radius = 0.1f + p2_polygonRadius;
        body = scene.Body(p2_dynamicBody, start, box, 1.0f, 0.0f);
        // Rounding and skin both lie outside the vertices.
        below = 0.4f + box.m_radius;
        break;
    }
    }

    scene.Step(240);
    // Box on box gives 0.5 plus two skins; circle on capsule gives 0.5 alone. The range is wider
    // on the low side, since resting shapes may sink in a little.
    float rest = groundSurface + below;
    EXPECT_FALSE(body->IsAwake());
    EXPECT_GE(body->GetPosition().y, rest - 0.02f);
    EXPECT_LE(body->GetPosition().y, rest + 0.001f);
    EXPECT_LT(std::fabs(body->GetAngle()), 0.01f);
}

std::vector<RestCase> AllRestCases()
{
    std::vector<RestCase> cases;
    for (int g = kBoxGround; g <= kCapsuleGround; ++g)
    {
        for (int f = kCircle; f <= kRoundedBox; ++f)
            cases.push_back(RestCase{static_cast<GroundKind>(g), static_cast<FallingKind>(f)});
    }
    return cases;
}

// Without a name generator the cases are numbered ground * 4 + falling: case 11 is the chain with
// the rounded box.
INSTANTIATE_TEST_SUITE_P(Pairs, p2RestingShapeTest, ::testing::ValuesIn(AllRestCases()));
}
