#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Input/TouchTable.h"
#include "Runtime/Misc/PlayerFrameState.h"

namespace
{
TouchEvent Began(const void* deviceTouch)
{
    TouchEvent event = {};
    event.deviceTouch = deviceTouch;
    event.phase = kTouchBegan;
    event.positionX = 10.0f;
    event.positionY = 20.0f;
    event.tapCount = 1;
    return event;
}

// Feeds touches between frames and checks the set each frame reports.
void RunInputSteps()
{
    const int fingers[4] = {};
    struct Step
    {
        const void* feed; // a touch that begins before the step, or null
        int32_t pause;
        int32_t expectedTouches;
    };
    const Step steps[] = {
        // Before the game samples input, a touch waits; a paused frame does not take it.
        {&fingers[0], kPlayerPausedByApplication, 0},
        // The first sampled frame forgets it.
        {nullptr, kPlayerRunning, 0},
        {&fingers[1], kPlayerRunning, 1},
        {&fingers[2], kPlayerRunning, 2},
        // Paused: the frame's set stays as it was.
        {&fingers[3], kPlayerPaused, 2},
        {nullptr, kPlayerRunning, 3},
    };
    for (const Step& step : steps)
    {
        if (step.feed != nullptr)
            GetTouchTable().AddEvent(Began(step.feed));
        SetPlayerPauseRaw(step.pause);
        iPhonePlayerProcessInput();
        EXPECT_EQ(step.expectedTouches, GetTouchTable().GetTouchCount());
    }
}
} // namespace

// The input step remembers for good that it has started, so the sequence runs in a process of its own.
TEST(FrameInputTest, TheFirstSampledFrameDropsEarlierTouchesAndPausedFramesSampleNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RunInputSteps();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace
{
std::string s_Calls;
} // namespace

TEST(FrameInputTest, TheStepSamplesGyroThenAccelerometerThenPollsAfterTheTouches)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ShellServiceFunctions shell = {};
            shell.readGyroAndMotion = [] { s_Calls += "gyro "; };
            shell.readAccelerometer = [] { s_Calls += "accelerometer "; };
            SetShellServiceFunctions(shell);
            SetInputDevicePollFunction([] { s_Calls += "controllers"; });
            SetPlayerPauseRaw(kPlayerRunning);
            iPhonePlayerProcessInput();
            std::exit(s_Calls == "gyro accelerometer controllers" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
