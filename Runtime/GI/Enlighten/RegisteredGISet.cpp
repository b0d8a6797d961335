/*
 * Keeps two containers in step: a map from data hash to GUID, and a set of the same hashes. Add
 * and Remove touch the set only when the map changed, so a duplicate or unknown hash leaves both
 * alone.
 */
#include "Runtime/GI/Enlighten/RegisteredGISet.h"

void RegisteredGISet::Add(const Hash128& dataHash, const Hash128& guid)
{
    // A hash already held keeps its first GUID.
    if (m_GuidByHash.emplace(dataHash, guid).second)
        m_Hashes.Push(dataHash);
}

void RegisteredGISet::Remove(const Hash128& dataHash)
{
    if (m_GuidByHash.erase(dataHash) != 0)
        m_Hashes.Remove(dataHash);
}

void RegisteredGISet::Clear()
{
    m_GuidByHash.clear();
    m_Hashes.Clear();
}

bool RegisteredGISet::Find(const Hash128& dataHash, Hash128* guid) const
{
    auto found = m_GuidByHash.find(dataHash);
    if (found == m_GuidByHash.end())
        return false;
    if (guid != nullptr)
        *guid = found->second;
    return true;
}

void RegisteredGISet::Diff(Hash128SortedSet& wanted, dynamic_array<Hash128>& added, dynamic_array<Entry>& removed)
{
    dynamic_array<Hash128> removedHashes(kMemTempAlloc);
    m_Hashes.Diff(wanted, added, removedHashes);
    // These hashes are held, so operator[] finds an entry and inserts nothing.
    for (const Hash128& hash : removedHashes)
        removed.push_back(Entry{hash, m_GuidByHash[hash]});
}

void RegisteredGISet::GetEntries(dynamic_array<Entry>& entries) const
{
    for (const auto& entry : m_GuidByHash)
        entries.push_back(Entry{entry.first, entry.second});
}
