#include "Runtime/Jobs/ProcessorCount.h"
#include <atomic>
#include <unistd.h>

namespace
{
std::atomic<int32_t> gProcessorCountOverride{0};
} // namespace

int32_t GetProcessorCount()
{
    const int32_t pinned = gProcessorCountOverride.load(std::memory_order_relaxed);
    if (pinned > 0)
        return pinned;
    // Online rather than configured cores: a container or a parked core must not get a worker.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int32_t>(online) : 1;
}

void SetProcessorCountOverride(int32_t count)
{
    gProcessorCountOverride.store(count > 0 ? count : 0, std::memory_order_relaxed);
}
