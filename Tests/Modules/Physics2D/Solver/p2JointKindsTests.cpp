/*
 * Builds small scenes, joins a box to a fixed body or to another box, steps the world and compares
 * the result with numbers worked out by hand. The first test is a table: each row pairs a function
 * that creates a joint with one that checks the settled scene, and a shared loop runs them on a
 * new world. The later tests take one joint kind each to an edge case, such as zero mass,
 * coincident anchors, nearly equal limits or a stretched rope, and often read the joint's internal
 * fields directly. Scenes are created inside the test or loop that uses them, so bodies and joints
 * live no longer than their scene. Step counts assume 60 steps per second.
 */
#include <cmath>
#include <functional>
#include <vector>
#include "Modules/Physics2D/Solver/p2DistanceJoint.h"
#include "Modules/Physics2D/Solver/p2FrictionJoint.h"
#include "Modules/Physics2D/Solver/p2MotorJoint.h"
#include "Modules/Physics2D/Solver/p2MouseJoint.h"
#include "Modules/Physics2D/Solver/p2PrismaticJoint.h"
#include "Modules/Physics2D/Solver/p2PulleyJoint.h"
#include "Modules/Physics2D/Solver/p2RopeJoint.h"
#include "Modules/Physics2D/Solver/p2WeldJoint.h"
#include "Tests/Modules/Physics2D/Solver/p2WorldTestSupport.h"

namespace
{
// The reaction checks multiply this by the mass to get the box's weight, so it has to agree with
// the gravity of a default scene.
const float kGravity = 9.81f;

class p2JointKindsTest : public p2SolverTest
{
};

// The tests rely on this body staying at the origin: they pass local anchors on it as if they were
// world points.
p2Body* Ground(p2TestWorld& scene)
{
    p2BodyDef def;
    return scene.world.CreateBody(&def);
}

// Tests all six pose and velocity components, since a NaN or infinity in one of them spreads to
// the others in later steps.
bool Finite(const p2Body* body)
{
    return std::isfinite(body->GetPosition().x) && std::isfinite(body->GetPosition().y) &&
           std::isfinite(body->GetAngle()) && std::isfinite(body->GetLinearVelocity().x) &&
           std::isfinite(body->GetLinearVelocity().y) && std::isfinite(body->GetAngularVelocity());
}

// One row per kind: build the joint on a fresh scene, step, then check what the kind promises.
struct KindCase
{
    const char* name;
    p2JointType type;
    // Counted at 60 per second, so 120 is two seconds. Rows that have to settle get more steps
    // than rows that measure a speed.
    int steps;
    // Runs before the first step, so it may also change gravity, set a velocity or add a body. The
    // world owns the joint it returns.
    std::function<p2Joint*(p2TestWorld&, p2Body* ground, p2Body* box)> make;
    // Runs once after the last step, while the row's scene is still alive. It gets the base joint
    // pointer and casts it to the kind it needs.
    std::function<void(p2Joint*, p2Body* box)> check;
};

TEST_F(p2JointKindsTest, EachKindHoldsItsConstraint)
{
    // The reaction getters take the inverse time step to turn the impulse of a step into a force
    // or torque: an impulse of 0.1 becomes a force of 6.
    const float inv_dt = 60.0f;
    std::vector<KindCase> cases = {
        {"prismatic slides down to its lower limit", e_prismaticJoint, 120,
         [](p2TestWorld& scene, p2Body* ground, p2Body* box) {
             p2PrismaticJointDef def;
             // The anchor is the box's own position, so the translation starts at 0 and the limits
             // below count from there: falling to -1 takes the box from y = 2 to y = 1.
             def.Initialize(ground, box, box->GetPosition(), p2Vec2(0.0f, 1.0f));
             def.enableLimit = true;
             def.lowerTranslation = -1.0f;
             def.upperTranslation = 1.0f;
             return scene.world.CreateJoint(&def);
         },
         [](p2Joint* joint, p2Body* box) {
             p2PrismaticJoint* j = static_cast<p2PrismaticJoint*>(joint);
             EXPECT_EQ(j->GetLimitState(), p2PrismaticJoint::e_atLowerLimit);
             EXPECT_NEAR(j->GetJointTranslation(), -1.0f, 0.01f);
             // Apart from sliding, the joint must allow nothing: no drift across the axis and no
             // turning.
             EXPECT_NEAR(box->GetPosition().x, 0.0f, 1e-4f);
             EXPECT_NEAR(box->GetAngle(), 0.0f, 1e-4f);
         }},
        {"prismatic motor drives along the axis", e_prismaticJoint, 30,
         [](p2TestWorld& scene, p2Body* ground, p2Body* box) {
             // Without gravity the motor is the only thing acting on the box, so a y velocity
             // would have to come from the joint itself.
             scene.world.SetGravity(p2Vec2());
             p2PrismaticJointDef def;
             def.Initialize(ground, box, box->GetPosition(), p2Vec2(1.0f, 0.0f));
             def.enableMotor = true;
             def.motorSpeed = 2.0f;
             // The cap just has to be high enough for the box to reach 2 units per second within
             // the half second of the run.
             def.maxMotorForce = 1000.0f;
             return scene.world.CreateJoint(&def);
         },
         [](p2Joint*, p2Body* box) {
             EXPECT_NEAR(box->GetLinearVelocity().x, 2.0f, 1e-3f);
             EXPECT_NEAR(box->GetLinearVelocity().y, 0.0f, 1e-4f);
         }},
        {"distance joint hangs the box at its length", e_distanceJoint, 240,
         [](p2TestWorld& scene, p2Body* ground, p2Body* box) {
             p2DistanceJointDef def;
             // The rest length comes from the two anchors: from (0, 4) down to (0, 2) is 2, so the
             // box starts at its length and has only its weight to load the joint.
             def.Initialize(ground, box, p2Vec2(0.0f, 4.0f), box->GetPosition());
             return scene.world.CreateJoint(&def);
         },
         [inv_dt](p2Joint* joint, p2Body* box) {
             EXPECT_NEAR(p2Distance(joint->GetAnchorA(), joint->GetAnchorB()), 2.0f, 0.005f);
             // The reaction is the force on body B: up, as large as its weight.
             p2Vec2 force = joint->GetReactionForce(inv_dt);
             EXPECT_NEAR(force.y, box->GetMass() * kGravity, 0.05f * box->GetMass() * kGravity);
         }},
        {"pulley keeps lengthA + ratio lengthB", e_pulleyJoint, 60,
         [](p2TestWorld& scene, p2Body* ground, p2Body* box) {
             // The last argument makes this box heavier than the one passed in, so the pulley has
             // to move instead of staying balanced.
             p2Body* other = scene.Box(p2_dynamicBody, p2Vec2(3.0f, 2.0f), 0.5f, 0.5f, 2.0f);
             p2PulleyJointDef def;
             // Both boxes start 3 below their ground anchors, so with ratio 1 the constant is 3 +
             // 3 = 6.
             def.Initialize(other, box, p2Vec2(3.0f, 5.0f), p2Vec2(0.0f, 5.0f), other->GetPosition(),
                            box->GetPosition(), 1.0f);
             (void)ground;
             return scene.world.CreateJoint(&def);
         },
         [](p2Joint* joint, p2Body*) {
             p2PulleyJoint* j = static_cast<p2PulleyJoint*>(joint);
             float lengthA = p2Distance(j->GetAnchorA(), j->m_groundAnchorA);
             float lengthB = p2Distance(j->GetAnchorB(), j->m_groundAnchorB);
             // The ratio is left out of the sum because it is 1 here. With another ratio, lengthB
             // would have to be multiplied by it.
             EXPECT_NEAR(lengthA + lengthB, j->m_constant, 0.01f);
             // The heavier side has gone down.
             EXPECT_GT(lengthA, 3.1f);
         }},
        {"weld holds the box where it was", e_weldJoint, 120,
         [](p2TestWorld& scene, p2Body* ground, p2Body* box) {
             p2WeldJointDef def;
             // The anchor lies half a unit left of the box's centre, so the weld must supply a
             // torque against the weight as well as a force.
             def.Initialize(ground, box, box->GetPosition() + p2Vec2(-0.5f, 0.0f));
             return scene.world.CreateJoint(&def);
         },
         [inv_dt](p2Joint* joint, p2Body* box) {
             EXPECT_NEAR(box->GetPosition().x, 0.0f, 0.01f);
             EXPECT_NEAR(box->GetPosition().y, 2.0f, 0.01f);
             EXPECT_NEAR(box->GetAngle(), 0.0f, 0.01f);
             float weight = box->GetMass() * kGravity;
             EXPECT_NEAR(joint->GetReactionForce(inv_dt).y, weight, 0.05f * weight);
             // The weight hangs 0.5 beside the anchor.
             EXPECT_NEAR(std::fabs(joint->GetReactionTorque(inv_dt)), 0.5f * weight, 0.05f * weight);
         }},
        {"friction slows the box by at most its force", e_frictionJoint, 30,
         [](p2TestWorld& scene, p2Body* ground, p2Body* box) {
             scene.world.SetGravity(p2Vec2());
             box->SetLinearVelocity(p2Vec2(3.0f, 0.0f));
             p2FrictionJointDef def;
             def.Initialize(ground, box, box->GetWorldCenter());
             // Scaling the force by the mass gives a deceleration of 2 whatever the box weighs.
             // Anchoring at the centre of mass keeps the friction force from turning the box.
             def.maxForce = box->GetMass() * 2.0f;
             def.maxTorque = 1.0f;
             return scene.world.CreateJoint(&def);
         },
         [](p2Joint*, p2Body* box) {
             // 2 units/s² of deceleration for half a second.
             EXPECT_NEAR(box->GetLinearVelocity().x, 3.0f - 2.0f * 0.5f, 1e-3f);
         }},
        {"motor joint drives the box to its offset", e_motorJoint, 240,
         [](p2TestWorld& scene, p2Body* ground, p2Body* box) {
             scene.world.SetGravity(p2Vec2());
             p2MotorJointDef def;
             def.Initialize(ground, box);
             // The offset is measured in the ground's frame, which matches the world, so the box
             // has to travel from (0, 2) to (1, 3).
             def.linearOffset = p2Vec2(1.0f, 3.0f);
             def.angularOffset = 0.5f;
             def.maxForce = 100.0f;
             def.maxTorque = 100.0f;
             // Each step aims to remove three tenths of the remaining error. Once the force cap no
             // longer holds it back, the error shrinks by a factor of 0.7 per step and is far
             // below the tolerance by the end.
             def.correctionFactor = 0.3f;
             return scene.world.CreateJoint(&def);
         },
         [](p2Joint*, p2Body* box) {
             EXPECT_NEAR(box->GetPosition().x, 1.0f, 1e-3f);
             EXPECT_NEAR(box->GetPosition().y, 3.0f, 1e-3f);
             EXPECT_NEAR(box->GetAngle(), 0.5f, 1e-3f);
         }},
        {"mouse joint pulls the box to its target", e_mouseJoint, 240,
         [](p2TestWorld& scene, p2Body* ground, p2Body* box) {
             scene.world.SetGravity(p2Vec2());
             p2MouseJointDef def;
             def.bodyA = ground;
             def.bodyB = box;
             def.target = p2Vec2(2.0f, 1.0f);
             // Proportional to the mass, so the pull allows the same acceleration of 100 for a box
             // of any weight.
             def.maxForce = 100.0f * box->GetMass();
             def.frequencyHz = 5.0f;
             def.dampingRatio = 0.7f;
             return scene.world.CreateJoint(&def);
         },
         [](p2Joint* joint, p2Body*) {
             // Anchor A of a mouse joint is its target, so this distance is how far the held point
             // of the box still is from where it was pulled.
             EXPECT_NEAR(p2Distance(joint->GetAnchorA(), joint->GetAnchorB()), 0.0f, 1e-3f);
         }},
    };

    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row needs its own world, because a row may switch off gravity or add a body, which
        // would otherwise carry over to the next.
        p2TestWorld scene;
        p2Body* ground = Ground(scene);
        p2Body* box = scene.Box(p2_dynamicBody, p2Vec2(0.0f, 2.0f), 0.5f, 0.5f);
        p2Joint* joint = c.make(scene, ground, box);
        ASSERT_NE(joint, nullptr);
        // Has to pass before the check runs, because the checks use static_cast, which does not
        // verify the kind. A failed ASSERT ends the whole test, so later rows do not run either.
        ASSERT_EQ(joint->GetType(), c.type);
        scene.Step(c.steps);
        ASSERT_TRUE(Finite(box));
        c.check(joint, box);
    }
}

// Destroying a body must destroy the joints attached to it and unlink them from the body at the
// other end, whatever the joint's kind.
TEST_F(p2JointKindsTest, EveryKindIsDestroyedWithItsBody)
{
    p2TestWorld scene;
    p2Body* ground = Ground(scene);
    p2PrismaticJointDef prismatic;
    p2DistanceJointDef distance;
    p2PulleyJointDef pulley;
    p2MouseJointDef mouse;
    p2WeldJointDef weld;
    p2FrictionJointDef friction;
    p2RopeJointDef rope;
    p2MotorJointDef motor;
    // The base pointers let one loop fill in the bodies for eight different definitions. The joint
    // count asserted below must match this list.
    p2JointDef* defs[] = {&prismatic, &distance, &pulley, &mouse, &weld, &friction, &rope, &motor};
    std::vector<p2Body*> boxes;
    for (p2JointDef* def : defs)
    {
        // The size is read before the new box is added, so the boxes stand at x = 0, 3, 6 and so
        // on up to 21, too far apart to touch.
        boxes.push_back(scene.Box(p2_dynamicBody, p2Vec2(3.0f * static_cast<float>(boxes.size()), 2.0f), 0.5f, 0.5f));
        def->bodyA = ground;
        def->bodyB = boxes.back();
        ASSERT_NE(scene.world.CreateJoint(def), nullptr) << def->type;
    }
    // Lets the solver use the joints first, so that they are not destroyed in the state they were
    // created in.
    scene.Step(10);
    ASSERT_EQ(scene.world.GetJointCount(), 8);
    // The ground is deliberately kept: its joint list must end up empty although it was not
    // destroyed itself.
    for (p2Body* box : boxes)
        scene.world.DestroyBody(box);
    EXPECT_EQ(scene.world.GetJointCount(), 0);
    EXPECT_EQ(ground->m_jointList, nullptr);
}

// Equal limits hold body B at the lower limit, wherever that is along the axis.
TEST_F(p2JointKindsTest, PrismaticNarrowLimitsAreEqualLimits)
{
    // A gap of 0.005 between the limits counts as equal limits, while 0.02 does not and leaves
    // gravity to hold the box on the lower one. The third row repeats the narrow gap below zero,
    // because the gap decides this and not the position.
    struct Case
    {
        float lower, upper;
        int state;
    } cases[] = {{1.0f, 1.005f, p2PrismaticJoint::e_equalLimits},
                 {1.0f, 1.02f, p2PrismaticJoint::e_atLowerLimit},
                 {-2.0f, -1.995f, p2PrismaticJoint::e_equalLimits}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lower);
        p2TestWorld scene;
        p2Body* ground = Ground(scene);
        // Anchors at both origins: the box starts at translation `lower` along a vertical axis.
        p2Body* box = scene.Box(p2_dynamicBody, p2Vec2(0.0f, c.lower), 0.5f, 0.5f);
        p2PrismaticJointDef def;
        def.bodyA = ground;
        def.bodyB = box;
        // Deliberately not a unit vector. The joint must normalise it, or translations measured
        // along the axis would come out doubled and miss the limits.
        def.localAxisA = p2Vec2(0.0f, 2.0f);
        def.enableLimit = true;
        def.lowerTranslation = c.lower;
        def.upperTranslation = c.upper;
        p2PrismaticJoint* joint = static_cast<p2PrismaticJoint*>(scene.world.CreateJoint(&def));
        // Can be compared exactly, because dividing 2 by a length of 2 involves no rounding.
        EXPECT_EQ(joint->m_localXAxisA.y, 1.0f);
        for (int step = 0; step < 120; ++step)
        {
            scene.Step();
            // Checked after each step and not just at the end, so the state may not flicker
            // between limits while the box rests.
            ASSERT_EQ(joint->GetLimitState(), c.state) << step;
            ASSERT_GE(joint->GetJointTranslation(), c.lower - 2.0f * p2_linearSlop) << step;
            ASSERT_LE(joint->GetJointTranslation(), c.upper + 2.0f * p2_linearSlop) << step;
        }
    }
}

// Gives a dynamic body whose mass is still zero although its fixture has a density of 1. The
// caller asserts the zero mass before relying on it.
p2Body* MasslessBody(p2TestWorld& scene, const p2Vec2& position)
{
    // The scene keeps the owner, since the body refers to it through a raw pointer after this
    // function returns. The owner is a separate heap object, so growth of the list does not move
    // it.
    scene.owners.emplace_back(new p2TestOwner(false, 0.0f));
    p2BodyDef bodyDef;
    bodyDef.type = p2_dynamicBody;
    bodyDef.position = position;
    bodyDef.owner = scene.owners.back().get();
    p2Body* body = scene.world.CreateBody(&bodyDef);
    p2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    p2FixtureDef fixtureDef;
    fixtureDef.shape = &shape;
    fixtureDef.density = 1.0f;
    body->CreateFixture(&fixtureDef, true);
    return body;
}

// Spring stiffness k and damping d scale with the body's mass, so with zero mass the softness term
// 1 / (h * (d + h * k)) would divide by zero. The joint must still keep its terms finite, or the
// pose would turn into NaN.
TEST_F(p2JointKindsTest, MouseJointWithoutFrequencyOrMassStaysFinite)
{
    p2TestWorld scene;
    p2Body* ground = Ground(scene);
    p2Body* body = MasslessBody(scene, p2Vec2(0.0f, 0.0f));
    ASSERT_EQ(body->GetMass(), 0.0f);
    p2MouseJointDef def;
    def.bodyA = ground;
    def.bodyB = body;
    def.target = p2Vec2(5.0f, 5.0f);
    // Off the body's centre, so the turning part of the joint's mass matrix is exercised as well.
    def.localAnchorB = p2Vec2(0.25f, 0.0f);
    def.maxForce = 1000.0f;
    def.dampingRatio = 0.7f;
    p2MouseJoint* joint = static_cast<p2MouseJoint*>(scene.world.CreateJoint(&def));
    for (int step = 0; step < 120; ++step)
    {
        scene.Step();
        ASSERT_TRUE(Finite(body)) << step;
        ASSERT_TRUE(std::isfinite(joint->m_gamma)) << step;
        ASSERT_TRUE(std::isfinite(joint->m_beta)) << step;
        ASSERT_TRUE(std::isfinite(joint->m_impulse.x) && std::isfinite(joint->m_impulse.y)) << step;
        // Diagonal of the 2x2 effective mass. Inverting a singular matrix without a check would
        // show up here.
        ASSERT_TRUE(std::isfinite(joint->m_mass.ex.x) && std::isfinite(joint->m_mass.ey.y)) << step;
    }
    // A gamma of zero would mean a rigid constraint, so finite alone is not enough: the joint has
    // to stay soft.
    EXPECT_GT(joint->m_gamma, 0.0f);
}

// Runs the same scene at 0 Hz and at 0.0001 Hz and records the poses, which must agree at each
// step.
TEST_F(p2JointKindsTest, MouseJointAtZeroHertzActsAsTheSmallestFrequency)
{
    std::vector<float> poses[2];
    const float frequencies[2] = {0.0f, 0.0001f};
    for (int i = 0; i < 2; ++i)
    {
        p2TestWorld scene{p2Vec2()};
        p2Body* ground = Ground(scene);
        p2Body* box = scene.Box(p2_dynamicBody, p2Vec2(), 0.5f, 0.5f);
        p2MouseJointDef def;
        def.bodyA = ground;
        def.bodyB = box;
        def.target = p2Vec2(3.0f, 0.0f);
        // Away from the centre, so the pull also turns the box and the recorded angles have
        // something to compare.
        def.localAnchorB = p2Vec2(0.0f, 0.4f);
        def.maxForce = 50.0f;
        def.frequencyHz = frequencies[i];
        def.dampingRatio = 0.5f;
        scene.world.CreateJoint(&def);
        for (int step = 0; step < 60; ++step)
        {
            scene.Step();
            // Three floats are stored per step, so 60 steps give 180 values and the last x sits at
            // size() - 3, index 177.
            poses[i].push_back(box->GetPosition().x);
            poses[i].push_back(box->GetPosition().y);
            poses[i].push_back(box->GetAngle());
        }
    }
    // Exact equality is intended: if both frequencies lead to the same spring, both runs do the
    // same arithmetic.
    ASSERT_EQ(poses[0], poses[1]);
    // And it does pull.
    EXPECT_GT(poses[0][poses[0].size() - 3], 0.0f);
}

// Released from slack or from a swing, the rope catches the box and ends no longer than it may be.
TEST_F(p2JointKindsTest, RopeSettlesWithinItsMaximumLength)
{
    struct Case
    {
        const char* name;
        // Measured from the rope's upper end at (0, 4), the starting lengths are 1, 1.5 and 2.5
        // against a maximum of 2, so the last row begins half a unit too long.
        p2Vec2 start;
    } cases[] = {{"dropped from slack", p2Vec2(0.0f, 3.0f)}, {"swung from the side", p2Vec2(1.5f, 4.0f)},
                 {"already stretched", p2Vec2(0.0f, 1.5f)}};
    const float maxLength = 2.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        p2TestWorld scene;
        p2Body* ground = Ground(scene);
        p2Body* box = scene.Box(p2_dynamicBody, c.start, 0.25f, 0.25f);
        p2RopeJointDef def;
        def.bodyA = ground;
        def.bodyB = box;
        def.localAnchorA = p2Vec2(0.0f, 4.0f);
        def.maxLength = maxLength;
        p2RopeJoint* joint = static_cast<p2RopeJoint*>(scene.world.CreateJoint(&def));
        float longest = 0.0f;
        for (int step = 0; step < 600; ++step)
        {
            scene.Step();
            // Measured after each step, so the starting length itself does not count. The
            // stretched row must therefore be back within the slop after its very first step.
            longest = std::fmax(longest, p2Distance(joint->GetAnchorA(), joint->GetAnchorB()));
        }
        // Taut, and no longer than allowed.
        EXPECT_GE(p2Distance(joint->GetAnchorA(), joint->GetAnchorB()), maxLength - p2_linearSlop);
        EXPECT_LE(p2Distance(joint->GetAnchorA(), joint->GetAnchorB()), maxLength + p2_linearSlop);
        // Not even while it catches the box.
        EXPECT_LE(longest, maxLength + p2_linearSlop);
    }
}

// Slack rope: the predictive term lets the box close the gap in one step, and stops it there.
TEST_F(p2JointKindsTest, SlackRopeStopsTheSeparationAtItsLength)
{
    p2TestWorld scene{p2Vec2()};
    p2Body* ground = Ground(scene);
    p2Body* box = scene.Box(p2_dynamicBody, p2Vec2(0.0f, 1.9f), 0.25f, 0.25f);
    // Unhindered, the box would move 30 / 60 = 0.5 in one step and end at 2.4, past the rope's
    // length of 2.
    box->SetLinearVelocity(p2Vec2(0.0f, 30.0f));
    p2RopeJointDef def;
    def.bodyA = ground;
    def.bodyB = box;
    def.maxLength = 2.0f;
    scene.world.CreateJoint(&def);
    scene.Step();
    EXPECT_NEAR(box->GetPosition().y, 2.0f, 1e-4f);
    // The gap of 0.1 may be closed within one step, which allows a speed of 0.1 * 60 = 6; the
    // joint takes away just the rest.
    EXPECT_NEAR(box->GetLinearVelocity().y, 6.0f, 1e-3f);
}

// Anchors within the slop of each other have no line: the joint applies nothing, velocity or position.
TEST_F(p2JointKindsTest, DistanceJointWithCoincidentAnchorsAppliesNothing)
{
    // Zero makes the anchors coincide exactly, while 0.003 leaves a tiny but usable-looking
    // distance that must be treated the same way.
    for (float offset : {0.0f, 0.003f})
    {
        SCOPED_TRACE(offset);
        p2TestWorld scene{p2Vec2()};
        p2Body* ground = Ground(scene);
        p2Body* box = scene.Box(p2_dynamicBody, p2Vec2(offset, 0.0f), 0.5f, 0.5f);
        box->SetLinearVelocity(p2Vec2(0.0f, 1.2f));
        p2DistanceJointDef def;
        def.bodyA = ground;
        def.bodyB = box;
        // Far from the actual distance, so a joint that did pick a direction would push hard and
        // fail the exact checks below.
        def.length = 1.0f;
        p2DistanceJoint* joint = static_cast<p2DistanceJoint*>(scene.world.CreateJoint(&def));
        scene.Step();
        EXPECT_EQ(joint->m_u.x, 0.0f);
        EXPECT_EQ(joint->m_u.y, 0.0f);
        EXPECT_EQ(joint->m_impulse, 0.0f);
        EXPECT_EQ(box->GetLinearVelocity().x, 0.0f);
        EXPECT_EQ(box->GetLinearVelocity().y, 1.2f);
        EXPECT_EQ(box->GetAngularVelocity(), 0.0f);
        EXPECT_EQ(box->GetPosition().x, offset);
        // The box ends the step about 0.02 away, beyond the slop, yet exactly where its velocity
        // carried it. The position pass must therefore leave the joint alone for that whole step
        // too.
        EXPECT_FLOAT_EQ(box->GetPosition().y, 1.2f / 60.0f);
        EXPECT_EQ(joint->GetReactionForce(60.0f).y, 0.0f);
    }
}

// A side shorter than a small threshold gets a zero direction, because normalising so short a
// vector would give an unreliable one. The gaps of 0.04 and 0.06 lie on either side of it.
TEST_F(p2JointKindsTest, PulleySideNearItsGroundAnchorHasNoDirection)
{
    struct Case
    {
        float gap;
        bool hasDirection;
    } cases[] = {{0.04f, false}, {0.06f, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.gap);
        p2TestWorld scene{p2Vec2()};
        p2Body* a = scene.Box(p2_dynamicBody, p2Vec2(0.0f, 0.0f), 0.5f, 0.5f);
        p2Body* b = scene.Box(p2_dynamicBody, p2Vec2(3.0f, 0.0f), 0.5f, 0.5f);
        p2PulleyJointDef def;
        def.Initialize(a, b, p2Vec2(0.0f, c.gap), p2Vec2(3.0f, 2.0f), a->GetPosition(), b->GetPosition(), 1.0f);
        p2PulleyJoint* joint = static_cast<p2PulleyJoint*>(scene.world.CreateJoint(&def));
        scene.Step();
        EXPECT_EQ(joint->m_uA.LengthSquared() > 0.0f, c.hasDirection);
        // Side B is 2 long in both rows and must keep its direction, pointing from the ground
        // anchor down to the body, even when side A has none.
        EXPECT_NEAR(joint->m_uB.y, -1.0f, 1e-6f);
    }
}

// Both bodies without rotational inertia: only the point is solved, and nothing turns.
TEST_F(p2JointKindsTest, WeldWithoutRotationalInertiaSolvesThePointOnly)
{
    // Zero selects the rigid weld and 4 the springy one. They prepare their mass matrices
    // differently, so both need the case without inertia.
    for (float frequency : {0.0f, 4.0f})
    {
        SCOPED_TRACE(frequency);
        p2TestWorld scene;
        p2Body* a = scene.Box(p2_dynamicBody, p2Vec2(0.0f, 2.0f), 0.5f, 0.5f);
        p2Body* b = scene.Box(p2_dynamicBody, p2Vec2(1.0f, 2.0f), 0.5f, 0.5f);
        // Fixed rotation gives both bodies zero inverse inertia, so the angular row of the weld's
        // 3x3 matrix is zero and the full matrix cannot be inverted.
        a->SetFixedRotation(true);
        b->SetFixedRotation(true);
        p2Body* ground = Ground(scene);
        p2DistanceJointDef hang;
        // Only the first box hangs from the ground, so the weld has to carry the second one's
        // weight.
        hang.Initialize(ground, a, p2Vec2(0.0f, 4.0f), a->GetPosition());
        scene.world.CreateJoint(&hang);
        p2WeldJointDef def;
        def.Initialize(a, b, p2Vec2(0.5f, 2.0f));
        def.frequencyHz = frequency;
        p2WeldJoint* joint = static_cast<p2WeldJoint*>(scene.world.CreateJoint(&def));
        scene.Step(60);
        // The z component is the angular impulse. It must be exactly zero, since no torque could
        // turn either body.
        EXPECT_EQ(joint->m_impulse.z, 0.0f);
        EXPECT_EQ(a->GetAngle(), 0.0f);
        EXPECT_EQ(b->GetAngle(), 0.0f);
        EXPECT_LT(p2Distance(joint->GetAnchorA(), joint->GetAnchorB()), 0.01f);
    }
}

TEST_F(p2JointKindsTest, OriginShiftMovesWorldFixedPoints)
{
    p2TestWorld scene;
    p2Body* ground = Ground(scene);
    p2Body* box = scene.Box(p2_dynamicBody, p2Vec2(1.0f, 0.0f), 0.5f, 0.5f);
    p2MouseJointDef mouse;
    mouse.bodyA = ground;
    mouse.bodyB = box;
    mouse.target = p2Vec2(2.0f, 3.0f);
    p2PulleyJointDef pulley;
    pulley.Initialize(ground, box, p2Vec2(-1.0f, 5.0f), p2Vec2(1.0f, 5.0f), p2Vec2(), box->GetPosition(), 1.0f);
    p2MouseJoint* m = static_cast<p2MouseJoint*>(scene.world.CreateJoint(&mouse));
    p2PulleyJoint* p = static_cast<p2PulleyJoint*>(scene.world.CreateJoint(&pulley));
    // Called on the joints directly, so the bodies stay put and just the points stored in world
    // coordinates move. Each loses the shift: the target (2, 3) becomes (1, 2). Anchors stored
    // relative to a body need no change.
    m->ShiftOrigin(p2Vec2(1.0f, 1.0f));
    p->ShiftOrigin(p2Vec2(1.0f, 1.0f));
    EXPECT_EQ(m->GetAnchorA(), p2Vec2(1.0f, 2.0f));
    EXPECT_EQ(p->m_groundAnchorA, p2Vec2(-2.0f, 4.0f));
    EXPECT_EQ(p->m_groundAnchorB, p2Vec2(0.0f, 4.0f));
}
}
