/*
 * Supplies nanoseconds from the machine's steady clock or from a counter moved by hand.
 */
#include "Platform/AudioKit/AudioKitClock.h"

#include <atomic>
#include <chrono>

uint64_t AudioKitSteadyClock::NowNanoseconds()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

uint64_t AudioKitManualClock::NowNanoseconds()
{
    // Pairs with the release in Advance: a thread that sees the new time also sees what was
    // written before it.
    return __atomic_load_n(&m_Now, __ATOMIC_ACQUIRE);
}

void AudioKitManualClock::Advance(uint64_t nanoseconds)
{
    __atomic_fetch_add(&m_Now, nanoseconds, __ATOMIC_RELEASE);
}
