/*
 * Checks a single particle system and its manager: starting state, seeding, registration, shared
 * ownership of the records, and the checks run over the settings. Each test takes its systems from
 * the fixture, changes them in place through references and reads the outcome back. The manager is
 * one shared object, so the seeding test sets its generator before the first reset. The job test
 * fixes the order of deletion and access with an atomic flag.
 */
#include <atomic>
#include <thread>
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleSystemTestSupport.h"

namespace
{
class ParticleSystemComponentTest : public ParticleSystemTest
{
};

// The xorshift step written out again, apart from the manager's.
uint32_t Step(uint32_t (&s)[4])
{
    const uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    // s[3] still holds its old value on the right side. From the state {0, 1, 1812433254,
    // 1900727103} t is 0, so the first output is 1900727103 ^ (1900727103 >> 19) = 1900727103 ^
    // 3625 = 1900725526.
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}
} // namespace

TEST_F(ParticleSystemComponentTest, ANewSystemHasOnlyTheInitialShapeAndEmissionModulesOn)
{
    ParticleSystem& system = NewSystem();
    ParticleSystemModules& modules = system.GetModules();
    for (int i = 0; i < ParticleSystemModules::kModuleCount; ++i)
    {
        const ParticleSystemModule* module = modules.GetModule(i);
        const bool expected = module == &modules.initial || module == &modules.shape || module == &modules.emission;
        EXPECT_EQ(expected, module->GetEnabled()) << i;
    }
    EXPECT_EQ(kParticleSystemStopped, system.GetState().playState);
    EXPECT_TRUE(system.GetState().needRestart);
    EXPECT_FALSE(system.GetState().stopEmitting);
    EXPECT_EQ(-1, system.GetManagerIndex());
    EXPECT_EQ(0u, system.GetParticleCount());
    EXPECT_EQ(0.0f, system.GetStartDelay());
}

TEST_F(ParticleSystemComponentTest, EachResetTakesTheManagersNextOutputAsTheSeed)
{
    ParticleSystemManager& manager = *GetParticleSystemManagerPtr();
    manager.random = Rand::FromSeed(0);
    // Seed 0 expanded: each word is the one before times 1812433253 plus 1, modulo 2^32. Step
    // advances this copy in place, so the second reset is checked against the second output.
    uint32_t expected[4] = {0u, 1u, 1812433254u, 1900727103u};
    ParticleSystem& system = NewSystem();
    system.Reset();
    EXPECT_EQ(Step(expected), system.GetReadOnlyState().randomSeed);
    system.Reset();
    EXPECT_EQ(Step(expected), system.GetReadOnlyState().randomSeed);
    EXPECT_NE(0u, system.GetReadOnlyState().randomSeed);
}

TEST_F(ParticleSystemComponentTest, RemovingFromTheMiddleMovesTheLastSystemIntoItsPlace)
{
    ParticleSystem& a = NewSystem();
    ParticleSystem& b = NewSystem();
    ParticleSystem& c = NewSystem();
    a.AddToManager();
    b.AddToManager();
    c.AddToManager();
    // Adding a registered system again must change nothing; a duplicate entry would leave three
    // systems after the one removal below.
    b.AddToManager();
    b.RemoveFromManager();
    const dynamic_array<ParticleSystem*>& systems = GetParticleSystemManagerPtr()->systems;
    ASSERT_EQ(2u, systems.size());
    EXPECT_EQ(&a, systems[0]);
    // c moves from index 2 to 1 and its stored index has to follow, or its own removal would later
    // take the wrong slot.
    EXPECT_EQ(&c, systems[1]);
    EXPECT_EQ(1, c.GetManagerIndex());
    EXPECT_EQ(-1, b.GetManagerIndex());
    b.RemoveFromManager();
    EXPECT_EQ(2u, systems.size());
    EXPECT_EQ(1, c.GetManagerIndex());
}

// The job reads and writes the shared records after the system is gone; the sanitizer builds report
// an early free or a leak.
TEST_F(ParticleSystemComponentTest, AGeometryJobHoldingAShareFreesTheStoreAndModulesAfterTheSystemDies)
{
    ParticleSystem& system = NewSystem();
    ParticleStorage& particles = system.GetParticles();
    ParticleSystemModules& modules = system.GetModules();
    particles.reserve(64);
    particles.resize(3);
    // The job's share is taken before the thread starts and before the deletion; without it the
    // deletion would drop the last share and free the records.
    ParticleSystem::AcquireShare(particles);
    std::atomic<bool> systemGone{false};
    bool freedByJob = false;
    int32_t shapeType = -1;
    std::thread job(
        [&]
        {
            // The acquire load pairs with the release store after DeleteObject, so the accesses
            // below come after the deletion is complete.
            while (!systemGone.load(std::memory_order_acquire))
                std::this_thread::yield();
            particles.position[0][2] = 4.0f;
            shapeType = modules.shape.type;
            // The system's share went with the deletion, so this is the last one: both records are
            // freed here and neither reference may be used afterwards.
            freedByJob = ParticleSystem::ReleaseShare(particles, modules);
        });
    DeleteObject(&system);
    systemGone.store(true, std::memory_order_release);
    // freedByJob and shapeType are plain variables written on the thread, so they can be read only
    // after the join.
    job.join();
    EXPECT_TRUE(freedByJob);
    EXPECT_EQ(4, shapeType);
}

TEST_F(ParticleSystemComponentTest, ASystemWithoutJobSharesFreesItsRecordsItself)
{
    ParticleSystem& system = NewSystem();
    ParticleStorage& particles = system.GetParticles();
    ParticleSystem::AcquireShare(particles);
    // The system still holds its own share, so the release returns false and leaves the records
    // for the deletion to free.
    EXPECT_FALSE(ParticleSystem::ReleaseShare(particles, system.GetModules()));
    DeleteObject(&system);
}

TEST_F(ParticleSystemComponentTest, FencesOfGeometryJobsAreWaitedOnAndFreed)
{
    ParticleSystemManager& manager = *GetParticleSystemManagerPtr();
    manager.PushGeometryJobFence(JobFence());
    manager.PushGeometryJobFence(JobFence());
    manager.SetGeometryCPUFence(7);
    EXPECT_TRUE(manager.HasGeometryJobs());
    NewSystem().SyncJobs(true);
    EXPECT_FALSE(manager.HasGeometryJobs());
}

TEST_F(ParticleSystemComponentTest, TheCheckDropsAPrewarmedDelayPrewarmWithoutLoopingAndLateBursts)
{
    ParticleSystem& system = NewSystem();
    ParticleSystemReadOnlyState& settings = system.GetReadOnlyState();
    ParticleSystemEmissionData& emission = system.GetModules().emission.m_Data;
    // Two bursts are in use but three are filled, so slot 2 shows what happens past the count.
    emission.m_BurstCount = 2;
    emission.m_Bursts[0].time = 9.0f;
    emission.m_Bursts[1].time = 1.0f;
    emission.m_Bursts[2].time = 9.0f;
    settings.prewarm = true;
    settings.startDelay.Reset(kMinMaxCurveTwoScalars, 2.0f);
    system.CheckConsistency();
    EXPECT_EQ(kMinMaxCurveScalar, settings.startDelay.GetMode());
    EXPECT_EQ(0.0f, settings.startDelay.GetScalar());
    EXPECT_EQ(5.0f, emission.m_Bursts[0].time);
    EXPECT_EQ(1.0f, emission.m_Bursts[1].time);
    // Slots out of use are kept inside the cycle too.
    EXPECT_EQ(5.0f, emission.m_Bursts[2].time);
    settings.looping = false;
    system.SetStartDelay(2.0f);
    // Prewarm is still on at entry, now without looping. The delay of 2 survives, so prewarm has
    // to be dropped before it can clear the delay.
    system.CheckConsistency();
    EXPECT_FALSE(settings.prewarm);
    EXPECT_EQ(2.0f, system.GetStartDelay());
}

TEST_F(ParticleSystemComponentTest, TheProceduralTestRefusesWhatTheSettingsAloneCannotPlace)
{
    struct Case
    {
        const char* what;
        void (*change)(ParticleSystem&);
        bool procedural;
    };
    // Some rows come in pairs that mark a limit. A trail rules the system out in its starting mode
    // but not in mode 1, and a looping arc rules it out on the shape a new system has but not on a
    // box.
    const Case cases[] = {
        {"defaults", [](ParticleSystem&) {}, true},
        {"stop action", [](ParticleSystem& s) { s.GetReadOnlyState().stopAction = 1; }, false},
        {"world space", [](ParticleSystem& s) { s.GetReadOnlyState().moveWithTransform = 1; }, false},
        {"noise", [](ParticleSystem& s) { s.GetModules().noise.SetEnabled(true); }, false},
        {"trail by particle", [](ParticleSystem& s) { s.GetModules().trail.SetEnabled(true); }, false},
        {"trail ribbon",
         [](ParticleSystem& s)
         {
             s.GetModules().trail.SetEnabled(true);
             s.GetModules().trail.mode = 1;
         },
         true},
        {"endless lifetime",
         [](ParticleSystem& s)
         { s.GetModules().initial.startLifetime.SetScalar(std::numeric_limits<float>::infinity()); },
         false},
        {"gravity curve",
         [](ParticleSystem& s) { s.GetModules().initial.gravityModifier.SetMode(kMinMaxCurveTwoScalars); }, false},
        {"looping cone arc", [](ParticleSystem& s) { s.GetModules().shape.arc.mode = kMultiModeLoop; }, false},
        {"looping box arc",
         [](ParticleSystem& s)
         {
             s.GetModules().shape.type = kShapeBox;
             s.GetModules().shape.arc.mode = kMultiModeLoop;
         },
         true},
        {"looping edge radius",
         [](ParticleSystem& s)
         {
             s.GetModules().shape.type = kShapeSingleSidedEdge;
             s.GetModules().shape.radius.mode = kMultiModeLoop;
         },
         false},
        {"orbital velocity",
         [](ParticleSystem& s)
         {
             s.GetModules().velocity.SetEnabled(true);
             s.GetModules().velocity.orbitalY.SetScalar(1.0f);
         },
         false},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem();
        c.change(system);
        EXPECT_EQ(c.procedural, system.DetermineSupportsProcedural()) << c.what;
        DeleteObject(&system);
    }
}
