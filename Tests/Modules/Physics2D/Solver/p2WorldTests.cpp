/*
 * Checks the world's bookkeeping and rules: locked creation, contact filing, sensors, sleep, mass,
 * joints, queries and repeatable steps. Many tests step a small scene and then read or change
 * members of the world, its contact manager and its bodies directly. Some run a single stage by
 * hand, such as the time-of-impact pass, the contact solver or a joint's set-up, with a step
 * record from MakeStep. Where a rule has two sides, a table of cases repeats the scene with
 * different settings, which ties the outcome to them. The fixtures reset the solver globals around
 * each test.
 */
#include <cmath>
#include <vector>
#include "Modules/Physics2D/Solver/p2ContactSolver.h"
#include "Modules/Physics2D/Solver/p2RevoluteJoint.h"
#include "Modules/Physics2D/Solver/p2WheelJoint.h"
#include "Tests/Modules/Physics2D/Solver/p2WorldTestSupport.h"

namespace
{
const float kDt = 1.0f / 60.0f;

p2TimeStep MakeStep(bool warmStarting)
{
    // Must agree with p2TestWorld::Step. inv_dt is the reciprocal of dt, and a dtRatio of 1 says
    // that the last step was as long, so carried impulses are applied unscaled.
    p2TimeStep step;
    step.dt = kDt;
    step.inv_dt = 60.0f;
    step.dtRatio = 1.0f;
    step.velocityIterations = 8;
    step.positionIterations = 3;
    step.warmStarting = warmStarting;
    return step;
}

p2Body* MakeGround(p2TestWorld& scene)
{
    return scene.Box(p2_staticBody, p2Vec2(0.0f, -1.0f), 50.0f, 1.0f, 0.0f);
}

// A unit box whose skin already touches the ground's.
p2Body* RestingBox(p2TestWorld& scene, float x)
{
    return scene.Box(p2_dynamicBody, p2Vec2(x, 0.515f), 0.5f, 0.5f);
}

void ExpectArraysConsistent(const p2World& world)
{
    // Each entry stores its own slot, and removal relies on that to fill the hole with the last
    // entry; a stale index would make a later removal hit the wrong one. Contacts are filed in one
    // of two arrays, and so are bodies, so both of each are checked.
    const dynamic_array<p2Contact*>* arrays[] = {&world.m_contactManager.m_contacts, &world.m_contactManager.m_bulletContacts};
    for (const dynamic_array<p2Contact*>* array : arrays)
    {
        for (size_t i = 0; i < array->size(); ++i)
            EXPECT_EQ((*array)[i]->m_arrayIndex, static_cast<int>(i));
    }
    const dynamic_array<p2Body*>* bodyArrays[] = {&world.m_bodies, &world.m_staticBodies};
    for (const dynamic_array<p2Body*>* array : bodyArrays)
    {
        for (size_t i = 0; i < array->size(); ++i)
            EXPECT_EQ((*array)[i]->m_arrayIndex, static_cast<int>(i));
    }
}

class p2WorldTest : public p2SolverTest
{
};

// Creation and destruction refuse while the world steps.
class CreatingListener : public p2ContactListener
{
public:
    void BeginContact(p2Contact* contact) override
    {
        p2BodyDef def;
        def.type = p2_dynamicBody;
        // The step is under way here, so this returns null and the destroy call does nothing; the
        // count, read after both, must still be the scene's two bodies.
        created = world->CreateBody(&def);
        world->DestroyBody(contact->GetFixtureA()->GetBody());
        countInside = world->GetBodyCount();
        ++begins;
    }
    p2World* world = nullptr;
    // A marker that is not dereferenced: it differs from null, so a null afterwards has to come
    // from CreateBody.
    p2Body* created = reinterpret_cast<p2Body*>(1);
    int countInside = 0;
    int begins = 0;
};

TEST_F(p2WorldTest, BodyCreatedInsideBeginContactIsNull)
{
    p2TestWorld scene;
    CreatingListener listener;
    listener.world = &scene.world;
    scene.world.SetContactListener(&listener);
    MakeGround(scene);
    RestingBox(scene, 0.0f);

    scene.Step();
    ASSERT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.created, nullptr);
    EXPECT_EQ(listener.countInside, 2);
    EXPECT_EQ(scene.world.GetBodyCount(), 2);
    EXPECT_FALSE(scene.world.IsLocked());
}

TEST_F(p2WorldTest, KinematicPairsTouchButAreNotSolved)
{
    struct Case
    {
        p2BodyType secondType;
        bool solved;
    } cases[] = {{p2_kinematicBody, false}, {p2_dynamicBody, true}};
    for (const Case& c : cases)
    {
        p2TestWorld scene(p2Vec2(0.0f, 0.0f));
        p2CountingListener listener;
        scene.world.SetContactListener(&listener);
        p2Body* a = scene.Box(p2_kinematicBody, p2Vec2(0.0f, 0.0f), 0.5f, 0.5f);
        // Faces at 0.5 and 0.4: the boxes overlap by 0.1 from the start, and three steps at speed
        // 1 add another 0.05 when the second one stands still.
        p2Body* b = scene.Box(c.secondType, p2Vec2(0.9f, 0.0f), 0.5f, 0.5f);
        a->SetLinearVelocity(p2Vec2(1.0f, 0.0f));

        scene.Step(3);
        ASSERT_NE(scene.world.GetContactList(), nullptr);
        EXPECT_TRUE(scene.world.GetContactList()->IsTouching());
        EXPECT_EQ(listener.begins, 1);
        // PostSolve is called for solved contacts, which makes its count the sign of whether the
        // pair reached the solver.
        EXPECT_EQ(listener.postSolves > 0, c.solved) << c.secondType;
        if (!c.solved)
        {
            EXPECT_EQ(a->GetLinearVelocity().x, 1.0f);
            EXPECT_EQ(b->GetLinearVelocity().x, 0.0f);
        }
    }
}

TEST_F(p2WorldTest, ContactPastTheSubStepLimitGetsNoTimeOfImpact)
{
    // A count of 8 still allows one more sub-step and becomes 9; at 9 the contact is passed over.
    // In the third case the count would allow it, but the ball is no longer a bullet.
    struct Case
    {
        int toiCount;
        bool stillBullet;
        int toiCountAfter;
    } cases[] = {{8, true, 9}, {9, true, 9}, {0, false, 0}};
    for (const Case& c : cases)
    {
        p2TestWorld scene(p2Vec2(0.0f, 0.0f));
        scene.Box(p2_staticBody, p2Vec2(10.05f, 0.0f), 0.05f, 5.0f, 0.0f);
        p2Body* ball = scene.Circle(p2_dynamicBody, p2Vec2(8.0f, 0.0f), 0.25f);
        ball->SetBullet(true);
        ball->SetLinearVelocity(p2Vec2(500.0f, 0.0f));
        // Run to have the contact made and filed in the bullet array; the ball's motion is undone
        // below.
        scene.Step();
        ASSERT_EQ(scene.world.m_contactManager.m_bulletContacts.size(), 1u);
        p2Contact* contact = scene.world.m_contactManager.m_bulletContacts[0];

        // The same sweep again, continued from a step whose sub-steps already used the contact.
        ball->m_sweep.c0.Set(8.0f, 0.0f);
        // The sweep runs from 8 to 16 and crosses the wall at 10.0 to 10.1. SynchronizeTransform
        // then puts the body at its end, which is why a ball left alone reads exactly 16.
        ball->m_sweep.c.Set(16.0f, 0.0f);
        ball->m_sweep.alpha0 = 0.0f;
        ball->SynchronizeTransform();
        ball->SetLinearVelocity(p2Vec2(500.0f, 0.0f));
        contact->m_flags &= ~p2Contact::e_toiFlag;
        contact->m_toiCount = c.toiCount;
        // A contact filed as a bullet contact whose bodies are no longer bullets is left alone.
        ball->SetBullet(c.stillBullet);
        // If the step counted as complete, SolveTOI would start afresh and clear the sub-step
        // counts, losing the one set above.
        scene.world.m_stepComplete = false;
        scene.world.SolveTOI(MakeStep(false));

        EXPECT_EQ(contact->m_toiCount, c.toiCountAfter) << c.toiCount;
        if (c.toiCountAfter > c.toiCount)
            EXPECT_NEAR(ball->GetPosition().x, 9.745f, 0.01f);
        else
            EXPECT_EQ(ball->GetPosition().x, 16.0f);
    }
}

TEST_F(p2WorldTest, IllConditionedTwoPointManifoldSolvesAsOnePoint)
{
    struct Case
    {
        bool collapse;
        int pointCount;
    } cases[] = {{false, 2}, {true, 1}};
    for (const Case& c : cases)
    {
        p2TestWorld scene;
        MakeGround(scene);
        RestingBox(scene, 0.0f);
        scene.Step();
        p2Contact* contact = scene.world.GetContactList();
        ASSERT_NE(contact, nullptr);
        ASSERT_EQ(contact->m_manifold.pointCount, 2);
        // Two points at one place give two equal rows, so the two-point system has no usable
        // inverse and the solver has to fall back to one point.
        if (c.collapse)
            contact->m_manifold.points[1].localPoint = contact->m_manifold.points[0].localPoint;

        p2Body* bodies[2] = {contact->m_fixtureA->GetBody(), contact->m_fixtureB->GetBody()};
        p2Position positions[2];
        p2Velocity velocities[2];
        for (int i = 0; i < 2; ++i)
        {
            positions[i].c = bodies[i]->m_sweep.c;
            positions[i].a = bodies[i]->m_sweep.a;
            velocities[i].v = bodies[i]->m_type == p2_dynamicBody ? p2Vec2(0.0f, -1.0f) : p2Vec2();
            velocities[i].w = 0.0f;
        }
        // An island normally sets these; here they point into the two small arrays, A at 0 and B
        // at 1.
        contact->m_islandIndexA = 0;
        contact->m_islandIndexB = 1;

        p2ContactSolverDef def;
        def.world = &scene.world;
        def.step = MakeStep(false);
        def.contacts = &contact;
        def.count = 1;
        def.positions = positions;
        def.velocities = velocities;
        def.allocator = &scene.world.m_stackAllocator;
        // Takes its memory from the world's stack allocator, so it must be gone before the scene
        // is; being declared after the scene, it is destroyed first.
        p2ContactSolver solver(&def);
        solver.InitializeVelocityConstraints();
        solver.SolveVelocityConstraints();

        const p2ContactVelocityConstraint& vc = solver.m_velocityConstraints[0];
        EXPECT_EQ(vc.pointCount, c.pointCount);
        EXPECT_GT(vc.points[0].normalImpulse, 0.0f);
        EXPECT_EQ(vc.points[1].normalImpulse > 0.0f, c.pointCount == 2);
        // The kept points no longer approach each other.
        for (int j = 0; j < vc.pointCount; ++j)
        {
            // Velocity of B less that of A at the contact point, spin included. Along the normal,
            // which points from A to B, a negative value means approach.
            const p2VelocityConstraintPoint& vcp = vc.points[j];
            p2Vec2 dv = velocities[1].v + p2Cross(velocities[1].w, vcp.rB) - velocities[0].v -
                        p2Cross(velocities[0].w, vcp.rA);
            EXPECT_GT(p2Dot(dv, vc.normal), -1e-4f) << j;
        }
    }
}

TEST_F(p2WorldTest, MassResetTakesTheOwnersSettings)
{
    // The box has an area of 1, so its mass equals its density and its inertia is mass / 6. The
    // clamp raises a mass of 0.00001 to 0.0001 but leaves the inertia at 0.00001 / 6. A body with
    // nothing but a sensor has no shape mass to go by: it gets 1, or the owner's value, and an
    // inertia of 1.
    struct Case
    {
        const char* name;
        bool autoMass;
        float ownerMass;
        float density;
        bool sensor;
        bool fixedRotation;
        float mass;
        float inertia;
    } cases[] = {
        {"sensor only, own mass", false, 3.0f, 5.0f, true, false, 3.0f, 1.0f},
        {"sensor only, auto mass", true, 3.0f, 5.0f, true, false, 1.0f, 1.0f},
        {"tiny auto mass is clamped", true, 3.0f, 0.00001f, false, false, 0.0001f, 0.00001f / 6.0f},
        {"own mass scales inertia", false, 2.0f, 1.0f, false, false, 2.0f, 2.0f / 6.0f},
        {"fixed rotation", false, 2.0f, 1.0f, false, true, 2.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        p2World world(p2Vec2(0.0f, 0.0f));
        p2TestOwner owner(c.autoMass, c.ownerMass);
        p2BodyDef bodyDef;
        bodyDef.type = p2_dynamicBody;
        bodyDef.position.Set(1.0f, 2.0f);
        bodyDef.fixedRotation = c.fixedRotation;
        bodyDef.owner = &owner;
        p2Body* body = world.CreateBody(&bodyDef);
        p2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        p2FixtureDef fixtureDef;
        fixtureDef.shape = &box;
        fixtureDef.density = c.density;
        fixtureDef.isSensor = c.sensor;
        // With false the fixture is added without a mass reset, so the one change counted below is
        // from the explicit call.
        body->CreateFixture(&fixtureDef, false);
        body->ResetMassData();

        EXPECT_NEAR(body->GetMass(), c.mass, c.mass * 1e-5f) << c.name;
        EXPECT_NEAR(body->GetInertia(), c.inertia, c.inertia * 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(owner.m_mass, c.autoMass ? c.mass : c.ownerMass) << c.name;
        EXPECT_EQ(owner.m_changes, 1) << c.name;
        EXPECT_EQ(body->GetWorldCenter(), p2Vec2(1.0f, 2.0f)) << c.name;
    }
}

TEST_F(p2WorldTest, RemovalMovesTheLastEntryIntoTheHole)
{
    p2TestWorld scene;
    MakeGround(scene);
    std::vector<p2Body*> boxes;
    for (int i = 0; i < 6; ++i)
        boxes.push_back(RestingBox(scene, 2.0f * i));
    scene.Step();
    ASSERT_EQ(scene.world.m_contactManager.m_contacts.size(), 6u);

    // Six boxes fill slots 0 to 5; the ground is filed with the static bodies. Taking out slot 3
    // moves slot 5 into it, and the destroyed box takes its one contact along.
    p2Body* doomed = scene.world.m_bodies[3];
    p2Body* last = scene.world.m_bodies[5];
    scene.world.DestroyBody(doomed);
    EXPECT_EQ(scene.world.m_bodies.size(), 5u);
    EXPECT_EQ(scene.world.m_bodies[3], last);
    EXPECT_EQ(last->m_arrayIndex, 3);
    EXPECT_EQ(scene.world.m_contactManager.m_contacts.size(), 5u);
    ExpectArraysConsistent(scene.world);
    scene.Step(10);
    ExpectArraysConsistent(scene.world);
}

TEST_F(p2WorldTest, RegisterTablePicksTheClassOrderOfEachShapePair)
{
    // P: primary, S: the fixtures are swapped, -: no contact.
    const char* expected[p2Shape::e_typeCount] = {"PSSSS", "P-P-P", "PSPSP", "P-P-P", "PSSSP"};
    // Row a is the first shape's type, column b the second's. Entry [0][2] is S and [2][0] is P:
    // one class serves both orders, with the fixtures swapped for the first. Pairs without a
    // contact have a dash in both orders, as in [1][3] and [3][1].
    for (int a = 0; a < p2Shape::e_typeCount; ++a)
    {
        for (int b = 0; b < p2Shape::e_typeCount; ++b)
        {
            const p2ContactRegister& entry =
                p2Contact::GetRegister(static_cast<p2Shape::Type>(a), static_cast<p2Shape::Type>(b));
            char got = entry.createFcn == nullptr ? '-' : (entry.primary ? 'P' : 'S');
            EXPECT_EQ(got, expected[a][b]) << a << "," << b;
        }
    }

    // A circle found first against a polygon still makes a contact whose fixture A is the polygon.
    p2TestWorld scene;
    // Made before the ground so that its fixture comes first; the table's swap then has to put the
    // polygon in A.
    scene.Circle(p2_dynamicBody, p2Vec2(0.0f, 0.26f), 0.25f);
    MakeGround(scene);
    scene.Step();
    p2Contact* contact = scene.world.GetContactList();
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->GetFixtureA()->GetType(), p2Shape::e_polygon);
    EXPECT_EQ(contact->GetFixtureB()->GetType(), p2Shape::e_circle);
}

TEST_F(p2WorldTest, SensorsReportBeginAndEndOnlyAndWakeOnlyFromStaticBodies)
{
    {
        p2TestWorld scene;
        p2CountingListener listener;
        scene.world.SetContactListener(&listener);
        MakeGround(scene);
        p2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        // Starts clear of the ground, falls through it and comes out below: the ground is 2 thick,
        // and 120 steps of free fall cover nearly 20.
        scene.Body(p2_dynamicBody, p2Vec2(0.0f, 1.0f), box, 1.0f, 0.0f, true, true);
        for (int i = 0; i < 120; ++i)
        {
            scene.Step();
            for (p2Contact* c = scene.world.GetContactList(); c; c = c->GetNext())
                ASSERT_EQ(c->GetManifold()->pointCount, 0);
        }
        EXPECT_EQ(listener.begins, 1);
        EXPECT_EQ(listener.ends, 1);
        EXPECT_EQ(listener.preSolves, 0);
        EXPECT_EQ(listener.postSolves, 0);
    }

    struct Case
    {
        p2BodyType sensorType;
        bool wakes;
    } cases[] = {{p2_dynamicBody, false}, {p2_staticBody, true}};
    for (const Case& c : cases)
    {
        p2TestWorld scene(p2Vec2(0.0f, 0.0f));
        p2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        scene.Body(c.sensorType, p2Vec2(0.0f, 0.0f), box, 1.0f, 0.0f, true, true);
        p2Body* sleeper = scene.Box(p2_dynamicBody, p2Vec2(0.5f, 0.0f), 0.5f, 0.5f);
        sleeper->SetAwake(false);
        // Called without a step, so the making of the contact is the one thing here that can wake
        // the sleeper.
        scene.world.m_contactManager.FindNewContacts();
        ASSERT_NE(scene.world.GetContactList(), nullptr);
        EXPECT_EQ(sleeper->IsAwake(), c.wakes) << c.sensorType;
    }
}

TEST_F(p2WorldTest, BodyCreatedAsleepIsNotWokenByItsFirstContacts)
{
    p2TestWorld scene;
    MakeGround(scene);
    p2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    p2Body* sleeper = scene.Body(p2_dynamicBody, p2Vec2(0.0f, 0.515f), box, 1.0f, 0.0f, false);
    scene.Step();
    EXPECT_NE(scene.world.GetContactList(), nullptr);
    EXPECT_FALSE(sleeper->IsAwake());
    EXPECT_EQ(sleeper->GetPosition().y, 0.515f);

    // The solve cleared the flag: a new contact now wakes it.
    p2Body* dropped = scene.Box(p2_dynamicBody, p2Vec2(0.0f, 1.52f), 0.5f, 0.5f);
    // The new box's bottom is at 1.02, just 0.005 above the sleeper's top at 1.015, so this step
    // makes their contact.
    scene.Step();
    EXPECT_TRUE(dropped->IsAwake());
    EXPECT_TRUE(sleeper->IsAwake());
}

TEST_F(p2WorldTest, TurningStaticPutsTheBodyToSleepAndDropsItsContacts)
{
    p2TestWorld scene;
    MakeGround(scene);
    p2Body* box = RestingBox(scene, 0.0f);
    // Gives the type change a speed to clear; with the box at rest the zero check below would
    // prove little.
    box->SetLinearVelocity(p2Vec2(1.0f, 0.0f));
    scene.Step();
    ASSERT_NE(box->m_contactList, nullptr);

    box->SetType(p2_staticBody);
    EXPECT_FALSE(box->IsAwake());
    EXPECT_EQ(box->GetLinearVelocity(), p2Vec2());
    EXPECT_EQ(box->m_contactList, nullptr);
    // The index now refers to the static array: the box has changed arrays, and m_bodies, which
    // held nothing else, is empty.
    EXPECT_EQ(scene.world.m_staticBodies[box->m_arrayIndex], box);
    EXPECT_EQ(scene.world.m_bodies.size(), 0u);
    ExpectArraysConsistent(scene.world);
    EXPECT_TRUE(box->ShouldCollide(box) == false);

    // Two static bodies make no contact again; back to dynamic, the touched proxies find the ground.
    scene.Step();
    EXPECT_EQ(box->m_contactList, nullptr);
    box->SetType(p2_dynamicBody);
    scene.Step();
    EXPECT_NE(box->m_contactList, nullptr);
    ExpectArraysConsistent(scene.world);
}

TEST_F(p2WorldTest, StepOfZeroCollidesAndClearsForcesButMovesNothing)
{
    p2TestWorld scene;
    p2CountingListener listener;
    scene.world.SetContactListener(&listener);
    MakeGround(scene);
    p2Body* box = RestingBox(scene, 0.0f);
    box->ApplyForceToCenter(p2Vec2(5.0f, 0.0f), true);

    // A step of zero still looks for contacts, so BeginContact comes, but nothing is solved or
    // moved. The stored inverse time step is left alone, 0 at first and later the value of the
    // last real step, since the next step uses it to scale carried impulses.
    scene.world.Step(0.0f, 8, 3);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.postSolves, 0);
    EXPECT_EQ(scene.world.m_inv_dt0, 0.0f);
    EXPECT_EQ(box->m_force, p2Vec2());
    EXPECT_EQ(box->GetPosition(), p2Vec2(0.0f, 0.515f));

    scene.Step();
    float invDt = scene.world.m_inv_dt0;
    EXPECT_GT(invDt, 0.0f);
    scene.world.Step(0.0f, 8, 3);
    EXPECT_EQ(scene.world.m_inv_dt0, invDt);
}

TEST_F(p2WorldTest, FastBodyMovesAtMostTheTranslationLimitPerStep)
{
    p2TestWorld scene(p2Vec2(0.0f, 0.0f));
    p2Body* fast = scene.Circle(p2_dynamicBody, p2Vec2(), 0.25f);
    // Asks for 12000 / 60 = 200 in one step. The velocity itself is cut down, so the limit shows
    // in both the distance and the speed.
    fast->SetLinearVelocity(p2Vec2(0.0f, 12000.0f));
    scene.Step();
    EXPECT_NEAR(fast->GetPosition().y, p2_maxTranslation, 1e-3f);
    EXPECT_NEAR(fast->GetLinearVelocity().y, p2_maxTranslation * 60.0f, 0.1f);
}

TEST_F(p2WorldTest, QueriesFindTheFixturesOfTheWorld)
{
    p2TestWorld scene(p2Vec2(0.0f, 0.0f));
    p2Body* boxes[3];
    for (int i = 0; i < 3; ++i)
        boxes[i] = scene.Box(p2_dynamicBody, p2Vec2(3.0f * i, 0.0f), 0.5f, 0.5f);
    scene.world.Step(0.0f, 8, 3);

    struct Collect : p2QueryCallback
    {
        bool ReportFixture(p2Fixture* fixture) override
        {
            found.push_back(fixture);
            return true;
        }
        std::vector<p2Fixture*> found;
    } query;
    p2AABB aabb;
    // Lies inside the middle box, which spans 2.5 to 3.5; its neighbours end at 0.5 and begin at
    // 5.5.
    aabb.lowerBound.Set(2.8f, -0.1f);
    aabb.upperBound.Set(3.2f, 0.1f);
    scene.world.QueryAABB(&query, aabb);
    ASSERT_EQ(query.found.size(), 1u);
    EXPECT_EQ(query.found[0]->GetBody(), boxes[1]);

    struct Closest : p2RayCastCallback
    {
        float ReportFixture(p2Fixture* f, const p2Vec2& p, const p2Vec2& n, float fraction) override
        {
            fixture = f;
            point = p;
            normal = n;
            // Clips the ray at this hit, so later reports can't be farther away and the last one
            // stored is the closest, whatever order the fixtures are visited in.
            return fraction;
        }
        p2Fixture* fixture = nullptr;
        p2Vec2 point, normal;
    } ray;
    scene.world.RayCast(&ray, p2Vec2(10.0f, 0.2f), p2Vec2(-2.0f, 0.2f));
    ASSERT_NE(ray.fixture, nullptr);
    EXPECT_EQ(ray.fixture->GetBody(), boxes[2]);
    EXPECT_NEAR(ray.point.x, 6.5f, 1e-4f);
    EXPECT_NEAR(ray.normal.x, 1.0f, 1e-6f);
}

class p2JointTest : public p2SolverTest
{
};

TEST_F(p2JointTest, KindWithoutAClassMakesNoJoint)
{
    p2TestWorld scene;
    p2Body* a = scene.Box(p2_staticBody, p2Vec2(), 1.0f, 1.0f, 0.0f);
    p2Body* b = scene.Box(p2_dynamicBody, p2Vec2(0.0f, 5.0f), 1.0f, 1.0f);
    p2JointDef def;
    def.type = static_cast<p2JointType>(6);
    def.bodyA = a;
    def.bodyB = b;
    EXPECT_EQ(scene.world.CreateJoint(&def), nullptr);
    EXPECT_EQ(scene.world.GetJointCount(), 0);
}

TEST_F(p2JointTest, NarrowLimitsCountAsEqual)
{
    // The joint starts at angle 0. Limits 1 degree apart count as equal whatever the angle. At 5
    // degrees apart they are two limits, and 0 lies above the upper one at -25. Between -30 and 30
    // neither limit acts.
    struct Case
    {
        float lower, upper;
        int state;
    } cases[] = {{-30.0f, -29.0f, p2RevoluteJoint::e_equalLimits},
                 {-30.0f, -25.0f, p2RevoluteJoint::e_atUpperLimit},
                 {-30.0f, 30.0f, p2RevoluteJoint::e_inactiveLimit}};
    for (const Case& c : cases)
    {
        p2TestWorld scene;
        p2BodyDef groundDef;
        p2Body* ground = scene.world.CreateBody(&groundDef);
        p2Body* bob = scene.Circle(p2_dynamicBody, p2Vec2(2.0f, 0.0f), 0.25f);
        p2RevoluteJointDef def;
        def.Initialize(ground, bob, p2Vec2());
        def.enableLimit = true;
        def.lowerAngle = c.lower * 0.017453292f;
        def.upperAngle = c.upper * 0.017453292f;
        p2RevoluteJoint* joint = static_cast<p2RevoluteJoint*>(scene.world.CreateJoint(&def));
        scene.Step();
        EXPECT_EQ(joint->GetLimitState(), c.state) << c.lower << ".." << c.upper;
    }
}

TEST_F(p2JointTest, WheelWithoutSpringOrMotorStartsEachStepFromZero)
{
    struct Case
    {
        bool motor;
        bool carried;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases)
    {
        p2TestWorld scene;
        p2BodyDef groundDef;
        p2Body* ground = scene.world.CreateBody(&groundDef);
        p2Body* wheel = scene.Circle(p2_dynamicBody, p2Vec2(0.0f, 2.0f), 0.5f);
        p2WheelJointDef def;
        // The wheel may slide along x, so the joint's line constraint is what carries its weight
        // in y.
        def.Initialize(ground, wheel, wheel->GetPosition(), p2Vec2(1.0f, 0.0f));
        def.enableMotor = c.motor;
        def.maxMotorTorque = 10.0f;
        def.motorSpeed = 1.0f;
        p2WheelJoint* joint = static_cast<p2WheelJoint*>(scene.world.CreateJoint(&def));
        scene.Step();
        // The line holds the wheel up against gravity.
        ASSERT_GT(std::fabs(joint->m_impulse), 0.0f);
        EXPECT_NEAR(wheel->GetPosition().y, 2.0f, 1e-4f);

        p2Position positions[2] = {{ground->m_sweep.c, ground->m_sweep.a}, {wheel->m_sweep.c, wheel->m_sweep.a}};
        // Both velocities start at zero, so a y speed afterwards comes from impulses kept from the
        // step and applied by the set-up. Without the motor they are cleared, although the step
        // record allows warm starting.
        p2Velocity velocities[2] = {{p2Vec2(), 0.0f}, {p2Vec2(), 0.0f}};
        p2SolverData data;
        data.step = MakeStep(true);
        data.positions = positions;
        data.velocities = velocities;
        joint->m_indexA = 0;
        joint->m_indexB = 1;
        joint->InitVelocityConstraints(data);
        EXPECT_EQ(joint->m_impulse != 0.0f, c.carried);
        EXPECT_EQ(velocities[1].v.y != 0.0f, c.carried);
    }
}
}

namespace
{
// A pile of boxes stepped for two seconds; every body's pose after each step.
std::vector<float> PilePoses()
{
    p2TestWorld scene;
    MakeGround(scene);
    std::vector<p2Body*> boxes;
    // Positions cycle through x = -0.6, -0.3, 0, 0.3 and 0.6, each box 1.1 higher and turned 0.1
    // further than the last, so they land tilted and off centre.
    for (int i = 0; i < 30; ++i)
        boxes.push_back(scene.Box(p2_dynamicBody, p2Vec2(0.3f * (i % 5) - 0.6f, 1.0f + 1.1f * i), 0.5f, 0.5f, 1.0f, 0.1f * i));
    std::vector<float> poses;
    for (int step = 0; step < 120; ++step)
    {
        scene.Step();
        for (const p2Body* b : boxes)
        {
            poses.push_back(b->GetPosition().x);
            poses.push_back(b->GetPosition().y);
            poses.push_back(b->GetAngle());
        }
    }
    return poses;
}

TEST_F(p2WorldTest, StepsRepeatExactlyUnderEitherJobSetting)
{
    // Islands gathered into one batch share one stop of the position iterations; alone they match.
    p2_jobOptions.m_IslandSolverCostThreshold = 0;
    std::vector<float> reference = PilePoses();
    // The reference ran with the start setting, which is one of these two, so one pass checks that
    // a run repeats and the other that the setting changes nothing.
    for (bool multithreading : {false, true})
    {
        p2_jobOptions.useMultithreading = multithreading;
        std::vector<float> poses = PilePoses();
        ASSERT_EQ(poses.size(), reference.size());
        for (size_t i = 0; i < poses.size(); ++i)
            ASSERT_EQ(poses[i], reference[i]) << "multithreading " << multithreading << " at " << i;
    }
}

TEST_F(p2WorldTest, UserDisabledContactStaysOutOfTheSolve)
{
    p2TestWorld scene;
    MakeGround(scene);
    p2Body* box = RestingBox(scene, 0.0f);
    scene.Step();
    p2Contact* contact = scene.world.GetContactList();
    ASSERT_NE(contact, nullptr);
    // Clearing the enabled flag turns the contact off now; the user flag keeps later updates from
    // turning it on again.
    contact->m_flags |= p2Contact::e_userDisabledFlag;
    contact->m_flags &= ~p2Contact::e_enabledFlag;
    // In 20 steps free fall covers about 0.57, which takes the centre from 0.515 to below 0.
    for (int i = 0; i < 20; ++i)
    {
        scene.Step();
        ASSERT_EQ(scene.world.GetContactList(), contact) << i;
        ASSERT_FALSE(contact->IsEnabled()) << i;
    }
    // Nothing holds the box up any more.
    EXPECT_LT(box->GetPosition().y, 0.0f);
}
}

namespace
{
TEST_F(p2WorldTest, DroppingAllContactsReportsTheTouchingOnesEnded)
{
    p2TestWorld scene;
    p2CountingListener listener;
    scene.world.SetContactListener(&listener);
    MakeGround(scene);
    std::vector<p2Body*> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.push_back(RestingBox(scene, 2.0f * i));
    scene.Step();
    ASSERT_EQ(scene.world.GetContactCount(), 4);

    scene.world.m_contactManager.DestroyAllContacts();
    // EndContact is sent for contacts that are touching when they are destroyed. The four boxes
    // stand 2 apart, so each touches the ground and no other box.
    EXPECT_EQ(listener.ends, 4);
    EXPECT_EQ(scene.world.GetContactCount(), 0);
    EXPECT_EQ(scene.world.GetContactList(), nullptr);
    EXPECT_EQ(scene.world.m_contactManager.m_broadPhase.GetMoveCount(), 0);
    for (const p2Body* b : boxes)
        EXPECT_EQ(b->m_contactList, nullptr);
}

TEST_F(p2WorldTest, DeactivatedBodyLeavesTheBroadPhaseAndComesBack)
{
    p2TestWorld scene;
    MakeGround(scene);
    p2Body* box = RestingBox(scene, 0.0f);
    scene.Step();
    const p2BroadPhase& broadPhase = scene.world.m_contactManager.m_broadPhase;
    ASSERT_EQ(broadPhase.GetProxyCount(), 2);
    ASSERT_EQ(scene.world.GetContactCount(), 1);

    box->SetActive(false);
    // One proxy per fixture, so the ground's is left. The box's proxy and its contact both go at
    // once, without a step.
    EXPECT_EQ(broadPhase.GetProxyCount(), 1);
    EXPECT_EQ(scene.world.GetContactCount(), 0);
    scene.Step(10);
    EXPECT_EQ(box->GetPosition().y, 0.515f);

    box->SetActive(true);
    EXPECT_EQ(broadPhase.GetProxyCount(), 2);
    scene.Step();
    EXPECT_EQ(scene.world.GetContactCount(), 1);
}

TEST_F(p2WorldTest, JointWithoutCollideConnectedRemovesTheContactOfItsBodies)
{
    p2TestWorld scene(p2Vec2(0.0f, 0.0f));
    p2Body* a = scene.Box(p2_dynamicBody, p2Vec2(0.0f, 0.0f), 0.5f, 0.5f);
    p2Body* b = scene.Box(p2_dynamicBody, p2Vec2(0.9f, 0.0f), 0.5f, 0.5f);
    scene.Step();
    ASSERT_EQ(scene.world.GetContactCount(), 1);

    // The order of the cases matters: the first leans on the contact made by the step above, which
    // the second removes.
    struct Case
    {
        bool collideConnected;
        int contacts;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases)
    {
        p2RevoluteJointDef def;
        def.Initialize(a, b, p2Vec2(0.45f, 0.0f));
        def.collideConnected = c.collideConnected;
        p2Joint* joint = scene.world.CreateJoint(&def);
        scene.Step();
        EXPECT_EQ(scene.world.GetContactCount(), c.contacts) << c.collideConnected;
        EXPECT_EQ(a->ShouldCollide(b), c.collideConnected);
        scene.world.DestroyJoint(joint);
        EXPECT_TRUE(a->ShouldCollide(b));
    }
}
}
