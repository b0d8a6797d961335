/*
 * Hands out, grows and takes back the blocks that hold a node's input and output ports. A block is
 * one allocation with the record first and both arrays behind it. Take pops a block from the free
 * stack of its size class or allocates one, Grow copies the ports into the next class and releases
 * the smaller record, and Release pushes pooled blocks back. Callers must go on with the pointer
 * that Grow or Reserve returns, since the record passed in may already be back in the pool.
 */
#include "Runtime/Director/Core/PlayableConnections.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Class 0 reserves 4 entries per array, class 2 reserves 16 and the last one, class 4, reserves
// 64.
int32_t ReservedFor(int sizeClass)
{
    return 4 << sizeClass;
}

size_t BlockSize(int sizeClass)
{
    const size_t entries = static_cast<size_t>(ReservedFor(sizeClass));
    return sizeof(PlayableConnections) + entries * (sizeof(PlayableInputPort) + sizeof(Playable*));
}

// Needs sizeClass to be set, because the outputs begin right after the reserved inputs: 4 * 16 =
// 64 bytes past them in class 0. The port counts stay as they are, and heap arrays must be freed
// beforehand or their pointers are lost.
void PointAtInlineArrays(PlayableConnections* record)
{
    record->inputs = record->InlineInputs();
    record->outputs = reinterpret_cast<Playable**>(record->inputs + ReservedFor(record->sizeClass));
    record->inputCapacity = record->outputCapacity = ReservedFor(record->sizeClass);
    record->ownsHeapArrays = 0;
}

void FreeHeapArrays(PlayableConnections* record)
{
    if (record->ownsHeapArrays == 0)
        return;
    VZ_FREE(kMemDirector, record->inputs);
    VZ_FREE(kMemDirector, record->outputs);
    PointAtInlineArrays(record);
}
} // namespace

PlayableConnectionsPool::~PlayableConnectionsPool()
{
    for (SizeClass& sizeClass : m_Classes)
        while (AtomicNode* node = sizeClass.free.Pop())
            Free(reinterpret_cast<PlayableConnections*>(node));
}

PlayableConnections* PlayableConnectionsPool::Allocate(int sizeClass)
{
    void* block = VZ_MALLOC_ALIGNED(kMemDirector, BlockSize(sizeClass), alignof(AtomicNode));
    PlayableConnections* record = static_cast<PlayableConnections*>(block);
    std::memset(record, 0, sizeof(PlayableConnections));
    record->sizeClass = sizeClass;
    PointAtInlineArrays(record);
    return record;
}

void PlayableConnectionsPool::Free(PlayableConnections* record)
{
    FreeHeapArrays(record);
    VZ_FREE(kMemDirector, record);
}

PlayableConnections* PlayableConnectionsPool::Embed(void* storage)
{
    PlayableConnections* record = static_cast<PlayableConnections*>(storage);
    // Clearing also sets the size class to 0, so the arrays get the four entries each that
    // kEmbeddedBytes leaves room for.
    std::memset(record, 0, sizeof(PlayableConnections));
    PointAtInlineArrays(record);
    record->embedded = 1;
    return record;
}

PlayableConnections* PlayableConnectionsPool::Take(int sizeClass)
{
    SizeClass& pool = m_Classes[sizeClass];
    PlayableConnections* record = reinterpret_cast<PlayableConnections*>(pool.free.Pop());
    if (record == nullptr)
    {
        record = Allocate(sizeClass);
        pool.allocated.fetch_add(1);
        // Only the first miss since the last PreWarm changes the flag; later ones find it at 1 and
        // leave it.
        int32_t expected = 0;
        m_Missed.compare_exchange_strong(expected, 1);
    }
    pool.inUse.fetch_add(1);
    // The stack's link wrote over the arrays and counts while the record waited.
    PointAtInlineArrays(record);
    record->inputCount = 0;
    record->outputCount = 0;
    return record;
}

void PlayableConnectionsPool::Release(PlayableConnections* record)
{
    if (record == nullptr)
        return;
    // Records wait on the free stack in their block's own size.
    FreeHeapArrays(record);
    // An embedded record's memory belongs to its node and was never counted as in use, so it must
    // not reach the free stack.
    if (record->embedded != 0)
        return;
    SizeClass& pool = m_Classes[record->sizeClass];
    pool.inUse.fetch_sub(1);
    pool.free.Push(reinterpret_cast<AtomicNode*>(record));
}

PlayableConnections* PlayableConnectionsPool::Grow(PlayableConnections* record)
{
    // Below the last class the ports move to another record. At the last class the record stays
    // and its arrays double on the heap, from 64 to 128 entries the first time.
    if (record->sizeClass + 1 < kClassCount)
    {
        PlayableConnections* larger = Take(record->sizeClass + 1);
        std::memcpy(larger->inputs, record->inputs, sizeof(PlayableInputPort) * static_cast<size_t>(record->inputCount));
        std::memcpy(larger->outputs, record->outputs, sizeof(Playable*) * static_cast<size_t>(record->outputCount));
        larger->inputCount = record->inputCount;
        larger->outputCount = record->outputCount;
        Release(record);
        return larger;
    }
    const int32_t inputCapacity = record->inputCapacity * 2;
    const int32_t outputCapacity = record->outputCapacity * 2;
    PlayableInputPort* inputs = static_cast<PlayableInputPort*>(VZ_MALLOC_ALIGNED(
        kMemDirector, sizeof(PlayableInputPort) * static_cast<size_t>(inputCapacity), alignof(PlayableInputPort)));
    Playable** outputs = static_cast<Playable**>(
        VZ_MALLOC_ALIGNED(kMemDirector, sizeof(Playable*) * static_cast<size_t>(outputCapacity), alignof(Playable*)));
    std::memcpy(inputs, record->inputs, sizeof(PlayableInputPort) * static_cast<size_t>(record->inputCount));
    std::memcpy(outputs, record->outputs, sizeof(Playable*) * static_cast<size_t>(record->outputCount));
    // Inline arrays are part of the record's block and cannot be freed alone; only arrays from an
    // earlier doubling can.
    if (record->ownsHeapArrays != 0)
    {
        VZ_FREE(kMemDirector, record->inputs);
        VZ_FREE(kMemDirector, record->outputs);
    }
    record->inputs = inputs;
    record->outputs = outputs;
    record->inputCapacity = inputCapacity;
    record->outputCapacity = outputCapacity;
    record->ownsHeapArrays = 1;
    return record;
}

PlayableConnections* PlayableConnectionsPool::Reserve(PlayableConnections* record, int32_t inputs, int32_t outputs)
{
    // Both capacities grow together: 20 inputs and 1 output starting from class 0 go through 8 and
    // 16 to 32 entries each.
    while (record->inputCapacity < inputs || record->outputCapacity < outputs)
        record = Grow(record);
    return record;
}

void PlayableConnectionsPool::PreWarm()
{
    if (m_Missed.load() == 0)
        return;
    for (int c = 0; c < kClassCount; ++c)
    {
        SizeClass& pool = m_Classes[c];
        const int32_t allocated = pool.allocated.load();
        // Skips classes that were never used or still have a waiting record. With 6 records
        // allocated, an empty stack and a factor of 1, six more are added and the total becomes
        // 12.
        if (allocated == 0 || !pool.free.IsEmpty())
            continue;
        const int32_t extra = static_cast<int32_t>(static_cast<float>(allocated) * m_PreWarmFactor);
        for (int32_t i = 0; i < extra; ++i)
        {
            pool.free.Push(reinterpret_cast<AtomicNode*>(Allocate(c)));
            pool.allocated.fetch_add(1);
        }
    }
    m_Missed.store(0);
}
