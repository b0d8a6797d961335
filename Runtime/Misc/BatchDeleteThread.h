#pragma once
#include <cstdint>
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadedStreamBuffer.h"

class Object;

// The "BatchDeleteObjects" thread: frees objects that the main thread has already detached from
// the instance-ID map, so that freeing memory does not stall the frame. A batch in the stream is a
// 32-bit count (at most 256; 0 ends the thread), padding to 8 bytes, then that many object
// pointers, null entries allowed. One writer (the main thread), one reader (the thread).
class BatchDeleteThread
{
public:
    static constexpr uint32_t kMaxBatchSize = 256;

    // 256 KB below 2048 MB of physical memory, else 1 MB.
    static int32_t GetStreamSizeForThisDevice();

    explicit BatchDeleteThread(int32_t streamSize);
    // Stops the thread when it still runs.
    ~BatchDeleteThread();
    BatchDeleteThread(const BatchDeleteThread&) = delete;
    BatchDeleteThread& operator=(const BatchDeleteThread&) = delete;

    void Start();
    // Writes a batch with count 0, wakes the thread and joins it.
    void Stop();
    bool IsStarted() const { return m_Started; }

    // Writer side. The slots of a batch of count entries (1..256), to be filled and committed.
    Object** OpenBatch(uint32_t count);
    // Nulls the slots from used on and publishes the batch. The objects must be detached already.
    void CommitBatch(Object** slots, uint32_t used, uint32_t count);

    // Called on the thread after each batch has been freed, with its count and its non-null objects.
    typedef void (*BatchFreedCallback)(uint32_t count, uint32_t freed, void* userData);
    // Set while the thread is stopped.
    void SetBatchFreedCallback(BatchFreedCallback callback, void* userData);

private:
    struct alignas(8) BatchHeader
    {
        uint32_t count;
        uint32_t padding;
    };

    static void* ThreadMain(void* userData);
    void Run();

    ThreadedStreamBuffer m_Stream;
    Thread m_Thread;
    bool m_Started = false;
    BatchFreedCallback m_BatchFreed = nullptr;
    void* m_BatchFreedUserData = nullptr;
};
