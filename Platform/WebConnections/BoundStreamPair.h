#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// The bound stream pair of the platform: what is written to the write end is read from the read end,
// through a buffer of fixed size. A write takes what fits and never waits; a read waits for bytes,
// for the close of the write end or for its failure, up to a deadline.
class BoundStreamPair
{
public:
    explicit BoundStreamPair(size_t bufferSize);
    virtual ~BoundStreamPair() {}

    // Write end. Bytes taken (possibly fewer than offered), or -1 once the stream is closed or failed.
    virtual long Write(const uint8_t* bytes, size_t count);
    void CloseWrite();
    // The writer gave up: the reader sees an error instead of the end, so a body cut short never
    // passes for a whole one.
    void FailWrite();

    enum ReadResult
    {
        kReadBytes,
        kReadEnd,
        kReadFailed,
        kReadTimedOut,
    };
    ReadResult Read(uint8_t* bytes, size_t capacity, size_t& count, std::chrono::steady_clock::time_point deadline);
    // Bytes that can be read without waiting, and whether the write end is still open.
    size_t Available(bool& open) const;

private:
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<uint8_t> m_Buffer;
    size_t m_Start = 0;
    size_t m_Count = 0;
    bool m_Closed = false;
    bool m_Failed = false;

    BoundStreamPair(const BoundStreamPair&) = delete;
    BoundStreamPair& operator=(const BoundStreamPair&) = delete;
};
