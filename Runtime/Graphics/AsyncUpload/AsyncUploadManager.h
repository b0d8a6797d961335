#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Threads/AtomicNode.h"
#include "Runtime/Threads/CappedSemaphore.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/DynamicArray.h"

class AsyncUploadManager;
class AtomicQueue;
class AtomicStack;
class GfxDevice;
class RingBufferAllocator;

// What both producer callbacks see of a command: the producer's object and the command's staging block.
struct AsyncUploadCommandData
{
    void* userData;
    void* buffer;
    uint32_t readSize;
    // buffer + readSize when scratch room was asked for, else null.
    void* extraBuffer;
    uint32_t extraSize;
};

// Runs on the reading thread once the read has ended. A producer that must transcode the bytes first
// schedules a job and returns its fence; the upload waits for it. An empty fence uploads at once.
typedef JobFence (*AsyncUploadReadCallback)(bool success, const AsyncUploadCommandData& data);
// Runs on the render thread inside the time slice; the staging block is released after it returns.
typedef void (*AsyncUploadUploadCallback)(GfxDevice* device, const AsyncUploadCommandData& data);

struct AsyncUploadCallbacks
{
    AsyncUploadReadCallback readCallback = nullptr;
    AsyncUploadUploadCallback uploadCallback = nullptr;
    void* userData = nullptr;
};

// The quality level's staging settings, as the device forwards them (8 bytes).
struct AsyncUploadSettings
{
    int32_t bufferSizeMB = 4;
    bool persistentBuffer = true;
};

// A pending upload: done once the command's version has moved past the one kept here.
struct AsyncUploadHandle
{
    void* command = nullptr;
    uint32_t version = 0;
};

// Pooled; the first 32 bytes link it on the free stack.
struct AsyncUploadCommand
{
    AtomicNode link;
    std::atomic<uint32_t> version;
    const char* path;
    uint32_t fileOffset;
    uint32_t readSize;
    void* buffer;
    void* extraBuffer;
    uint32_t extraSize;
    // Counted in 64 bits: the two 32-bit claims of a stored file may not fit in 32.
    uint64_t totalSize;
    AsyncUploadCallbacks callbacks;
    // The manager whose read slot carries the command.
    AsyncUploadManager* owner;
};

// Reads texture and mesh data from resource files into one staging ring through the asynchronous read
// manager, lets the producer post-process it, and hands it to the producer's upload callback on the
// render thread within a per-frame time budget. One per process.
class AsyncUploadManager
{
public:
    static constexpr int kReadSlotCount = 32;
    static constexpr int kPreallocatedCount = 32;
    static constexpr int kMaxWaitCallbacks = 128;

    AsyncUploadManager();
    // Waits for the reads handed to the reader, then frees the pools, the ring and the queues; commands
    // that were never read are dropped.
    ~AsyncUploadManager();
    AsyncUploadManager(const AsyncUploadManager&) = delete;
    AsyncUploadManager& operator=(const AsyncUploadManager&) = delete;

    // Any thread. The path must stay valid until the handle reports done.
    AsyncUploadHandle QueueUpload(const char* path, uint32_t fileOffset, uint32_t readSize, uint32_t extraSize,
                                  const AsyncUploadCallbacks& callbacks);
    static bool IsUploadDone(const AsyncUploadHandle& handle);

    // Render thread: uploads ready commands while the slice lasts, then starts waiting reads.
    void TimeSlicedUpdate(GfxDevice* device, int32_t timeSliceMs, const AsyncUploadSettings& settings);
    // Render thread: returns once the handle is done, uploading in 2 ms slices meanwhile.
    void WaitForUpload(GfxDevice* device, const AsyncUploadHandle& handle, const AsyncUploadSettings& settings);
    // Wakes a render thread blocked in WaitForUpload so that it runs the wait callbacks.
    void SignalWake();
    // Before a bundle closes its file: logs an error (and closes nothing) while a read still uses it.
    void WarnIfFileInUse(const char* path);

    typedef void (*WaitCallback)();
    // False when the array is full.
    bool RegisterWaitCallback(WaitCallback callback);
    void UnregisterWaitCallback(WaitCallback callback);
    // The thread whose waits run the wait callbacks (the render worker names itself).
    void SetRenderThread(CurrentThread::ThreadID thread);
    void ClearRenderThread();

    // Diagnostics for tests and the profiler.
    int32_t GetInFlightCount() const { return m_InFlightCount.load(); }
    int32_t GetFreeReadSlotCount();
    // 0 when there is no ring.
    uint32_t GetStagingCapacity();

private:
    bool TryStartRead(AtomicNode* node);
    void ScheduleReads();
    void ScheduleReadsPass();
    static void OnReadComplete(AsyncReadCommand& slot, int32_t status);
    static void EnqueueReadyJob(void* node);
    void EnqueueReady(AtomicNode* node);
    void FreeStaging(void* block);
    void ReleaseCommand(AsyncUploadCommand* command);
    AtomicNode* AcquireNode();
    void ReleaseNode(AtomicNode* node);
    static AsyncUploadCommandData MakeCommandData(const AsyncUploadCommand& command);

    std::atomic<int32_t> m_InFlightCount;
    AtomicQueue* m_PendingQueue;
    AtomicQueue* m_ReadyQueue;
    AtomicNode* m_HeldNode;
    Mutex m_SlotMutex;
    AsyncReadCommand m_ReadSlots[kReadSlotCount];
    // The ring is used from the scheduler, the render thread and the failure path of the reading
    // thread, so its own lock guards it.
    Mutex m_RingMutex;
    RingBufferAllocator* m_StagingRing;
    CappedSemaphore m_WakeSemaphore;
    Mutex m_WaitCallbackMutex;
    WaitCallback m_WaitCallbacks[kMaxWaitCallbacks];
    int32_t m_WaitCallbackCount;
    std::atomic<bool> m_HasRenderThread;
    CurrentThread::ThreadID m_RenderThread;
    AtomicStack* m_CommandPool;
    AtomicStack* m_NodePool;
    std::atomic<int32_t> m_SchedulerCounter;
    std::atomic<int32_t> m_BufferSizeMB;
    std::atomic<bool> m_PersistentBuffer;
    // Read completions and ready-queue jobs still using this object.
    std::atomic<int32_t> m_CallbacksRunning{0};
    // Read completions alone: they run on the reading thread whether a job queue exists or not, and
    // still touch this object after their slot is free again.
    std::atomic<int32_t> m_ReadCallbacksRunning{0};
    // Nodes (with their commands) handed to ready-queue jobs that have not run: a stopped job queue
    // drops its jobs, and the destructor frees what they held.
    Mutex m_ParkedMutex;
    dynamic_array<AtomicNode*> m_ParkedNodes;
};

// The process-wide manager: made by a registered start-up step, destroyed at shutdown. Null outside.
AsyncUploadManager* GetAsyncUploadManager();
void CreateAsyncUploadManager();
void DestroyAsyncUploadManager();

// The current quality level's upload settings ("asyncUploadTimeSlice", "asyncUploadBufferSize",
// "asyncUploadPersistentBuffer"); the quality settings store them when a level is applied.
struct AsyncUploadQualitySettings
{
    int32_t timeSliceMs = 2;
    AsyncUploadSettings buffer;
};
void SetAsyncUploadQualitySettings(const AsyncUploadQualitySettings& settings);
AsyncUploadQualitySettings GetAsyncUploadQualitySettings();
// The per-frame step: a time-sliced update of the process-wide manager with the stored settings.
void ApplyAsyncUploadQualitySettings(GfxDevice* device);
