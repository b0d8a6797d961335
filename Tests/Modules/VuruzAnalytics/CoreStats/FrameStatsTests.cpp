#include <gtest/gtest.h>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/CoreStats/FrameStats.h"

using VuruzEngine::Analytics::FrameStats;

namespace
{
std::string Report(const FrameStats& stats, int32_t target)
{
    JSONWrite writer(0);
    stats.Write(writer, target);
    core::string text;
    writer.OutputToString(text);
    return text.c_str();
}

int32_t CountUnder(const FrameStats& stats, int32_t edge)
{
    for (size_t i = 0; i < stats.GetBucketEdges().size(); ++i)
        if (stats.GetBucketEdges()[i] == edge)
            return stats.GetBucketCounts()[i];
    return -1;
}

TEST(FrameStatsTest, TwoFramesGiveTheirMeanExtremesAndUndividedSpread)
{
    FrameStats stats;
    stats.AddFrame(0.25f, 0, 0, -1);
    stats.AddFrame(0.75f, 0, 0, -1);
    const std::string report = Report(stats, -1);
    EXPECT_EQ(report.find("{\"target_frame_rate\":0,\"total_frames\":2,\"total_long_frames\":0,\"frames_since_reset\":2,"
                          "\"long_frames_since_reset\":0,\"time_since_reset_dtms\":1000,\"mean_dtms\":500,\"min_dtms\":250,"
                          "\"max_dtms\":750,\"variance_dtms\":125,\"draw_calls\":0,\"batches\":0,"
                          "\"frame_count_by_second\":{\"5\":1}}"),
              0u)
        << report;
}

TEST(FrameStatsTest, FramesPerSecondLandUnderTheirEdges)
{
    struct Case
    {
        int frames;
        int32_t edge;
    };
    const Case cases[] = {{59, 60}, {60, 70}, {200, 2147483647}, {4, 5}};
    for (const Case& c : cases)
    {
        FrameStats stats;
        // c.frames frames inside the second, then the one that crosses it (counted in no window).
        for (int i = 0; i < c.frames; ++i)
            stats.AddFrame(0.9f / static_cast<float>(c.frames), 0, 0, 60);
        stats.AddFrame(0.2f, 0, 0, 60);
        EXPECT_EQ(CountUnder(stats, c.edge), 1) << c.frames;
    }
}

TEST(FrameStatsTest, LongFramesNeedAPositiveTargetAndTotalsSurviveAReset)
{
    FrameStats stats;
    stats.AddFrame(0.05f, 10, 4, 30);
    stats.AddFrame(0.05f, 10, 4, -1);
    EXPECT_EQ(stats.GetLongFramesSinceReset(), 1);
    // A frame of 2.5 s closes one window and keeps half a second.
    stats.AddFrame(2.5f, 10, 4, 30);
    EXPECT_NEAR(stats.GetWindowTime(), 0.6f, 1e-6f);
    stats.Reset();
    EXPECT_EQ(stats.GetFramesSinceReset(), 0);
    EXPECT_EQ(stats.GetTotalFrames(), 3);
    const std::string report = Report(stats, 30);
    EXPECT_NE(report.find("\"total_long_frames\":2,\"frames_since_reset\":0"), std::string::npos) << report;
    EXPECT_NE(report.find("\"min_dtms\":0,\"max_dtms\":0"), std::string::npos) << report;
    EXPECT_NE(report.find("\"frame_count_by_second\":{}"), std::string::npos) << report;
}
} // namespace
