/*
 * Records heap block addresses in sharded hash tables and answers whether an address is among
 * them. An address picks its shard by region, and Insert, Erase and Contains hold that shard's
 * lock while they work. The low four bits then choose between the bitmap table keyed by page and
 * the table of exact addresses. Both tables run on the same templates: FindEntry probes,
 * FindOrClaim adds and grows, RemoveAt closes the gap. A table is mapped on its first insert, so
 * Erase and Contains check for null entries before probing.
 */
#include "Runtime/Allocator/SystemHeapBlockSet.h"
#include <sys/mman.h>

namespace
{
constexpr size_t kInitialPageTableBits = 7; // 128 page records: 5 KB
constexpr size_t kInitialUnalignedBits = 6;

// Fibonacci hashing spreads the low bits of a key into the high ones.
inline size_t HomeOf(uintptr_t key, size_t capacityBits)
{
    // The top capacityBits bits of the product are the slot: 7 bits give 0 to 127. capacityBits
    // must be at least 1, since a shift by 64 is undefined.
    return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> (64 - capacityBits));
}

template <typename Entry> Entry* MapEntries(size_t capacityBits)
{
    void* p = mmap(nullptr, sizeof(Entry) << capacityBits, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, not as null; GrowTable tests for null.
    return p == MAP_FAILED ? nullptr : static_cast<Entry*>(p);
}

// capacityBits must be the value the table was mapped with, as the length given to munmap is
// computed from it.
template <typename Entry> void UnmapEntries(Entry* entries, size_t capacityBits)
{
    if (entries != nullptr)
        munmap(entries, sizeof(Entry) << capacityBits);
}

// The key of an entry: a page number, or the address itself; 0 marks a free entry (fresh mappings
// are zeroed).
template <typename Entry> struct EntryKey;
template <> struct EntryKey<uintptr_t>
{
    static uintptr_t Of(const uintptr_t& entry) { return entry; }
    static void Set(uintptr_t& entry, uintptr_t key) { entry = key; }
};
template <typename Entry> struct EntryKey
{
    static uintptr_t Of(const Entry& entry) { return entry.page; }
    static void Set(Entry& entry, uintptr_t key) { entry.page = key; }
};

// Returns the slot that holds key, or the free slot where its probe run ends, so the caller has to
// compare the key. The table must be mapped and have a free entry, or the search for an absent key
// would not end.
template <typename Entry, typename Table> size_t FindEntry(const Table& table, uintptr_t key)
{
    const size_t mask = (size_t(1) << table.capacityBits) - 1;
    size_t i = HomeOf(key, table.capacityBits);
    for (;;)
    {
        const uintptr_t k = EntryKey<Entry>::Of(table.entries[i]);
        if (k == 0 || k == key)
            return i;
        i = (i + 1) & mask;
    }
}

// Maps the new table first and drops the old one only after the copy, so a failure leaves the old
// table intact. Entries are probed anew because their home depends on capacityBits. The number of
// entries does not change, so used stays as it is.
template <typename Entry, typename Table> bool GrowTable(Table& table, size_t initialBits)
{
    const size_t newBits = table.entries == nullptr ? initialBits : table.capacityBits + 1;
    Entry* newEntries = MapEntries<Entry>(newBits);
    if (newEntries == nullptr)
        return false;
    Table grown;
    grown.entries = newEntries;
    grown.capacityBits = newBits;
    const size_t oldCapacity = table.entries == nullptr ? 0 : size_t(1) << table.capacityBits;
    for (size_t i = 0; i < oldCapacity; ++i)
    {
        const uintptr_t key = EntryKey<Entry>::Of(table.entries[i]);
        if (key != 0)
            newEntries[FindEntry<Entry>(grown, key)] = table.entries[i];
    }
    UnmapEntries(table.entries, table.capacityBits);
    table.entries = newEntries;
    table.capacityBits = newBits;
    return true;
}

// The entry for key: found, or claimed (zeroed, key set). Null when the table is full and cannot grow.
template <typename Entry, typename Table> Entry* FindOrClaim(Table& table, uintptr_t key, size_t initialBits)
{
    if (table.entries != nullptr)
    {
        Entry& found = table.entries[FindEntry<Entry>(table, key)];
        if (EntryKey<Entry>::Of(found) == key)
            return &found;
    }
    // With capacity 128, 64 entries fit; for the 65th, (64 + 1) * 2 = 130 exceeds 128 and the
    // table doubles. If that mapping fails, entries are still accepted up to 127, and the next one
    // gets null.
    const size_t capacity = table.entries == nullptr ? 0 : size_t(1) << table.capacityBits;
    // Keep the load at one half so probe runs stay short. A failed growth is tolerated while
    // there is room; one entry always stays free so that probing terminates.
    if ((table.used + 1) * 2 > capacity && !GrowTable<Entry>(table, initialBits) && table.used + 2 > capacity)
        return nullptr;
    // Probed again, because growth may have replaced the table and made the first search's slot
    // stale.
    Entry& entry = table.entries[FindEntry<Entry>(table, key)];
    entry = Entry();
    EntryKey<Entry>::Set(entry, key);
    ++table.used;
    return &entry;
}

// Backward-shift deletion: no tombstones, so look-ups never slow down with churn.
template <typename Entry, typename Table> void RemoveAt(Table& table, size_t hole)
{
    const size_t mask = (size_t(1) << table.capacityBits) - 1;
    for (size_t j = (hole + 1) & mask; EntryKey<Entry>::Of(table.entries[j]) != 0; j = (j + 1) & mask)
    {
        // Example with 8 slots, hole 6 and j 1 after the wrap: an entry with home 7 stays, as its
        // probe never passes slot 6. One with home 5 must move, or a search from 5 would stop at
        // the emptied slot 6.
        const size_t home = HomeOf(EntryKey<Entry>::Of(table.entries[j]), table.capacityBits);
        // The entry at j may fill the hole unless its home lies cyclically in (hole, j].
        const bool homeBetween = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (!homeBetween)
        {
            // The slot just vacated is the new hole, and the scan goes on until a free entry ends
            // the run.
            table.entries[hole] = table.entries[j];
            hole = j;
        }
    }
    table.entries[hole] = Entry();
    --table.used;
}
} // namespace

SystemHeapBlockSet::SystemHeapBlockSet() = default;

// Takes no locks, so no other thread may still be using the set.
SystemHeapBlockSet::~SystemHeapBlockSet()
{
    for (Shard& shard : m_Shards)
    {
        UnmapEntries(shard.pages.entries, shard.pages.capacityBits);
        UnmapEntries(shard.unaligned.entries, shard.unaligned.capacityBits);
    }
}

uintptr_t SystemHeapBlockSet::PageKey(uintptr_t key)
{
    // Plus one: 0 marks a free record, and the first page of the address space is a page too.
    return (key >> kPageShift) + 1;
}

SystemHeapBlockSet::Shard& SystemHeapBlockSet::ShardOf(uintptr_t key) const
{
    // Address 0x12345670 lies in region 4. The top six bits of the product then give a shard from
    // 0 to 63.
    const uint64_t region = static_cast<uint64_t>(key) >> kRegionShift;
    return m_Shards[(region * 0x9E3779B97F4A7C15ull) >> (64 - kShardBits)];
}

// Inserting a recorded address again succeeds and changes nothing, so a single Erase removes it.
// Null is never recorded.
bool SystemHeapBlockSet::Insert(const void* ptr)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(ptr);
    if (key == 0)
        return false;
    Shard& shard = ShardOf(key);
    AllocatorSpinLock::AutoLock lock(shard.lock);
    if ((key & ((uintptr_t(1) << kGranuleShift) - 1)) != 0)
    {
        const size_t before = shard.unaligned.used;
        if (FindOrClaim<uintptr_t>(shard.unaligned, key, kInitialUnalignedBits) == nullptr)
            return false;
        // FindOrClaim raises used only for a new entry, so this adds 1, or 0 for a duplicate.
        shard.count += shard.unaligned.used - before;
        return true;
    }
    PageRecord* record = FindOrClaim<PageRecord>(shard.pages, PageKey(key), kInitialPageTableBits);
    if (record == nullptr)
        return false;
    // Address 0x12345670 has page offset 0x670, which is granule 103: word 1, bit 39.
    const size_t granule = (key >> kGranuleShift) & ((size_t(1) << (kPageShift - kGranuleShift)) - 1);
    uint64_t& word = record->bits[granule / 64];
    const uint64_t bit = uint64_t(1) << (granule % 64);
    // Must come before the bit is set, so that only a new block is counted.
    shard.count += (word & bit) == 0;
    word |= bit;
    return true;
}

bool SystemHeapBlockSet::Erase(const void* ptr)
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(ptr);
    if (key == 0)
        return false;
    Shard& shard = ShardOf(key);
    AllocatorSpinLock::AutoLock lock(shard.lock);
    if ((key & ((uintptr_t(1) << kGranuleShift) - 1)) != 0)
    {
        if (shard.unaligned.entries == nullptr)
            return false;
        const size_t i = FindEntry<uintptr_t>(shard.unaligned, key);
        if (shard.unaligned.entries[i] != key)
            return false;
        RemoveAt<uintptr_t>(shard.unaligned, i);
        --shard.count;
        return true;
    }
    if (shard.pages.entries == nullptr)
        return false;
    const uintptr_t page = PageKey(key);
    const size_t i = FindEntry<PageRecord>(shard.pages, page);
    PageRecord& record = shard.pages.entries[i];
    // For a page without a record FindEntry returns a free entry, so the key decides before the
    // bits are looked at.
    if (record.page != page)
        return false;
    const size_t granule = (key >> kGranuleShift) & ((size_t(1) << (kPageShift - kGranuleShift)) - 1);
    uint64_t& word = record.bits[granule / 64];
    const uint64_t bit = uint64_t(1) << (granule % 64);
    if ((word & bit) == 0)
        return false;
    word &= ~bit;
    --shard.count;
    // A page without blocks gives its entry back, or the table would grow with each page ever
    // touched. RemoveAt may shift another page's record into this slot, so record must not be used
    // after it.
    uint64_t any = 0;
    for (uint64_t w : record.bits)
        any |= w;
    if (any == 0)
        RemoveAt<PageRecord>(shard.pages, i);
    return true;
}

bool SystemHeapBlockSet::Contains(const void* ptr) const
{
    const uintptr_t key = reinterpret_cast<uintptr_t>(ptr);
    if (key == 0)
        return false;
    const Shard& shard = ShardOf(key);
    AllocatorSpinLock::AutoLock lock(shard.lock);
    if ((key & ((uintptr_t(1) << kGranuleShift) - 1)) != 0)
        return shard.unaligned.entries != nullptr &&
               shard.unaligned.entries[FindEntry<uintptr_t>(shard.unaligned, key)] == key;
    if (shard.pages.entries == nullptr)
        return false;
    const uintptr_t page = PageKey(key);
    const PageRecord& record = shard.pages.entries[FindEntry<PageRecord>(shard.pages, page)];
    const size_t granule = (key >> kGranuleShift) & ((size_t(1) << (kPageShift - kGranuleShift)) - 1);
    return record.page == page && (record.bits[granule / 64] >> (granule % 64) & 1) != 0;
}

// Locks one shard after another, so while other threads insert or erase, the total may match no
// single moment.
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
