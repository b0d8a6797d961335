/*
 * Runs whole scenes on real worker threads and checks what must not depend on scheduling: the
 * particles that result, and a warning given once. RunScene builds parents with death
 * sub-emitters, steps the frames, waits for the jobs and packs the particle arrays into one
 * string, so two runs compare byte for byte. Both scenes create their job queue first and
 * deactivate their systems before destroying it.
 */
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleFrameTestSupport.h"

namespace
{
class ParticleSystemJobsTest : public ParticleFrameTest
{
protected:
    // Three emitters whose dying particles feed a child each, run for 60 frames; the bytes of every
    // system's particles at the end.
    std::string RunScene(int workers, uint32_t seed)
    {
        CreateJobQueue("Job", "Worker", workers);
        ResetClock();
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 3; ++i)
        {
            ParticleSystem& sparks = NewEmitter("sparks", seed + 10 + i);
            ParticleSystemEmissionData& burst = sparks.GetModules().emission.m_Data;
            burst.m_BurstCount = 1;
            burst.m_Bursts[0].countCurve.Reset(kMinMaxCurveTwoScalars, 3.0f);
            burst.m_Bursts[0].countCurve.SetMinScalar(1.0f);
            burst.m_Bursts[0].probability = 0.7f;
            sparks.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 0.4f);
            ParticleSystem& emitter = NewEmitter("fountain", seed + i);
            emitter.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 40.0f + 25.0f * i);
            emitter.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 0.3f + 0.2f * i);
            emitter.GetModules().initial.startSpeed.Reset(kMinMaxCurveTwoScalars, 6.0f);
            emitter.GetModules().initial.startSpeed.SetMinScalar(2.0f);
            AddSubEmitter(emitter, sparks, kSubEmitterDeath, 0.5f + 0.25f * i);
            emitter.Play();
            systems.push_back(&emitter);
            systems.push_back(&sparks);
        }
        // Uneven steps: 20 frames of 0.05 s and 40 of 1/60 s make about 1.67 s, past the longest
        // emitter lifetime of 0.3 + 0.2 * 2 = 0.7 s, so deaths occur in each emitter.
        for (int frame = 0; frame < 60; ++frame)
            Frame(frame % 3 == 0 ? 0.05f : 1.0f / 60.0f);
        ParticleSystem::SyncAllJobs();
        std::string bytes;
        for (ParticleSystem* system : systems)
        {
            const ParticleStorage& p = system->GetParticles();
            const size_t n = p.count();
            // Just the first n elements are copied; what lies past the count is not part of the
            // result.
            const auto append = [&bytes, n](const auto& array) {
                bytes.append(reinterpret_cast<const char*>(array.data()), n * sizeof(array[0]));
            };
            for (int axis = 0; axis < 3; ++axis)
            {
                append(p.position[axis]);
                append(p.velocity[axis]);
            }
            append(p.agePercent);
            append(p.randomSeed);
            append(p.color);
            // The count closes each system's bytes, so particles moved from one system to the next
            // change the string.
            bytes += "|" + std::to_string(n) + "|";
        }
        for (ParticleSystem* system : systems)
            system->GetGameObjectPtr()->SetActive(false);
        DestroyJobQueue();
        return bytes;
    }
};
} // namespace

TEST_F(ParticleSystemJobsTest, TheSameSeedGivesTheSameParticlesOnAnyNumberOfWorkers)
{
    const std::string reference = RunScene(2, 7);
    // Six empty systems would give just six times "|0|", 18 bytes, and equal strings would then
    // prove nothing.
    ASSERT_GT(reference.size(), 1000u);
    EXPECT_EQ(reference, RunScene(2, 7));
    EXPECT_EQ(reference, RunScene(8, 7));
    EXPECT_EQ(reference, RunScene(8, 7));
    // Another seed has to differ, which shows that the comparison can see a change.
    EXPECT_NE(reference, RunScene(2, 8));
}

TEST_F(ParticleSystemJobsTest, GravityWithoutPhysicsWarnsOnceOverManySystemsOnWorkers)
{
    // The warning is remembered across systems, so an earlier test could have used it up.
    InitialModule::ResetMissingPhysicsWarning();
    CreateJobQueue("Job", "Worker", 2);
    ResetClock();
    TestLogRecorder log;
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 8; ++i)
    {
        ParticleSystem& system = NewEmitter("falling", 30 + i);
        system.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 100.0f);
        system.GetModules().initial.gravityModifier.Reset(kMinMaxCurveScalar, 1.0f);
        // With no start speed, the downward velocity checked below has to come from gravity, which
        // must work even while the warning is given.
        system.GetModules().initial.startSpeed.Reset(kMinMaxCurveScalar, 0.0f);
        system.Play();
        systems.push_back(&system);
    }
    for (int frame = 0; frame < 10; ++frame)
        Frame(1.0f / 60.0f);
    ParticleSystem::SyncAllJobs();
    int warnings = 0;
    for (const std::string& message : log.Messages())
        warnings += message.find("the Physics Module is stripped") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1, warnings);
    for (ParticleSystem* system : systems)
    {
        const ParticleStorage& p = system->GetParticles();
        ASSERT_GT(p.count(), 0u);
        for (size_t i = 0; i < p.count(); ++i)
            EXPECT_LT(p.velocity[1][i], 0.0f);
        system->GetGameObjectPtr()->SetActive(false);
    }
    DestroyJobQueue();
}
