#include "Runtime/Utilities/HashTable.h"
#include "Runtime/Allocator/HugePageAdvice.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include <cstring>

namespace
{
// The bucket of every unfilled table: look-ups end on it at once, the first insertion rebuilds.
// Large enough for any bucket's hash word to be read through it; never written, never freed.
alignas(16) uint32_t sSharedEmptyBucket[4] = {HashTableBase::kEmptyHash, HashTableBase::kEmptyHash,
                                              HashTableBase::kEmptyHash, HashTableBase::kEmptyHash};

inline uint8_t* SharedEmptyBucket()
{
    return reinterpret_cast<uint8_t*>(sSharedEmptyBucket);
}

inline uint32_t HashWord(const uint8_t* bucket)
{
    uint32_t h;
    std::memcpy(&h, bucket, sizeof(h));
    return h;
}

// Moves a live bucket to the first empty bucket of its probe, in an array without deleted ones.
void MoveToItsBucket(uint8_t* buckets, uint32_t mask, uint8_t* source, size_t bucketSize,
                     void (*relocate)(void* dest, void* source))
{
    uint32_t j = HashTableBase::FirstBucket(HashWord(source), mask);
    for (uint32_t step = 1; HashWord(buckets + j * bucketSize) != HashTableBase::kEmptyHash; ++step)
        j = (j + step) & mask;
    uint8_t* dest = buckets + j * bucketSize;
    if (relocate != nullptr)
        relocate(dest, source);
    else
        std::memcpy(dest, source, bucketSize);
}
} // namespace

HashTableBase::HashTableBase(MemLabelId label)
    : m_buckets(SharedEmptyBucket()), m_mask(0), m_count(0), m_freeCount(0), m_label(label)
{
}

bool HashTableBase::UsesSharedEmptyBucket() const
{
    return m_buckets == SharedEmptyBucket();
}

bool HashTableBase::AllocateEmptyBuckets(size_t bucketCount, size_t bucketSize)
{
    if (!UsesSharedEmptyBucket() || bucketCount < kMinimumBucketCount || (bucketCount & (bucketCount - 1)) != 0 ||
        bucketCount > (static_cast<size_t>(1) << 31))
        return false;
    uint8_t* buckets =
        static_cast<uint8_t*>(MallocWithLabel(bucketCount * bucketSize, m_label, 8, __FILE__, __LINE__));
    if (buckets == nullptr)
        return false;
    AdviseHugePages(buckets, bucketCount * bucketSize);
    for (size_t i = 0; i < bucketCount; ++i)
        std::memcpy(buckets + i * bucketSize, &kEmptyHash, sizeof(kEmptyHash));
    m_buckets = buckets;
    m_mask = static_cast<uint32_t>(bucketCount - 1);
    m_count = 0;
    m_freeCount = static_cast<uint32_t>((2 * bucketCount) / 3);
    return true;
}

bool HashTableBase::Rebuild(size_t bucketSize, RelocateFunction relocate)
{
    const size_t oldCapacity = bucket_count();
    size_t newCapacity;
    if (UsesSharedEmptyBucket())
        newCapacity = kMinimumBucketCount;
    else if (2 * static_cast<size_t>(m_count) < (2 * oldCapacity) / 3)
        newCapacity = oldCapacity; // mostly deleted buckets: only clear them out
    else
        newCapacity = 2 * oldCapacity;
    return RebuildAt(newCapacity, bucketSize, relocate);
}

bool HashTableBase::Reserve(size_t extra, size_t bucketSize, RelocateFunction relocate)
{
    if (extra <= m_freeCount)
        return true;
    // The size that the rebuilds on the way would reach: doublings from 64 until the live entries
    // and the extra ones fit in two thirds.
    size_t capacity = UsesSharedEmptyBucket() ? kMinimumBucketCount : bucket_count();
    while ((2 * capacity) / 3 < static_cast<size_t>(m_count) + extra)
    {
        capacity *= 2;
        if (capacity > (static_cast<size_t>(1) << 31))
            return false;
    }
    return RebuildAt(capacity, bucketSize, relocate);
}

bool HashTableBase::RebuildAt(size_t newCapacity, size_t bucketSize, RelocateFunction relocate)
{
    const bool wasShared = UsesSharedEmptyBucket();
    const size_t oldCapacity = bucket_count();
    if (newCapacity > (static_cast<size_t>(1) << 31))
        return false;
    if (!wasShared && newCapacity == oldCapacity)
        return RebuildInPlace(bucketSize, relocate);

    uint8_t* buckets = static_cast<uint8_t*>(
        MallocWithLabel(newCapacity * bucketSize, m_label, 8, __FILE__, __LINE__));
    if (buckets == nullptr)
        return false;
    // Every bucket is written just below.
    AdviseHugePages(buckets, newCapacity * bucketSize);
    for (size_t i = 0; i < newCapacity; ++i)
        std::memcpy(buckets + i * bucketSize, &kEmptyHash, sizeof(kEmptyHash));

    const uint32_t newMask = static_cast<uint32_t>(newCapacity - 1);
    if (!wasShared)
    {
        for (size_t i = 0; i < oldCapacity; ++i)
        {
            uint8_t* source = m_buckets + i * bucketSize;
            if (HashWord(source) < kDeletedHash)
                MoveToItsBucket(buckets, newMask, source, bucketSize, relocate);
        }
        FreeWithLabel(m_buckets, m_label);
    }

    m_buckets = buckets;
    m_mask = newMask;
    m_freeCount = static_cast<uint32_t>((2 * newCapacity) / 3) - m_count;
    return true;
}

bool HashTableBase::RebuildInPlace(size_t bucketSize, RelocateFunction relocate)
{
    // Only deleted buckets go: the array keeps its size, so it stays (a fresh one of a large table
    // costs a page fault per page). The live entries wait aside and go back in the order a new array
    // would take them, which gives the same layout. One pass both sets them aside and empties the
    // buckets: a large table is read from memory once, not twice.
    const size_t capacity = bucket_count();
    uint8_t* aside = nullptr;
    if (m_count != 0)
    {
        aside = static_cast<uint8_t*>(MallocWithLabel(m_count * bucketSize, m_label, 8, __FILE__, __LINE__));
        if (aside == nullptr)
            return false;
    }
    uint8_t* next = aside;
    for (size_t i = 0; i < capacity; ++i)
    {
        uint8_t* source = m_buckets + i * bucketSize;
        if (HashWord(source) < kDeletedHash)
        {
            if (relocate != nullptr)
                relocate(next, source);
            else
                std::memcpy(next, source, bucketSize);
            next += bucketSize;
        }
        std::memcpy(source, &kEmptyHash, sizeof(kEmptyHash));
    }
    for (size_t n = 0; n < m_count; ++n)
        MoveToItsBucket(m_buckets, m_mask, aside + n * bucketSize, bucketSize, relocate);
    if (aside != nullptr)
        FreeWithLabel(aside, m_label);
    m_freeCount = static_cast<uint32_t>((2 * capacity) / 3) - m_count;
    return true;
}

void HashTableBase::ReleaseBuckets()
{
    if (!UsesSharedEmptyBucket())
        FreeWithLabel(m_buckets, m_label);
    m_buckets = SharedEmptyBucket();
    m_mask = 0;
    m_count = 0;
    m_freeCount = 0;
}

void HashTableBase::SwapBase(HashTableBase& other) noexcept
{
    std::swap(m_buckets, other.m_buckets);
    std::swap(m_mask, other.m_mask);
    std::swap(m_count, other.m_count);
    std::swap(m_freeCount, other.m_freeCount);
    std::swap(m_label, other.m_label);
}
