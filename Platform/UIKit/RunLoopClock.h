#pragma once
#include <atomic>

// The time source of a run loop, in seconds. Injectable so that tests and headless runs control time.
class RunLoopClock
{
public:
    virtual ~RunLoopClock();
    virtual double Now() const = 0;
    // A clock that does not follow real time moves to `time` (never backwards) instead of the loop
    // sleeping until then, and answers true. A real clock answers false and the loop waits.
    virtual bool JumpTo(double time);
};

// CLOCK_MONOTONIC.
class RealRunLoopClock : public RunLoopClock
{
public:
    double Now() const override;
};

// Time that moves only when told to, or when a run loop would otherwise wait: headless frames then
// run as fast as the CPU allows, with exact frame times.
class VirtualRunLoopClock : public RunLoopClock
{
public:
    explicit VirtualRunLoopClock(double start = 0.0) : m_Now(start) {}

    double Now() const override { return m_Now.load(std::memory_order_acquire); }
    bool JumpTo(double time) override;
    void Set(double time) { m_Now.store(time, std::memory_order_release); }
    void Advance(double seconds);

private:
    std::atomic<double> m_Now;
};
