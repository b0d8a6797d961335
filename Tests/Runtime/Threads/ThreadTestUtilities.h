#pragma once
#include <chrono>
#include <thread>

// Spins until the condition holds; the deadline only stops a broken test from hanging.
template <typename Condition>
bool WaitUntil(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Gives other threads a chance to run, for checks that something has NOT happened. Bounded by time, not
// by a count of yields: on a loaded machine each yield can hand the core away for a whole time slice.
inline void YieldABit()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    while (std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
}
