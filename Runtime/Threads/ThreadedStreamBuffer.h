#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/Allocator/MemoryLabels.h"

class Semaphore;

// Single-producer, single-consumer byte stream.
// Mode 0: a ring between a writer and a reader thread that spin, then sleep on semaphores, and wake
// each other only when the other side has said it sleeps. Mode 1: one thread reads prepared bytes
// (also the state after Reset). Mode 2: one thread; the buffer grows instead of waiting.
//
// Items are placed at the write position aligned up to their type's alignment; an item never
// straddles the end of the buffer but moves to offset 0 of the next lap, and both sides skip the tail
// by the same rule. Positions published to the other side are running totals modulo 2^32.
//
// Requests that can never be met (an item larger than the buffer, a read past the end of prepared
// data, a write without a writable buffer, a failed growth) post an error and fail: value writes are
// dropped, pointer requests answer null and value reads answer a zeroed value.
class ThreadedStreamBuffer
{
public:
    enum Mode : int32_t
    {
        kModeThreaded = 0,
        kModeReadOnly = 1,
        kModeGrowable = 2,
    };

    enum
    {
        kSpinCount = 10000,
        kMinimumGrowableSize = 4096,
        kUnlimitedBlockSize = 0x7fffffff,
    };

    typedef void (*WaitHook)(bool waiting);
    typedef bool (*PollHook)();
    typedef void (*IdleHook)(ThreadedStreamBuffer* buffer);

    explicit ThreadedStreamBuffer(MemLabelId label);
    ThreadedStreamBuffer(int32_t mode, int32_t size, MemLabelId label);
    // A read-only view: every byte of `data` counts as written; nothing is owned.
    ThreadedStreamBuffer(const void* data, int32_t size);
    virtual ~ThreadedStreamBuffer();
    ThreadedStreamBuffer(const ThreadedStreamBuffer&) = delete;
    ThreadedStreamBuffer& operator=(const ThreadedStreamBuffer&) = delete;

    void Create(int32_t mode, int32_t size);
    // Wakes the reader if it waits.
    virtual void WriteSignal();
    // Back to an empty mode 1 object; clears pointers without freeing anything.
    virtual void Reset();
    // Rewinds a recording buffer for reuse.
    void ResetGrowable();

    int32_t GetMode() const { return m_Mode; }
    int32_t GetMaxBlockSize() const { return m_MaxBlockSize; }
    // The write position in mode 2, the buffer size otherwise.
    int32_t GetCurrentSize() const;
    int32_t GetBufferSize() const { return m_Writer.bufferSize; }
    void* GetBuffer() const { return m_Reader.buffer; }

    void SetReaderWaitHook(WaitHook hook) { m_ReaderWaitHook = hook; }
    void SetWriterWaitHook(WaitHook hook) { m_WriterWaitHook = hook; }
    void SetReaderPollHook(PollHook hook) { m_ReaderPollHook = hook; }
    void SetReaderIdleHook(IdleHook hook) { m_ReaderIdleHook.store(hook); }

    // Writer side.
    template <typename T> void WriteValueType(const T& value)
    {
        static_assert(std::is_trivially_copyable<T>::value, "stream values are copied as bytes");
        if (uint8_t* destination = WriteReserveAt(AlignUp(m_Writer.writePos, alignof(T)), sizeof(T)))
            std::memcpy(destination, &value, sizeof(T));
    }
    // `size` bytes (rounded up to 4) to fill in place, at the write position without alignment.
    void* GetWriteDataPointer(int32_t size)
    {
        if (size < 0 || size > m_Writer.bufferSize)
            return GetWriteDataPointerSlow(size);
        return WriteReserveAt(m_Writer.writePos, (size + 3) & ~3);
    }
    void WriteSubmitData();
    void SendWriteSignal();
    // For data above the maximum block size: a uint32 length, then chunks of at most `step` bytes,
    // each published as it is written so that a block longer than the buffer can flow through.
    bool WriteStreamingData(const void* data, int32_t size, bool wake = true, int32_t alignment = 4,
                            int32_t step = 4096);

    // Reader side. Addresses stay valid until the data is released.
    template <typename T> T* ReadValuePointer()
    {
        static_assert(std::is_trivially_copyable<T>::value, "stream values are copied as bytes");
        return reinterpret_cast<T*>(ReadAcquireAt(AlignUp(m_Reader.readPos, alignof(T)), sizeof(T)));
    }
    template <typename T> T ReadValueType()
    {
        T value;
        if (const T* source = ReadValuePointer<T>())
            std::memcpy(&value, source, sizeof(T));
        else
            std::memset(&value, 0, sizeof(T));
        return value;
    }
    void* GetReadDataPointer(int32_t size)
    {
        if (size < 0 || size > m_Reader.bufferSize)
            return GetReadDataPointerSlow(size);
        return ReadAcquireAt(m_Reader.readPos, (size + 3) & ~3);
    }
    void ReadReleaseData();
    void SendReadSignal();
    // The mirror of WriteStreamingData; a null destination skips the data.
    bool ReadStreamingData(void* destination, int32_t size, bool wake = true, int32_t alignment = 4,
                           int32_t step = 4096);

protected:
    // Both may change (start, end) when the item moves to the next lap; false when it can never fit.
    virtual bool HandleReadOverflow(int32_t& start, int32_t& end);
    virtual bool HandleWriteOverflow(int32_t& start, int32_t& end);

private:
    struct alignas(64) ReaderBlock
    {
        uint8_t* buffer;
        int32_t readPos;
        int32_t readLimit;
        int32_t bufferSize;
        int32_t readerBase;
        // Written by the writer as it goes to sleep, taken back by whichever side wins the exchange.
        std::atomic<int32_t> writerWaiting;
        // Spin turns without progress; stays at the limit once the reader has slept, so that a reader
        // that ran dry once sleeps straight away until the poll hook reports progress.
        int32_t spinCount;
    };
    struct alignas(64) WriterBlock
    {
        uint8_t* buffer;
        int32_t writePos;
        int32_t writeLimit;
        int32_t bufferSize;
        int32_t writerBase;
        std::atomic<int32_t> readerWaiting;
    };

    static int32_t AlignUp(int32_t position, int32_t alignment) { return (position + alignment - 1) & -alignment; }

    // The shortage goes out of line with its positions by value: were their addresses taken here,
    // every small item would store them to the stack, and those stores queue behind the ones that
    // wait for the other side's cache lines.
    uint8_t* WriteReserveAt(int32_t start, int32_t bytes)
    {
        const int32_t end = start + bytes;
        if (__builtin_expect(end > m_Writer.writeLimit, 0))
            return WriteReserveSlow(start, end);
        m_Writer.writePos = end;
        return m_Writer.buffer + start;
    }
    uint8_t* ReadAcquireAt(int32_t start, int32_t bytes)
    {
        const int32_t end = start + bytes;
        if (__builtin_expect(end > m_Reader.readLimit, 0))
            return ReadAcquireSlow(start, end);
        m_Reader.readPos = end;
        return m_Reader.buffer + start;
    }
    uint8_t* WriteReserveSlow(int32_t start, int32_t end);
    uint8_t* ReadAcquireSlow(int32_t start, int32_t end);
    void* GetWriteDataPointerSlow(int32_t size);
    void* GetReadDataPointerSlow(int32_t size);
    // The granule a streaming request moves in, or 0 (after an error) when it is refused; bufferSize
    // is the side's own buffer.
    int32_t CheckStreamingRequest(int32_t size, int32_t alignment, int32_t step, int32_t bufferSize) const;

    void ClearPositions();
    bool Grow(int32_t end);
    void UpdateWriteLimit(int32_t readerPublished);
    void UpdateReadLimit(int32_t writerPublished);
    void PublishWriter();
    void PublishReader();

    int32_t m_Mode;
    int32_t m_MaxBlockSize;
    void* m_OwnedBuffer;
    MemLabelId m_Label;
    Semaphore* m_WriterSemaphore;
    Semaphore* m_ReaderSemaphore;
    alignas(64) std::atomic<int32_t> m_ReaderPublished;
    alignas(64) std::atomic<int32_t> m_WriterPublished;
    ReaderBlock m_Reader;
    WriterBlock m_Writer;
    WaitHook m_ReaderWaitHook;
    WaitHook m_WriterWaitHook;
    PollHook m_ReaderPollHook;
    std::atomic<IdleHook> m_ReaderIdleHook;
};
