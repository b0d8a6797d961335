#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/HashTable.h"

// A set of IDs that counts how often each was added: an ID leaves the set when its last reference
// is removed. 0 is no ID and is ignored.
class ReferenceCountedIDSet
{
public:
    explicit ReferenceCountedIDSet(MemLabelId label = kMemHashMap) : m_Counts(label) {}

    void Add(int32_t id);
    // False when the ID was not in the set.
    bool Remove(int32_t id);
    bool Contains(int32_t id) const { return m_Counts.FindBucket(id) != nullptr; }
    // 0 for an ID not in the set.
    int32_t GetReferenceCount(int32_t id) const;
    // The number of distinct IDs.
    size_t size() const { return m_Counts.size(); }
    bool empty() const { return m_Counts.size() == 0; }
    // Each ID in the set once, in no particular order; the set must not change meanwhile.
    typedef void (*VisitFunction)(void* userData, int32_t id);
    void ForEachID(VisitFunction visit, void* userData);

private:
    core::hash_map<int32_t, int32_t> m_Counts;
};
