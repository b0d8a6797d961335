#include "Runtime/Director/Core/PlayableConnections.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
size_t ReservedFor(int sizeClass)
{
    return static_cast<size_t>(4) << sizeClass;
}
} // namespace

PlayableConnectionsPool::~PlayableConnectionsPool()
{
    for (SizeClass& sizeClass : m_Classes)
        while (AtomicNode* node = sizeClass.free.Pop())
            VZ_DELETE(reinterpret_cast<PlayableConnections*>(node), kMemDirector);
}

PlayableConnections* PlayableConnectionsPool::Allocate(int sizeClass)
{
    PlayableConnections* record = VZ_NEW(PlayableConnections, kMemDirector)();
    record->sizeClass = sizeClass;
    record->inputs.reserve(ReservedFor(sizeClass));
    record->outputs.reserve(ReservedFor(sizeClass));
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
        int32_t expected = 0;
        m_Missed.compare_exchange_strong(expected, 1);
    }
    pool.inUse.fetch_add(1);
    record->link = nullptr;
    record->inputs.clear();
    record->outputs.clear();
    return record;
}

void PlayableConnectionsPool::Release(PlayableConnections* record)
{
    if (record == nullptr)
        return;
    SizeClass& pool = m_Classes[record->sizeClass];
    pool.inUse.fetch_sub(1);
    pool.free.Push(reinterpret_cast<AtomicNode*>(record));
}

PlayableConnections* PlayableConnectionsPool::Grow(PlayableConnections* record)
{
    if (record->sizeClass + 1 < kClassCount)
    {
        PlayableConnections* larger = Take(record->sizeClass + 1);
        larger->inputs = record->inputs;
        larger->outputs = record->outputs;
        Release(record);
        return larger;
    }
    record->inputs.reserve(record->inputs.capacity() * 2);
    record->outputs.reserve(record->outputs.capacity() * 2);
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
