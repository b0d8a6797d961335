#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>
#include "PlatformDependent/iPhonePlayer/VideoReadBufferPool.h"
#include "PlatformDependent/iPhonePlayer/VideoReadBufferTimerQueue.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

// The trim timer on a virtual clock: each Tick is one second of it.
class ManualTimerQueue : public VideoReadBufferTimerQueue
{
public:
    TimerHandle StartTimer(uint64_t intervalNanoseconds, uint64_t, Handler handler) override
    {
        ++starts;
        interval = intervalNanoseconds;
        m_Handler = handler;
        return &m_Handler;
    }
    void CancelTimer(TimerHandle) override
    {
        ++cancels;
        m_Handler = nullptr;
    }
    // False when no timer runs.
    bool Tick()
    {
        if (m_Handler == nullptr)
            return false;
        m_Handler();
        return true;
    }

    int starts = 0;
    int cancels = 0;
    uint64_t interval = 0;

private:
    Handler m_Handler = nullptr;
};

// The pool is the process's: each test starts and ends with it empty and its timer on the virtual clock.
class VideoReadBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetVideoReadBufferTimerQueue(&m_Timer);
        Drain();
        m_Timer = ManualTimerQueue();
    }
    void TearDown() override
    {
        Drain();
        SetVideoReadBufferTimerQueue(nullptr);
    }
    void Drain()
    {
        for (int i = 0; i < 64 && m_Timer.Tick(); ++i)
        {
        }
        ASSERT_EQ(0, GetPooledVideoReadBufferCount());
    }

    ManualTimerQueue m_Timer;
};

// Byte i of a test file: a pattern that differs from its neighbours at every offset of a chunk.
inline uint8_t PatternByte(uint64_t i)
{
    return static_cast<uint8_t>((i * 131) ^ (i >> 11));
}

inline std::string WritePatternFile(const std::string& name, uint64_t size)
{
    const std::string path = TemporaryRoot() + "/" + name;
    std::vector<uint8_t> bytes(size);
    for (uint64_t i = 0; i < size; ++i)
        bytes[i] = PatternByte(i);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
    return path;
}
