#pragma once
#include "Runtime/Threads/Mutex.h"

#include <cstdint>
#include <deque>
#include <memory>

class MTLBuffer;
class MTLHeap;

// One allocation of scratch GPU memory.
struct MetalScratchAllocation
{
    std::shared_ptr<MTLBuffer> buffer;
    uint8_t* contents = nullptr; // CPU base of the buffer; null for private storage
    uint32_t offset = 0;
    uint32_t size = 0;
    int32_t frame = 0;
};

// Short-lived GPU memory handed out in aligned ranges of large buffers. A frame fills one backing
// buffer; a buffer is recycled only once the GPU has completed every frame that used it.
class MetalScratchBuffer
{
public:
    struct BufferRecord
    {
        int32_t kind = 0;
        std::shared_ptr<MTLBuffer> buffer;
        int32_t frame = 0;
        uint32_t usedAtSubmit = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
        uint8_t* contents = nullptr;
    };

    // kind 5 places buffers in a heap, 6 asks for write-combined memory, others use default options.
    MetalScratchBuffer(int32_t kind, uint32_t minBufferSize, int32_t maxRecords, int32_t minRecords);
    virtual ~MetalScratchBuffer();
    MetalScratchBuffer(const MetalScratchBuffer&) = delete;
    MetalScratchBuffer& operator=(const MetalScratchBuffer&) = delete;

    // CPU pointer to size bytes (null when no memory could be had); out may be null; alignment 0
    // means none.
    void* Allocate(uint32_t size, MetalScratchAllocation* out, uint32_t alignment);
    // Once per frame: statistics, trimming, heap buffers made aliasable.
    void Update();
    bool TrackHeapAllocation(const MetalScratchAllocation& allocation);
    void NoteSubmit();
    void Reset();

    void SetHeapSize(uint32_t size) { m_HeapSize = size; }
    uint32_t GetMinBufferSize() const { return m_MinBufferSize; }
    int32_t GetKind() const { return m_Kind; }
    int32_t GetKeepCount() const { return m_KeepCount; }
    // The record being filled and the retired ones, oldest first (for tests).
    const BufferRecord* GetCurrentRecord() const { return m_Current; }
    const std::deque<BufferRecord*>& GetRetiredRecords() const { return m_Records; }

private:
    void AcquireRecord(uint32_t size);
    BufferRecord* TakeFreeRecord();
    void CreateBuffer(BufferRecord& record, uint32_t size);
    void Trim();
    int32_t CountFreeRecords() const;
    static void FreeRecord(BufferRecord* record);

    int32_t m_Kind;
    int32_t m_BufferCounter = -1;
    int32_t m_LastUpdateFrame = -1;
    uint32_t m_MinBufferSize;
    int32_t m_MaxRecords;
    int32_t m_MinRecords;
    int32_t m_KeepCount = 0;
    uint32_t m_StatSamples = 0, m_StatTotal = 0, m_AcquiredThisFrame = 0, m_AverageAcquired = 0;
    double m_StatWindowStart;
    int32_t m_TrimCandidates;
    int32_t m_TrimFrameCounter = 0;
    BufferRecord* m_Current = nullptr;
    std::deque<BufferRecord*> m_Records;
    std::shared_ptr<MTLHeap> m_Heap;
    uint32_t m_HeapSize;
    std::deque<std::shared_ptr<MTLBuffer>> m_AliasableBuffers;
    Mutex m_Mutex;
};

// Records that destroyed scratch buffers handed over while the GPU may still read them. Frees those
// whose frame has completed, every tenth frame, or all of them.
void PurgeRetiredScratchRecords(bool all);
size_t GetRetiredScratchRecordCount();

// Seconds since start-up as the scratch statistics see them; tests inject a clock.
typedef double (*MetalScratchClock)();
void SetMetalScratchClock(MetalScratchClock clock);
