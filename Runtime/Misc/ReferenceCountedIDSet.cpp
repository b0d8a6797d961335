/*
 * Keeps one counter per ID in a hash map, so an ID is in the set exactly while it has an entry:
 * Add raises the counter and Remove lowers it, erasing the entry at zero.
 */
#include "Runtime/Misc/ReferenceCountedIDSet.h"

void ReferenceCountedIDSet::Add(int32_t id)
{
    if (id == 0)
        return;
    if (int32_t* count = m_Counts.FindOrInsertValue(id))
        ++*count;
}

bool ReferenceCountedIDSet::Remove(int32_t id)
{
    if (id == 0)
        return false;
    core::hash_map<int32_t, int32_t>::iterator it = m_Counts.Find(id);
    if (it == m_Counts.end())
        return false;
    // The last reference leaves a deleted slot behind and lowers the element count.
    if (--it->value == 0)
        m_Counts.erase(it);
    // True also while references remain: after two Adds of 7, the first Remove leaves a count of
    // 1.
    return true;
}

int32_t ReferenceCountedIDSet::GetReferenceCount(int32_t id) const
{
    const auto* bucket = m_Counts.FindBucket(id);
    return bucket != nullptr ? bucket->value : 0;
}

void ReferenceCountedIDSet::ForEachID(VisitFunction visit, void* userData)
{
    for (core::hash_map<int32_t, int32_t>::iterator it = m_Counts.begin(); it != m_Counts.end(); ++it)
        visit(userData, it->key);
}
