/*
 * Checks which particles a trigger module acts on while they are in a 2D collider, enter it or
 * leave it. SetUp builds one box and a system that refers to it, Place puts particles in or out of
 * the box, and Step runs the module over a range of them. Kills are read from the particles' ages,
 * callbacks from lists of particle indices. Whether a particle was inside in the step before
 * decides about enter and exit, so the order of moves and steps matters.
 */
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
const float kSteps[4] = {0.02f, 0.02f, 0.02f, 0.02f};

// A solid (non-trigger) box of 2 x 2 at the origin and a world-space system whose trigger names it.
class ParticleTrigger2DTest : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        NoGravity();
        GameObject& floor = CreateGameObject("Floor", "Transform", nullptr);
        AddComponent(floor, &TypeRecords::BoxCollider2D, nullptr, nullptr);
        BoxCollider2D& box = *floor.QueryComponent<BoxCollider2D>();
        box.SetSize(Vector2f(2.0f, 2.0f));
        // The box has to be solid, because the 2D inside test passes over trigger colliders.
        ASSERT_FALSE(box.GetIsTrigger());
        // Must exist before the system is created, to take the message logged about the renderer
        // that cannot be added.
        TestLogRecorder quiet;
        GameObject& gameObject = CreateGameObject("Sparks", "Transform", "ParticleSystem", nullptr);
        system = gameObject.QueryComponent<ParticleSystem>();
        system->GetReadOnlyState().moveWithTransform = kSimulationSpaceWorld;
        trigger().SetEnabled(true);
        // Leaves enter, exit or inside to be chosen by each test, so no other action on inside
        // particles mixes with the one under test.
        trigger().inside = kTriggerIgnore;
        // The reference names the box's transform: the collider comes from its game object.
        trigger().collisionShapes[2].SetInstanceID(floor.QueryComponent<Transform>()->GetInstanceID());
    }
    void TearDown() override
    {
        SetIsPlaying(false);
        Physics2DTest::TearDown();
    }

    // Goes through system, so it can be used only after SetUp has assigned that pointer.
    TriggerModule& trigger() { return system->GetModules().trigger; }
    // count particles at rest; bit i of insideMask puts particle i in the box, the others far right.
    ParticleStorage& Place(size_t count, uint32_t insideMask)
    {
        ParticleStorage& p = system->GetParticles();
        p.reserve(count + 4);
        p.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            p.position[0][i] = (insideMask >> i) & 1u ? 0.0f : 10.0f;
            p.position[1][i] = p.position[2][i] = 0.0f;
            for (int c = 0; c < 3; ++c)
                p.velocity[c][i] = p.animatedVelocity[c][i] = 0.0f;
            p.startSize[0][i] = 0.2f;
            p.agePercent[i] = 40.0f;
            p.invStartLifetime[i] = 1.0f;
            p.randomSeed[i] = uint32_t(i);
        }
        return p;
    }
    void Step(size_t begin, size_t end)
    {
        ParticleSystemUpdateData data(*system, 0.02f);
        trigger().Update(data, system->GetParticles(), begin, end, kSteps);
    }

    ParticleSystem* system = nullptr;
};

TEST_F(ParticleTrigger2DTest, InsideKillsSetTheAgeToExactlyTheEndOfLife)
{
    trigger().inside = kTriggerKill;
    // Bits 1, 2 and 4 are set: those particles end at exactly 100 and the others stay at 40.
    ParticleStorage& p = Place(6, 0b010110);
    Step(0, 6);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ((0b010110 >> i) & 1 ? 100.0f : 40.0f, p.agePercent[i]) << i;
}

TEST_F(ParticleTrigger2DTest, EnterReportsOnceUntilTheParticleHasBeenOutsideForAStep)
{
    trigger().enter = kTriggerCallback;
    ParticleStorage& p = Place(3, 0b001);
    const dynamic_array<uint32_t>& enters = p.triggerLists[kParticleTriggerEnter];
    Step(0, 3);
    ASSERT_EQ(1u, enters.size());
    EXPECT_EQ(0u, enters[0]);
    // The list is not emptied between steps, so its size counts the enters so far: 1 after the
    // first step, still 1 while the particle stays in and then while it is out, and 2 once it is
    // back.
    Step(0, 3);
    EXPECT_EQ(1u, enters.size());
    p.position[0][0] = 10.0f;
    Step(0, 3);
    EXPECT_EQ(1u, enters.size());
    p.position[0][0] = 0.0f;
    Step(0, 3);
    ASSERT_EQ(2u, enters.size());
    EXPECT_EQ(0u, enters[1]);
}

// The padding of the last group follows the range's own length, wherever it begins.
TEST_F(ParticleTrigger2DTest, RangesTestEveryRealParticleAndNoneBeyondTheirEnd)
{
    const struct
    {
        size_t begin, end;
    } ranges[] = {{3, 6}, {5, 7}};
    // All ten particles are in the box, so one tested outside the range would show up. The ranges
    // hold 3 and 2 particles, which leaves 1 and 2 padding entries in a group of four. Place sets
    // the ages back to 40, so kills of the first range do not reach the second.
    for (const auto& range : ranges)
    {
        trigger().inside = kTriggerCallback;
        ParticleStorage& p = Place(10, 0x3FF);
        Step(range.begin, range.end);
        const dynamic_array<uint32_t>& insides = p.triggerLists[kParticleTriggerInside];
        ASSERT_EQ(range.end - range.begin, insides.size()) << range.begin;
        for (size_t k = 0; k < insides.size(); ++k)
            EXPECT_EQ(range.begin + k, insides[k]) << range.begin;
        trigger().inside = kTriggerKill;
        Step(range.begin, range.end);
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(i >= range.begin && i < range.end ? 100.0f : 40.0f, p.agePercent[i])
                << range.begin << " " << i;
    }
}

TEST_F(ParticleTrigger2DTest, ExitCallbacksListParticlesThatLeaveAndKeepNoStaleMarks)
{
    trigger().exit = kTriggerCallback;
    ParticleStorage& p = Place(4, 0b0110);
    Step(0, 4);
    EXPECT_TRUE(p.triggerLists[kParticleTriggerExit].empty());
    // Particles 1 and 2 start inside. Moving 2 out lists it alone; 1 follows when the reference is
    // cleared, and the second step after that adds nothing, leaving the list as 2, 1.
    p.position[0][2] = 10.0f;
    Step(0, 4);
    const dynamic_array<uint32_t>& exits = p.triggerLists[kParticleTriggerExit];
    ASSERT_EQ(1u, exits.size());
    EXPECT_EQ(2u, exits[0]);
    // Every reference gone: the particle still marked inside leaves once.
    trigger().collisionShapes[2].SetInstanceID(0);
    Step(0, 4);
    Step(0, 4);
    ASSERT_EQ(2u, exits.size());
    EXPECT_EQ(1u, exits[1]);
}
} // namespace
