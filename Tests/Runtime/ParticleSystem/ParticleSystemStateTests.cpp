/*
 * Checks the particle system's plain data: how AdvanceTime moves the playback clock, what a new
 * ParticleSystemState holds, and how CheckConsistency settles settings that conflict. The tests
 * build settings and state on the stack and read the fields back after a call.
 */
#include <gtest/gtest.h>
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

TEST(ParticleSystemStateTest, AdvanceTimeWrapsOnceOnlyPastTheDuration)
{
    struct Case
    {
        bool looping;
        float length, from, dt, expected;
        uint32_t loops;
    };
    const Case cases[] = {
        {true, 5.0f, 4.9f, 0.2f, 0.1f, 1},
        {true, 5.0f, 4.9f, 0.1f, 5.0f, 0},
        {false, 5.0f, 4.9f, 0.2f, 5.0f, 0},
        {true, 1.0f, 0.5f, 3.0f, 2.5f, 1},
    };
    // A looping step subtracts the length at most once: 0.5 + 3 = 3.5 becomes 2.5 with a length of
    // 1, not 0.5. Without looping, 5.1 is held at 5 and no loop is counted.
    for (const Case& c : cases)
    {
        ParticleSystemReadOnlyState settings;
        settings.looping = c.looping;
        settings.lengthInSec = c.length;
        ParticleSystemState state;
        state.playbackTime = c.from;
        state.AdvanceTime(settings, c.dt);
        EXPECT_NEAR(c.expected, state.playbackTime, 1e-6f) << c.from << " + " << c.dt;
        EXPECT_EQ(c.loops, state.loopCount);
    }
    // 4.9f + 0.1f rounds to 5 exactly, and only a time above the duration wraps.
    ParticleSystemReadOnlyState settings;
    ParticleSystemState state;
    state.playbackTime = 4.9f;
    state.AdvanceTime(settings, 0.1f);
    EXPECT_EQ(5.0f, state.playbackTime);
    // Another step over a long wrap subtracts once more.
    settings.lengthInSec = 1.0f;
    // The settings keep their default looping value, which must be on here: a clamp would give
    // 1.0. The count of 1 below also shows that reaching exactly 5 added no loop.
    state.playbackTime = 2.5f;
    state.AdvanceTime(settings, 0.0f);
    EXPECT_NEAR(1.5f, state.playbackTime, 1e-6f);
    EXPECT_EQ(1u, state.loopCount);
}

TEST(ParticleSystemStateTest, StartsStoppedWithTheSeedZeroGenerator)
{
    ParticleSystemState state;
    EXPECT_EQ(kParticleSystemStopped, state.playState);
    EXPECT_TRUE(state.firstUpdate);
    EXPECT_FALSE(state.stopEmitting);
    // Each word is the previous one times 1812433253 plus 1, modulo 2^32, starting from the seed
    // 0.
    const Rand& random = state.emissionState.random;
    EXPECT_EQ(0u, random.x);
    EXPECT_EQ(1u, random.y);
    EXPECT_EQ(1812433254u, random.z);
    EXPECT_EQ(1900727103u, random.w);
}

TEST(ParticleSystemStateTest, ConsistencyClearsPrewarmOrTheDelayOfAPrewarmedLoop)
{
    ParticleSystemReadOnlyState settings;
    settings.looping = false;
    settings.prewarm = true;
    settings.startDelay.Reset(kMinMaxCurveScalar, 2.0f);
    settings.CheckConsistency();
    EXPECT_FALSE(settings.prewarm);
    EXPECT_EQ(2.0f, settings.startDelay.GetScalar());

    settings.looping = true;
    settings.prewarm = true;
    // Two scalars are used so that the check has to drop the mode and the minimum too, not just
    // zero the main scalar.
    settings.startDelay.Reset(kMinMaxCurveTwoScalars, 2.0f);
    settings.startDelay.SetMinScalar(1.0f);
    settings.CheckConsistency();
    EXPECT_TRUE(settings.prewarm);
    EXPECT_EQ(kMinMaxCurveScalar, settings.startDelay.GetMode());
    EXPECT_EQ(0.0f, settings.startDelay.GetScalar());
    EXPECT_EQ(0.0f, settings.startDelay.GetMinScalar());
}
