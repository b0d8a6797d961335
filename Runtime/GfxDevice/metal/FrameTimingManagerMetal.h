#pragma once
#include "Runtime/GfxDevice/FrameTimingManager.h"

#include <cstdint>

// Settings a frame was rendered with, as the frame code hands them over.
struct MetalFrameTimingSettings
{
    float widthScale;
    float heightScale;
    uint32_t syncInterval;
};

// Frame times on Metal: the frame code stamps three rotating records (the frame in progress and the
// two before it); a capture reads the two finished ones. Completion threads add GPU time, so every
// access holds the mutex.
class FrameTimingManagerMetal : public FrameTimingManager
{
public:
    struct Record
    {
        uint64_t frameStartTicks = 0;
        uint64_t presentTicks = 0;
        uint64_t frameEndTicks = 0;
        double gpuFrameTime = 0.0; // seconds
        double gpuTimeAccumulator = 0.0;
        const MetalFrameTimingSettings* frameSettings = nullptr;
    };

    void CaptureFrameTimings() override;
    void RequestCapture() override { CaptureFrameTimings(); }
    float GetVSyncsPerSecond() override { return m_RefreshRate; }

    // Ticks are 100 ns since 1970 (UTC).
    void BeginFrame(uint64_t ticks);
    // Moves the accumulated GPU time into the frame's record.
    void EndFrame(uint64_t ticks);
    // A new current record, stamped with the present time.
    void Present(uint64_t ticks);
    void SetSettings(const MetalFrameTimingSettings* settings);
    void AddGpuTime(double seconds);
    void SetRefreshRate(int32_t hertz) { m_RefreshRate = float(hertz); }

    static uint64_t NowTicks();
    const Record& GetRecord(int32_t index) const { return m_Records[index]; }
    int32_t GetCurrentIndex() const { return m_Current; }

private:
    Record m_Records[3];
    int32_t m_Current = 0;
    float m_RefreshRate = 60.0f;
};
