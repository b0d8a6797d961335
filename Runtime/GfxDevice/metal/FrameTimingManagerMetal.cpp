/*
 * Keeps CPU and GPU times for three frames in a ring and converts the two finished ones into
 * engine timings on request. Present moves to the next record; the other setters write into
 * whichever record is current, so their order relative to Present decides which frame they
 * describe.
 */
#include "Runtime/GfxDevice/metal/FrameTimingManagerMetal.h"

#include "Runtime/Utilities/DateTime.h"

uint64_t FrameTimingManagerMetal::NowTicks()
{
    return uint64_t(GetDateTimeUtcTicks() - kUnixEpochTicks);
}

void FrameTimingManagerMetal::CaptureFrameTimings()
{
    m_CapturedCount = 0;
    Mutex::AutoLock lock(m_Mutex);
    // The previous frame first, then the one before; the frame in progress is never finished.
    for (int32_t n = 0; n < 2; ++n)
    {
        // Adding 2 keeps the index from going negative: with m_Current 0, n = 0 reads record 2 and
        // n = 1 reads record 1.
        const Record& record = m_Records[(m_Current + 2 - n) % 3];
        // No settings means the record was never filled, so an older one is not tried.
        if (record.frameSettings == nullptr)
            break;
        FrameTiming& timing = m_CapturedTimings[n];
        timing.presentTicks = record.presentTicks;
        timing.frameEndTicks = record.frameEndTicks;
        // 10000 ticks make a millisecond: 166667 ticks become 16.6667.
        timing.cpuFrameTime = double(int64_t(record.frameEndTicks - record.frameStartTicks)) / 10000.0;
        timing.gpuFrameTime = record.gpuFrameTime * 1000.0;
        timing.widthScale = record.frameSettings->widthScale;
        timing.heightScale = record.frameSettings->heightScale;
        timing.syncInterval = record.frameSettings->syncInterval;
        ++m_CapturedCount;
    }
}

void FrameTimingManagerMetal::BeginFrame(uint64_t ticks)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Records[m_Current].frameStartTicks = ticks;
}

void FrameTimingManagerMetal::EndFrame(uint64_t ticks)
{
    Mutex::AutoLock lock(m_Mutex);
    Record& record = m_Records[m_Current];
    record.frameEndTicks = ticks;
    // With no GPU time reported, the record keeps the value from its previous use.
    if (record.gpuTimeAccumulator != 0.0)
    {
        record.gpuFrameTime = record.gpuTimeAccumulator;
        record.gpuTimeAccumulator = 0.0;
    }
}

void FrameTimingManagerMetal::Present(uint64_t ticks)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Current = (m_Current + 1) % 3;
    m_Records[m_Current].presentTicks = ticks;
}

void FrameTimingManagerMetal::SetSettings(const MetalFrameTimingSettings* settings)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Records[m_Current].frameSettings = settings;
}

void FrameTimingManagerMetal::AddGpuTime(double seconds)
{
    Mutex::AutoLock lock(m_Mutex);
    // Credited to the record current on arrival, which may belong to a later frame than the work.
    m_Records[m_Current].gpuTimeAccumulator += seconds;
}
