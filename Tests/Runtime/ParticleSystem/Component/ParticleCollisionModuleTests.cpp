/*
 * Runs the collision module on a few hand-placed particles, against a plane transform or a fake
 * raycast interface, and checks the positions, velocities, ages and events that result. A test
 * builds a system with NewMovingParticles, sets the module's fields, creates the update data and,
 * where planes or the cache are needed, calls PrepareCollision before Step runs the module's
 * Update. The raycast interface is global state: the fixture remembers it in SetUp and puts it
 * back in TearDown, so a test can install its own. One test stands apart and reads old serialized
 * data into a module.
 */
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/IRaycast.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/ParticleSystem/Modules/CollisionModuleTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleFrameTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"

namespace
{
// Sweeps each real entry as a sphere at the plane y = 0 from above; a sweep that starts inside it
// reports the normal reversed, as the physics engine does.
class PlaneSweepRaycast : public IRaycast
{
public:
    // The other queries report nothing, so a world collision seen by a test came from
    // FindParticleCollisions.
    bool Raycast(int32_t, const Ray&, int32_t, int32_t, RaycastHit&, float) override { return false; }
    void RaycastAll(int32_t, const Ray&, int32_t, int32_t, dynamic_array<RaycastHit>&, float) override {}
    GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }
    void FindParticleCollisions(int32_t, const float[4], const dynamic_array<ParticleBlock2D>& blocks, int end,
                                const ParticleCollisionSettings2D&, dynamic_array<ParticleCollisionEvent2D>& events,
                                dynamic_array<ParticleForce3D>&) override
    {
        ++calls;
        for (const ParticleBlock2D& block : blocks)
            for (int l = 0; l < 4; ++l)
            {
                // A block has four lanes; a lane whose index is at or past the end is padding and
                // is neither swept nor recorded.
                if (block.index[l] >= end)
                    continue;
                // Noted before the hit test, so the list holds the swept particles whether they
                // hit or not. The window test relies on this, as its particles stay far above the
                // plane.
                queried.push_back(block.index[l]);
                const Vector3f start(block.startX[l], block.startY[l], block.startZ[l]);
                const Vector3f finish(block.endX[l], block.endY[l], block.endZ[l]);
                const float r = block.radius[l];
                const bool inside = start.y < r;
                // A sphere that starts clear of the plane and ends with its centre more than a
                // radius above it has not touched; ending at exactly one radius counts as a hit.
                if (!inside && finish.y > r)
                    continue;
                const Vector3f moved = finish - start;
                // Fraction of the sweep at which the centre is one radius above the plane: from 1
                // to 0 with radius 0.5 it is 0.5. A sweep that starts inside hits at once, at 0.
                const float t = inside ? 0.0f : (start.y - r) / (start.y - finish.y);
                const Vector3f normal(0.0f, inside ? -1.0f : 1.0f, 0.0f);
                // 77 and 78 are marker ids, which the last test expects back as the hit and
                // collider instance ids.
                events.push_back(ParticleCollisionEvent2D{block.index[l], start, Normalize(moved), normal,
                                                          start + moved * t, 77, 78});
            }
    }
    int calls = 0;
    std::vector<int32_t> queried;
};

class ParticleCollisionModuleTest : public ParticleFrameTest
{
protected:
    void SetUp() override
    {
        ParticleFrameTest::SetUp();
        m_Previous = GetIRaycast();
    }
    void TearDown() override
    {
        // Put back before the base class tears down: the fakes are locals of the test bodies and
        // are already destroyed here, so the global pointer must not be used again.
        SetIRaycast(m_Previous);
        ParticleFrameTest::TearDown();
    }

    // A world-space system of count size-1 particles at (0, height, 0) moving at velocity.
    static ParticleSystem& NewMovingParticles(size_t count, float height, const Vector3f& velocity, float age = 30.0f)
    {
        ParticleSystem& system = NewEmitter("Drops");
        system.GetReadOnlyState().moveWithTransform = kSimulationSpaceWorld;
        ParticleStorage& p = system.GetParticles();
        // The capacity has three entries to spare for work in groups of four, while resize keeps
        // the count exact.
        p.reserve(count + 3);
        p.resize(count);
        for (size_t k = 0; k < count; ++k)
        {
            for (int c = 0; c < 3; ++c)
            {
                p.position[c][k] = c == 1 ? height : 0.0f;
                p.velocity[c][k] = velocity[c];
                p.animatedVelocity[c][k] = 0.0f;
            }
            p.startSize[0][k] = 1.0f;
            // Age is in percent of the lifetime, whose inverse of 0.2 below means five seconds.
            p.agePercent[k] = age;
            p.invStartLifetime[k] = 0.2f;
            p.randomSeed[k] = 11u + uint32_t(k);
        }
        return system;
    }

    static Transform& NewFloor()
    {
        return *CreateGameObject("Floor", "Transform", nullptr).QueryComponent<Transform>();
    }

    static void Step(ParticleSystem& system, ParticleSystemUpdateData& data, float dt = 0.02f)
    {
        // Update takes the time step as four values, all equal here. Since no other module runs, a
        // change in position, velocity or age comes from the collision alone.
        const float steps[4] = {dt, dt, dt, dt};
        system.GetModules().collision.Update(data, system.GetParticles(), 0, system.GetParticles().count(), steps);
    }

    IRaycast* m_Previous = nullptr;
    InstanceIDReferenceHooks m_References;
};

// Version 2 data of the world type: the fields up to the radius scale.
struct OldCollision
{
    bool enabled = true;
    int32_t type = 1;
    int32_t collisionMode = 0;
    float radiusScale = 0.7f;
    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Marks the data as version 2, so that the converting read treats it as old.
        transfer.SetVersion(2);
        transfer.Transfer(enabled, "enabled");
        // Pads after the one-byte bool so that the integers that follow start on a four-byte
        // boundary.
        transfer.Align();
        transfer.Transfer(type, "type");
        transfer.Transfer(collisionMode, "collisionMode");
        transfer.Transfer(radiusScale, "radiusScale");
    }
};

float Y(const ParticleFloatArray* a, size_t k = 0)
{
    // Particle arrays are indexed by axis first and by particle second; axis 1 is y.
    return a[1][k];
}
} // namespace

// Radius 0.5 at 0.4 above the plane: moving down it is put back 0.6 above, moving up at 2; moving
// up already it is left alone.
TEST_F(ParticleCollisionModuleTest, PlaneBouncesOnlyParticlesMovingIntoIt)
{
    const struct
    {
        float vy;
        float y;
        // The sphere is 0.1 too deep at 0.4, and the bounce mirrors it about the contact height:
        // 0.5 + 0.1 = 0.6. A particle at rest counts as not moving into the plane and stays where
        // it is.
        float endVy;
    } cases[] = {{-2.0f, 0.6f, 2.0f}, {2.0f, 0.4f, 2.0f}, {0.0f, 0.4f, 0.0f}};
    Transform& floor = NewFloor();
    for (const auto& c : cases)
    {
        ParticleSystem& system = NewMovingParticles(1, 0.4f, Vector3f(0.0f, c.vy, 0.0f));
        CollisionModule& collision = system.GetModules().collision;
        collision.SetEnabled(true);
        collision.planes[0] = PPtr<Transform>(&floor);
        ParticleSystemUpdateData data(system, 0.02f);
        // Gathers the plane transforms into the update data, which both the direct search and Step
        // below read.
        collision.PrepareCollision(data);
        ASSERT_EQ(1u, data.collisionPlaneCount);
        dynamic_array<ParticleCollisionRecord> hits(kMemTempAlloc);
        // Calls the search on its own to see its raw records. It leaves the particle as it was, so
        // Step afterwards starts from the same state.
        CollisionModule::FindPlaneCollisions(hits, data, system.GetParticles(),
                                             ParticleCollisionParameters{nullptr, nullptr, nullptr, 0.0f, 0.0f, 0.5f,
                                                                         nullptr, nullptr, nullptr, -1, 0.5f, {}},
                                             0, 1);
        ASSERT_EQ(c.vy < 0.0f ? 1u : 0u, hits.size()) << c.vy;
        if (!hits.empty())
        {
            // The recorded point is the sphere's centre at contact, one radius above the plane,
            // and not the spot on the plane.
            EXPECT_FLOAT_EQ(0.5f, hits[0].point.y);
        }
        Step(system, data);
        EXPECT_FLOAT_EQ(c.y, Y(system.GetParticles().position)) << c.vy;
        EXPECT_FLOAT_EQ(c.endVy, Y(system.GetParticles().velocity)) << c.vy;
    }
}

// Half the lifetime per hit: 30 % becomes 80 %, the next hit kills, and that killing hit still
// feeds the collision sub-emitter.
TEST_F(ParticleCollisionModuleTest, LifetimeLossAgesAndAKillingHitStillEmits)
{
    Transform& floor = NewFloor();
    ParticleSystem& system = NewMovingParticles(1, 0.4f, Vector3f(0.0f, -2.0f, 0.0f));
    CollisionModule& collision = system.GetModules().collision;
    collision.SetEnabled(true);
    collision.planes[0] = PPtr<Transform>(&floor);
    collision.m_EnergyLossOnCollision.Reset(kMinMaxCurveScalar, 0.5f);
    ParticleSystem& child = NewEmitter("Splash");
    ParticleSystemEmissionData& emission = child.GetModules().emission.m_Data;
    // A single burst of three with probability 1 makes each hit add exactly three particles to the
    // child.
    emission.m_BurstCount = 1;
    emission.m_Bursts[0].countCurve.Reset(kMinMaxCurveScalar, 3.0f);
    emission.m_Bursts[0].probability = 1.0f;
    child.Play();
    // The second hit would give 80 + 50 = 130, but the age is capped just past 100, enough to
    // count as dead.
    const float expected[2] = {80.0f, 100.00001f};
    for (int hit = 0; hit < 2; ++hit)
    {
        ParticleStorage& p = system.GetParticles();
        // The first hit leaves the particle at 0.6 and moving up, where it could not collide
        // again, so each round puts it back.
        p.position[1][0] = 0.4f;
        p.velocity[1][0] = -2.0f;
        ParticleSystemUpdateData data(system, 0.02f);
        collision.PrepareCollision(data);
        data.AllocateSubEmitters(1);
        data.subEmitters[0] = ParticleSystemSubEmitterEntry{0, 1.0f, &child, nullptr};
        // The per-type tables point into the one allocated array; the collision type gets its
        // single entry, so the allocation has to come first.
        data.subEmitterTypeStarts[kSubEmitterCollision] = data.subEmitters;
        data.subEmitterTypeCounts[kSubEmitterCollision] = 1;
        // Taken anew for each hit, because the child keeps the particles of the previous one.
        const size_t before = child.GetParticleCount();
        Step(system, data);
        EXPECT_FLOAT_EQ(expected[hit], p.agePercent[0]) << hit;
        EXPECT_EQ(before + 3, child.GetParticleCount()) << hit;
    }
}

TEST_F(ParticleCollisionModuleTest, OldWorldDataReadsTheSmallRadiusScale)
{
    const struct
    {
        int32_t collisionMode;
        // Mode 0 ends up with 0.01 although the data holds 0.7; mode 1 keeps the stored value.
        float radiusScale;
    } cases[] = {{0, 0.01f}, {1, 0.7f}};
    for (const auto& c : cases)
    {
        OldCollision old;
        old.collisionMode = c.collisionMode;
        TypeTree tree;
        // The type tree is generated from the old struct, so it describes exactly the fields that
        // WriteStream puts out.
        GenerateTree(old, tree);
        CollisionModule module;
        ASSERT_TRUE(ReadConverting(tree, WriteStream(old), module));
        EXPECT_EQ(c.radiusScale, module.radiusScale) << c.collisionMode;
    }
}

// A window of 8 over 20 particles saved at 16 sweeps [16, 20) and moves on to 24, which the next call
// wraps back to 0; the other particles go through the cache only.
TEST_F(ParticleCollisionModuleTest, QueryWindowWrapsAndOthersUseTheCache)
{
    PlaneSweepRaycast raycast;
    SetIRaycast(&raycast);
    ParticleSystem& system = NewMovingParticles(20, 3.0f, Vector3f(0.0f, -1.0f, 0.0f));
    CollisionModule& collision = system.GetModules().collision;
    collision.SetEnabled(true);
    collision.type = 1;
    collision.quality = 1;
    ParticleSystemUpdateData data(system, 0.02f);
    collision.PrepareCollision(data);
    ASSERT_NE(nullptr, collision.GetCollisionCache());
    ParticleSystemState& state = system.GetState();
    // The window [16, 24) is cut at 20 particles, so four sweeps are spent and a budget of 4
    // remains, yet the start advances by the full 8.
    state.raycastBudget = 8;
    state.collisionQueryStart = 16;
    Step(system, data);
    EXPECT_EQ((std::vector<int32_t>{16, 17, 18, 19}), raycast.queried);
    EXPECT_EQ(24u, state.collisionQueryStart);
    EXPECT_EQ(4u, state.raycastBudget);
    raycast.queried.clear();
    // Refilled by hand, since the first call left 4 and the second is to cover a full window of 8
    // again.
    state.raycastBudget = 8;
    Step(system, data);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}), raycast.queried);
}

// Without a 3D raycast interface world collisions find nothing; the sweep that starts inside the
// surface brings the reversed normal into the record and the particle is pushed down, not up.
TEST_F(ParticleCollisionModuleTest, WorldQueriesNeedTheRaycastInterface)
{
    // With size 1 the radius is 0.5, so a start at height 0.2 already lies inside the surface.
    ParticleSystem& system = NewMovingParticles(1, 0.2f, Vector3f(0.0f, -2.0f, 0.0f));
    CollisionModule& collision = system.GetModules().collision;
    collision.SetEnabled(true);
    collision.type = 1;
    // With messages on, the hit is also kept in the particles' collisionEvents, where the normal
    // and ids are read below.
    collision.collisionMessages = true;
    system.GetState().raycastBudget = 4;
    SetIRaycast(nullptr);
    {
        ParticleSystemUpdateData data(system, 0.02f);
        Step(system, data);
        // The unchanged velocity shows that no collision was applied, and it leaves the second
        // pass the same downward motion.
        EXPECT_FLOAT_EQ(-2.0f, Y(system.GetParticles().velocity));
    }
    PlaneSweepRaycast raycast;
    SetIRaycast(&raycast);
    ParticleSystemUpdateData data(system, 0.02f);
    Step(system, data);
    EXPECT_EQ(1, raycast.calls);
    ASSERT_EQ(1u, system.GetParticles().collisionEvents.size());
    const ParticleCollisionEvent& event = system.GetParticles().collisionEvents[0];
    // The normal arrives as the sweep reported it, pointing down, and is not turned back towards
    // the particle's side.
    EXPECT_EQ(-1.0f, event.normal.y);
    EXPECT_EQ(77, event.hitInstanceID);
    EXPECT_EQ(78, event.colliderInstanceID);
}
