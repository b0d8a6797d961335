#pragma once
#include <map>
#include "Runtime/GI/Enlighten/Hash128SortedSet.h"
#include "Runtime/GI/Enlighten/RadiosityDataStore.h"

// The (data hash, GUID) pairs the kit holds. The data hashes keep their own digest, so a wanted set
// that equals them is told apart after one 16-byte comparison.
class RegisteredGISet
{
public:
    struct Entry
    {
        Hash128 dataHash;
        Hash128 guid;
    };

    void Add(const Hash128& dataHash, const Hash128& guid);
    void Remove(const Hash128& dataHash);
    void Clear();
    bool Find(const Hash128& dataHash, Hash128* guid = nullptr) const;
    size_t Size() const { return m_GuidByHash.size(); }
    // Wanted hashes not held, and held entries not wanted; both in key order.
    void Diff(Hash128SortedSet& wanted, dynamic_array<Hash128>& added, dynamic_array<Entry>& removed);
    // In key order.
    void GetEntries(dynamic_array<Entry>& entries) const;

private:
    Hash128SortedSet m_Hashes;
    std::map<Hash128, Hash128, Hash128Order> m_GuidByHash;
};
