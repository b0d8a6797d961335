#pragma once
// Time for the real-time mixer; tests hand in their own.
#include <cstdint>

class AudioKitClock
{
public:
    virtual ~AudioKitClock() {}
    virtual uint64_t NowNanoseconds() = 0;
};

// The monotonic clock of the machine.
class AudioKitSteadyClock : public AudioKitClock
{
public:
    uint64_t NowNanoseconds() override;
};

// A clock that moves only when told to.
class AudioKitManualClock : public AudioKitClock
{
public:
    uint64_t NowNanoseconds() override;
    void Advance(uint64_t nanoseconds);

private:
    uint64_t m_Now = 0;
};
