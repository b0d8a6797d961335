#pragma once
#include <cstddef>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/Hash128.h"

// Ordered by the first word, then the second, both unsigned.
bool Hash128Less(const Hash128& a, const Hash128& b);

// Hashes in a plain array: appends are cheap, and sorting with de-duplication waits for the next
// read. The digest lets two sets be compared by one 16-byte test while neither changes.
class Hash128SortedSet
{
public:
    explicit Hash128SortedSet(MemLabelId label = kMemDefault) : m_Hashes(label) {}

    void Push(const Hash128& hash);
    bool Find(const Hash128& hash);
    // Swaps the last element into the gap, so the set is unsorted after it.
    bool Remove(const Hash128& hash);
    void Clear();
    void InsertRange(size_t position, const Hash128* first, size_t count);
    // SpookyHash over the sorted elements, each chained from the last; (0, 0) when empty.
    Hash128 Digest();
    // Sets with equal digests are taken as equal and give two empty lists.
    void Diff(Hash128SortedSet& other, dynamic_array<Hash128>& onlyInOther, dynamic_array<Hash128>& onlyInSelf);

    // Sorted and free of duplicates.
    const dynamic_array<Hash128>& GetSorted();
    size_t Size() { return GetSorted().size(); }

private:
    void Changed()
    {
        m_Unsorted = true;
        m_DigestValid = false;
    }

    dynamic_array<Hash128> m_Hashes;
    Hash128 m_Digest;
    bool m_Unsorted = false;
    bool m_DigestValid = false;
};
