#pragma once
#include <atomic>
#include <cstdlib>

// Two threads may both compute a cached text; the first to publish its heap copy wins and the
// other's copy is freed. Answers the text that stays.
inline const char* PublishOnce(std::atomic<const char*>& slot, const char* copy)
{
    const char* expected = nullptr;
    if (slot.compare_exchange_strong(expected, copy))
        return copy;
    std::free(const_cast<char*>(copy));
    return expected;
}
