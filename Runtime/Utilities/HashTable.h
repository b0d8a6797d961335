#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/HashTableHashers.h"

// Open addressing over a power-of-two bucket array. Each bucket starts with a 32-bit hash word that
// is also the empty/deleted marker; live words are the key's hash with the two low bits cleared.
// Probing is triangular; at most two thirds of the buckets are ever live or deleted.
class HashTableBase
{
public:
    static constexpr uint32_t kEmptyHash = 0xFFFFFFFFu;
    static constexpr uint32_t kDeletedHash = 0xFFFFFFFEu;
    static constexpr uint32_t kMinimumBucketCount = 64;

    size_t bucket_count() const { return static_cast<size_t>(m_mask) + 1; }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // Never-used buckets that may still be taken before the next rebuild.
    uint32_t free_count() const { return m_freeCount; }
    MemLabelId get_memory_label() const { return m_label; }

    static uint32_t StoredHash(uint32_t hash) { return hash & ~3u; }
    // The stored word's low two bits are always clear; probing starts from the bits above them so that
    // every bucket can start a probe, and look-ups and rebuilds agree on where a key starts.
    static uint32_t FirstBucket(uint32_t stored, uint32_t mask) { return (stored >> 2) & mask; }

protected:
    typedef void (*RelocateFunction)(void* dest, void* source);

    explicit HashTableBase(MemLabelId label);
    // Grows (or only drops deleted buckets) and re-inserts the live ones. False when the new bucket
    // array could not be allocated: the table is then left exactly as it was.
    bool Rebuild(size_t bucketSize, RelocateFunction relocate);
    // Rebuilds once to the capacity that `extra` more insertions would grow it to, when they
    // would not fit in the free count; false when that cannot be allocated (the table is unchanged).
    bool Reserve(size_t extra, size_t bucketSize, RelocateFunction relocate);
    bool RebuildAt(size_t newCapacity, size_t bucketSize, RelocateFunction relocate);
    bool RebuildInPlace(size_t bucketSize, RelocateFunction relocate);
    bool UsesSharedEmptyBucket() const;
    // Gives a table on the shared empty bucket its own empty array of the given power-of-two size.
    bool AllocateEmptyBuckets(size_t bucketCount, size_t bucketSize);
    // Frees the bucket array (entries must already be destroyed) and returns to the shared empty bucket.
    void ReleaseBuckets();
    void SwapBase(HashTableBase& other) noexcept;

    uint8_t* m_buckets;
    uint32_t m_mask;
    uint32_t m_count;
    uint32_t m_freeCount;
    MemLabelId m_label;
};

template <typename Key, typename Value>
struct HashMapBucket
{
    uint32_t hash;
    Key key;
    Value value;

    static void Relocate(void* dest, void* source)
    {
        HashMapBucket* d = static_cast<HashMapBucket*>(dest);
        HashMapBucket* s = static_cast<HashMapBucket*>(source);
        d->hash = s->hash;
        new (&d->key) Key(std::move(s->key));
        new (&d->value) Value(std::move(s->value));
        s->Destroy();
    }
    void Destroy()
    {
        key.~Key();
        value.~Value();
    }
};

template <typename Key>
struct HashSetBucket
{
    uint32_t hash;
    Key key;

    static void Relocate(void* dest, void* source)
    {
        HashSetBucket* d = static_cast<HashSetBucket*>(dest);
        HashSetBucket* s = static_cast<HashSetBucket*>(source);
        d->hash = s->hash;
        new (&d->key) Key(std::move(s->key));
        s->Destroy();
    }
    void Destroy() { key.~Key(); }
};

// How a full table (free count 0) grows on insertion: before probing (the instance-ID map, the
// per-type sets), or only once the key has turned out to be absent.
enum HashTableRebuildPolicy
{
    kRebuildBeforeProbe,
    kRebuildWhenAbsent,
};

template <typename Bucket, typename Key, typename Hash, typename Equal, HashTableRebuildPolicy kPolicy>
class HashTable : public HashTableBase
{
    static constexpr bool kTrivialBucket = std::is_trivially_copyable<Bucket>::value;

public:
    class iterator
    {
    public:
        iterator() : m_bucket(nullptr), m_end(nullptr) {}
        iterator(Bucket* bucket, Bucket* end) : m_bucket(bucket), m_end(end) { SkipUnused(); }
        Bucket& operator*() const { return *m_bucket; }
        Bucket* operator->() const { return m_bucket; }
        iterator& operator++()
        {
            ++m_bucket;
            SkipUnused();
            return *this;
        }
        bool operator==(const iterator& o) const { return m_bucket == o.m_bucket; }
        bool operator!=(const iterator& o) const { return m_bucket != o.m_bucket; }

    private:
        void SkipUnused()
        {
            while (m_bucket != m_end && m_bucket->hash >= kDeletedHash)
                ++m_bucket;
        }
        Bucket* m_bucket;
        Bucket* m_end;
    };

    explicit HashTable(MemLabelId label = kMemHashMap) : HashTableBase(label) {}
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;
    HashTable(HashTable&& other) noexcept : HashTableBase(other.m_label) { SwapBase(other); }
    HashTable& operator=(HashTable&& other) noexcept
    {
        if (this != &other)
        {
            clear();
            SwapBase(other);
        }
        return *this;
    }
    ~HashTable() { clear(); }

    void swap(HashTable& other) noexcept { SwapBase(other); }

    iterator begin() { return iterator(Buckets(), EndBucket()); }
    iterator end() { return iterator(EndBucket(), EndBucket()); }

    iterator Find(const Key& key)
    {
        const uint32_t stored = StoredHash(Hash()(key));
        uint32_t i = FirstBucket(stored, m_mask);
        for (uint32_t step = 1;; ++step)
        {
            Bucket& b = Buckets()[i];
            if (b.hash == stored && Equal()(b.key, key))
                return iterator(&b, EndBucket());
            if (b.hash == kEmptyHash)
                return end();
            i = (i + step) & m_mask;
        }
    }
    iterator find(const Key& key) { return Find(key); }
    // The same look-up without an iterator: the bucket holding the key, or null.
    Bucket* FindBucket(const Key& key) const
    {
        const uint32_t stored = StoredHash(Hash()(key));
        uint32_t i = FirstBucket(stored, m_mask);
        for (uint32_t step = 1;; ++step)
        {
            Bucket& b = Buckets()[i];
            if (b.hash == stored && Equal()(b.key, key))
                return &b;
            if (b.hash == kEmptyHash)
                return nullptr;
            i = (i + step) & m_mask;
        }
    }
    bool contains(const Key& key) { return Find(key) != end(); }

    // Removal never moves entries; the bucket becomes a deleted marker until the next rebuild.
    bool Erase(const Key& key)
    {
        iterator it = Find(key);
        if (it == end())
            return false;
        erase(it);
        return true;
    }
    void erase(iterator it)
    {
        it->Destroy();
        it->hash = kDeletedHash;
        --m_count;
    }

    // Makes room for `extra` more insertions with at most one rebuild: to the smallest doubling of
    // the capacity (64 for an unfilled table) whose two thirds hold the live entries and the extra
    // ones. False when the array cannot be allocated.
    bool reserve(size_t extra) { return Reserve(extra, sizeof(Bucket), kTrivialBucket ? nullptr : &Bucket::Relocate); }

    // Pulls the key's first bucket towards the cache ahead of a look-up or insertion.
    // Always inlined: out of line, the compiler sees a call without effects and drops it.
    __attribute__((always_inline)) void Prefetch(const Key& key) const
    {
        const uint32_t index = FirstBucket(StoredHash(Hash()(key)), m_mask);
        __builtin_prefetch(m_buckets + static_cast<size_t>(index) * sizeof(Bucket));
    }

    // Builds an unfilled table directly at bucketCount buckets (a power of two, at least 64), with
    // the free count a rebuild to that size leaves. False when the table is not on the shared empty
    // bucket, or the array cannot be allocated.
    bool InitializeBucketCount(size_t bucketCount) { return AllocateEmptyBuckets(bucketCount, sizeof(Bucket)); }

    // Destroys every entry and frees the bucket array.
    void clear()
    {
        if (!std::is_trivially_destructible<Bucket>::value)
            for (iterator it = begin(); it != end(); ++it)
                it->Destroy();
        ReleaseBuckets();
    }

protected:
    // Finds the key or claims a bucket for it; the caller constructs the key and value of a claimed
    // bucket. A null bucket means the table was full and could not grow.
    std::pair<Bucket*, bool> ClaimBucket(const Key& key)
    {
        if (kPolicy == kRebuildBeforeProbe && m_freeCount == 0 && !RebuildTable())
            return std::pair<Bucket*, bool>(nullptr, false);

        const uint32_t stored = StoredHash(Hash()(key));
        uint32_t i = FirstBucket(stored, m_mask);
        Bucket* deleted = nullptr;
        for (uint32_t step = 1;; ++step)
        {
            Bucket& b = Buckets()[i];
            if (b.hash == stored && Equal()(b.key, key))
                return std::pair<Bucket*, bool>(&b, false);
            if (b.hash == kEmptyHash)
                break;
            if (b.hash == kDeletedHash && deleted == nullptr)
                deleted = &b;
            i = (i + step) & m_mask;
        }

        if (kPolicy == kRebuildWhenAbsent && m_freeCount == 0)
        {
            if (!RebuildTable())
                return std::pair<Bucket*, bool>(nullptr, false);
            // A rebuilt table has no deleted buckets: the probe ends at an empty one.
            deleted = nullptr;
            i = FirstBucket(stored, m_mask);
            for (uint32_t step = 1; Buckets()[i].hash != kEmptyHash; ++step)
                i = (i + step) & m_mask;
        }

        Bucket* target = deleted;
        if (target == nullptr)
        {
            target = &Buckets()[i];
            --m_freeCount;
        }
        target->hash = stored;
        ++m_count;
        return std::pair<Bucket*, bool>(target, true);
    }

    Bucket* Buckets() const { return reinterpret_cast<Bucket*>(m_buckets); }
    Bucket* EndBucket() const { return Buckets() + bucket_count(); }

private:
    bool RebuildTable() { return Rebuild(sizeof(Bucket), kTrivialBucket ? nullptr : &Bucket::Relocate); }
};

namespace core
{
template <typename Key, typename Value, typename Hash = DefaultHashTableHash<Key>,
          typename Equal = DefaultHashTableEqual<Key>, HashTableRebuildPolicy kPolicy = kRebuildBeforeProbe>
class hash_map : public HashTable<HashMapBucket<Key, Value>, Key, Hash, Equal, kPolicy>
{
    typedef HashTable<HashMapBucket<Key, Value>, Key, Hash, Equal, kPolicy> Base;

public:
    typedef typename Base::iterator iterator;

    explicit hash_map(MemLabelId label = kMemHashMap) : Base(label) {}

    // An existing key keeps its value. The iterator is end() when the table could not grow.
    std::pair<iterator, bool> Insert(const Key& key, const Value& value)
    {
        std::pair<HashMapBucket<Key, Value>*, bool> r = this->ClaimBucket(key);
        if (r.first == nullptr)
            return std::pair<iterator, bool>(this->end(), false);
        if (r.second)
        {
            new (&r.first->key) Key(key);
            new (&r.first->value) Value(value);
        }
        return std::pair<iterator, bool>(iterator(r.first, this->EndBucket()), r.second);
    }
    std::pair<iterator, bool> insert(const Key& key, const Value& value) { return Insert(key, value); }

    // The key's value slot; a new key gets a value-initialised value (null for pointers).
    // Null only when the table could not grow.
    Value* FindOrInsertValue(const Key& key)
    {
        std::pair<HashMapBucket<Key, Value>*, bool> r = this->ClaimBucket(key);
        if (r.first == nullptr)
            return nullptr;
        if (r.second)
        {
            new (&r.first->key) Key(key);
            new (&r.first->value) Value();
        }
        return &r.first->value;
    }
};

template <typename Key, typename Hash = DefaultHashTableHash<Key>, typename Equal = DefaultHashTableEqual<Key>,
          HashTableRebuildPolicy kPolicy = kRebuildBeforeProbe>
class hash_set : public HashTable<HashSetBucket<Key>, Key, Hash, Equal, kPolicy>
{
    typedef HashTable<HashSetBucket<Key>, Key, Hash, Equal, kPolicy> Base;

public:
    typedef typename Base::iterator iterator;

    explicit hash_set(MemLabelId label = kMemHashMap) : Base(label) {}

    std::pair<iterator, bool> Insert(const Key& key)
    {
        std::pair<HashSetBucket<Key>*, bool> r = this->ClaimBucket(key);
        if (r.first == nullptr)
            return std::pair<iterator, bool>(this->end(), false);
        if (r.second)
            new (&r.first->key) Key(key);
        return std::pair<iterator, bool>(iterator(r.first, this->EndBucket()), r.second);
    }
    std::pair<iterator, bool> insert(const Key& key) { return Insert(key); }
};
} // namespace core
