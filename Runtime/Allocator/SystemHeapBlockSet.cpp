#include "Runtime/Allocator/SystemHeapBlockSet.h"
#include <sys/mman.h>

namespace
{
constexpr size_t kInitialCapacityBits = 9; // 512 slots: one 4 KB page per shard

uintptr_t* MapSlots(size_t capacityBits)
{
    void* p = mmap(nullptr, sizeof(uintptr_t) << capacityBits, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uintptr_t*>(p);
}

void UnmapSlots(uintptr_t* slots, size_t capacityBits)
{
    if (slots != nullptr)
        munmap(slots, sizeof(uintptr_t) << capacityBits);
}
} // namespace

SystemHeapBlockSet::SystemHeapBlockSet() = default;

SystemHeapBlockSet::~SystemHeapBlockSet()
{
    for (Shard& shard : m_Shards)
        UnmapSlots(shard.slots, shard.capacityBits);
}

uint64_t SystemHeapBlockSet::Hash(uintptr_t key)
{
    // Heap blocks are 16-aligned; Fibonacci hashing spreads the remaining bits into the high ones.
    return (static_cast<uint64_t>(key) >> 4) * 0x9E3779B97F4A7C15ull;
}

SystemHeapBlockSet::Shard& SystemHeapBlockSet::ShardOf(uintptr_t key) const
{
    const uint64_t region = static_cast<uint64_t>(key) >> kRegionShift;
    return m_Shards[(region * 0x9E3779B97F4A7C15ull) >> (64 - kShardBits)];
}

size_t SystemHeapBlockSet::FindSlot(const Shard& shard, uintptr_t key, uint64_t hash)
{
    const size_t mask = (size_t(1) << shard.capacityBits) - 1;
    size_t i = static_cast<size_t>(hash >> (64 - shard.capacityBits));
    while (shard.slots[i] != 0 && shard.slots[i] != key)
        i = (i + 1) & mask;
    return i;
}

bool SystemHeapBlockSet::Grow(Shard& shard)
{
    const size_t newBits = shard.slots == nullptr ? kInitialCapacityBits : shard.capacityBits + 1;
    uintptr_t* newSlots = MapSlots(newBits);
    if (newSlots == nullptr)
        return false;
    Shard grown;
    grown.slots = newSlots;
    grown.capacityBits = newBits;
    const size_t oldCapacity = shard.slots == nullptr ? 0 : size_t(1) << shard.capacityBits;
    for (size_t i = 0; i < oldCapacity; ++i)
    {
        const uintptr_t key = shard.slots[i];
        if (key != 0)
            newSlots[FindSlot(grown, key, Hash(key))] = key;
    }
    UnmapSlots(shard.slots, shard.capacityBits);
    shard.slots = newSlots;
    shard.capacityBits = newBits;
    return true;
}

bool SystemHeapBlockSet::Insert(const void* ptr)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(ptr);
    if (key == 0)
        return false;
    const uint64_t hash = Hash(key);
    Shard& shard = ShardOf(key);
    AllocatorSpinLock::AutoLock lock(shard.lock);
    const size_t capacity = shard.slots == nullptr ? 0 : size_t(1) << shard.capacityBits;
    // Keep the load at one half so probe runs stay short. A failed growth is tolerated while
    // there is room; one slot always stays empty so that probing terminates.
    if ((shard.count + 1) * 2 > capacity && !Grow(shard) && shard.count + 2 > capacity)
        return false;
    const size_t i = FindSlot(shard, key, hash);
    if (shard.slots[i] == 0)
    {
        shard.slots[i] = key;
        ++shard.count;
    }
    return true;
}

bool SystemHeapBlockSet::Erase(const void* ptr)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(ptr);
    if (key == 0)
        return false;
    const uint64_t hash = Hash(key);
    Shard& shard = ShardOf(key);
    AllocatorSpinLock::AutoLock lock(shard.lock);
    if (shard.slots == nullptr)
        return false;
    size_t hole = FindSlot(shard, key, hash);
    if (shard.slots[hole] == 0)
        return false;

    // Backward-shift deletion: no tombstones, so lookups never slow down with churn.
    const size_t mask = (size_t(1) << shard.capacityBits) - 1;
    for (size_t j = (hole + 1) & mask; shard.slots[j] != 0; j = (j + 1) & mask)
    {
        const size_t home = static_cast<size_t>(Hash(shard.slots[j]) >> (64 - shard.capacityBits));
        // The entry at j may fill the hole unless its home lies cyclically in (hole, j].
        const bool homeBetween = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (!homeBetween)
        {
            shard.slots[hole] = shard.slots[j];
            hole = j;
        }
    }
    shard.slots[hole] = 0;
    --shard.count;
    return true;
}

bool SystemHeapBlockSet::Contains(const void* ptr) const
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(ptr);
    if (key == 0)
        return false;
    const uint64_t hash = Hash(key);
    const Shard& shard = ShardOf(key);
    AllocatorSpinLock::AutoLock lock(shard.lock);
    return shard.slots != nullptr && shard.slots[FindSlot(shard, key, hash)] == key;
}

size_t SystemHeapBlockSet::GetCount() const
{
    size_t total = 0;
    for (const Shard& shard : m_Shards)
    {
        AllocatorSpinLock::AutoLock lock(shard.lock);
        total += shard.count;
    }
    return total;
}
