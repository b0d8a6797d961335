/*
 * Drives the time manager frame by frame on a fake clock and checks its dynamic and fixed clocks.
 * A test moves s_Now and calls Update through Frame, then reads the active clock through getters
 * such as GetCurTime; StepFixedTime makes the fixed clock active while it returns true and hands
 * back to the dynamic one when it returns false. The two frames after a reset do not measure real
 * time, so most timing tests go through RunStartFrames first. Other tests cover the repair of
 * settings and their stored form.
 */
#include "Runtime/Input/TimeManager.h"
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/Input/TestTimeManager.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
double s_Now = 0.0;
double FakeClock()
{
    return s_Now;
}

// The count is not cleared between tests, so a test compares it with the value it had before.
int s_TimeResets = 0;
void CountTimeReset()
{
    ++s_TimeResets;
}

class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 100.0;
        // The fake clock goes in before the engine restarts, so the new manager does not start
        // from a real time that later fake values would contradict.
        SetTimeSinceStartupFunction(&FakeClock);
        m_Time = RestartTestEngineWithTimeManager();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // m_Time without checking it.
        ASSERT_NE(nullptr, m_Time);
    }
    void TearDown() override
    {
        DeleteObject(m_Time);
        CleanupObjectUnit();
        SetTimeSinceStartupFunction(nullptr);
    }

    // Runs the frames after a reset that advance by rule rather than by the clock; afterwards
    // each Update measures real time.
    void RunStartFrames()
    {
        // After the reset the first Update leaves the game time at 0 and the second adds time
        // scale * 0.02, whatever the clock did. The 0.5 s steps therefore leave no trace in the
        // game time, which ends at 0.02 for scale 1 and at 0.08 for scale 4.
        m_Time->ResetTime(true);
        s_Now += 0.5;
        m_Time->Update();
        s_Now += 0.5;
        m_Time->Update();
    }
    void Frame(double realSeconds)
    {
        s_Now += realSeconds;
        m_Time->Update();
    }

    TimeManager* m_Time = nullptr;
};
} // namespace

TEST_F(TimeManagerTest, IsTheManagerOfItsSlotWithDefaultSettings)
{
    EXPECT_EQ(m_Time, &GetTimeManager());
    EXPECT_EQ(m_Time, GetTimeManagerPtr());
    EXPECT_STREQ("TimeManager", m_Time->GetName());
    EXPECT_EQ(0.02f, m_Time->GetFixedTimestep());
    EXPECT_EQ(1.0f, m_Time->GetTimeScale());
    EXPECT_EQ(0.33333334f, m_Time->GetMaximumDeltaTime());
    EXPECT_EQ(0.03f, m_Time->GetMaximumParticleTimestep());
}

TEST_F(TimeManagerTest, ResetStartsTheDynamicClockAsPlayingSays)
{
    struct Case
    {
        bool playing;
        float delta;
        float inverse;
    };
    const Case cases[] = {{true, 0.02f, 50.0f}, {false, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        // An ordinary frame comes first so that the reset has a moved clock to put back.
        Frame(3.0);
        const int resetsBefore = s_TimeResets;
        // Registered around the one call, so the count rises by exactly one per reset and no
        // callback is left behind for other tests.
        GetGlobalCallbacks().afterTimeReset.Register(&CountTimeReset);
        m_Time->ResetTime(c.playing);
        GetGlobalCallbacks().afterTimeReset.Unregister(&CountTimeReset);
        EXPECT_EQ(resetsBefore + 1, s_TimeResets);
        EXPECT_EQ(0.0, m_Time->GetCurTime());
        EXPECT_EQ(c.delta, m_Time->GetDeltaTime());
        EXPECT_EQ(c.inverse, m_Time->GetInvDeltaTime());
        EXPECT_EQ(0, m_Time->GetFrameCount());
        EXPECT_EQ(0.0, m_Time->GetFixedTime().m_CurFrameTime);
        // The fixed clock starts with a full step whether playing or not; playing affects just the
        // dynamic delta and its inverse, which is 0 rather than a division by zero when the delta
        // is 0.
        EXPECT_EQ(0.02f, m_Time->GetFixedTime().m_UnscaledDeltaTime);
        EXPECT_EQ(1.0f / 0.02f, m_Time->GetFixedTime().m_InvDeltaTime);
        EXPECT_EQ(0.0, m_Time->GetRealtimeSinceStartup());
        // Real time is read from the clock on demand: it moves by 1.25 here without an Update in
        // between.
        s_Now += 1.25;
        EXPECT_EQ(1.25, m_Time->GetRealtimeSinceStartup());
    }
}

TEST_F(TimeManagerTest, FramesAfterAResetAdvanceNothingThenOneStartStepThenRealTime)
{
    for (float scale : {1.0f, 0.5f, 3.0f})
    {
        m_Time->SetTimeScale(scale);
        m_Time->ResetTime(true);

        Frame(0.5);
        EXPECT_EQ(0.0, m_Time->GetCurTime());
        EXPECT_EQ(1, m_Time->GetFrameCount());
        EXPECT_EQ(1, m_Time->GetRenderFrameCount());
        // The unscaled delta reports the real 0.5 s even though the game time did not move.
        EXPECT_EQ(0.5f, m_Time->GetDynamicTime().m_UnscaledDeltaTime);

        // Real time is ignored: the frame after the reset counts as a pause.
        Frame(0.7);
        EXPECT_EQ(scale * 0.02f, m_Time->GetDeltaTime());
        EXPECT_EQ(static_cast<double>(scale * 0.02f), m_Time->GetCurTime());
        EXPECT_EQ(0.0, m_Time->GetActiveTime().m_LastFrameTime);
        EXPECT_EQ(2, m_Time->GetFrameCount());
    }

    m_Time->SetTimeScale(1.0f);
    RunStartFrames();
    Frame(0.1);
    EXPECT_FLOAT_EQ(0.1f, m_Time->GetDeltaTime());
    EXPECT_EQ(m_Time->GetDeltaTime(), m_Time->GetSmoothDeltaTime());
    // One start step of 0.02 plus the measured 0.1.
    EXPECT_FLOAT_EQ(0.12f, static_cast<float>(m_Time->GetCurTime()));
}

TEST_F(TimeManagerTest, AFrameAdvancesByScaledRealTimeWithinTheLimits)
{
    struct Case
    {
        float scale;
        double elapsed;
        float delta;
    };
    // The maximum cuts the real time before scaling: 2 s at scale 0.5 become 0.3333 * 0.5 =
    // 0.1667, not min(1.0, 0.3333). At the other end, a frame of 0.000001 s is raised to 0.00001.
    const Case cases[] = {
        {1.0f, 0.1, 0.1f},        {0.5f, 0.1, 0.05f},       {2.0f, 0.1, 0.2f},
        {1.0f, 2.0, 0.33333334f}, {0.5f, 2.0, 0.16666667f}, {1.0f, 0.000001, 0.00001f},
    };
    for (const Case& c : cases)
    {
        m_Time->SetTimeScale(c.scale);
        RunStartFrames();
        const double before = m_Time->GetCurTime();
        Frame(c.elapsed);
        EXPECT_FLOAT_EQ(c.delta, m_Time->GetDeltaTime()) << c.scale << " " << c.elapsed;
        EXPECT_FLOAT_EQ(c.delta, static_cast<float>(m_Time->GetCurTime() - before));
        // The unscaled delta ignores both limits, so the 2 s frames still report 2.
        EXPECT_FLOAT_EQ(static_cast<float>(c.elapsed), m_Time->GetUnscaledDeltaTime());
    }
}

TEST_F(TimeManagerTest, ALongFrameIsCutAndTheNextMeasuresFromItsEnd)
{
    RunStartFrames();
    Frame(2.0);
    EXPECT_EQ(0.33333334f, m_Time->GetDeltaTime());
    EXPECT_EQ(1.0f / 0.33333334f, m_Time->GetInvDeltaTime());
    // The 1.67 s cut from the long frame are dropped, not carried over; otherwise this frame would
    // hit the maximum as well.
    Frame(0.05);
    EXPECT_FLOAT_EQ(0.05f, m_Time->GetDeltaTime());
}

TEST_F(TimeManagerTest, ZeroTimeScaleStopsTimeAndFixedSteps)
{
    m_Time->SetTimeScale(0.0f);
    m_Time->ResetTime(true);
    Frame(0.5);
    // The step at fixed time 0 that follows a reset runs even with time stopped; after it no
    // further step comes due.
    EXPECT_TRUE(m_Time->StepFixedTime());
    EXPECT_FALSE(m_Time->StepFixedTime());
    for (int i = 0; i < 3; ++i)
    {
        Frame(0.1);
        EXPECT_EQ(0.0f, m_Time->GetDeltaTime());
        // With a delta of 0 the inverse is 1 here, so code that multiplies by it gets a finite
        // number.
        EXPECT_EQ(1.0f, m_Time->GetInvDeltaTime());
        EXPECT_FALSE(m_Time->IsFixedStepDue());
        EXPECT_FALSE(m_Time->StepFixedTime());
    }
    EXPECT_EQ(0.0, m_Time->GetCurTime());
}

TEST_F(TimeManagerTest, FixedStepsCatchUpWithTheDynamicClock)
{
    m_Time->ResetTime(true);
    Frame(0.5);
    // The first frame after a reset runs one fixed step at fixed time 0.
    EXPECT_TRUE(m_Time->IsFixedStepDue());
    EXPECT_TRUE(m_Time->StepFixedTime());
    EXPECT_TRUE(m_Time->IsUsingFixedTimeStep());
    // While a fixed step is active the general getters answer from the fixed clock, so this is the
    // fixed time 0 and the delta below is the fixed timestep.
    EXPECT_EQ(0.0, m_Time->GetCurTime());
    EXPECT_EQ(0.02f, m_Time->GetDeltaTime());
    EXPECT_FALSE(m_Time->StepFixedTime());

    // The start step and 0.08 s of real time put the dynamic clock at 0.1.
    Frame(0.5);
    Frame(0.08);
    ASSERT_NEAR(0.1, m_Time->GetDynamicTime().m_CurFrameTime, 1e-8);
    // With the fixed clock at 0 and the dynamic clock at 0.1, steps run at 0.02, 0.04, 0.06, 0.08
    // and 0.1. The step that lands on the dynamic time still counts.
    for (int step = 1; step <= 5; ++step)
    {
        EXPECT_TRUE(m_Time->IsFixedStepDue()) << step;
        ASSERT_TRUE(m_Time->StepFixedTime()) << step;
        EXPECT_TRUE(m_Time->IsUsingFixedTimeStep());
        EXPECT_FLOAT_EQ(0.02f * step, static_cast<float>(m_Time->GetCurTime()));
        EXPECT_FLOAT_EQ(0.02f * (step - 1), static_cast<float>(m_Time->GetActiveTime().m_LastFrameTime));
        EXPECT_EQ(0.02f, m_Time->GetDeltaTime());
        // The first step is left out because its predecessor ran before the start frame, in which
        // 0.5 s of real time passed for 0.02 s of game time. Between later steps both advance by
        // 0.02 at scale 1.
        if (step > 1)
        {
            EXPECT_NEAR(0.02, m_Time->GetUnscaledDeltaTime(), 1e-6);
        }
    }
    // The last step ended on the dynamic time, so both clocks must agree on the unscaled time too.
    EXPECT_NEAR(m_Time->GetDynamicTime().m_UnscaledTime, m_Time->GetFixedTime().m_UnscaledTime, 1e-6);
    EXPECT_FALSE(m_Time->IsFixedStepDue());
    EXPECT_FALSE(m_Time->StepFixedTime());
    // The StepFixedTime call that returned false also switched the active clock back, so the
    // fields compared below must match the dynamic clock one by one. A loop over fixed steps has
    // to run until that false.
    EXPECT_FALSE(m_Time->IsUsingFixedTimeStep());
    const TimeHolder& active = m_Time->GetActiveTime();
    const TimeHolder& dynamic = m_Time->GetDynamicTime();
    EXPECT_EQ(dynamic.m_CurFrameTime, active.m_CurFrameTime);
    EXPECT_EQ(dynamic.m_LastFrameTime, active.m_LastFrameTime);
    EXPECT_EQ(dynamic.m_UnscaledTime, active.m_UnscaledTime);
    EXPECT_EQ(dynamic.m_DeltaTime, active.m_DeltaTime);
    EXPECT_EQ(dynamic.m_UnscaledDeltaTime, active.m_UnscaledDeltaTime);
    EXPECT_EQ(dynamic.m_SmoothDeltaTime, active.m_SmoothDeltaTime);
    EXPECT_EQ(dynamic.m_InvDeltaTime, active.m_InvDeltaTime);
}

TEST_F(TimeManagerTest, NegativeTimeScaleIsRefusedWithAnError)
{
    m_Time->SetTimeScale(0.25f);
    LogRecorder log;
    m_Time->SetTimeScale(-1.0f);
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Time.timeScale is out of range. The value cannot be less than 0.0", log.entries[0].message);
    EXPECT_EQ(kLogModeError, log.entries[0].mode);
    // The refused value leaves the previous scale in place; it is not clamped to 0.
    EXPECT_EQ(0.25f, m_Time->GetTimeScale());
    m_Time->SetTimeScale(1000.0f);
    EXPECT_EQ(1000.0f, m_Time->GetTimeScale());
    EXPECT_EQ(1u, log.entries.size());
}

TEST_F(TimeManagerTest, CheckConsistencyRepairsTheSettings)
{
    struct Case
    {
        float fixed, maximum, particle;
        float expectedFixed, expectedMaximum, expectedParticle;
    };
    // The fixed timestep is first held within 0.0001 and 10, then the other two are raised to at
    // least that result. In the first row 20 becomes 10 and pulls both up to 10, not 20. The third
    // and fourth rows raise one limit each, and the last is already consistent.
    const Case cases[] = {
        {20.0f, 0.33333334f, 0.03f, 10.0f, 10.0f, 10.0f},
        {0.0f, 0.33333334f, 0.03f, 0.0001f, 0.33333334f, 0.03f},
        {0.02f, 0.01f, 0.03f, 0.02f, 0.02f, 0.03f},
        {0.05f, 0.1f, 0.01f, 0.05f, 0.1f, 0.05f},
        {0.02f, 0.33333334f, 0.03f, 0.02f, 0.33333334f, 0.03f},
    };
    for (const Case& c : cases)
    {
        m_Time->SetFixedTimestep(c.fixed);
        m_Time->SetMaximumDeltaTime(c.maximum);
        m_Time->SetMaximumParticleTimestep(c.particle);
        m_Time->CheckConsistency();
        EXPECT_EQ(c.expectedFixed, m_Time->GetFixedTimestep()) << c.fixed;
        EXPECT_EQ(c.expectedMaximum, m_Time->GetMaximumDeltaTime()) << c.fixed;
        EXPECT_EQ(c.expectedParticle, m_Time->GetMaximumParticleTimestep()) << c.fixed;
    }
}

TEST_F(TimeManagerTest, AwakeFromLoadPreparesTheFixedClock)
{
    m_Time->SetFixedTimestep(0.025f);
    m_Time->AwakeFromLoad(kAwakeFromLoadActivation);
    // Setting the timestep alone is not what this test relies on: the fixed clock's smooth delta
    // and inverse, 0.025 and 40, are checked once the object has awoken.
    EXPECT_EQ(0.025f, m_Time->GetFixedTime().m_SmoothDeltaTime);
    EXPECT_EQ(1.0f / 0.025f, m_Time->GetFixedTime().m_InvDeltaTime);
}

TEST_F(TimeManagerTest, SceneLoadRestartsTimeSinceLevelLoad)
{
    m_Time->SetTimeScale(2.0f);
    RunStartFrames();
    Frame(0.1);
    // Makes sure the game time is past 0, so the zero checked after the scene load comes from the
    // load and not from a clock that never moved.
    ASSERT_GT(m_Time->GetCurTime(), 0.0);
    const int frames = m_Time->GetFrameCount();

    m_Time->DidLoadScene();
    EXPECT_EQ(0.0f, m_Time->GetTimeSinceLevelLoad());
    // A scene load brings back the two start frames: this one adds nothing and the next adds 2 *
    // 0.02 = 0.04, although 1 s passes in each. Unlike after a reset, the frame count goes on.
    Frame(1.0);
    EXPECT_EQ(0.0f, m_Time->GetTimeSinceLevelLoad());
    EXPECT_EQ(frames + 1, m_Time->GetFrameCount());
    Frame(1.0);
    EXPECT_EQ(2.0f * 0.02f, m_Time->GetDeltaTime());
    EXPECT_FLOAT_EQ(2.0f * 0.02f, m_Time->GetTimeSinceLevelLoad());
}

TEST_F(TimeManagerTest, TheFrameAfterAnUnpauseAdvancesOneStartStep)
{
    RunStartFrames();
    Frame(0.1);
    m_Time->DidUnpause();
    // The 30 s spent paused are not measured, and this frame is not cut to the maximum either: it
    // gets the fixed 0.02 start step.
    Frame(30.0);
    EXPECT_EQ(0.02f, m_Time->GetDeltaTime());
    // The smoothing restarts: the next frame's smooth delta is its raw delta.
    Frame(0.07);
    EXPECT_FLOAT_EQ(0.07f, m_Time->GetDeltaTime());
    EXPECT_EQ(m_Time->GetDeltaTime(), m_Time->GetSmoothDeltaTime());
    Frame(0.2);
    // From the second measured frame on the smooth delta lags behind: it lies between the earlier
    // 0.07 and the new 0.2.
    EXPECT_GT(m_Time->GetSmoothDeltaTime(), 0.07f);
    EXPECT_LT(m_Time->GetSmoothDeltaTime(), m_Time->GetDeltaTime());
}

TEST(TimeSinceStartupTest, FollowsTheMonotonicClockUnlessReplaced)
{
    // Passing null brings back the built-in clock. This test runs without the fixture, so it sets
    // the clock itself.
    SetTimeSinceStartupFunction(nullptr);
    const double first = GetTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(GetTimeSinceStartup(), first);
    SetTimeSinceStartupFunction([] { return 42.5; });
    EXPECT_EQ(42.5, GetTimeSinceStartup());
    SetTimeSinceStartupFunction(nullptr);
    EXPECT_LT(GetTimeSinceStartup(), 42.5e6);
}

TEST_F(TimeManagerTest, ScaledFixedStepsRunBehindInRealTime)
{
    m_Time->SetTimeScale(4.0f);
    RunStartFrames(); // the first fixed frame is still pending
    Frame(0.025);     // dynamic time 0.08 + 0.1
    ASSERT_NEAR(0.18, m_Time->GetDynamicTime().m_CurFrameTime, 1e-6);
    int steps = 0;
    while (m_Time->StepFixedTime())
    {
        ++steps;
        // The step's game time lies behind the dynamic clock, and dividing that gap by the scale
        // turns it into real time. At fixed time 0.1 the gap is 0.1 - 0.18 = -0.08, which puts the
        // step 0.02 s earlier in real time.
        const double u = m_Time->GetDynamicTime().m_UnscaledTime +
                         (m_Time->GetCurTime() - m_Time->GetDynamicTime().m_CurFrameTime) / 4.0;
        EXPECT_DOUBLE_EQ(u, m_Time->GetActiveTime().m_UnscaledTime);
        if (steps > 1)
        {
            // A 0.02 step at scale 4 takes 0.02 / 4 = 0.005 s of real time.
            EXPECT_NEAR(0.005, m_Time->GetUnscaledDeltaTime(), 1e-6);
        }
    }
    // One step at 0 for the reset, then 0.02 to 0.18.
    EXPECT_EQ(10, steps);
}

TEST_F(TimeManagerTest, SettingsAreFourStoredFloatsReadBackByEveryRead)
{
    m_Time->SetFixedTimestep(0.05f);
    m_Time->SetMaximumDeltaTime(0.5f);
    m_Time->SetTimeScale(2.0f);
    m_Time->SetMaximumParticleTimestep(0.04f);
    const ObjectBody body = MakeObjectBody(*m_Time);
    // Four floats of 4 bytes with nothing between them. The order of the nodes below is the stored
    // order, so moving a field changes the format.
    EXPECT_EQ(16u, body.bytes.size());
    const std::vector<NodeView> expected = {
        {0, "TimeManager", "Base", 16, 0, 0, 0, 1},
        {1, "float", "Fixed Timestep", 4, 1, 0, 0, 1},
        {1, "float", "Maximum Allowed Timestep", 4, 2, 0, 0, 1},
        {1, "float", "m_TimeScale", 4, 3, 0, 0, 1},
        {1, "float", "Maximum Particle Timestep", 4, 4, 0, 0, 1},
    };
    EXPECT_EQ(expected, ViewNodes(*body.tree));

    for (const bool converting : {false, true})
    {
        SCOPED_TRACE(converting ? "converting read" : "stream read");
        TimeManager* copy = static_cast<TimeManager*>(
            Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
        // The copy gets its default fields first, and the values set above differ from those
        // defaults, so matching values must have come from the stored bytes.
        copy->ResetFields();
        StoredBytes stored(body.bytes);
        if (converting)
            stored.ReadConverting(*copy, *body.tree);
        else
            stored.ReadBinary(*copy);
        EXPECT_EQ(0.05f, copy->GetFixedTimestep());
        EXPECT_EQ(0.5f, copy->GetMaximumDeltaTime());
        EXPECT_EQ(2.0f, copy->GetTimeScale());
        EXPECT_EQ(0.04f, copy->GetMaximumParticleTimestep());
        DeleteObject(copy);
    }

    // Big-endian data that stores only the time scale: it is swapped, the rest keeps its values.
    StoredObject timeScaleOnly("TimeManager");
    timeScaleOnly.Add(timeScaleOnly.Root(), "float", "m_TimeScale", 4);
    timeScaleOnly.Value<float>(0.25f, true);
    timeScaleOnly.ReadWith([&](ConvertingReadTransfer& transfer) { m_Time->Transfer(transfer); },
                           kReadWriteFromSerializedFile | kSwapEndianess);
    EXPECT_EQ(0.25f, m_Time->GetTimeScale());
    // This value was set at the start of the test and has no node in the stored tree, so the read
    // must leave it alone.
    EXPECT_EQ(0.05f, m_Time->GetFixedTimestep());
}
