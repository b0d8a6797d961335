/*
 * Runs the trigger module directly on a particle store filled by hand, with no colliders assigned,
 * and checks its effect on inside marks, event lists and ages. The fixture supplies resting
 * particles at half their life, so a kill shows as an age of 100 and anything else as 50. Marks
 * have to be enabled on the store before they are set, and Update then reads and clears them. The
 * last test leaves the simulation aside and sends the module's settings through a write and a
 * read.
 */
#include <gtest/gtest.h>
#include "Runtime/ParticleSystem/Modules/TriggerModuleTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleSystemTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"

namespace
{
class TriggerModuleTest : public ParticleSystemTest
{
protected:
    // count live particles at rest in the system's store.
    ParticleStorage& Particles(ParticleSystem& system, size_t count)
    {
        ParticleStorage& particles = system.GetParticles();
        particles.reserve(count + 4);
        particles.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            for (int c = 0; c < 3; ++c)
                particles.position[c][i] = particles.velocity[c][i] = particles.animatedVelocity[c][i] = 0.0f;
            particles.startSize[0][i] = 1.0f;
            particles.agePercent[i] = 50.0f;
            particles.invStartLifetime[i] = 1.0f;
            particles.randomSeed[i] = uint32_t(i);
        }
        return particles;
    }
};

// The same 0.02 s as in the update data, given once for each of the four entries.
const float kSteps[4] = {0.02f, 0.02f, 0.02f, 0.02f};

TEST_F(TriggerModuleTest, WithEveryReferenceGoneMarkedParticlesExitOnceAndTheMarksClear)
{
    ParticleSystem& system = NewSystem();
    ParticleStorage& particles = Particles(system, 10);
    TriggerModule& trigger = system.GetModules().trigger;
    trigger.SetEnabled(true);
    trigger.inside = kTriggerIgnore;
    trigger.exit = kTriggerCallback;
    particles.setUsesInsideTrigger(true);
    // Particle 2 lies before the range 5 to 10 used below and particle 7 inside it, so the two
    // tell the range apart from the store up to its end.
    particles.insideTrigger.Set(2, true);
    particles.insideTrigger.Set(7, true);
    ParticleSystemUpdateData data(system, 0.02f);
    // The whole store up to the range's end counts, not only the range.
    trigger.Update(data, particles, 5, 10, kSteps);
    // The first call has already turned the marks into exits and cleared them. The second must add
    // nothing, so the list stays at two entries.
    trigger.Update(data, particles, 5, 10, kSteps);
    const dynamic_array<uint32_t>& exits = particles.triggerLists[kParticleTriggerExit];
    ASSERT_EQ(2u, exits.size());
    EXPECT_EQ(2u, exits[0]);
    EXPECT_EQ(7u, exits[1]);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_FALSE(particles.insideTrigger.Get(i)) << i;
    // A callback reports the exit but leaves the particle alive.
    EXPECT_EQ(50.0f, particles.agePercent[2]);
}

TEST_F(TriggerModuleTest, WithEveryReferenceGoneExitKillMarkedParticlesOnly)
{
    ParticleSystem& system = NewSystem();
    ParticleStorage& particles = Particles(system, 6);
    TriggerModule& trigger = system.GetModules().trigger;
    trigger.SetEnabled(true);
    trigger.exit = kTriggerKill;
    particles.setUsesInsideTrigger(true);
    particles.insideTrigger.Set(4, true);
    ParticleSystemUpdateData data(system, 0.02f);
    trigger.Update(data, particles, 0, 6, kSteps);
    // Killing sets the age to 100 percent and does not remove the particle here, so the indices
    // still line up.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(i == 4 ? 100.0f : 50.0f, particles.agePercent[i]) << i;
}

TEST_F(TriggerModuleTest, ActionsLeftAloneDropTheInsideMarks)
{
    ParticleSystem& system = NewSystem();
    ParticleStorage& particles = Particles(system, 4);
    TriggerModule& trigger = system.GetModules().trigger;
    trigger.SetEnabled(true);
    particles.setUsesInsideTrigger(true);
    // A leftover entry from an earlier step: with the module's actions at their defaults, the
    // update has to empty this list as well as switch the marks off.
    particles.triggerLists[kParticleTriggerInside].push_back(1);
    ParticleSystemUpdateData data(system, 0.02f);
    trigger.Update(data, particles, 0, 4, kSteps);
    EXPECT_EQ(0, particles.usesInsideTrigger);
    EXPECT_TRUE(particles.triggerLists[kParticleTriggerInside].empty());
}

TEST_F(TriggerModuleTest, StoredActionsAndRadiusAreKeptInRange)
{
    TriggerModule stored;
    // Both actions lie outside the valid range, one above and one below. Once read back they are
    // held to the nearest end, 5 to callback and -3 to ignore, and a radius scale of 0 is raised
    // to 0.0001.
    stored.enter = 5;
    stored.outside = -3;
    stored.radiusScale = 0.0f;
    stored.collisionShapes[3].SetInstanceID(0);
    const std::vector<uint8_t> bytes = WriteStream(stored);
    TriggerModule read;
    ASSERT_TRUE(ReadStream(bytes, read));
    EXPECT_EQ(kTriggerCallback, read.enter);
    EXPECT_EQ(kTriggerIgnore, read.outside);
    EXPECT_EQ(0.0001f, read.radiusScale);
    // The stream is cut at every third length, and each cut lacks at least 4 bytes. A loss of up
    // to three bytes at the very end is left out of the check.
    for (size_t length = 0; length + 3 < bytes.size(); length += 3)
    {
        TriggerModule cut;
        EXPECT_FALSE(ReadStream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length), cut)) << length;
    }
}
} // namespace
