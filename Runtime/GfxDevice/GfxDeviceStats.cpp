/*
 * Keeps a device's frame counters and its render-time stopwatch, and copies them between records.
 * The counters and the client part with the render time are reset and copied by separate
 * functions, so one group can be carried over without the other.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include <cstring>
#include "Runtime/Input/TimeSinceStartup.h"

GfxDeviceStats::GfxDeviceStats()
    : renderTimeStart(0.0), renderTime(0.0f), travellingValue(0), renderTimeRunning(false)
{
    // Fills in the counters that the initialiser list leaves out; the limits come from their own
    // defaults.
    ResetFrame();
}

void GfxDeviceStats::ResetFrame()
{
    std::memset(&buffers, 0, sizeof(buffers));
    std::memset(&draws, 0, sizeof(draws));
    drawValue = 0;
    drawTotal = 0;
    client = ClientCounters{0, {0, 0}};
    std::memset(furtherCounters, 0, sizeof(furtherCounters));
}

void GfxDeviceStats::ResetClientCounters()
{
    // A running stopwatch is not stopped, so its interval still counts towards the new total.
    client = ClientCounters{0, {0, 0}};
    renderTime = 0.0f;
}

void GfxDeviceStats::BeginRenderTime()
{
    // A second begin without an end restarts the interval and drops the time before it.
    renderTimeRunning = true;
    renderTimeStart = GetTimeSinceStartup();
}

void GfxDeviceStats::EndRenderTime()
{
    // Without a begin the start is stale or zero, and the whole time since start-up would be added.
    if (!renderTimeRunning)
        return;
    // Cleared so that a repeated end adds nothing.
    renderTimeRunning = false;
    // Summed in double so that a long-running total does not lose the short intervals.
    renderTime = static_cast<float>(static_cast<double>(renderTime) + (GetTimeSinceStartup() - renderTimeStart));
}

void GfxDeviceStats::CopyCountersFrom(const GfxDeviceStats& other)
{
    buffers = other.buffers;
    draws = other.draws;
    drawValue = other.drawValue;
    drawTotal = other.drawTotal;
    std::memcpy(furtherCounters, other.furtherCounters, sizeof(furtherCounters));
    travellingValue = other.travellingValue;
}

void GfxDeviceStats::CopyClientCountersFrom(const GfxDeviceStats& other)
{
    client = other.client;
    renderTime = other.renderTime;
}

void GfxDeviceStats::AddBufferMemory(uint32_t flags, uint64_t bytes)
{
    // The bits are independent: flags 3 with 100 bytes adds 100 and one count to both entries.
    if ((flags & kBufferMemoryFirst) != 0)
    {
        buffers.bytes[0] += bytes;
        ++buffers.counts[0];
    }
    if ((flags & kBufferMemorySecond) != 0)
    {
        buffers.bytes[1] += bytes;
        ++buffers.counts[1];
    }
}
