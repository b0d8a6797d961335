#include "Runtime/Serialize/Remapper.h"
#include <algorithm>
#include "Runtime/Logging/LogAssert.h"

namespace
{
const char* const kOverflowMessage =
    "The highest instance ID in the Remapper has overflown. The application will now exit.";
}

Remapper::Remapper() : m_HighestInstanceID(0), m_RangeBase(0), m_RangeEnd(0), m_RangeFileIndex(-1) {}

bool Remapper::IsInRange(int32_t instanceID) const
{
    return m_RangeFileIndex != -1 && instanceID >= m_RangeBase && instanceID <= m_RangeEnd;
}

int32_t Remapper::FileAndLocalIDToID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (identifier.serializedFileIndex == m_RangeFileIndex)
    {
        // The range was sized for the file's largest local id; unsigned arithmetic keeps a stray
        // id from being undefined behaviour.
        const uint32_t low = static_cast<uint32_t>(identifier.localIdentifierInFile);
        return static_cast<int32_t>(static_cast<uint32_t>(m_RangeBase) + 2u * low);
    }
    int32_t* slot = m_SerializedObjectIdentifierToInstanceID.FindOrInsertValue(identifier);
    if (slot == nullptr)
        return 0; // the table could not grow; the memory manager has reported it
    if (*slot != 0)
        return *slot;

    // The process is not ended here: the allocation is refused and the load fails instead.
    if (kMaxInstanceID - m_HighestInstanceID < 2)
    {
        m_SerializedObjectIdentifierToInstanceID.Erase(identifier);
        ErrorString(kOverflowMessage);
        return 0;
    }
    m_HighestInstanceID += 2;
    *slot = m_HighestInstanceID;
    m_InstanceIDToSerializedObjectIdentifier.Insert(m_HighestInstanceID, identifier);
    return m_HighestInstanceID;
}

void Remapper::Reserve(size_t count)
{
    m_SerializedObjectIdentifierToInstanceID.reserve(count);
    m_InstanceIDToSerializedObjectIdentifier.reserve(count);
}

int32_t Remapper::FindInstanceID(const SerializedObjectIdentifier& identifier) const
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (identifier.serializedFileIndex == m_RangeFileIndex)
        return static_cast<int32_t>(static_cast<uint32_t>(m_RangeBase) +
                                    2u * static_cast<uint32_t>(identifier.localIdentifierInFile));
    const HashMapBucket<SerializedObjectIdentifier, int32_t>* found =
        m_SerializedObjectIdentifierToInstanceID.FindBucket(identifier);
    return found != nullptr ? found->value : 0;
}

bool Remapper::IDToFileAndLocalID(int32_t instanceID, SerializedObjectIdentifier& identifier) const
{
    if (IsInRange(instanceID))
    {
        identifier.serializedFileIndex = m_RangeFileIndex;
        identifier.localIdentifierInFile = (instanceID - m_RangeBase) / 2;
        return true;
    }
    const HashMapBucket<int32_t, SerializedObjectIdentifier>* found =
        m_InstanceIDToSerializedObjectIdentifier.FindBucket(instanceID);
    if (found == nullptr)
    {
        identifier.serializedFileIndex = -1;
        identifier.localIdentifierInFile = 0;
        return false;
    }
    identifier = found->value;
    return true;
}

void Remapper::Remove(int32_t instanceID)
{
    core::hash_map<int32_t, SerializedObjectIdentifier>::iterator found =
        m_InstanceIDToSerializedObjectIdentifier.find(instanceID);
    if (found == m_InstanceIDToSerializedObjectIdentifier.end())
        return;
    m_SerializedObjectIdentifierToInstanceID.Erase(found->value);
    m_InstanceIDToSerializedObjectIdentifier.erase(found);
}

void Remapper::RemoveFile(int32_t serializedFileIndex, dynamic_array<int32_t>& removedIDs)
{
    // The file's entries, reported in local-id order.
    dynamic_array<InstanceIDResolveRecord> removed(kMemTempAlloc);
    typedef core::hash_map<SerializedObjectIdentifier, int32_t, SerializedObjectIdentifierHash> IdentifierMap;
    for (IdentifierMap::iterator it = m_SerializedObjectIdentifierToInstanceID.begin();
         it != m_SerializedObjectIdentifierToInstanceID.end(); ++it)
    {
        if (it->key.serializedFileIndex != serializedFileIndex)
            continue;
        const InstanceIDResolveRecord record = {serializedFileIndex, it->key.localIdentifierInFile, it->value};
        removed.push_back(record);
        // Removal leaves the entry in place: the walk goes on from it.
        m_SerializedObjectIdentifierToInstanceID.erase(it);
    }
    std::sort(removed.begin(), removed.end(),
              [](const InstanceIDResolveRecord& a, const InstanceIDResolveRecord& b)
              { return a.localIdentifierInFile < b.localIdentifierInFile; });
    for (size_t i = 0; i < removed.size(); ++i)
    {
        removedIDs.push_back(removed[i].instanceID);
        m_InstanceIDToSerializedObjectIdentifier.Erase(removed[i].instanceID);
    }
}

void Remapper::MapInstanceIDs(dynamic_array<InstanceIDResolveRecord>& records, bool sort) const
{
    for (size_t i = 0; i < records.size(); ++i)
    {
        SerializedObjectIdentifier identifier;
        if (!IDToFileAndLocalID(records[i].instanceID, identifier))
            records[i].instanceID = 0;
        records[i].serializedFileIndex = identifier.serializedFileIndex;
        records[i].localIdentifierInFile = identifier.localIdentifierInFile;
    }
    if (sort)
        std::sort(records.begin(), records.end(),
                  [](const InstanceIDResolveRecord& a, const InstanceIDResolveRecord& b)
                  {
                      if (a.serializedFileIndex != b.serializedFileIndex)
                          return a.serializedFileIndex < b.serializedFileIndex;
                      return a.localIdentifierInFile < b.localIdentifierInFile;
                  });
}

bool Remapper::SetupRemappingRange(int32_t serializedFileIndex, int64_t largestLocalID)
{
    // Base + 2 x largest must stay a valid ID, or range IDs would wrap onto other objects' IDs.
    const int64_t needed = 2 + 2 * std::max<int64_t>(largestLocalID, 0);
    if (largestLocalID < 0 || largestLocalID > kMaxInstanceID ||
        needed > static_cast<int64_t>(kMaxInstanceID) - m_HighestInstanceID)
    {
        ErrorString(kOverflowMessage);
        return false;
    }
    m_HighestInstanceID += 2;
    m_RangeBase = m_HighestInstanceID;
    m_HighestInstanceID = static_cast<int32_t>(m_HighestInstanceID + 2 * largestLocalID);
    m_RangeEnd = m_HighestInstanceID;
    m_RangeFileIndex = serializedFileIndex;
    return true;
}

void Remapper::ClearRemappingRange()
{
    m_RangeBase = 0;
    m_RangeEnd = 0;
    m_RangeFileIndex = -1;
}
