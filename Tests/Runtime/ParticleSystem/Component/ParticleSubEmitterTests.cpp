#include <string>
#include <vector>
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleFrameTestSupport.h"

namespace
{
class ParticleSubEmitterTest : public ParticleFrameTest
{
protected:
    // One particle per firing: the first burst, always drawn.
    static void EmitOneOnEachFiring(ParticleSystem& system)
    {
        ParticleSystemEmissionData& emission = system.GetModules().emission.m_Data;
        emission.m_BurstCount = 1;
        emission.m_Bursts[0].countCurve.Reset(kMinMaxCurveScalar, 1.0f);
        emission.m_Bursts[0].probability = 1.0f;
    }
};
} // namespace

// R names A and B; A names B. B's job follows A's: the particle A's death sends into B is moved by
// B's own update of the frame too, and B's first particle ages by one frame, not two.
TEST_F(ParticleSubEmitterTest, ASubEmitterReachedTwiceRunsOnceAfterTheDeeperParent)
{
    for (int workers : {0, 2, 8})
    {
        if (workers > 0)
            CreateJobQueue("Job", "Worker", workers);
        ParticleSystem& root = NewEmitter("R");
        ParticleSystem& a = NewEmitter("A");
        ParticleSystem& b = NewEmitter("B");
        AddSubEmitter(root, a, kSubEmitterBirth);
        AddSubEmitter(root, b, kSubEmitterDeath);
        AddSubEmitter(a, b, kSubEmitterDeath);
        EmitOneOnEachFiring(b);
        b.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 10.0f);
        root.Play();
        a.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 0.05f);
        a.Emit(1);
        b.Emit(1);
        Frame(0.1f);
        ParticleSystem::SyncAllJobs();
        ASSERT_EQ(0u, a.GetParticleCount()) << workers;
        ASSERT_EQ(2u, b.GetParticleCount()) << workers;
        const float frameAge = m_Time->GetDeltaTime() * 100.0f / 10.0f;
        EXPECT_NEAR(frameAge, b.GetParticles().agePercent[0], 1e-4f) << workers;
        // Born while A still owed 0.075 s, it is stepped ahead in fixed steps, then B's frame moves it.
        EXPECT_GT(b.GetParticles().agePercent[1], frameAge) << workers;
        if (workers > 0)
            DestroyJobQueue();
    }
}

TEST_F(ParticleSubEmitterTest, ASystemUnderTwoRootsIsReportedWithTheSecondRootAsContext)
{
    CreateJobQueue("Job", "Worker", 2);
    ParticleSystem& first = NewEmitter("first");
    ParticleSystem& second = NewEmitter("second");
    ParticleSystem& shared = NewEmitter("shared");
    AddSubEmitter(first, shared, kSubEmitterDeath);
    AddSubEmitter(second, shared, kSubEmitterDeath);
    first.Play();
    second.Play();
    TestLogRecorder log;
    Frame(0.1f);
    ParticleSystem::SyncAllJobs();
    const std::vector<TestLogRecorder::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("Sub-emitters must be children of the system that spawns them", entries[0].message);
    const int32_t secondRoot = GetParticleSystemManagerPtr()->systems[0] == &first ? second.GetInstanceID()
                                                                                    : first.GetInstanceID();
    EXPECT_EQ(secondRoot, entries[0].instanceID);
}

TEST_F(ParticleSubEmitterTest, TheProbabilityDecidesPerParticleWithZeroNeverAndOneAlways)
{
    const struct
    {
        float probability;
        size_t fired;
    } cases[] = {{0.0f, 0}, {1.0f, 8}};
    for (const auto& c : cases)
    {
        ParticleSystem& parent = NewEmitter("parent");
        ParticleSystem& child = NewEmitter("child");
        EmitOneOnEachFiring(child);
        AddSubEmitter(parent, child, kSubEmitterDeath, c.probability);
        parent.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 0.05f);
        parent.Play();
        parent.Emit(8);
        Frame(0.1f);
        ParticleSystem::SyncAllJobs();
        EXPECT_EQ(0u, parent.GetParticleCount());
        EXPECT_EQ(c.fired, child.GetParticleCount()) << c.probability;
    }
}

TEST_F(ParticleSubEmitterTest, SubEmitterCyclesEndInMarkingSchedulingAndLifetimes)
{
    ParticleSystem& root = NewEmitter("root");
    ParticleSystem& a = NewEmitter("a");
    ParticleSystem& b = NewEmitter("b");
    AddSubEmitter(root, a, kSubEmitterBirth);
    AddSubEmitter(a, b, kSubEmitterBirth);
    AddSubEmitter(b, a, kSubEmitterBirth);
    AddSubEmitter(a, a, kSubEmitterBirth);
    root.Play();
    Frame(0.1f);
    ParticleSystem::SyncAllJobs();
    EXPECT_TRUE(a.GetState().isSubEmitterChild);
    EXPECT_TRUE(b.GetState().isSubEmitterChild);
    // Started by the tree without particles of their own, both stop at the end of the frame.
    EXPECT_TRUE(a.GetState().stopEmitting);
    EXPECT_TRUE(b.GetState().stopEmitting);
    // 1 s, then a's 5 s, then b's 5 s; the way back to a is cut.
    EXPECT_FLOAT_EQ(11.0f, root.GetSubEmitterLifetime(1.0f));
}
