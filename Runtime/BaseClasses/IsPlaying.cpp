#include "Runtime/BaseClasses/IsPlaying.h"
#include <atomic>

namespace
{
// Set on the main thread; jobs and loading threads may read it.
std::atomic<bool> s_IsPlaying{false};
} // namespace

bool IsPlaying()
{
    return s_IsPlaying.load(std::memory_order_relaxed);
}

bool IsPlayingFromContext()
{
    return IsPlaying();
}

void SetIsPlaying(bool playing)
{
    s_IsPlaying.store(playing, std::memory_order_relaxed);
}
