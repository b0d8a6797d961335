/*
 * Moves resource data from file to GPU in stages: a queued command waits for a read slot and
 * staging space, is read, may be post-processed by a job, and is then uploaded in a time slice.
 * Small pooled nodes carry commands through the pending and ready queues, while the read slot
 * itself carries the command during the read. A command's version marks its end: it is raised
 * after the upload or a failed read, and before the command returns to its pool. Nothing is read
 * until TimeSlicedUpdate has stored the staging settings, and that call also starts reads that
 * earlier lacked a slot or space.
 */
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include <algorithm>
#include <cstring>
#include <thread>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/RingBufferAllocator.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Utilities/AbsoluteTime.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
AsyncUploadManager* s_Manager = nullptr;

void CreateManagerStep(void*)
{
    CreateAsyncUploadManager();
}

void DestroyManagerStep(void*)
{
    DestroyAsyncUploadManager();
}

StaticInitRegistration s_ManagerRegistration(&CreateManagerStep, &DestroyManagerStep, 0, nullptr);

// Added to a command's size wherever the ring is sized or checked for it, so that the block header
// fits beside the data.
const uint32_t kRingSlack = RingBufferAllocator::kHeaderSize;
const int32_t kWaitSliceMs = 2;
// The ring counts its bytes in 32 bits.
const uint64_t kMaxRingBytes = 0xFFFFFFF0ull;

// Shifts in 64 bits and then caps, so a large setting cannot wrap: 4 gives 4194304, while 4096
// would give 4294967296 and is cut to 4294967280. Zero and negative settings give 0, which leaves
// the ring's size to the command that needs it.
uint32_t MegabytesToBytes(int32_t megabytes)
{
    return megabytes <= 0 ? 0u : static_cast<uint32_t>(std::min<int64_t>(int64_t(megabytes) << 20, kMaxRingBytes));
}

// The sizes come from stored files, and the ring is sized from them: a claim that no ring can take or
// that reaches past the end of the file fails before any staging memory is made for it.
bool IsClaimHeld(const AsyncUploadCommand& command)
{
    if (command.totalSize + kRingSlack > kMaxRingBytes)
        return false;
    const int64_t length = GetFileLength(command.path != nullptr ? command.path : "");
    // The sign is tested before the cast, since a negative length would turn into a huge unsigned
    // one. With offset 100 and readSize 50, a file of 150 bytes passes and one of 149 fails. The
    // extra size is left out because it is scratch memory, not file data.
    return length >= 0 && uint64_t(command.fileOffset) + command.readSize <= uint64_t(length);
}

// Version 0 marks a command that has not been issued yet; QueueUpload turns it into 1.
AsyncUploadCommand* NewCommand()
{
    AsyncUploadCommand* command = VZ_NEW_ALIGNED(AsyncUploadCommand, kMemGfxDevice, 16)();
    command->link._next = nullptr;
    command->version.store(0);
    return command;
}

AtomicNode* NewNode()
{
    AtomicNode* node = VZ_NEW_ALIGNED(AtomicNode, kMemGfxDevice, 16)();
    std::memset(node, 0, sizeof(*node));
    return node;
}
} // namespace

// A buffer size of -1 means that no settings have arrived, which holds back all reads. The pools
// start with 32 commands and 32 nodes and grow when they run dry.
AsyncUploadManager::AsyncUploadManager()
    : m_InFlightCount(0), m_PendingQueue(CreateAtomicQueue(kMemGfxDevice)),
      m_ReadyQueue(CreateAtomicQueue(kMemGfxDevice)), m_HeldNode(nullptr), m_StagingRing(nullptr), m_WakeSemaphore(1),
      m_WaitCallbacks(), m_WaitCallbackCount(0), m_HasRenderThread(false), m_RenderThread(),
      m_CommandPool(CreateAtomicStack()), m_NodePool(CreateAtomicStack()), m_SchedulerCounter(0), m_BufferSizeMB(-1),
      m_PersistentBuffer(true), m_ParkedNodes(kMemGfxDevice)
{
    for (AsyncReadCommand& slot : m_ReadSlots)
        slot.status.store(kAsyncReadNeverIssued);
    for (int i = 0; i < kPreallocatedCount; ++i)
    {
        m_CommandPool->Push(&NewCommand()->link);
        m_NodePool->Push(NewNode());
    }
}

AsyncUploadManager::~AsyncUploadManager()
{
    // Reads already handed to the reader still call back into this object: let them finish. A job that
    // would queue a read's command for upload runs only on the job queue: once that queue has stopped
    // (the player stops it before this manager goes), its jobs never run, and nothing would end the wait.
    while (GetFreeReadSlotCount() != kReadSlotCount || m_ReadCallbacksRunning.load() != 0 ||
           (m_CallbacksRunning.load() != 0 && JobQueueIsCreated()))
        std::this_thread::yield();
    // A node still parked here belongs to a job that did not run, so its command is in no pool and
    // has to be deleted with it.
    for (AtomicNode* node : m_ParkedNodes)
    {
        VZ_DELETE(static_cast<AsyncUploadCommand*>(node->data[0]), kMemGfxDevice);
        VZ_DELETE(node, kMemGfxDevice);
    }
    // The cast relies on link being the first member of AsyncUploadCommand: the popped node's
    // address is the command's address. Moving that member would break this and QueueUpload.
    while (AtomicNode* node = m_CommandPool->Pop())
        VZ_DELETE(reinterpret_cast<AsyncUploadCommand*>(node), kMemGfxDevice);
    while (AtomicNode* node = m_NodePool->Pop())
        VZ_DELETE(node, kMemGfxDevice);
    // Anything still queued is dropped with its node.
    while (AtomicNode* node = m_PendingQueue->Dequeue())
        VZ_DELETE(node, kMemGfxDevice);
    while (AtomicNode* node = m_ReadyQueue->Dequeue())
        VZ_DELETE(node, kMemGfxDevice);
    if (m_HeldNode != nullptr)
        VZ_DELETE(m_HeldNode, kMemGfxDevice);
    DestroyAtomicStack(m_CommandPool);
    DestroyAtomicStack(m_NodePool);
    DestroyAtomicQueue(m_PendingQueue, kMemGfxDevice);
    DestroyAtomicQueue(m_ReadyQueue, kMemGfxDevice);
    if (m_StagingRing != nullptr)
        VZ_DELETE(m_StagingRing, kMemGfxDevice);
}

AtomicNode* AsyncUploadManager::AcquireNode()
{
    if (AtomicNode* node = m_NodePool->Pop())
        return node;
    return NewNode();
}

void AsyncUploadManager::ReleaseNode(AtomicNode* node)
{
    m_NodePool->Push(node);
}

// Raise the version before calling this. The version is kept while the command is pooled, which is
// how old handles go on reporting done after a reuse.
void AsyncUploadManager::ReleaseCommand(AsyncUploadCommand* command)
{
    m_CommandPool->Push(&command->link);
}

// Copies the pointers as they stand, so call it before command.buffer is cleared. After a claim
// that failed its check, buffer and extraBuffer are null.
AsyncUploadCommandData AsyncUploadManager::MakeCommandData(const AsyncUploadCommand& command)
{
    AsyncUploadCommandData data;
    data.userData = command.callbacks.userData;
    data.buffer = command.buffer;
    data.readSize = command.readSize;
    data.extraBuffer = command.extraBuffer;
    data.extraSize = command.extraSize;
    return data;
}

AsyncUploadHandle AsyncUploadManager::QueueUpload(const char* path, uint32_t fileOffset, uint32_t readSize,
                                                  uint32_t extraSize, const AsyncUploadCallbacks& callbacks)
{
    AtomicNode* pooled = m_CommandPool->Pop();
    AsyncUploadCommand* command = pooled != nullptr ? reinterpret_cast<AsyncUploadCommand*>(pooled) : NewCommand();
    command->path = path;
    command->fileOffset = fileOffset;
    command->readSize = readSize;
    command->buffer = nullptr;
    command->extraBuffer = nullptr;
    command->extraSize = extraSize;
    command->totalSize = uint64_t(readSize) + extraSize;
    command->callbacks = callbacks;
    command->owner = this;
    // Only a fresh or wrapped counter is 0; a reused command keeps the version its last completion
    // left. If that was 5, the new handle holds 5 and is done once the counter reads 6.
    if (command->version.load() == 0)
        command->version.store(1);
    AsyncUploadHandle handle;
    handle.command = command;
    // Read before the command is enqueued: afterwards another thread may finish it and raise the
    // version, and the handle would then wait for the wrong use.
    handle.version = command->version.load();

    AtomicNode* node = AcquireNode();
    node->data[0] = command;
    // Counted before the enqueue, so that the completion's decrement cannot come first.
    m_InFlightCount.fetch_add(1);
    m_PendingQueue->Enqueue(node);
    ScheduleReads();
    return handle;
}

// An empty handle counts as done, and so does a failed read; success is reported only through the
// callbacks. The command's memory is read even after it went back to the pool, so ask only while
// the manager exists.
bool AsyncUploadManager::IsUploadDone(const AsyncUploadHandle& handle)
{
    if (handle.command == nullptr)
        return true;
    return static_cast<const AsyncUploadCommand*>(handle.command)->version.load() != handle.version;
}

void AsyncUploadManager::ScheduleReads()
{
    // Lets one thread at a time run the passes, which is what protects m_HeldNode and the choice
    // of a slot without a lock. If A raises the counter to 1 and B to 2, B returns; A's first pass
    // lowers it to 1, so A runs again and stops at 0. Work queued during a pass is therefore not
    // missed. A read callback that queues another upload from inside a pass returns here in the
    // same way.
    if (m_SchedulerCounter.fetch_add(1) + 1 != 1)
        return; // the running scheduler goes round once more for us
    do
        ScheduleReadsPass();
    while (m_SchedulerCounter.fetch_sub(1) - 1 != 0);
}

void AsyncUploadManager::ScheduleReadsPass()
{
    // Nothing is read before the render thread has passed the staging settings once.
    if (m_BufferSizeMB.load() != -1)
    {
        for (;;)
        {
            if (m_HeldNode == nullptr)
                m_HeldNode = m_PendingQueue->Dequeue();
            if (m_HeldNode == nullptr)
                break;
            // On failure the node stays in m_HeldNode and is tried first next time. Commands thus
            // start in queue order, and a large one waiting for space holds back smaller ones
            // behind it.
            if (!TryStartRead(m_HeldNode))
                break;
            m_HeldNode = nullptr;
        }
    }
    Mutex::AutoLock lock(m_RingMutex);
    if (m_StagingRing != nullptr && m_StagingRing->IsEmpty())
    {
        // An empty ring survives only if it is persistent and matches the setting. One enlarged
        // for a 10 MB command under a 4 MB setting is dropped here, and the next read makes a new
        // one.
        const bool keep =
            m_PersistentBuffer.load() && m_StagingRing->GetCapacity() == MegabytesToBytes(m_BufferSizeMB.load());
        if (!keep)
        {
            VZ_DELETE(m_StagingRing, kMemGfxDevice);
            m_StagingRing = nullptr;
        }
    }
}

// Returns false when no slot or no staging space is free, and the caller then keeps the node. True
// means the node is used up, even if the read failed at once.
bool AsyncUploadManager::TryStartRead(AtomicNode* node)
{
    AsyncUploadCommand* command = static_cast<AsyncUploadCommand*>(node->data[0]);
    AsyncReadCommand* slot = nullptr;
    {
        Mutex::AutoLock lock(m_SlotMutex);
        for (AsyncReadCommand& candidate : m_ReadSlots)
            if (candidate.status.load() == kAsyncReadNeverIssued)
            {
                // The slot is not marked as taken yet. It stays free after the lock is dropped
                // because only the single running scheduler claims slots.
                slot = &candidate;
                break;
            }
    }
    if (slot == nullptr)
        return false;

    const bool held = IsClaimHeld(*command);
    void* block = nullptr;
    if (held)
    {
        Mutex::AutoLock lock(m_RingMutex);
        const uint64_t needed = uint64_t(command->totalSize) + kRingSlack;
        // A ring too small for this command can be replaced only while it is empty, since blocks
        // in use point into its memory. Otherwise the allocation below decides whether the command
        // waits.
        if (m_StagingRing != nullptr && m_StagingRing->IsEmpty() && m_StagingRing->GetCapacity() < needed)
        {
            VZ_DELETE(m_StagingRing, kMemGfxDevice);
            m_StagingRing = nullptr;
        }
        if (m_StagingRing == nullptr)
        {
            // Takes the larger of the two sizes, so a command bigger than the configured buffer
            // still gets a ring that can hold it.
            const uint32_t size =
                static_cast<uint32_t>(std::max<uint64_t>(needed, MegabytesToBytes(m_BufferSizeMB.load())));
            m_StagingRing = VZ_NEW(RingBufferAllocator, kMemGfxDevice)(size, kMemGfxDevice);
        }
        block = m_StagingRing->Allocate(size_t(command->totalSize));
        // No room: the command waits until uploads release older blocks.
        if (block == nullptr)
            return false;
    }

    command->buffer = block;
    // The scratch area follows the file bytes in the same block: with readSize 1000 and extraSize
    // 200 it starts at byte 1000 of a 1200-byte block, and one free releases both.
    command->extraBuffer =
        command->extraSize != 0 && block != nullptr ? static_cast<char*>(block) + command->readSize : nullptr;
    {
        // Filled under the lock because WarnIfFileInUse compares the path of taken slots from
        // other threads. The status comes last, as it is what marks the slot as taken.
        Mutex::AutoLock lock(m_SlotMutex);
        slot->size = command->readSize;
        slot->offset = command->fileOffset;
        slot->path = command->path != nullptr ? command->path : "";
        slot->buffer = block;
        slot->userData = command;
        slot->callback = &AsyncUploadManager::OnReadComplete;
        slot->status.store(kAsyncReadInProgress);
    }
    // The slot now carries the command in userData, so the node can go back. No lock is held from
    // here on, which matters because a direct call of OnReadComplete takes m_SlotMutex and
    // possibly m_RingMutex again.
    ReleaseNode(node);
    AsyncReadManager* reader = held ? GetAsyncReadManager() : nullptr;
    if (reader != nullptr)
        reader->Request(*slot);
    else
        OnReadComplete(*slot, kAsyncReadFailed); // no reader, or a claim it could never read
    return true;
}

void AsyncUploadManager::FreeStaging(void* block)
{
    if (block == nullptr)
        return;
    Mutex::AutoLock lock(m_RingMutex);
    if (m_StagingRing != nullptr)
        m_StagingRing->Free(block);
}

// Runs the read callback, frees the slot, then either retires the failed command or passes it on
// for upload. The staging block outlives the slot, so another read can use the slot while this
// data waits for the render thread.
void AsyncUploadManager::OnReadComplete(AsyncReadCommand& slot, int32_t status)
{
    AsyncUploadCommand* command = static_cast<AsyncUploadCommand*>(slot.userData);
    AsyncUploadManager& manager = *command->owner;
    // Both counters rise before the slot is freed. The destructor looks at the slots first and the
    // counters afterwards, so it cannot slip through between the two.
    manager.m_ReadCallbacksRunning.fetch_add(1);
    manager.m_CallbacksRunning.fetch_add(1);
    // kAsyncReadNeverIssued would mark the slot as free while the read callback is still running,
    // so that status is stored as a failure.
    slot.status.store(status == kAsyncReadNeverIssued ? kAsyncReadFailed : status);
    const AsyncUploadCommandData data = MakeCommandData(*command);
    JobFence fence;
    const bool success = status == kAsyncReadFinished;
    if (command->callbacks.readCallback != nullptr)
        fence = command->callbacks.readCallback(success, data);
    {
        Mutex::AutoLock lock(manager.m_SlotMutex);
        slot.buffer = nullptr;
        slot.size = 0;
        slot.offset = 0;
        slot.userData = nullptr;
        slot.callback = nullptr;
        slot.status.store(kAsyncReadNeverIssued);
    }
    // Counts only commands that are queued or being read; those waiting for their job or upload
    // are no longer included.
    manager.m_InFlightCount.fetch_sub(1);
    if (!success)
    {
        manager.FreeStaging(command->buffer);
        command->buffer = nullptr;
        // Before the command goes back: a reuse must not see its own handle completed.
        command->version.fetch_add(1);
        manager.ReleaseCommand(command);
        manager.m_WakeSemaphore.Signal(1);
    }
    else
    {
        AtomicNode* node = manager.AcquireNode();
        node->data[0] = command;
        if (fence.IsEmpty() || IsFenceDone(fence))
            manager.EnqueueReady(node);
        else
        {
            // The job now holds the manager until it has queued the command.
            manager.m_CallbacksRunning.fetch_add(1);
            {
                // Parked before the job is scheduled, because the job may run at once and must
                // find its node in the list.
                Mutex::AutoLock lock(manager.m_ParkedMutex);
                manager.m_ParkedNodes.push_back(node);
            }
            JobFence ready;
            ScheduleJobDepends(ready, &AsyncUploadManager::EnqueueReadyJob, node, fence);
        }
    }
    manager.m_CallbacksRunning.fetch_sub(1);
    // Last: the destructor may go ahead once this reaches 0.
    manager.m_ReadCallbacksRunning.fetch_sub(1);
}

void AsyncUploadManager::EnqueueReadyJob(void* node)
{
    AtomicNode* ready = static_cast<AtomicNode*>(node);
    // Fetched before the node is queued: afterwards the render thread may recycle both node and
    // command.
    AsyncUploadManager* manager = static_cast<AsyncUploadCommand*>(ready->data[0])->owner;
    {
        Mutex::AutoLock lock(manager->m_ParkedMutex);
        dynamic_array<AtomicNode*>& parked = manager->m_ParkedNodes;
        for (size_t i = 0; i < parked.size(); ++i)
            if (parked[i] == ready)
            {
                // The last entry fills the gap, as the order of parked nodes does not matter. The
                // node leaves the list before it is queued, so the destructor does not find it in
                // two places.
                parked[i] = parked.back();
                parked.pop_back();
                break;
            }
    }
    manager->EnqueueReady(ready);
    // Last, since the destructor may go ahead once the count drops.
    manager->m_CallbacksRunning.fetch_sub(1);
}

void AsyncUploadManager::EnqueueReady(AtomicNode* node)
{
    // Queued before the signal, so that a woken waiter finds the node.
    m_ReadyQueue->Enqueue(node);
    m_WakeSemaphore.Signal(1);
}

void AsyncUploadManager::TimeSlicedUpdate(GfxDevice* device, int32_t timeSliceMs, const AsyncUploadSettings& settings)
{
    m_BufferSizeMB.store(settings.bufferSizeMB);
    m_PersistentBuffer.store(settings.persistentBuffer);
    const uint64_t start = GetMonotonicAbsoluteTime();
    const double limitMs = static_cast<double>(timeSliceMs);
    // The time is checked between commands, so one slow upload can overrun the slice. A slice of 0
    // uploads nothing but still stores the settings and schedules reads.
    while (AbsoluteTimeToMilliseconds(GetMonotonicAbsoluteTime() - start) < limitMs)
    {
        AtomicNode* node = m_ReadyQueue->Dequeue();
        if (node == nullptr)
            break;
        AsyncUploadCommand* command = static_cast<AsyncUploadCommand*>(node->data[0]);
        if (command->callbacks.uploadCallback != nullptr)
            command->callbacks.uploadCallback(device, MakeCommandData(*command));
        void* block = command->buffer;
        command->buffer = nullptr;
        // Must come before ReleaseCommand: a reuse that took the old version would see its own
        // handle completed by this increment.
        command->version.fetch_add(1);
        FreeStaging(block);
        ReleaseCommand(command);
        ReleaseNode(node);
    }
    // The uploads may have freed staging space, and read completions free slots without
    // scheduling, so waiting commands get their next chance here.
    ScheduleReads();
}

void AsyncUploadManager::WaitForUpload(GfxDevice* device, const AsyncUploadHandle& handle,
                                       const AsyncUploadSettings& settings)
{
    while (!IsUploadDone(handle))
    {
        TimeSlicedUpdate(device, kWaitSliceMs, settings);
        if (IsUploadDone(handle))
            break;
        if (!m_ReadyQueue->IsEmpty())
            continue;
        // The flag is tested before m_RenderThread, which holds a meaningful thread only once the
        // flag is set. Callbacks run with m_WaitCallbackMutex held.
        if (m_HasRenderThread.load() && pthread_equal(m_RenderThread, CurrentThread::GetID()))
        {
            Mutex::AutoLock lock(m_WaitCallbackMutex);
            for (int32_t i = 0; i < m_WaitCallbackCount; ++i)
                m_WaitCallbacks[i]();
        }
        // A failed read bumps the version before it signals, so this wait always ends.
        if (!IsUploadDone(handle) && m_ReadyQueue->IsEmpty())
            m_WakeSemaphore.WaitForSignal();
    }
}

void AsyncUploadManager::SignalWake()
{
    m_WakeSemaphore.Signal(1);
}

void AsyncUploadManager::WarnIfFileInUse(const char* path)
{
    // The count rises before a slot is taken and falls after it is freed, so 0 means that no slot
    // is in use and the search can be skipped.
    if (m_InFlightCount.load() > 0)
    {
        Mutex::AutoLock lock(m_SlotMutex);
        for (const AsyncReadCommand& slot : m_ReadSlots)
            if (slot.status.load() != kAsyncReadNeverIssued && slot.path == path)
            {
                ErrorString(Format("AsyncUploadManager: Failed to close file %s. Ensure all async operations are "
                                   "complete before unloading bundles.",
                                   path)
                                .c_str());
                return;
            }
    }
    if (AsyncReadManager* reader = GetAsyncReadManager())
        reader->CloseCachedFile(core::string(path));
}

// Duplicates are not filtered: a callback registered twice runs twice per round and needs two
// calls to UnregisterWaitCallback.
bool AsyncUploadManager::RegisterWaitCallback(WaitCallback callback)
{
    Mutex::AutoLock lock(m_WaitCallbackMutex);
    if (m_WaitCallbackCount >= kMaxWaitCallbacks)
        return false;
    m_WaitCallbacks[m_WaitCallbackCount++] = callback;
    return true;
}

void AsyncUploadManager::UnregisterWaitCallback(WaitCallback callback)
{
    Mutex::AutoLock lock(m_WaitCallbackMutex);
    for (int32_t i = 0; i < m_WaitCallbackCount; ++i)
        if (m_WaitCallbacks[i] == callback)
        {
            // Closes the gap and keeps the order: removing B from A, B, C copies C to index 1 and
            // leaves a count of 2.
            std::copy(m_WaitCallbacks + i + 1, m_WaitCallbacks + m_WaitCallbackCount, m_WaitCallbacks + i);
            --m_WaitCallbackCount;
            return;
        }
}

void AsyncUploadManager::SetRenderThread(CurrentThread::ThreadID thread)
{
    // The thread is stored before the flag, so a reader that sees the flag also sees the thread.
    m_RenderThread = thread;
    m_HasRenderThread.store(true);
}

void AsyncUploadManager::ClearRenderThread()
{
    m_HasRenderThread.store(false);
}

int32_t AsyncUploadManager::GetFreeReadSlotCount()
{
    Mutex::AutoLock lock(m_SlotMutex);
    int32_t count = 0;
    for (const AsyncReadCommand& slot : m_ReadSlots)
        if (slot.status.load() == kAsyncReadNeverIssued)
            ++count;
    return count;
}

uint32_t AsyncUploadManager::GetStagingCapacity()
{
    Mutex::AutoLock lock(m_RingMutex);
    return m_StagingRing != nullptr ? m_StagingRing->GetCapacity() : 0;
}

AsyncUploadManager* GetAsyncUploadManager()
{
    return s_Manager;
}

void CreateAsyncUploadManager()
{
    if (s_Manager == nullptr)
        s_Manager = VZ_NEW(AsyncUploadManager, kMemManager)();
}

void DestroyAsyncUploadManager()
{
    VZ_DELETE(s_Manager, kMemManager);
    s_Manager = nullptr;
}

namespace
{
Mutex s_QualityMutex;
AsyncUploadQualitySettings s_QualitySettings;
} // namespace

void SetAsyncUploadQualitySettings(const AsyncUploadQualitySettings& settings)
{
    // Locked so that a reader gets all fields from the same quality level.
    Mutex::AutoLock lock(s_QualityMutex);
    s_QualitySettings = settings;
}

AsyncUploadQualitySettings GetAsyncUploadQualitySettings()
{
    Mutex::AutoLock lock(s_QualityMutex);
    return s_QualitySettings;
}

void ApplyAsyncUploadQualitySettings(GfxDevice* device)
{
    if (s_Manager == nullptr)
        return;
    // Works on a copy, so s_QualityMutex is not held while upload callbacks run.
    const AsyncUploadQualitySettings settings = GetAsyncUploadQualitySettings();
    s_Manager->TimeSlicedUpdate(device, settings.timeSliceMs, settings.buffer);
}
