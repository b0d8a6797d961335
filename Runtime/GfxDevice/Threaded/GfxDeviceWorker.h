#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/DynamicArray.h"

class AtomicQueue;
class GfxDevice;
class Thread;
class ThreadedDisplayList;
class ThreadedStreamBuffer;
struct GpuProgramCreateRequest;

// The CPU fence after `last`: fences count up and skip 0, which is never a fence.
inline uint32_t NextGfxCPUFence(uint32_t last)
{
    return last + 1 != 0 ? last + 1 : 1;
}

// The render-thread half of the threaded device: reads the commands GfxDeviceClient writes and
// performs them on the real device, on the thread "VuruzGfxDeviceWorker" (modes 2 to 4) or, for a
// display list in mode 1, on the calling thread.
class GfxDeviceWorker
{
public:
    // `mainStream` is null in the forwarding mode.
    explicit GfxDeviceWorker(ThreadedStreamBuffer* mainStream);
    // Joins the thread and destroys the real device.
    virtual ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    void SetRealDevice(GfxDevice* device) { m_RealDevice = device; }
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    bool HasThread() const { return m_Thread != nullptr; }

    void Startup();

    // Executes commands until one answers stop.
    virtual void RunCommands(ThreadedStreamBuffer& stream);
    // Exactly one command; true for stop.
    bool RunCommand(ThreadedStreamBuffer& stream);
    virtual void ReportUnhandledCommand(uint32_t id);
    virtual int GetThreadProcessor() const { return -1; }
    virtual int GetThreadPriority() const { return 5; }

    // Client side.
    void WaitForSignal() { m_CallSemaphore.WaitForSignal(); }
    void WaitForPresent() { m_PresentSemaphore.WaitForSignal(); }
    void WaitForCPUFence(uint32_t fence);
    bool HasCPUFencePassed(uint32_t fence) const;
    void GetFrameStats(GfxDeviceStats& destination);
    // Hands a program request to the render thread; the caller then writes 10205 and waits on the
    // request's own semaphore.
    void QueueGpuProgramRequest(GpuProgramCreateRequest* request);

    // Runs the command bytes of a recording (which end with 10137) on the calling thread.
    void ExecuteCommandBytes(const void* data, int32_t size);
    // Runs a list's bytes, as patched for this replay, on the calling thread.
    void ExecuteDisplayList(ThreadedDisplayList& list);

    // A command's data block: by reference (a pointer the client wrote), in place when it fits the
    // stream, else copied in chunks into the scratch array.
    const void* ReadBufferData(ThreadedStreamBuffer& stream, int32_t size, bool byReference);
    void ReadBufferDataComplete(ThreadedStreamBuffer& stream);

    // The reader position back to the writer, waking it when it waits for space.
    static void PublishReadPosition(ThreadedStreamBuffer& stream);

    uint32_t GetLastCommand() const { return m_LastCommand; }
    uint32_t GetLastPresentCount() const { return m_LastPresentCount.load(std::memory_order_acquire); }

    // Installed by the client as the writer wait hook of the live stream: sums the time the writer
    // spends blocked for free space.
    static void CommandWriterWaitTime(bool waiting);
    static void CommandReaderWaitTime(bool waiting);
    static double TakeWriterWaitSeconds();

private:
    template <uint32_t Id> friend struct GfxWorkerHandler;
    static void* ThreadMain(void* worker);
    void SignalCall() { m_CallSemaphore.Signal(); }
    void DrainGpuProgramRequests();

    dynamic_array<uint8_t> m_Scratch;
    Semaphore m_PresentSemaphore;
    Semaphore m_FenceSemaphore;
    Semaphore m_CallSemaphore;
    Mutex m_StatsMutex;
    GfxDeviceStats m_Stats;
    uint32_t m_LastCommand;
    GfxDevice* m_RealDevice;
    Thread* m_Thread;
    ThreadedStreamBuffer* m_MainStream;
    ThreadedStreamBuffer* m_CurrentStream;
    std::atomic<uint32_t> m_FenceCounter;
    std::atomic<uint32_t> m_LastPresentCount;
    AtomicQueue* m_ProgramQueue;
};
