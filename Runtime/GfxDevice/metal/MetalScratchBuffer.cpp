/*
 * Hands out short-lived GPU memory by bumping an offset through buffers that each serve a single
 * frame. Allocate carves from the current record; when that is full or belongs to an earlier
 * frame, AcquireRecord retires it to the back of m_Records and then reuses an old record or makes
 * a new one. A record counts as free once its frame stamp is below gLastCompletedFrame. Update,
 * meant to run every frame, measures how many records frames need and lets Trim release the
 * surplus. Reset parks a current record that may still be in use on a list shared by all scratch
 * buffers, which PurgeRetiredScratchRecords empties later.
 */
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"

#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/Input/TimeSinceStartup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace
{
// The storage mode is a bit field inside the resource options, so the mode has to be shifted into
// place.
const MTLResourceOptions kPrivateStorage = MTLResourceOptions(MTLStorageModePrivate) << MTLResourceStorageModeShift;
const MTLResourceOptions kWriteCombined = 1;

std::mutex s_RetiredMutex;
// Held outside any one MetalScratchBuffer, so the records can outlast the object that retired
// them.
std::deque<MetalScratchBuffer::BufferRecord*> s_RetiredRecords;
MetalScratchClock s_Clock = &GetTimeSinceStartup;

// Gives 1 for 0, 8 for 5 and 8 for 8. Sizes above 0x80000000 stop at that value, because another
// shift would overflow to 0 and the loop would never end.
uint32_t NextPowerOfTwo(uint32_t size)
{
    uint32_t length = 1;
    while (length < size && length < 0x80000000u)
        length <<= 1;
    return length;
}

int32_t LastCompleted()
{
    return gLastCompletedFrame.load(std::memory_order_acquire);
}
} // namespace

void SetMetalScratchClock(MetalScratchClock clock)
{
    // Null restores the default clock.
    s_Clock = clock != nullptr ? clock : &GetTimeSinceStartup;
}

MetalScratchBuffer::MetalScratchBuffer(int32_t kind, uint32_t minBufferSize, int32_t maxRecords, int32_t minRecords)
    : m_Kind(kind)
    , m_MinBufferSize(minBufferSize)
    , m_MaxRecords(maxRecords)
    , m_MinRecords(minRecords)
    , m_StatWindowStart(s_Clock())
    , m_TrimCandidates(maxRecords)
    , m_HeapSize(minBufferSize)
{
    Reset();
}

MetalScratchBuffer::~MetalScratchBuffer()
{
    Reset();
}

void MetalScratchBuffer::FreeRecord(BufferRecord* record)
{
    VZ_DELETE(record, kMemGfxDevice);
}

// Returns the CPU address of the new range, or null. Null also comes back when the buffer has no
// CPU contents, although `out` is then filled and the range is taken.
void* MetalScratchBuffer::Allocate(uint32_t size, MetalScratchAllocation* out, uint32_t alignment)
{
    Mutex::AutoLock lock(m_Mutex);
    auto alignedStart = [&]() -> uint64_t {
        uint64_t start = m_Current != nullptr ? m_Current->offset : 0;
        // With an offset of 20 and an alignment of 16 this gives (20 + 15) / 16 * 16 = 32. The sum
        // is 64-bit, so it can't wrap.
        if (alignment != 0)
            start = (start + alignment - 1) / alignment * alignment;
        return start;
    };
    const int32_t frame = gMetalFrameCounter.load(std::memory_order_relaxed);
    uint64_t start = alignedStart();
    // A record is never continued into another frame, so its one frame stamp covers everything
    // allocated from it.
    if (m_Current == nullptr || m_Current->frame != frame || start + size > m_Current->length)
    {
        AcquireRecord(size);
        start = alignedStart();
    }
    // Still true after acquiring when the buffer could not be made, as its length is then 0, or
    // when it came out shorter than the request.
    if (start + size > m_Current->length)
        return nullptr;
    if (out != nullptr)
    {
        out->offset = uint32_t(start);
        out->size = size;
        out->buffer = m_Current->buffer;
        out->contents = m_Current->contents;
        out->frame = frame;
    }
    m_Current->offset = uint32_t(start + size);
    return m_Current->contents != nullptr ? m_Current->contents + start : nullptr;
}

// Records are retired in the order they were acquired, so the front has the oldest stamp; if it is
// not free, none behind it is. A stamp equal to the last completed frame does not count as free.
MetalScratchBuffer::BufferRecord* MetalScratchBuffer::TakeFreeRecord()
{
    if (m_Records.empty() || m_Records.front()->frame >= LastCompleted())
        return nullptr;
    BufferRecord* record = m_Records.front();
    m_Records.pop_front();
    record->usedAtSubmit = 0;
    record->offset = 0;
    return record;
}

// Called by Allocate with m_Mutex held. Leaves m_Current set to an empty record stamped with the
// present frame.
void MetalScratchBuffer::AcquireRecord(uint32_t size)
{
    if (m_Current != nullptr)
    {
        m_Current->usedAtSubmit = m_Current->offset;
        m_Records.push_back(m_Current);
        m_Current = nullptr;
    }
    const int32_t retired = int32_t(m_Records.size());
    BufferRecord* taken = nullptr;
    // Reuse waits until m_KeepCount records are retired. With a count of 6 and 4 retired, a new
    // record is made even if the front one is free; a count of 0 allows reuse at once.
    if (m_KeepCount == 0 || retired >= m_KeepCount)
    {
        taken = TakeFreeRecord();
        if (taken != nullptr && taken->length >= size)
            m_Current = taken;
    }
    if (m_Current == nullptr)
    {
        if (retired < m_MaxRecords)
        {
            // The free record was too short for this request. It goes back to the front, which
            // keeps the list ordered by age.
            if (taken != nullptr)
                m_Records.push_front(taken);
            BufferRecord* record = VZ_NEW(BufferRecord, kMemGfxDevice)();
            record->kind = m_Kind;
            CreateBuffer(*record, size);
            m_Current = record;
        }
        else
        {
            if (taken == nullptr)
            {
                // Every record is in flight and no more may be made: the oldest gets a new buffer,
                // the old one stays alive with the command buffers that use it.
                taken = m_Records.front();
                m_Records.pop_front();
            }
            // At the record limit, the record object is kept and only its buffer is replaced by
            // one that is long enough.
            CreateBuffer(*taken, size);
            m_Current = taken;
        }
    }
    m_Current->usedAtSubmit = 0;
    m_Current->offset = 0;
    m_Current->frame = gMetalFrameCounter.load(std::memory_order_relaxed);
    ++m_AcquiredThisFrame;
}

void MetalScratchBuffer::CreateBuffer(BufferRecord& record, uint32_t size)
{
    // With a minimum of 4096, a request for 100 gives 4096 and one for 5000 gives 8192.
    const uint32_t length = m_MinBufferSize >= size ? m_MinBufferSize : NextPowerOfTwo(size);
    std::shared_ptr<MTLBuffer> buffer;
    MTLDevice* device = GetMetalDevice();
    // Kind 5 draws from a private heap that is created on first use. If the heap or its buffer
    // can't be had, the device makes an ordinary buffer below.
    if (m_Kind == 5 && GetGraphicsCapsMetal().metalHeaps && device != nullptr)
    {
        if (!m_Heap)
        {
            std::shared_ptr<MTLHeapDescriptor> descriptor = NewMetalDescriptor<MTLHeapDescriptor>(kMetalClassMTLHeapDescriptor);
            if (descriptor)
            {
                descriptor->storageMode = MTLStorageModePrivate;
                descriptor->size = m_HeapSize;
                m_Heap = device->newHeapWithDescriptor(*descriptor);
                if (m_Heap)
                {
                    char label[64];
                    std::snprintf(label, sizeof(label), "HeapScratchBuffer%d", m_Kind);
                    m_Heap->setLabel(label);
                }
            }
        }
        if (m_Heap)
            buffer = m_Heap->newBufferWithLength(length, kPrivateStorage);
    }
    if (!buffer && device != nullptr)
        buffer = device->newBufferWithLength(length, m_Kind == 6 ? kWriteCombined : 0);
    ++m_BufferCounter;
    if (buffer)
    {
        char label[64];
        std::snprintf(label, sizeof(label), "ScratchBuffer%d_%i", m_Kind, m_BufferCounter);
        buffer->setLabel(label);
    }
    record.buffer = buffer;
    // A failed creation leaves length 0 and null contents, which Allocate turns into a null
    // result.
    record.length = buffer ? uint32_t(buffer->length()) : 0;
    record.contents = buffer ? static_cast<uint8_t*>(buffer->contents()) : nullptr;
}

void MetalScratchBuffer::Update()
{
    const int32_t frame = gMetalFrameCounter.load(std::memory_order_relaxed);
    // Further calls within the same frame do nothing, so a frame is counted once.
    if (m_LastUpdateFrame == frame)
        return;
    m_LastUpdateFrame = frame;
    const double now = s_Clock();
    // Every ten seconds the sums start afresh, but the last average and keep count stay in force
    // until a new sample arrives.
    if (now - m_StatWindowStart >= 10.0)
    {
        m_StatWindowStart = now;
        m_StatSamples = 0;
        m_StatTotal = 0;
    }
    // Frames that acquired nothing are left out, so idle time does not pull the average down.
    // Samples of 2, 2 and 3 total 7, and 7 / 3 + 0.5 floors to an average of 2 and a keep count of
    // 6.
    if (m_AcquiredThisFrame != 0)
    {
        ++m_StatSamples;
        m_StatTotal += m_AcquiredThisFrame;
        m_AcquiredThisFrame = 0;
        m_AverageAcquired = uint32_t(std::floor(float(m_StatTotal) / float(m_StatSamples) + 0.5f));
        m_KeepCount = int32_t(3 * m_AverageAcquired);
    }
    Trim();
    Mutex::AutoLock lock(m_Mutex);
    // The stand-in heap has no aliasing; the buffers are only dropped.
    m_AliasableBuffers.clear();
}

// Walks m_Records without locking; Trim calls it with m_Mutex held.
int32_t MetalScratchBuffer::CountFreeRecords() const
{
    const int32_t completed = LastCompleted();
    int32_t count = 0;
    for (const BufferRecord* record : m_Records)
        if (record->frame < completed)
            ++count;
    return count;
}

void MetalScratchBuffer::Trim()
{
    // Only every 60th call goes on to free anything.
    if (++m_TrimFrameCounter < 60)
        return;
    Mutex::AutoLock lock(m_Mutex);
    const int32_t candidates = std::min(CountFreeRecords(), m_TrimCandidates);
    m_TrimCandidates = candidates;
    if (candidates >= 2)
    {
        // Releases about a third of the free records per pass: 8 free give (8 - 1) / 3 = 2, and 2
        // free give 1. At least one free record is left over.
        int32_t budget = std::max(1, (candidates - 1) / 3);
        const int32_t completed = LastCompleted();
        for (auto it = m_Records.begin(); it != m_Records.end() && budget > 0;)
        {
            const int32_t size = int32_t(m_Records.size());
            // Checked before each removal, so trimming never takes the list below m_MinRecords or
            // the keep count.
            if (size <= m_MinRecords || (m_KeepCount != 0 && size <= m_KeepCount))
                break;
            if ((*it)->frame < completed)
            {
                FreeRecord(*it);
                it = m_Records.erase(it);
                --budget;
            }
            else
                ++it;
        }
    }
    m_TrimCandidates = m_MaxRecords;
    m_TrimFrameCounter = 0;
}

// True when the allocation lies in a heap, including when its buffer is already listed. The list
// holds a reference to the buffer until Update or Reset clears it.
bool MetalScratchBuffer::TrackHeapAllocation(const MetalScratchAllocation& allocation)
{
    if (!GetGraphicsCapsMetal().metalHeaps || !allocation.buffer || allocation.buffer->heap() == nullptr)
        return false;
    Mutex::AutoLock lock(m_Mutex);
    if (std::find(m_AliasableBuffers.begin(), m_AliasableBuffers.end(), allocation.buffer) == m_AliasableBuffers.end())
        m_AliasableBuffers.push_back(allocation.buffer);
    return true;
}

void MetalScratchBuffer::NoteSubmit()
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_Current != nullptr)
        m_Current->usedAtSubmit = m_Current->offset;
}

// Used by both the constructor and the destructor. It also restarts the trim state and drops the
// heap, which is made again on demand.
void MetalScratchBuffer::Reset()
{
    Mutex::AutoLock lock(m_Mutex);
    for (BufferRecord* record : m_Records)
        FreeRecord(record);
    m_Records.clear();
    m_AliasableBuffers.clear();
    if (m_Current != nullptr)
    {
        if (m_Current->frame < LastCompleted())
            FreeRecord(m_Current);
        else
        {
            // Taken while m_Mutex is held. The purge takes only this lock, so the two can't block
            // each other.
            std::lock_guard<std::mutex> retiredLock(s_RetiredMutex);
            s_RetiredRecords.push_back(m_Current);
        }
        m_Current = nullptr;
    }
    m_Heap.reset();
    m_TrimCandidates = m_MaxRecords;
    m_TrimFrameCounter = 0;
}

// Without `all`, it works only on frames divisible by 10, such as 30 but not 31, and frees only
// records older than the last completed frame. With `all` it frees every record whatever its
// stamp.
void PurgeRetiredScratchRecords(bool all)
{
    if (!all && gMetalFrameCounter.load(std::memory_order_relaxed) % 10 != 0)
        return;
    const int32_t completed = LastCompleted();
    std::lock_guard<std::mutex> lock(s_RetiredMutex);
    for (auto it = s_RetiredRecords.begin(); it != s_RetiredRecords.end();)
    {
        if (all || (*it)->frame < completed)
        {
            VZ_DELETE(*it, kMemGfxDevice);
            it = s_RetiredRecords.erase(it);
        }
        else
            ++it;
    }
}

size_t GetRetiredScratchRecordCount()
{
    std::lock_guard<std::mutex> lock(s_RetiredMutex);
    return s_RetiredRecords.size();
}
