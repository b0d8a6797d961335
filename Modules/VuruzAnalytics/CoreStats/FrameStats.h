#pragma once
#include <cstdint>
#include <vector>

class JSONWrite;

namespace VuruzEngine
{
namespace Analytics
{
// Frame-time statistics since the last "renderingInfo" report: counts, long frames, the running
// mean and spread, moving averages of draw calls and batches, and a histogram of frames per second.
class FrameStats
{
public:
    FrameStats();

    // One frame of dt seconds; a frame is long when the target rate is at least 1 and dt exceeds its period.
    void AddFrame(float dt, uint32_t drawCalls, uint32_t batches, int32_t targetFrameRate);
    // Everything but the two totals.
    void Reset();
    // The report's members, in order, for the target rate as it is now.
    void Write(JSONWrite& params, int32_t targetFrameRate) const;

    int32_t GetTotalFrames() const { return m_TotalFrames; }
    int32_t GetFramesSinceReset() const { return m_FramesSinceReset; }
    int32_t GetLongFramesSinceReset() const { return m_LongFramesSinceReset; }
    float GetWindowTime() const { return m_WindowTime; }
    const std::vector<int32_t>& GetBucketEdges() const { return m_BucketEdges; }
    const std::vector<int32_t>& GetBucketCounts() const { return m_BucketCounts; }

private:
    float m_DrawCallsAverage;
    float m_BatchesAverage;
    int32_t m_TotalFrames;
    int32_t m_FramesSinceReset;
    int32_t m_TotalLongFrames;
    int32_t m_LongFramesSinceReset;
    float m_TimeSinceReset;
    float m_Mean;
    float m_Min;
    float m_Max;
    float m_Spread;
    float m_WindowTime;
    float m_WindowLength;
    int32_t m_FramesInWindow;
    std::vector<int32_t> m_BucketEdges;
    std::vector<int32_t> m_BucketCounts;
};
} // namespace Analytics
} // namespace VuruzEngine
