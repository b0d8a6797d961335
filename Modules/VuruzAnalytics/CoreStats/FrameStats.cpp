#include "Modules/VuruzAnalytics/CoreStats/FrameStats.h"
#include <cmath>
#include <map>
#include <string>
#include "Modules/JSONSerialize/JsonWrite.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace
{
const float kNoMin = 3.4028235e38f;
// The smallest normal float, not 0.
const float kNoMax = 1.1754944e-38f;

uint64_t Milliseconds(float seconds)
{
    return static_cast<uint64_t>(seconds * 1000.0f);
}
} // namespace

FrameStats::FrameStats()
    : m_DrawCallsAverage(0.0f), m_BatchesAverage(0.0f), m_TotalFrames(0), m_FramesSinceReset(0), m_TotalLongFrames(0),
      m_LongFramesSinceReset(0), m_TimeSinceReset(0.0f), m_Mean(0.0f), m_Min(kNoMin), m_Max(kNoMax), m_Spread(0.0f),
      m_WindowTime(0.0f), m_WindowLength(1.0f), m_FramesInWindow(0)
{
    // Steps of 5 below 60, then of 10 to 170, then everything above.
    for (int32_t edge = 0; edge < 60; edge += 5)
        m_BucketEdges.push_back(edge);
    for (int32_t edge = 60; edge <= 170; edge += 10)
        m_BucketEdges.push_back(edge);
    m_BucketEdges.push_back(2147483647);
    m_BucketCounts.assign(m_BucketEdges.size(), 0);
}

void FrameStats::AddFrame(float dt, uint32_t drawCalls, uint32_t batches, int32_t targetFrameRate)
{
    m_TimeSinceReset += dt;
    m_DrawCallsAverage = m_DrawCallsAverage * 0.9f + static_cast<float>(drawCalls) * 0.10000002f;
    m_BatchesAverage = m_BatchesAverage * 0.9f + static_cast<float>(batches) * 0.10000002f;
    ++m_TotalFrames;
    ++m_FramesSinceReset;
    if (targetFrameRate >= 1 && 1.0f / static_cast<float>(targetFrameRate) < dt)
    {
        ++m_TotalLongFrames;
        ++m_LongFramesSinceReset;
    }
    if (dt < m_Min)
        m_Min = dt;
    if (dt > m_Max)
        m_Max = dt;
    const float d = dt - m_Mean;
    m_Mean += d / static_cast<float>(m_FramesSinceReset);
    m_Spread += d * (dt - m_Mean);

    // The frame that closes a one-second window is counted in none.
    const int32_t framesBefore = m_FramesInWindow;
    ++m_FramesInWindow;
    m_WindowTime += dt;
    if (m_WindowTime >= m_WindowLength)
    {
        for (size_t i = 0; i < m_BucketEdges.size(); ++i)
            if (framesBefore < m_BucketEdges[i])
            {
                ++m_BucketCounts[i];
                break;
            }
        m_WindowTime = static_cast<float>(std::fmod(static_cast<double>(m_WindowTime), static_cast<double>(m_WindowLength)));
        m_FramesInWindow = 0;
    }
}

void FrameStats::Reset()
{
    m_DrawCallsAverage = 0.0f;
    m_BatchesAverage = 0.0f;
    m_FramesSinceReset = 0;
    m_LongFramesSinceReset = 0;
    m_TimeSinceReset = 0.0f;
    m_Mean = 0.0f;
    m_Spread = 0.0f;
    m_WindowTime = 0.0f;
    m_FramesInWindow = 0;
    m_Min = kNoMin;
    m_Max = kNoMax;
    std::fill(m_BucketCounts.begin(), m_BucketCounts.end(), 0);
}

void FrameStats::Write(JSONWrite& params, int32_t targetFrameRate) const
{
    const int32_t n = m_FramesSinceReset;
    params.Transfer(static_cast<uint64_t>(targetFrameRate < 0 ? 0 : targetFrameRate), "target_frame_rate");
    params.Transfer(m_TotalFrames, "total_frames");
    params.Transfer(m_TotalLongFrames, "total_long_frames");
    params.Transfer(n, "frames_since_reset");
    params.Transfer(m_LongFramesSinceReset, "long_frames_since_reset");
    params.Transfer(Milliseconds(m_TimeSinceReset), "time_since_reset_dtms");
    params.Transfer(Milliseconds(m_Mean), "mean_dtms");
    params.Transfer(n <= 0 ? uint64_t(0) : Milliseconds(m_Min), "min_dtms");
    params.Transfer(n <= 0 ? uint64_t(0) : Milliseconds(m_Max), "max_dtms");
    const float variance = n >= 3 ? m_Spread * 1000.0f / static_cast<float>(n - 1) : m_Spread * 1000.0f;
    params.Transfer(static_cast<uint64_t>(variance), "variance_dtms");
    params.Transfer(static_cast<uint64_t>(m_DrawCallsAverage), "draw_calls");
    params.Transfer(static_cast<uint64_t>(m_BatchesAverage), "batches");
    // Members in the text order of their keys.
    std::map<std::string, int32_t> buckets;
    for (size_t i = 0; i < m_BucketEdges.size(); ++i)
        if (m_BucketCounts[i] != 0)
            buckets.emplace(std::to_string(m_BucketEdges[i]), m_BucketCounts[i]);
    JSONWrite::Field field;
    if (!params.BeginField(field, 0))
        return;
    for (const auto& bucket : buckets)
        params.Transfer(bucket.second, bucket.first.c_str());
    params.EndField(field, "frame_count_by_second");
}
} // namespace Analytics
} // namespace VuruzEngine
