/*
 * Checks how swept particles meet 2D colliders: which shape a particle hits, where and with what
 * normal, and which bodies get a push of what strength. The tests lay out boxes, pack a
 * start-to-end move into a block of four entries and mostly hand it to the query through Find.
 * Some run a FindParticleCollisions object themselves, because they also need its candidate list.
 * Events and forces come back in separate arrays, and a gathered force reaches a body only through
 * ApplyParticleForces. Playing mode is shared state that tests switch on and TearDown switches
 * off.
 */
#include <climits>
#include <cmath>
#include "Modules/Physics2D/FindParticleCollisions.h"
#include "Runtime/BaseClasses/ParticleCollision2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"

namespace
{
const float kDuration = 0.02f;
// The first entry carries the step length: the speed case in ForceFactorsMultiply expects the
// length of the move divided by 0.02. A particle in entry 2 of a block is found with this same
// array, so the zeros do not switch off the block's other entries.
const float kTiming[4] = {kDuration, 0.0f, 0.0f, 0.0f};

class ParticleCollisions2D : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        NoGravity();
    }
    void TearDown() override
    {
        SetIsPlaying(false);
        Physics2DTest::TearDown();
    }

    // A collider without a Rigidbody2D. Events on such a box name the box itself as receiver,
    // while events on a NewBodyBox name the body, so the choice of helper decides what
    // receiverInstanceID holds and whether a push is possible.
    BoxCollider2D& NewBox(const char* name, const Vector2f& position, const Vector2f& size)
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(position.x, position.y, 0.0f));
        AddComponent(gameObject, &TypeRecords::BoxCollider2D, nullptr, nullptr);
        BoxCollider2D& box = *gameObject.QueryComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }

    // The box keeps its default size. Expected contacts put its faces half a unit from the centre,
    // such as x near -0.5 in OnlyPlayingDynamicBodiesArePushed, so another default would shift
    // those numbers.
    BoxCollider2D& NewBodyBox(const char* name, const Vector2f& position, int32_t bodyType)
    {
        Rigidbody2D& body = NewBody(name, position, bodyType);
        AddComponent(body.GetGameObject(), &TypeRecords::BoxCollider2D, nullptr, nullptr);
        return *body.GetGameObject().QueryComponent<BoxCollider2D>();
    }

    // A mask of -1 has all bits set, and with the three factors off a push is exactly as long as
    // colliderForce. That is zero until a test sets it, so a test that expects forces must give it
    // a value.
    static ParticleCollisionSettings2D Settings(int maxShapes = 8)
    {
        ParticleCollisionSettings2D settings;
        settings.layerMask = -1;
        settings.maxCollisionShapes = maxShapes;
        settings.colliderForce = 0.0f;
        settings.collidesWithDynamic = true;
        settings.multiplyColliderForceByParticleSize = false;
        settings.multiplyColliderForceByParticleSpeed = false;
        settings.multiplyColliderForceByCollisionAngle = false;
        return settings;
    }

    // One particle (index 0) and three fillers repeating it.
    static ParticleBlock2D OneParticle(const Vector2f& start, const Vector2f& end, float radius, float z = 0.0f)
    {
        ParticleBlock2D block;
        for (int i = 0; i < 4; ++i)
        {
            // An entry is real only if its index is below the particle count passed with the
            // block. With the default count of 1, index 0 is tested and the three entries with
            // index 1 are passed over, although they hold the same path.
            block.index[i] = i == 0 ? 0 : 1;
            block.startX[i] = start.x;
            block.startY[i] = start.y;
            block.startZ[i] = z;
            block.endX[i] = end.x;
            block.endY[i] = end.y;
            block.endZ[i] = z;
            block.radius[i] = radius;
        }
        return block;
    }

    void Find(const ParticleBlock2D& block, const ParticleCollisionSettings2D& settings, int particleCount = 1)
    {
        dynamic_array<ParticleBlock2D> blocks(kMemTempAlloc);
        blocks.push_back(block);
        // Both arrays are fixture members and tests call Find in loops. Emptying them first keeps
        // the results of earlier cases out of the counts checked after a call.
        m_Events.clear();
        m_Forces.clear();
        // The particle system's road in: the module interface.
        GetIPhysics2D()->FindParticleCollisions(0, kTiming, blocks, particleCount, settings, m_Events, m_Forces);
    }

    dynamic_array<ParticleCollisionEvent2D> m_Events{kMemTempAlloc};
    dynamic_array<ParticleForce2D> m_Forces{kMemTempAlloc};
};

TEST_F(ParticleCollisions2D, SweepHitsTheFirstFaceItReaches)
{
    BoxCollider2D& box = NewBox("Wall", Vector2f(0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    Find(OneParticle(Vector2f(-3.0f, 0.25f), Vector2f(3.0f, 0.25f), 0.1f, 4.0f), Settings());
    ASSERT_EQ(1u, m_Events.size());
    const ParticleCollisionEvent2D& event = m_Events[0];
    EXPECT_EQ(0, event.particleIndex);
    EXPECT_EQ(Vector3f(-3.0f, 0.25f, 4.0f), event.position);
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), event.direction);
    EXPECT_NEAR(-1.0f, event.normal.x, 1e-5f);
    EXPECT_NEAR(0.0f, event.normal.y, 1e-5f);
    EXPECT_EQ(0.0f, event.normal.z);
    // Touching the face at x = -1 (with the polygon skin), within the solver's slop.
    EXPECT_GT(event.point.x, -1.11f);
    // The event's point is the particle's centre at contact, not a spot on the face: from x = -1,
    // going back by the radius of 0.1 gives about -1.1. The point of a force lies at the
    // particle's edge instead.
    EXPECT_LT(event.point.x, -1.09f);
    EXPECT_FLOAT_EQ(0.25f, event.point.y);
    // The sweep uses x and y only; the depth of 4 is carried over from the start of the path.
    EXPECT_EQ(4.0f, event.point.z);
    EXPECT_EQ(box.GetInstanceID(), event.colliderInstanceID);
    EXPECT_EQ(box.GetInstanceID(), event.receiverInstanceID);
    EXPECT_TRUE(m_Forces.empty());
}

TEST_F(ParticleCollisions2D, NothingIsFoundWithoutShapesOrWithTinyParticles)
{
    NewBodyBox("Crate", Vector2f(0.0f, 0.0f), kBodyDynamic);
    // With a dynamic box, playing mode and a force of 5, a hit must yield a force as well as an
    // event, so a count of zero comes from the shape limit or the radius. The radius has to be
    // above 0.0001: that value itself finds nothing, while 0.0002 hits.
    SetIsPlaying(true);
    struct Case
    {
        int maxShapes;
        float radius;
        bool hit;
    } cases[] = {{0, 0.1f, false}, {-5, 0.1f, false}, {1, 1e-4f, false}, {1, 5e-5f, false}, {1, 2e-4f, true}};
    // Find only gathers forces and no simulation step runs between the cases, so the crate is in
    // the same place for all of them.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.maxShapes << " " << c.radius);
        ParticleCollisionSettings2D settings = Settings(c.maxShapes);
        settings.colliderForce = 5.0f;
        Find(OneParticle(Vector2f(-3.0f, 0.0f), Vector2f(3.0f, 0.0f), c.radius), settings);
        EXPECT_EQ(c.hit ? 1u : 0u, m_Events.size());
        EXPECT_EQ(c.hit ? 1u : 0u, m_Forces.size());
    }
}

// Starting inside, the hit is at t = 0: the point is the start itself, moved out along the normal by the
// push-out of one call, never more than the largest linear correction.
TEST_F(ParticleCollisions2D, ParticleStartingInsideIsPushedOutAtTheStart)
{
    // The box reaches from -5 to 5, so (0.5, 3) is 2 below the top and 4.5 from the right side;
    // the nearest face gives the normal. With the skin of 0.01, the radius of 0.1 and the slop of
    // 0.005, the push would be 0.2 × (2 + 0.01 + 0.1 - 0.005) = 0.421, which the cap cuts to 0.2.
    // At (4.9, 0) the depth is 0.1 and the push 0.2 × 0.205 = 0.041, below the cap.
    NewBox("Block", Vector2f(0.0f, 0.0f), Vector2f(10.0f, 10.0f));
    struct Case
    {
        Vector2f start;
        float push;
        Vector2f normal;
    } cases[] = {
        // Deep inside, near the top face: the push is capped.
        {Vector2f(0.5f, 3.0f), 0.2f, Vector2f(0.0f, 1.0f)},
        // Just inside the right face: (separation + slop) × baumgarte.
        {Vector2f(4.9f, 0.0f), 0.2f * (0.1f + 0.01f + 0.1f - 0.005f), Vector2f(1.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start.x);
        // Moving deeper in: any t above 0 would land elsewhere.
        Find(OneParticle(c.start, Vector2f(0.0f, 0.0f), 0.1f), Settings());
        ASSERT_EQ(1u, m_Events.size());
        const ParticleCollisionEvent2D& event = m_Events[0];
        EXPECT_NEAR(c.normal.x, event.normal.x, 1e-5f);
        EXPECT_NEAR(c.normal.y, event.normal.y, 1e-5f);
        const float dx = event.point.x - c.start.x;
        const float dy = event.point.y - c.start.y;
        EXPECT_NEAR(c.push * c.normal.x, dx, 1e-4f);
        EXPECT_NEAR(c.push * c.normal.y, dy, 1e-4f);
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), 0.2f + 1e-6f);
    }
}

TEST_F(ParticleCollisions2D, OnlyPlayingDynamicBodiesArePushed)
{
    struct Case
    {
        int32_t bodyType;
        bool playing;
        bool pushed;
    } cases[] = {{kBodyDynamic, true, true},
                 {kBodyDynamic, false, false},
                 {kBodyKinematic, true, false},
                 {kBodyKinematic, false, false},
                 {kBodyStatic, true, false}};
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(index);
        // Boxes of earlier cases stay in the scene, so each case gets its own row, 10 units above
        // the last, and a path that meets just its own box.
        const float y = 10.0f * static_cast<float>(index++);
        BoxCollider2D& box = NewBodyBox("Target", Vector2f(0.0f, y), c.bodyType);
        SetIsPlaying(c.playing);
        ParticleCollisionSettings2D settings = Settings();
        settings.colliderForce = 3.0f;
        Find(OneParticle(Vector2f(-2.0f, y + 0.25f), Vector2f(2.0f, y + 0.25f), 0.1f), settings);
        ASSERT_EQ(1u, m_Events.size());
        Rigidbody2D* rigidbody = box.GetAttachedRigidbody(false);
        ASSERT_NE(nullptr, rigidbody);
        // The event names the body as receiver whatever its type; type and playing mode decide
        // about the force alone.
        EXPECT_EQ(rigidbody->GetInstanceID(), m_Events[0].receiverInstanceID);
        ASSERT_EQ(c.pushed ? 1u : 0u, m_Forces.size());
        if (!c.pushed)
            continue;
        const ParticleForce2D& push = m_Forces[0];
        EXPECT_EQ(rigidbody, push.rigidbody);
        EXPECT_FLOAT_EQ(3.0f, push.force.x);
        EXPECT_EQ(0.0f, push.force.y);
        // At the particle's edge on the face, a quarter above the centre.
        EXPECT_NEAR(-0.5f, push.point.x, 0.01f);
        EXPECT_FLOAT_EQ(y + 0.25f, push.point.y);

        p2Body* body = rigidbody->GetBody();
        // Put to sleep first, so that IsAwake afterwards shows that applying the force woke the
        // body.
        body->SetAwake(false);
        Manager().ApplyParticleForces(m_Forces);
        EXPECT_TRUE(body->IsAwake());
        // Torque is rx × Fy - ry × Fx. With the push point at (-0.5, 0.25) from the centre and a
        // force of (3, 0), that is 0 - 0.25 × 3 = -0.75.
        EXPECT_FLOAT_EQ(3.0f, body->m_force.x);
        EXPECT_EQ(0.0f, body->m_force.y);
        // Pushed right a quarter above the centre: turns clockwise.
        EXPECT_NEAR(-0.75f, body->m_torque, 1e-4f);
    }
}

TEST_F(ParticleCollisions2D, ForceFactorsMultiply)
{
    NewBodyBox("Target", Vector2f(0.0f, 0.0f), kBodyDynamic);
    SetIsPlaying(true);
    struct Case
    {
        bool angle, speed, size;
        float expected;
    } cases[] = {
        {false, false, false, 2.0f},
        // 45 degrees onto the face: cos = 0.7071.
        {true, false, false, 2.0f * 0.70710677f},
        // |(1, -1)| / 0.02 s.
        {false, true, false, 2.0f * 70.710678f},
        {false, false, true, 2.0f * 3.14159265f * 0.01f},
    };
    // Each case turns on at most one factor, so the result is the base force of 2 times that
    // factor. The size factor is the area of a disc of radius 0.1, π × 0.01 = 0.0314, which gives
    // 0.0628. Expected values run from there up to about 141, hence a tolerance relative to the
    // value.
    for (const Case& c : cases)
    {
        ParticleCollisionSettings2D settings = Settings();
        settings.colliderForce = 2.0f;
        settings.multiplyColliderForceByCollisionAngle = c.angle;
        settings.multiplyColliderForceByParticleSpeed = c.speed;
        settings.multiplyColliderForceByParticleSize = c.size;
        // Down and right onto the top face.
        Find(OneParticle(Vector2f(-0.3f, 1.2f), Vector2f(0.7f, 0.2f), 0.1f), settings);
        // The centre is at about y = 0.6 on contact, where x is 0.3. That is short of the box's
        // right edge at 0.5, so the top face is hit and not a corner.
        ASSERT_EQ(1u, m_Forces.size());
        const Vector3f& force = m_Forces[0].force;
        EXPECT_NEAR(c.expected, std::sqrt(force.x * force.x + force.y * force.y), 1e-3f * c.expected);
        // The push follows the particle's motion along (1, -1). A push along the face normal would
        // leave x at zero.
        EXPECT_NEAR(force.x, -force.y, 1e-5f);
    }
}

TEST_F(ParticleCollisions2D, CandidatesAreFilteredAndCapped)
{
    // All four boxes lie on the path along y = 0 and are reached in the order Zone, Near, Loose,
    // Far. Dropping one kind after another moves the hit on to the next box, and a trigger let
    // through by mistake would be reported first.
    BoxCollider2D& near = NewBox("Near", Vector2f(-2.0f, 0.0f), Vector2f(1.0f, 1.0f));
    BoxCollider2D& far = NewBox("Far", Vector2f(2.0f, 0.0f), Vector2f(1.0f, 1.0f));
    BoxCollider2D& dynamic = NewBodyBox("Loose", Vector2f(0.0f, 0.0f), kBodyDynamic);
    BoxCollider2D& trigger = NewBox("Zone", Vector2f(-4.0f, 0.0f), Vector2f(1.0f, 1.0f));
    trigger.SetIsTrigger(true);
    near.GetGameObject().SetLayer(3);
    const ParticleBlock2D block = OneParticle(Vector2f(-6.0f, 0.0f), Vector2f(6.0f, 0.0f), 0.1f);

    struct Case
    {
        const char* name;
        int layerMask;
        bool dynamic;
        // An id of 0 stands for no event.
        int32_t hit;
    } cases[] = {{"everything", -1, true, near.GetInstanceID()},
                 {"near's layer masked out", ~(1 << 3), true, dynamic.GetInstanceID()},
                 {"and no dynamic bodies", ~(1 << 3), false, far.GetInstanceID()},
                 {"nothing", 0, true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleCollisionSettings2D settings = Settings();
        settings.layerMask = c.layerMask;
        settings.collidesWithDynamic = c.dynamic;
        Find(block, settings);
        ASSERT_EQ(c.hit != 0 ? 1u : 0u, m_Events.size());
        if (c.hit != 0)
        {
            EXPECT_EQ(c.hit, m_Events[0].colliderInstanceID);
        }
    }

    // The query stops at the cap: of three solid boxes only one is a candidate.
    p2World* world = DefaultScene().GetWorld();
    // Whichever solid box the query meets first takes the single slot. All three lie on the path,
    // so one event follows in any case and the check needs no fixed order.
    FindParticleCollisions capped(1, Settings(1));
    dynamic_array<ParticleCollisionEvent2D> events(kMemTempAlloc);
    dynamic_array<ParticleForce2D> forces(kMemTempAlloc);
    capped.Run(world, kDuration, &block, 1, &events, &forces);
    EXPECT_EQ(1u, capped.GetCandidates().size());
    EXPECT_EQ(1u, events.size());
}

// Two boxes on the same spot are reached at the same t: the one the broad phase reported last wins.
TEST_F(ParticleCollisions2D, LaterCandidateWinsATie)
{
    NewBox("First", Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f));
    NewBox("Second", Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f));
    const ParticleBlock2D block = OneParticle(Vector2f(-3.0f, 0.0f), Vector2f(3.0f, 0.0f), 0.1f);
    FindParticleCollisions query(1, Settings());
    dynamic_array<ParticleCollisionEvent2D> events(kMemTempAlloc);
    dynamic_array<ParticleForce2D> forces(kMemTempAlloc);
    query.Run(DefaultScene().GetWorld(), kDuration, &block, 1, &events, &forces);
    ASSERT_EQ(2u, query.GetCandidates().size());
    ASSERT_EQ(1u, events.size());
    // The expected winner is read from the candidate list and not taken to be Second, because the
    // tie follows the order of the broad phase's reports, which need not be the order of creation.
    // With two candidates, index 1 is the last.
    const Collider2D* last = static_cast<const Collider2D*>(query.GetCandidates()[1].fixture->GetUserData());
    EXPECT_EQ(last->GetInstanceID(), events[0].colliderInstanceID);
}

// A stored maximum far above what the world holds reserves room for the world's proxies only.
TEST_F(ParticleCollisions2D, HugeShapeMaximumReservesOnlyWhatTheWorldHolds)
{
    NewBox("Wall", Vector2f(0.0f, 0.0f), Vector2f(1.0f, 1.0f));
    NewBox("Other", Vector2f(0.0f, 5.0f), Vector2f(1.0f, 1.0f));
    p2World* world = DefaultScene().GetWorld();
    const int proxies = world->m_contactManager.m_broadPhase.GetProxyCount();
    // One proxy per box, so the list may have room for two entries at most. Reserving by the
    // stored maximum would ask for about a billion entries at 1 << 30 and twice that at INT_MAX.
    ASSERT_EQ(2, proxies);
    for (int maxShapes : {INT_MAX, INT_MIN + 1, 1 << 30})
    {
        SCOPED_TRACE(maxShapes);
        FindParticleCollisions query(1, Settings(maxShapes));
        dynamic_array<ParticleCollisionEvent2D> events(kMemTempAlloc);
        dynamic_array<ParticleForce2D> forces(kMemTempAlloc);
        const ParticleBlock2D block = OneParticle(Vector2f(-3.0f, 0.0f), Vector2f(3.0f, 0.0f), 0.1f);
        query.Run(world, kDuration, &block, 1, &events, &forces);
        EXPECT_LE(query.GetCandidates().capacity(), static_cast<size_t>(proxies));
        // A negative maximum finds nothing, just as zero does. With the positive ones the path
        // hits Wall; Other, at y = 5, is well off it.
        EXPECT_EQ(maxShapes > 0 ? 1u : 0u, events.size());
    }
}

TEST_F(ParticleCollisions2D, FillersAndOtherScenesReportNothing)
{
    NewBox("Wall", Vector2f(0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    ParticleBlock2D block = OneParticle(Vector2f(-3.0f, 0.0f), Vector2f(3.0f, 0.0f), 0.1f);
    // Entry 2 is a second real particle, crossing lower down; 1 and 3 are fillers.
    block.index[1] = block.index[3] = 2;
    block.index[2] = 1;
    block.startY[2] = block.endY[2] = -0.5f;
    // The count has to be 2: the real entries hold index 0 and 1, and the fillers' index 2 is the
    // first one out of range. Real entries need not be neighbours in the block.
    Find(block, Settings(), 2);
    ASSERT_EQ(2u, m_Events.size());
    EXPECT_EQ(0, m_Events[0].particleIndex);
    EXPECT_EQ(1, m_Events[1].particleIndex);

    dynamic_array<ParticleBlock2D> blocks(kMemTempAlloc);
    blocks.push_back(block);
    m_Events.clear();
    // A scene number that matches no scene gives an empty result, although the same block has just
    // hit twice in scene 0.
    Manager().FindParticleCollisions(77, kTiming, blocks, 2, Settings(), m_Events, m_Forces);
    EXPECT_TRUE(m_Events.empty());
}

TEST_F(ParticleCollisions2D, InsideTestsTakeThePointOrTheSegment)
{
    BoxCollider2D& box = NewBox("Box", Vector2f(0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    BoxCollider2D& zone = NewBox("Zone", Vector2f(10.0f, 0.0f), Vector2f(2.0f, 2.0f));
    zone.SetIsTrigger(true);
    CircleCollider2D* circle = nullptr;
    {
        GameObject& gameObject = CreateGameObject("Ball", "Transform", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
        AddComponent(gameObject, &TypeRecords::CircleCollider2D, nullptr, nullptr);
        circle = gameObject.QueryComponent<CircleCollider2D>();
    }

    struct Case
    {
        Vector2f point, second;
        int32_t result;
    } cases[] = {{Vector2f(0.5f, 0.5f), Vector2f(0.5f, 0.5f), 1},   // inside the box, not moving
                 {Vector2f(-3.0f, 0.0f), Vector2f(3.0f, 0.0f), 1},  // crossing the box
                 {Vector2f(-3.0f, 0.0f), Vector2f(-2.0f, 0.0f), 0}, // short of it
                 {Vector2f(0.0f, 5.2f), Vector2f(0.0f, 5.2f), 1},   // inside the circle
                 {Vector2f(10.0f, 0.0f), Vector2f(10.0f, 0.0f), 0}}; // inside the trigger only
    dynamic_array<ParticleInsideBlock2D> blocks(kMemTempAlloc);
    const int count = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
    for (int b = 0; b * 4 < count; ++b)
    {
        ParticleInsideBlock2D block;
        for (int i = 0; i < 4; ++i)
        {
            // Five cases need two blocks. The second holds the last case and repeats it in its
            // other three entries, whose indices run on from 5 to 7; their results are not read
            // back.
            const Case& c = cases[b * 4 + i < count ? b * 4 + i : count - 1];
            block.particles.index[i] = b * 4 + i;
            block.particles.startX[i] = c.point.x;
            block.particles.startY[i] = c.point.y;
            block.particles.endX[i] = c.second.x;
            block.particles.endY[i] = c.second.y;
            block.particles.startZ[i] = block.particles.endZ[i] = 0.0f;
            block.particles.radius[i] = 0.1f;
            // Given a value before the call, so an entry the query leaves untouched reads as not
            // inside.
            block.result[i] = 0;
        }
        blocks.push_back(block);
    }
    // The null pointer is included in the count of 4, so the query has to step over it. The
    // trigger at x = 10 is listed too and must still leave the last case at 0.
    Collider2D* colliders[] = {&box, &zone, circle, nullptr};
    GetIPhysics2D()->TestParticlesInsideColliders(blocks, colliders, 4);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(cases[i].result, blocks[i / 4].result[i % 4]) << i;
}

TEST_F(ParticleCollisions2D, ForcesSkipBodiesThatAreNotDynamic)
{
    BoxCollider2D& kinematic = NewBodyBox("Mover", Vector2f(0.0f, 0.0f), kBodyKinematic);
    Rigidbody2D* rigidbody = kinematic.GetAttachedRigidbody(false);
    dynamic_array<ParticleForce2D> forces(kMemTempAlloc);
    // The line of this push misses the body's origin, so applying it would leave a torque of size
    // 1 as well as a force. The entry after it has no body at all and has to be passed over.
    forces.push_back({Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), rigidbody});
    forces.push_back({Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f), nullptr});
    Manager().ApplyParticleForces(forces);
    EXPECT_EQ(0.0f, rigidbody->GetBody()->m_force.x);
    EXPECT_EQ(0.0f, rigidbody->GetBody()->m_torque);
    EXPECT_TRUE(Manager().IsRigidbodyKinematic(rigidbody));
    EXPECT_FALSE(Manager().IsRigidbodyKinematic(nullptr));
}
}
