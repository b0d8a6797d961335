/*
 * Checks that display links fire at the right rate, pause, and stop when invalidated, and that
 * optional system features can be switched off and replaced by shims. Links are added to the main
 * run loop and driven by virtual time, so a simulated second gives an exact number of frames. The
 * feature tests share one body fed by a table of functions: it turns a feature off, expects the
 * call to die, then adds a shim and expects the same call to reach it.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include "Tests/Platform/UIKit/UIKitTestSupport.h"

namespace
{
class DisplayLinkTest : public UIKitTest
{
protected:
    // Runs the main loop for `seconds` of virtual time, plus less than the shortest period, so a frame
    // due exactly at the end counts whatever the rounding of its fire time.
    void RunFor(double seconds)
    {
        // The slack of 1/240 is a quarter of a 1/60 frame. Running for 1.0 therefore includes
        // frame 60, due at 1.0, but not frame 61, due at about 1.0167.
        const double end = RunLoop::GetMain().Now() + seconds + 1.0 / 240.0;
        // RunOnce returns false once nothing more is due by the end date, which finishes the loop.
        while (RunLoop::GetMain().RunOnce(RunLoop::kDefaultMode, end))
        {
        }
    }
};

// A preferredFps of 0 leaves the rate to frameInterval, as in the case with interval 2 that
// expects 30 callbacks.
struct RateCase
{
    int64_t frameInterval;
    int64_t preferredFps;
    int expectedCallbacks;
};

void PrintTo(const RateCase& rate, std::ostream* out)
{
    *out << "interval " << rate.frameInterval << ", preferred " << rate.preferredFps;
}

// Takes WithParamInterface rather than TestWithParam because DisplayLinkTest already brings in the
// googletest base class, and a second copy would make its members ambiguous.
class DisplayLinkRateTest : public DisplayLinkTest, public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(DisplayLinkRateTest, OneSimulatedSecondGivesTheExpectedFrames)
{
    const RateCase& rate = GetParam();
    std::vector<double> timestamps;
    DisplayLink* link = DisplayLink::Create(
        [&](DisplayLink& self)
        {
            timestamps.push_back(self.GetTimestamp());
            // Exact equality is meant: during the callback the loop's time is the frame's
            // timestamp, with no drift between them.
            EXPECT_EQ(self.GetTimestamp(), RunLoop::GetMain().Now());
            // The duration is that of one screen frame and stays 1/60 even when the link fires
            // less often.
            EXPECT_DOUBLE_EQ(self.GetDuration(), 1.0 / 60.0);
        });
    link->SetFrameInterval(rate.frameInterval);
    link->SetPreferredFramesPerSecond(rate.preferredFps);
    link->AddToRunLoop(RunLoop::GetMain(), RunLoop::kDefaultMode);
    RunFor(1.0);

    // A wrong count ends the test here, before the per-frame times are compared against a period
    // that would not fit.
    ASSERT_EQ(static_cast<int>(timestamps.size()), rate.expectedCallbacks);
    // With 30 expected callbacks the period is 1/30, so frame 0 is due at kStart + 1/30. The first
    // callback comes one full period after the link is added, not at once.
    const double period = 1.0 / rate.expectedCallbacks;
    for (size_t i = 0; i < timestamps.size(); ++i)
        EXPECT_NEAR(timestamps[i], kStart + period * static_cast<double>(i + 1), 1e-9) << "frame " << i;
    link->Invalidate();
    link->Release();
}

// The last three cases show that a non-zero preferred rate overrides the interval: interval 3 with
// 60 preferred still gives 60. A request for 120 is held to 60.
INSTANTIATE_TEST_SUITE_P(Rates, DisplayLinkRateTest,
                         ::testing::Values(RateCase{1, 0, 60}, RateCase{2, 0, 30}, RateCase{1, 30, 30},
                                           RateCase{1, 120, 60}, RateCase{3, 60, 60}));

TEST_F(DisplayLinkTest, PausedLinkDoesNotCallBackWhileTimePasses)
{
    int callbacks = 0;
    DisplayLink* link = DisplayLink::Create([&](DisplayLink&) { ++callbacks; });
    // Paused before it joins the loop, so not even a first frame can slip through.
    link->SetPaused(true);
    link->AddToRunLoop(RunLoop::GetMain(), RunLoop::kDefaultMode);
    RunFor(1.0);
    EXPECT_EQ(callbacks, 0);
    // Shows that time really passed; otherwise zero callbacks would prove nothing.
    EXPECT_GE(RunLoop::GetMain().Now(), kStart + 1.0);

    link->SetPaused(false);
    RunFor(1.0);
    // Exactly one second's worth of frames: those missed while paused are not made up after
    // resuming.
    EXPECT_EQ(callbacks, 60);
    link->Invalidate();
    link->Release();
}

TEST_F(DisplayLinkTest, InvalidatedInsideItsCallbackItNeverCallsBackAgainAndTheLoopLetsGo)
{
    int callbacks = 0;
    int observed = 0;
    // A token for the callback's lifetime. The lambda captures a copy, and after the reset below
    // that copy is the only owner, so the weak pointer expires exactly when the callback is
    // destroyed.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    DisplayLink* link = DisplayLink::Create(
        [&, alive](DisplayLink& self)
        {
            if (++callbacks == 10)
                self.Invalidate();
        });
    alive.reset();
    // Counts fires from outside the callback. The tenth is still observed although the callback
    // invalidated the link during it, hence 10 and not 9.
    DisplayLink::SetFireObserver([&](DisplayLink&) { ++observed; });
    link->AddToRunLoop(RunLoop::GetMain(), RunLoop::kDefaultMode);
    // The loop's reference keeps the link alive once its creator lets go.
    link->Release();
    RunFor(1.0);

    EXPECT_EQ(callbacks, 10);
    EXPECT_EQ(observed, 10);
    // No timer left and an expired token together show that the loop dropped the link and that the
    // callback's captures went with it.
    EXPECT_EQ(RunLoop::GetMain().GetTimerCount(), 0u);
    EXPECT_TRUE(watch.expired());
}

TEST_F(DisplayLinkTest, InvalidatedFromOutsideItStopsAndReportsInvalid)
{
    int callbacks = 0;
    DisplayLink* link = DisplayLink::Create([&](DisplayLink&) { ++callbacks; });
    link->AddToRunLoop(RunLoop::GetMain(), RunLoop::kDefaultMode);
    // Added in a second mode it still fires once a frame.
    link->AddToRunLoop(RunLoop::GetMain(), RunLoop::kTrackingMode);
    RunFor(0.5);
    EXPECT_EQ(callbacks, 30);
    link->Invalidate();
    EXPECT_FALSE(link->IsValid());
    RunFor(0.5);
    EXPECT_EQ(callbacks, 30);
    // Invalidating gives up what the loop held for both modes, leaving just the creator's
    // reference for the Release below.
    EXPECT_EQ(link->GetRetainCount(), 1);
    link->Release();
}

// Each OS feature the shell tests for: absent with no shim it dies as on the device; with a shim it
// answers through the shim.
struct FeatureCase
{
    const char* name;
    std::function<void(bool)> setResponds;
    std::function<bool()> responds;
    std::function<void(int&)> addShim; // the shim counts its calls
    std::function<void()> call;
    // Matched as a regular expression, which is why the brackets in the table are escaped.
    const char* deathMessage;
};

class FeatureFlagTest : public UIKitTest, public ::testing::WithParamInterface<FeatureCase>
{
};

TEST_P(FeatureFlagTest, AbsentFeatureDiesWithoutAShimAndAnswersThroughOne)
{
    const FeatureCase& feature = GetParam();
    EXPECT_TRUE(feature.responds());
    feature.setResponds(false);
    EXPECT_FALSE(feature.responds());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The call dies in a child process, so this process carries on with the feature still absent
    // and no shim added.
    EXPECT_DEATH(feature.call(), feature.deathMessage);

    int shimCalls = 0;
    feature.addShim(shimCalls);
    // Adding the shim is enough to make the feature report as present; setResponds(true) is not
    // called again.
    EXPECT_TRUE(feature.responds());
    feature.call();
    EXPECT_EQ(shimCalls, 1);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Features, FeatureFlagTest,
    ::testing::Values(
        FeatureCase{"DisplayLinkPreferredFps", DisplayLink::SetRespondsToSetPreferredFramesPerSecond,
                    DisplayLink::InstancesRespondToSetPreferredFramesPerSecond,
                    [](int& calls)
                    {
                        // The shim keeps a reference to the test's local counter, so it must not
                        // be called after that test body has returned.
                        DisplayLink::AddPreferredFramesPerSecondShim(
                            [&calls](DisplayLink& link, int64_t fps)
                            {
                                ++calls;
                                // Turns a rate into an interval: the 30 requested below gives 60 /
                                // 30 = 2. A rate of 0 would divide by zero.
                                link.SetFrameInterval(60 / fps);
                            });
                    },
                    []
                    {
                        DisplayLink* link = DisplayLink::Create([](DisplayLink&) {});
                        link->SetPreferredFramesPerSecond(30);
                        link->Release();
                    },
                    "-\\[CADisplayLink setPreferredFramesPerSecond:\\]: unrecognized selector sent to instance"},
        FeatureCase{"ScreenMaximumFps", Screen::SetRespondsToMaximumFramesPerSecond,
                    Screen::InstancesRespondToMaximumFramesPerSecond,
                    [](int& calls)
                    {
                        Screen::AddMaximumFramesPerSecondShim(
                            [&calls](const Screen&)
                            {
                                ++calls;
                                return int64_t{60};
                            });
                    },
                    [] { Screen::GetMain().GetMaximumFramesPerSecond(); },
                    "-\\[UIScreen maximumFramesPerSecond\\]: unrecognized selector sent to instance"},
        FeatureCase{"ViewSafeArea", View::SetRespondsToSafeAreaInsets, View::InstancesRespondToSafeAreaInsets,
                    [](int& calls)
                    {
                        View::AddSafeAreaInsetsShim(
                            [&calls](const View&)
                            {
                                ++calls;
                                return UIEdgeInsetsZero;
                            });
                    },
                    []
                    {
                        View* view = new View(CGRectMake(0, 0, 10, 10));
                        view->GetSafeAreaInsets();
                        view->Release();
                    },
                    "-\\[UIView safeAreaInsets\\]: unrecognized selector sent to instance"}),
    [](const ::testing::TestParamInfo<FeatureCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayLinkTest, ShimmedPreferredRateDrivesTheLinkThroughTheShim)
{
    DisplayLink::SetRespondsToSetPreferredFramesPerSecond(false);
    DisplayLink::AddPreferredFramesPerSecondShim(
        [](DisplayLink& link, int64_t fps)
        { link.SetFrameInterval(Screen::GetMain().GetMaximumFramesPerSecond() / fps); });
    int callbacks = 0;
    DisplayLink* link = DisplayLink::Create([&](DisplayLink&) { ++callbacks; });
    link->SetPreferredFramesPerSecond(20);
    // The shim divides the screen's maximum of 60 by 20, giving an interval of 3.
    EXPECT_EQ(link->GetFrameInterval(), 3);
    // The preferred rate stays 0 because the call went to the shim alone, so the interval is what
    // sets the pace: 60 / 3 = 20 callbacks.
    EXPECT_EQ(link->GetPreferredFramesPerSecond(), 0);
    link->AddToRunLoop(RunLoop::GetMain(), RunLoop::kDefaultMode);
    RunFor(1.0);
    EXPECT_EQ(callbacks, 20);
    link->Invalidate();
    link->Release();
}
} // namespace
