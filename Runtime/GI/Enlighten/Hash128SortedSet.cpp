/*
 * Keeps hashes in one array that is sorted and freed of duplicates only when somebody reads it.
 * Changes just mark the order and the digest as stale, and GetSorted and Digest bring them up to
 * date on demand. Even the reading methods may therefore reorder the array, so concurrent readers
 * need a lock.
 */
#include "Runtime/GI/Enlighten/Hash128SortedSet.h"
#include <algorithm>
#include "Runtime/Utilities/SpookyHash.h"

// The second word counts only when the first words are equal: (1, 9) comes before (2, 0), and (2,
// 0) before (2, 5).
bool Hash128Less(const Hash128& a, const Hash128& b)
{
    return a.u64[0] != b.u64[0] ? a.u64[0] < b.u64[0] : a.u64[1] < b.u64[1];
}

void Hash128SortedSet::Push(const Hash128& hash)
{
    m_Hashes.push_back(hash);
    Changed();
}

// The reference is to the live array, so a later change to the set may reorder it or move its
// memory.
const dynamic_array<Hash128>& Hash128SortedSet::GetSorted()
{
    if (m_Unsorted)
    {
        std::sort(m_Hashes.begin(), m_Hashes.end(), Hash128Less);
        // Drops only equal neighbours, so it has to follow the sort.
        Hash128* last = std::unique(m_Hashes.begin(), m_Hashes.end());
        m_Hashes.resize_uninitialized(size_t(last - m_Hashes.begin()));
        m_Unsorted = false;
    }
    return m_Hashes;
}

bool Hash128SortedSet::Find(const Hash128& hash)
{
    const dynamic_array<Hash128>& sorted = GetSorted();
    return std::binary_search(sorted.begin(), sorted.end(), hash, Hash128Less);
}

bool Hash128SortedSet::Remove(const Hash128& hash)
{
    // Sorting first folds duplicates, so one removal takes the hash out entirely.
    GetSorted();
    for (size_t i = 0; i < m_Hashes.size(); ++i)
    {
        if (m_Hashes[i] != hash)
            continue;
        m_Hashes[i] = m_Hashes.back();
        m_Hashes.pop_back();
        Changed();
        return true;
    }
    return false;
}

void Hash128SortedSet::Clear()
{
    m_Hashes.clear_dealloc();
    m_Unsorted = false;
    m_DigestValid = false;
}

// A position past the end appends. The source must not lie in this set, as the resize may move the
// array.
void Hash128SortedSet::InsertRange(size_t position, const Hash128* first, size_t count)
{
    if (count == 0)
        return;
    const size_t oldSize = m_Hashes.size();
    position = std::min(position, oldSize);
    m_Hashes.resize_uninitialized(oldSize + count);
    // Copied from the back because the ranges can overlap: with 5 elements, position 2 and count
    // 3, elements 2..4 move to 5..7.
    std::copy_backward(m_Hashes.begin() + position, m_Hashes.begin() + oldSize, m_Hashes.begin() + oldSize + count);
    std::copy(first, first + count, m_Hashes.begin() + position);
    Changed();
}

Hash128 Hash128SortedSet::Digest()
{
    if (!m_DigestValid)
    {
        Hash128 digest;
        // Hashing in sorted order makes the digest independent of the order in which hashes were
        // pushed.
        for (const Hash128& hash : GetSorted())
            SpookyHash128(&hash, sizeof(hash), digest);
        m_Digest = digest;
        m_DigestValid = true;
    }
    return m_Digest;
}

void Hash128SortedSet::Diff(Hash128SortedSet& other, dynamic_array<Hash128>& onlyInOther,
                            dynamic_array<Hash128>& onlyInSelf)
{
    onlyInOther.clear();
    onlyInSelf.clear();
    if (Digest() == other.Digest())
        return;
    const dynamic_array<Hash128>& mine = GetSorted();
    const dynamic_array<Hash128>& theirs = other.GetSorted();
    const Hash128* a = mine.begin();
    const Hash128* b = theirs.begin();
    // One merge pass over both sorted arrays: {1, 3} against {2, 3} puts 1 in onlyInSelf, 2 in
    // onlyInOther and skips the shared 3.
    while (a != mine.end() && b != theirs.end())
    {
        if (Hash128Less(*a, *b))
            onlyInSelf.push_back(*a++);
        else if (Hash128Less(*b, *a))
            onlyInOther.push_back(*b++);
        else
        {
            ++a;
            ++b;
        }
    }
    for (; a != mine.end(); ++a)
        onlyInSelf.push_back(*a);
    for (; b != theirs.end(); ++b)
        onlyInOther.push_back(*b);
}
