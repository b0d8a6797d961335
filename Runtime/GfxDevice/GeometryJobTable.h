#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Threads/SimpleLock.h"
#include "Runtime/Utilities/DynamicArray.h"

class GfxBuffer;
class GfxDevice;

// Uploads what a temporary-memory geometry job wrote into its buffer (the mesh code registers it).
typedef void (*GeometryJobUploadFunction)(GfxBuffer* target, const void* memory, uint32_t bytesWritten);

// The process-wide table of geometry jobs: one entry per job that fills buffers on a worker while the
// device thread waits for it only when it draws. Entries are indexed by GeometryJobFence.
class GeometryJobTable
{
public:
    enum EntryKind : int32_t
    {
        kBufferBacked = 0,
        kTemporaryMemory = 1,
    };
    enum
    {
        kGrowStep = 128,
    };

    struct Entry
    {
        int32_t kind;
        JobFence fence;
        bool active;
        // The mapped buffers (kind 0) or the temporary memory (kind 1).
        void* vertexTarget;
        void* indexTarget;
        int32_t vertexBytes;
        int32_t indexBytes;
        // Where kind 1 memory goes once the job is done.
        GfxBuffer* vertexBuffer;
        GfxBuffer* indexBuffer;
    };

    static GeometryJobTable& Get();

    GeometryJobTable();
    GeometryJobTable(const GeometryJobTable&) = delete;
    GeometryJobTable& operator=(const GeometryJobTable&) = delete;

    // Grows (new entries zeroed) so that index is a valid entry, in steps of kGrowStep.
    void EnsureEntry(int32_t index);
    size_t GetEntryCount();

    // Readers hold the storage still while they use an entry.
    void ReadLock() { m_StorageLock.ReadLock(); }
    void ReadUnlock() { m_StorageLock.ReadUnlock(); }
    // Only under ReadLock; index must be below GetEntryCount.
    Entry& EntryAt(int32_t index) { return m_Entries[size_t(index)]; }

    // Waits for the entry's job and finishes its writes (EndBufferWrite, or the upload and free of its
    // temporary memory). Nothing for kGeometryJobNone, an unknown or an inactive entry; the caller's
    // index becomes kGeometryJobNone.
    void CompleteEntry(GfxDevice& device, GeometryJobFence& index);

    // Entry indices of the jobs started in this frame are 0, 1, ...; the end of the frame completes
    // them all and starts counting again.
    int32_t AllocateEntryIndex() { return m_StartedJobs.fetch_add(1, std::memory_order_relaxed); }
    int32_t TakeStartedJobCount() { return m_StartedJobs.exchange(0, std::memory_order_acq_rel); }

    int32_t GetLastFrameEndFence() const { return m_LastFrameEndFence.load(std::memory_order_relaxed); }
    void SetLastFrameEndFence(int32_t fence) { m_LastFrameEndFence.store(fence, std::memory_order_relaxed); }

    static void SetUploadFunction(GeometryJobUploadFunction function);

private:
    dynamic_array<Entry> m_Entries;
    ReadWriteSpinLock m_StorageLock;
    // Completions never overlap, so two waits for one entry finish it once.
    SimpleLock m_CompletionLock;
    std::atomic<int32_t> m_StartedJobs;
    std::atomic<int32_t> m_LastFrameEndFence;
};
