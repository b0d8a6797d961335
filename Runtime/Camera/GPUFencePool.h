#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Threads/AtomicNode.h"

class AtomicStack;
class GfxDevice;

// A fence record handed out by the pool. The stack link comes first so records are pushed as they are.
struct alignas(16) GPUFenceRecord
{
    AtomicNode node;
    // The device's native fence; null until the device inserts it.
    GfxGpuFence nativeFence;
    std::atomic<int32_t> refCount;
    // Raised each time the record is seen to have passed; never reset.
    std::atomic<int32_t> generation;
};

// Fence records for ordering the graphics queue against the async compute queues. Acquired records
// stay pending until the device reports them passed; released records are recycled, never freed
// before the pool goes. The three stacks are lock-free, so acquire, release and retire may overlap.
class GPUFencePool
{
public:
    enum
    {
        kPreallocatedRecords = 32
    };

    explicit GPUFencePool(GfxDevice& device);
    ~GPUFencePool();
    GPUFencePool(const GPUFencePool&) = delete;
    GPUFencePool& operator=(const GPUFencePool&) = delete;

    // A record that the current pending stack holds with one reference and the caller with another,
    // which the caller drops with Release; null when no record can be made.
    GPUFenceRecord* Acquire();
    static void AddRef(GPUFenceRecord* record) { record->refCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last one releases the native fence and recycles the record.
    void Release(GPUFenceRecord* record);
    // Once per frame: passed records drop the pending reference, the others wait for the next retire.
    void RetirePassed();

    // Records made so far (preallocated and grown); for diagnostics.
    int32_t GetRecordCount() const { return m_RecordCount.load(std::memory_order_relaxed); }

private:
    GPUFenceRecord* NewRecord();

    GfxDevice& m_Device;
    MemLabelId m_Label;
    AtomicStack* m_Free;
    AtomicStack* m_Pending[2];
    // Read by Acquire on any thread while the retire swaps it.
    std::atomic<int32_t> m_Current;
    std::atomic<int32_t> m_RecordCount;
};

// The global pool, made with the graphics device and destroyed with it; null in between. Passed
// records are retired at the end of each of the device's frames (its frame callbacks).
void CreateGPUFencePool(GfxDevice& device);
void DestroyGPUFencePool();
GPUFencePool* GetGPUFencePool();
