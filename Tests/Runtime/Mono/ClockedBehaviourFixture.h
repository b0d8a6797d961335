#pragma once
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"

// The behaviour fixture on a clock that only Step moves, by a fixed frame length, at a fixed time
// scale: deltas that are exact binary fractions make every timed value exact.
class ClockedBehaviourFixture : public BehaviourFixture
{
protected:
    ClockedBehaviourFixture(double frameSeconds, float timeScale) : m_FrameSeconds(frameSeconds), m_TimeScale(timeScale)
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        Now() = 100.0;
        SetTimeSinceStartupFunction(&Clock);
        BehaviourFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_Time->ResetTime(true);
        m_Time->SetTimeScale(m_TimeScale);
        // Past the first frames, whose deltas are not yet the clock's.
        for (int i = 0; i < 3; ++i)
            Step();
    }
    void TearDown() override
    {
        BehaviourFixture::TearDown();
        SetTimeSinceStartupFunction(nullptr);
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            Now() += m_FrameSeconds;
            Frame();
        }
    }

private:
    static double& Now()
    {
        static double now = 0.0;
        return now;
    }
    static double Clock() { return Now(); }

    double m_FrameSeconds;
    float m_TimeScale;
};
