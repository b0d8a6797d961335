#pragma once
#include <cstdint>

// The frame statistics record of a device. Draw, upload and render-target code increments the
// counters during a frame; the device keeps a current and a saved record. The limits are set once
// at construction and no operation here writes them; save and restore copy neither the limits nor
// the stopwatch.
struct GfxDeviceStats
{
    // Flag bits of AddBufferMemory.
    enum
    {
        kBufferMemoryFirst = 1 << 0,
        kBufferMemorySecond = 1 << 1,
    };

    struct BufferCounters
    {
        uint64_t bytes[2];
        uint32_t counts[2];
        uint32_t value;
    };

    // 128 bytes of per-draw counters.
    struct DrawCounters
    {
        int32_t setPassCalls;
        int32_t drawCalls;
        int32_t batches;
        int32_t batchedMeshes;
        int64_t vertices;
        int64_t primitives;
        uint32_t more[23];
        // Copies of the active target into a render texture.
        uint32_t grabs;
    };

    struct ClientCounters
    {
        uint32_t count;
        uint64_t values[2];
    };

    struct Limits
    {
        uint32_t values[4] = {64, 64, 4, 4};
        uint32_t value5 = 4;
        uint64_t value6 = 0xC000;
        uint64_t value7 = 0;
    };

    BufferCounters buffers;
    DrawCounters draws;
    uint32_t drawValue;
    uint64_t drawTotal;
    ClientCounters client;
    Limits limits;
    uint8_t furtherCounters[64];
    // Seconds since start-up when BeginRenderTime ran.
    double renderTimeStart;
    // Seconds accumulated between BeginRenderTime and EndRenderTime.
    float renderTime;
    uint32_t travellingValue;
    bool renderTimeRunning;

    GfxDeviceStats();

    // Zeroes the buffer, draw, client and further counters; the render time and the limits stay.
    void ResetFrame();
    // Zeroes the client counters and the accumulated render time.
    void ResetClientCounters();
    void BeginRenderTime();
    void EndRenderTime();
    // The buffer, draw and further counters and the travelling value.
    void CopyCountersFrom(const GfxDeviceStats& other);
    // The client counters and the accumulated render time.
    void CopyClientCountersFrom(const GfxDeviceStats& other);
    // Called by the render worker before it copies a device's record.
    void BeforeCopy() {}

    void AddBufferMemory(uint32_t flags, uint64_t bytes);
};

static_assert(sizeof(GfxDeviceStats::DrawCounters) == 128, "the draw counters are 128 bytes");
