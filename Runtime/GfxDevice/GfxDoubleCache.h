/*
 * Maps plain keys to Value pointers for many threads at once. Get first walks the published table
 * with Probe and takes no lock; on a miss it locks, looks again and, if needed, inserts the key
 * and runs create. The bucket array of a published table is never reallocated: Get and Clear
 * publish another table through m_Table, and Retire passes the old one to DelayedDeletor or keeps
 * it in m_Unqueued. Keys and values sit in atomics so that a lock-free reader can overlap an
 * insert. The table itself is a google::dense_hashtable on device memory.
 */
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>
#include <sparsehash/internal/densehashtable.h>
#include <xxhash.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/DelayedDeletor.h"
#include "Runtime/Threads/Mutex.h"

// The allocator of the concurrent caches' tables: device memory, 16-byte aligned.
template <typename T>
class GfxCacheAllocator
{
public:
    typedef T value_type;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    template <typename U>
    struct rebind
    {
        typedef GfxCacheAllocator<U> other;
    };

    GfxCacheAllocator() {}
    template <typename U>
    GfxCacheAllocator(const GfxCacheAllocator<U>&)
    {
    }
    pointer allocate(size_type n) { return static_cast<pointer>(VZ_MALLOC_ALIGNED(kMemGfxDevice, n * sizeof(T), 16)); }
    void deallocate(pointer p, size_type) { FreeWithLabel(p, kMemGfxDevice); }
    size_type max_size() const { return static_cast<size_type>(-1) / sizeof(T); }
    void construct(pointer p, const T& value) { new (p) T(value); }
    void destroy(pointer p) { p->~T(); }
    // The allocator holds no state, so memory taken through one instance may be freed through
    // another.
    bool operator==(const GfxCacheAllocator&) const { return true; }
    bool operator!=(const GfxCacheAllocator&) const { return false; }
};

// xxHash32 of a key's bytes with the device caches' seed.
template <typename Key>
struct GfxGenericHash
{
    // Hashes the raw bytes, padding included, so keys must be filled the same way (zeroed first,
    // for example) or equal-looking keys land in different buckets.
    size_t operator()(const Key& key) const { return XXH32(&key, sizeof(Key), 0x8F37154Bu); }
};

// Marker keys: every byte 0xFE (empty) and every byte 0xFF (deleted).
template <typename Key>
struct GfxDoubleCacheDefaultEmptyDeletedGenerator
{
    // No real key may consist wholly of 0xFE or 0xFF bytes: Probe would take the first for a free
    // bucket, and the table reserves the second for erased ones.
    static Key Empty()
    {
        Key key;
        std::memset(static_cast<void*>(&key), 0xFE, sizeof(Key));
        return key;
    }
    static Key Deleted()
    {
        Key key;
        std::memset(static_cast<void*>(&key), 0xFF, sizeof(Key));
        return key;
    }
};

// Readers probe the published table without a lock; writers serialise on a mutex, fill slots in place
// (key words first, then the value with release ordering) and, when a table must grow, publish a copy
// and hand the old table to a DelayedDeletor.
struct GfxDoubleCacheConcurrencyPolicy
{
    struct LocklessGet
    {
    };
};

// Key has to be plain data whose size is a multiple of 8, since it is copied with memcpy and
// compared as words. A 24-byte key, for example, becomes three words. The cache stores Value
// pointers but never deletes what they point to.
template <typename Key, typename Value, typename Hash = GfxGenericHash<Key>,
          typename Policy = GfxDoubleCacheConcurrencyPolicy::LocklessGet,
          typename Markers = GfxDoubleCacheDefaultEmptyDeletedGenerator<Key>>
class GfxDoubleCache
{
    static_assert(sizeof(Key) % 8 == 0, "keys are compared as 64-bit words");
    static constexpr size_t kWords = sizeof(Key) / 8;

public:
    // A bucket's key, written and read word by word so that a reader never races a writer.
    struct AtomicKey
    {
        // Each word is read and written whole, but the group is not one atomic unit: a reader may
        // meet a key of which only some words have arrived.
        std::atomic<uint64_t> words[kWords];

        AtomicKey() {}
        explicit AtomicKey(const Key& key) { Store(key); }
        AtomicKey(const AtomicKey& other) { CopyFrom(other); }
        AtomicKey& operator=(const AtomicKey& other)
        {
            CopyFrom(other);
            return *this;
        }
        void Store(const Key& key)
        {
            uint64_t raw[kWords];
            std::memcpy(raw, &key, sizeof(Key));
            // Relaxed order is enough here because publication goes through the release store of
            // the value or of the table pointer.
            for (size_t i = 0; i < kWords; ++i)
                words[i].store(raw[i], std::memory_order_relaxed);
        }
        void CopyFrom(const AtomicKey& other)
        {
            for (size_t i = 0; i < kWords; ++i)
                words[i].store(other.words[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
        }
        Key Load() const
        {
            uint64_t raw[kWords];
            for (size_t i = 0; i < kWords; ++i)
                raw[i] = words[i].load(std::memory_order_relaxed);
            Key key;
            std::memcpy(static_cast<void*>(&key), raw, sizeof(Key));
            return key;
        }
        bool Equals(const AtomicKey& other) const
        {
            for (size_t i = 0; i < kWords; ++i)
                if (words[i].load(std::memory_order_relaxed) != other.words[i].load(std::memory_order_relaxed))
                    return false;
            return true;
        }
    };

    struct Entry
    {
        AtomicKey key;
        // Null until create has returned. A reader that finds the key with a null value treats it
        // as a miss and queues on the mutex.
        std::atomic<Value*> value;

        Entry() : value(nullptr) {}
        // std::atomic cannot be copied, so the copy is spelled out; the hashtable needs it to
        // insert entries and to fill a larger table.
        Entry(const Entry& other) : key(other.key) { value.store(other.value.load(std::memory_order_acquire), std::memory_order_release); }
        Entry& operator=(const Entry& other)
        {
            key = other.key;
            value.store(other.value.load(std::memory_order_acquire), std::memory_order_release);
            return *this;
        }
    };

    struct EntryHash
    {
        typedef size_t result_type;
        // Rebuilds a plain Key first, since Hash works on the caller's key type rather than on
        // atomic words.
        size_t operator()(const AtomicKey& key) const { return Hash()(key.Load()); }
    };
    struct EntryEqual
    {
        bool operator()(const AtomicKey& a, const AtomicKey& b) const { return a.Equals(b); }
    };
    struct ExtractKey
    {
        typedef const AtomicKey& result_type;
        const AtomicKey& operator()(const Entry& entry) const { return entry.key; }
    };
    struct SetKey
    {
        void operator()(Entry* entry, const AtomicKey& key) const { entry->key = key; }
    };
    typedef google::dense_hashtable<Entry, AtomicKey, EntryHash, ExtractKey, SetKey, EntryEqual,
                                    GfxCacheAllocator<Entry>>
        Table;

    static constexpr size_t kMinBuckets = 32;

    GfxDoubleCache() : m_Table(NewTable(nullptr)) {}
    // Needs all readers and writers to be finished. Frees the current table and those that could
    // not be queued; queued ones belong to the DelayedDeletor.
    ~GfxDoubleCache()
    {
        FreeTable(m_Table.load(std::memory_order_relaxed));
        for (void* table : m_Unqueued)
            FreeTable(table);
    }
    GfxDoubleCache(const GfxDoubleCache&) = delete;
    GfxDoubleCache& operator=(const GfxDoubleCache&) = delete;

    // The value of key, made by create(key) under the writer lock on a miss (create may return null,
    // which is not stored as found).
    template <typename Create>
    Value* Get(const Key& key, Create&& create)
    {
        const AtomicKey wanted(key);
        if (Value* found = Probe(*m_Table.load(std::memory_order_acquire), wanted))
            return found;

        Mutex::AutoLock lock(m_Mutex);
        // Another writer may have replaced the table or added the key between the probe and the
        // lock, so both the pointer and the lookup are taken afresh.
        Table* table = m_Table.load(std::memory_order_acquire);
        typename Table::iterator it = table->find(wanted);
        if (it != table->end())
        {
            Value* value = it->value.load(std::memory_order_acquire);
            // The key is present but an earlier create gave null. Its bucket is reused and create
            // runs again, as it will on each later Get until it yields a value.
            if (value == nullptr)
            {
                value = create(key);
                it->value.store(value, std::memory_order_release);
            }
            return value;
        }
        float shrink = 0.0f, grow = 0.0f;
        table->get_resizing_parameters(&shrink, &grow);
        const size_t wantedSize = table->size() + 1;
        // Growth is settled before the insert, because an insert that resized the table itself
        // would free buckets that readers are walking. With 32 buckets and a grow factor of 0.5,
        // the 17th key gives 17 > 16, so buckets doubles to 64, where 17 > 32 fails and the loop
        // ends.
        if (static_cast<float>(wantedSize) > static_cast<float>(table->bucket_count()) * grow)
        {
            size_t buckets = table->bucket_count();
            while (static_cast<float>(wantedSize) > static_cast<float>(buckets) * grow)
                buckets *= 2;
            Table* grown = NewTable(table, buckets);
            // Publish first, retire second: once the old table is queued, no new reader can pick
            // it up.
            m_Table.store(grown, std::memory_order_release);
            Retire(table);
            table = grown;
        }
        Entry entry;
        entry.key = wanted;
        // The key goes in with a null value, and slot stays in use across create. So create must
        // not add keys to this same cache, which could replace the table that slot points into.
        Entry& slot = *table->insert(entry).first;
        Value* value = create(key);
        // The release store pairs with the acquire load in Probe, so a reader that gets the
        // pointer also sees the object create built.
        slot.value.store(value, std::memory_order_release);
        return value;
    }

    // Starts over with an empty table; the old one is retired, since readers may still probe it.
    void Clear()
    {
        Mutex::AutoLock lock(m_Mutex);
        // Values are not deleted; after this, a Get of an old key runs create again.
        Table* old = m_Table.load(std::memory_order_relaxed);
        m_Table.store(NewTable(nullptr), std::memory_order_release);
        Retire(old);
    }

    size_t GetBucketCount() const { return m_Table.load(std::memory_order_acquire)->bucket_count(); }
    size_t GetSize() const { return m_Table.load(std::memory_order_acquire)->size(); }
    // Tables replaced while no end-of-frame queue was installed; freed with the cache.
    size_t GetUnqueuedTableCount() const { return m_Unqueued.size(); }

private:
    // A fresh table has the default 32 buckets; a copy has at least the given count.
    static Table* NewTable(const Table* from, size_t buckets = kMinBuckets)
    {
        // Raw memory plus placement new puts the table under the device label; FreeTable undoes
        // the two steps in reverse.
        void* memory = VZ_MALLOC_ALIGNED(kMemGfxDevice, sizeof(Table), 16);
        Table* table;
        if (from != nullptr)
            table = new (memory) Table(*from, buckets);
        else
        {
            table = new (memory) Table();
            Entry empty;
            empty.key.Store(Markers::Empty());
            // Must come before any insert: this call allocates the buckets and fills them with the
            // empty entry, null value included. A copied table takes both markers from its source.
            table->set_empty_key(empty);
            table->set_deleted_key(AtomicKey(Markers::Deleted()));
        }
        return table;
    }
    // Takes void* so that it can serve as the DelayedDeletor callback.
    static void FreeTable(void* memory)
    {
        Table* table = static_cast<Table*>(memory);
        table->~Table();
        FreeWithLabel(memory, kMemGfxDevice);
    }
    // Call with m_Mutex held, since it may append to m_Unqueued, and only after the replacement
    // has been published.
    void Retire(Table* table)
    {
        if (!DelayedDeletor::Queue(table, &FreeTable))
            m_Unqueued.push_back(table);
    }

    // The lock-free read: the table's own probe sequence (triangular), over the atomic bucket words.
    static Value* Probe(const Table& table, const AtomicKey& key)
    {
        // Works as a mask because dense_hashtable keeps its bucket count a power of two.
        const size_t mask = table.bucket_count() - 1;
        // The end iterator points one past the last bucket, so stepping back by the bucket count
        // gives the first.
        const Entry* buckets = &*table.end().pos - table.bucket_count();
        static const AtomicKey empty(Markers::Empty());
        size_t bucket = EntryHash()(key) & mask;
        // The step grows by one each time: from bucket 30 of 32 the walk goes 30, 31, 1, 4. It has
        // to match the library's own sequence, or inserted keys would be missed. The bound ends
        // the walk even if no empty bucket turns up.
        for (size_t probes = 1; probes <= table.bucket_count(); ++probes)
        {
            const Entry& entry = buckets[bucket];
            if (entry.key.Equals(key))
                return entry.value.load(std::memory_order_acquire);
            if (entry.key.Equals(empty))
                return nullptr;
            bucket = (bucket + probes) & mask;
        }
        return nullptr;
    }

    std::atomic<Table*> m_Table;
    Mutex m_Mutex;
    std::vector<void*> m_Unqueued;
};
