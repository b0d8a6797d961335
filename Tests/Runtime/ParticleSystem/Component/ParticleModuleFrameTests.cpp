/*
 * Runs four emitters with force, speed limit and size switched on together, then reads the
 * particle storage to check each particle's speed and size. The frames add up to one second of
 * clock time.
 */
#include <cmath>
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleFrameTestSupport.h"

namespace
{
class ParticleModuleFrameTest : public ParticleFrameTest
{
};
} // namespace

// The force, limit and size modules run in the systems' update jobs on the workers: after any frame
// no particle is faster than its limit, and every size follows its age.
TEST_F(ParticleModuleFrameTest, ForceLimitAndSizeActInTheUpdateJobs)
{
    CreateJobQueue("Job", "Worker", 2);
    ResetClock();
    ParticleSystem* systems[4];
    for (int i = 0; i < 4; ++i)
    {
        ParticleSystem& system = NewEmitter("limited", 7 + i);
        ParticleSystemModules& m = system.GetModules();
        m.emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 50.0f + 20.0f * i);
        // Starting at 5 against a limit of 3 means the clamp has work to do from the first step,
        // and the force keeps adding speed after that.
        m.initial.startSpeed.Reset(kMinMaxCurveScalar, 5.0f);
        m.force.SetEnabled(true);
        m.force.y.Reset(kMinMaxCurveScalar, -10.0f);
        m.clampVelocity.SetEnabled(true);
        m.clampVelocity.magnitude.Reset(kMinMaxCurveScalar, 3.0f);
        m.clampVelocity.dampen = 1.0f;
        m.size.SetEnabled(true);
        system.Play();
        systems[i] = &system;
    }
    for (int frame = 0; frame < 30; ++frame)
        Frame(1.0f / 30.0f);
    ParticleSystem::SyncAllJobs();
    for (ParticleSystem* system : systems)
    {
        const ParticleStorage& p = system->GetParticles();
        // The slowest emitter makes about 50 particles in the second, and none reaches its
        // lifetime of 5, so 20 leaves a wide margin.
        ASSERT_GT(p.count(), 20u);
        ASSERT_TRUE(p.usesCurrentSize);
        for (size_t i = 0; i < p.count(); ++i)
        {
            float q = 0.0f;
            // The limit holds for the sum of both velocities, so they are added per axis before
            // squaring.
            for (int c = 0; c < 3; ++c)
                q += (p.velocity[c][i] + p.animatedVelocity[c][i]) * (p.velocity[c][i] + p.animatedVelocity[c][i]);
            EXPECT_LE(std::sqrt(q), 3.0001f) << i;
            // Age is in percent: a particle of start size 1 at age 20 must have size 0.2.
            EXPECT_NEAR(p.startSize[0][i] * p.agePercent[i] * 0.01f, p.currentSize[0][i], 1e-5f) << i;
        }
    }
    for (ParticleSystem* system : systems)
        system->GetGameObjectPtr()->SetActive(false);
    DestroyJobQueue();
}
