#include <gtest/gtest.h>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Public/Events/SceneLoadTimeEvent.h"
#include "Modules/VuruzAnalytics/Public/Events/StartupTimeEvent.h"

using namespace VuruzEngine::Analytics;

namespace
{
std::string Fields(BaseAnalyticsEvent& event)
{
    JSONWrite writer(0);
    event.WriteFields(writer);
    core::string text;
    writer.OutputToString(text);
    return text.c_str();
}

TEST(EngineTimingEventTest, StartupTimesLeaveOutMilestonesThatNeverHappened)
{
    StartupTimeEvent event;
    EXPECT_EQ(event.GetName(), "startupTime");
    EXPECT_EQ(event.GetFlags(), 1u);
    event.SetTimestamp(5);
    event.times[StartupTimeEvent::kGfxBeforeInit] = 100;
    event.times[StartupTimeEvent::kSceneDone] = 250000;
    EXPECT_EQ(Fields(event), "{\"ts\":5,\"gfx_before_init\":100,\"scene_done\":250000}");
}

TEST(EngineTimingEventTest, ASceneLoadWritesItsSceneAndFourDurations)
{
    SceneLoadTimeEvent event;
    EXPECT_EQ(event.GetName(), "sceneLoadingTime");
    event.SetTimestamp(7);
    event.SetTimeSinceStart(9);
    event.sceneName = "Level1";
    event.sceneIndex = 5;
    event.totalTime = 250000;
    EXPECT_EQ(Fields(event), "{\"ts\":7,\"t_since_start\":9,\"scene_name\":\"Level1\",\"scene_index\":5,"
                             "\"background_time\":0,\"integrate_time\":0,\"ts_integrate_time\":0,\"total_time\":250000}");
}
} // namespace
