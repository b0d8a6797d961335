/*
 * Supplies run loops with either monotonic real time, which refuses to jump, or an atomic virtual
 * time that any thread may move.
 */
#include "Platform/UIKit/RunLoopClock.h"
#include <ctime>

RunLoopClock::~RunLoopClock() = default;

bool RunLoopClock::JumpTo(double)
{
    return false;
}

double RealRunLoopClock::Now() const
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool VirtualRunLoopClock::JumpTo(double time)
{
    double current = m_Now.load(std::memory_order_acquire);
    // A failed exchange reloads `current`, so a clock already at 5.0 ignores a jump to 3.0.
    while (current < time && !m_Now.compare_exchange_weak(current, time, std::memory_order_acq_rel))
    {
    }
    return true;
}

void VirtualRunLoopClock::Advance(double seconds)
{
    double current = m_Now.load(std::memory_order_acquire);
    while (!m_Now.compare_exchange_weak(current, current + seconds, std::memory_order_acq_rel))
    {
    }
}
