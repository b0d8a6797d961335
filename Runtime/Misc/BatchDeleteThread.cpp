/*
 * Passes detached objects through a stream to a thread that frees their memory. The writer opens a
 * batch, fills its slots and commits it; Run reads the header, frees the entries, releases the
 * stream space and reports to the callback. The header's count tells the reader how many pointers
 * follow, so both sides must derive the same size from it.
 */
#include "Runtime/Misc/BatchDeleteThread.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/PhysicalMemory.h"
#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
// Set by the thread when it freed objects since it last gave memory back.
thread_local bool t_FreedSinceRelease = false;

// The thread is about to sleep: the objects of an unload are freed, and the memory they left in
// the heap's pools can go back while nothing waits for it.
void ReleaseWhenIdle(bool waiting)
{
    // A wait with nothing freed since the last release skips the heap work.
    if (!waiting || !t_FreedSinceRelease)
        return;
    t_FreedSinceRelease = false;
    GetMemoryManager().ReleaseFreeMemory();
}
} // namespace

int32_t BatchDeleteThread::GetStreamSizeForThisDevice()
{
    return GetPhysicalMemoryMB() < 2048 ? 256 * 1024 : 1024 * 1024;
}

BatchDeleteThread::BatchDeleteThread(int32_t streamSize)
    : m_Stream(ThreadedStreamBuffer::kModeThreaded, streamSize, kMemGarbageCollector)
{
    m_Thread.SetName("BatchDeleteObjects");
    m_Stream.SetReaderWaitHook(&ReleaseWhenIdle);
}

BatchDeleteThread::~BatchDeleteThread()
{
    Stop();
}

void BatchDeleteThread::Start()
{
    if (m_Started)
        return;
    // Freeing is never urgent: the frame comes first.
    m_Thread.SetPriority(kThreadPriorityBelowNormal);
    m_Thread.Run(&BatchDeleteThread::ThreadMain, this);
    m_Started = true;
}

void BatchDeleteThread::Stop()
{
    if (!m_Started)
        return;
    // The end marker queues behind the batches already committed, so those are still freed before
    // the join returns.
    m_Stream.WriteValueType(BatchHeader{0, 0});
    m_Stream.WriteSubmitData();
    m_Stream.SendWriteSignal();
    m_Thread.WaitForExit(false);
    m_Started = false;
}

Object** BatchDeleteThread::OpenBatch(uint32_t count)
{
    // A count of 0 would read as the end marker, so it is refused before anything is written.
    if (count == 0 || count > kMaxBatchSize)
        return nullptr;
    m_Stream.WriteValueType(BatchHeader{count, 0});
    return static_cast<Object**>(m_Stream.GetWriteDataPointer(static_cast<int32_t>(count * sizeof(Object*))));
}

void BatchDeleteThread::CommitBatch(Object** slots, uint32_t used, uint32_t count)
{
    // The reader visits all count slots: with count 8 and used 5, slots 5, 6 and 7 must be nulled.
    for (uint32_t i = used; i < count; ++i)
        slots[i] = nullptr;
    m_Stream.WriteSubmitData();
    m_Stream.SendWriteSignal();
}

void BatchDeleteThread::SetBatchFreedCallback(BatchFreedCallback callback, void* userData)
{
    // Run reads both fields without a lock.
    m_BatchFreed = callback;
    m_BatchFreedUserData = userData;
}

void* BatchDeleteThread::ThreadMain(void* userData)
{
    static_cast<BatchDeleteThread*>(userData)->Run();
    return nullptr;
}

void BatchDeleteThread::Run()
{
    for (;;)
    {
        const BatchHeader header = m_Stream.ReadValueType<BatchHeader>();
        if (header.count == 0 || header.count > kMaxBatchSize)
            break;
        Object** objects =
            static_cast<Object**>(m_Stream.GetReadDataPointer(static_cast<int32_t>(header.count * sizeof(Object*))));
        if (objects == nullptr)
            break;
        uint32_t freed = 0;
        for (uint32_t i = 0; i < header.count; ++i)
        {
            if (objects[i] == nullptr)
                continue;
            DeleteObjectMemoryOnly(objects[i]);
            ++freed;
        }
        // Or-ing keeps the flag from an earlier batch when this one holds only nulls.
        t_FreedSinceRelease |= freed != 0;
        // The pointer array lies in the stream, so its space is given back only after the loop.
        m_Stream.ReadReleaseData();
        if (m_BatchFreed != nullptr)
            m_BatchFreed(header.count, freed, m_BatchFreedUserData);
    }
    m_Stream.ReadReleaseData();
}
