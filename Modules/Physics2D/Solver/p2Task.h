#pragma once
#include <cstdint>

// What the task path scheduled during the last step; only the main thread counts.
struct p2TaskCounters
{
    int rangedTasks;
    int maxRanges;
    int batches;
    int sleepTasks;

    void CountRanges(int rangeCount)
    {
        ++rangedTasks;
        if (rangeCount > maxRanges)
            maxRanges = rangeCount;
    }
};

// Root of the ranged tasks of the task-split step.
class p2Task
{
public:
    virtual ~p2Task();
};

// Body flags are shared with the sleep jobs of running batches: both sides use these.
inline uint16_t p2LoadFlags(const uint16_t* flags)
{
    return __atomic_load_n(flags, __ATOMIC_RELAXED);
}
inline void p2SetFlags(uint16_t* flags, uint16_t bits)
{
    __atomic_fetch_or(flags, bits, __ATOMIC_RELAXED);
}
inline void p2ClearFlags(uint16_t* flags, uint16_t bits)
{
    __atomic_fetch_and(flags, static_cast<uint16_t>(~bits), __ATOMIC_RELAXED);
}
inline void p2ClearFlags(uint32_t* flags, uint32_t bits)
{
    __atomic_fetch_and(flags, ~bits, __ATOMIC_RELAXED);
}
