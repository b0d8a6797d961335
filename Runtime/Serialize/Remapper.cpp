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
    if (FileLocalIDs* file = m_FileLocalIDs.FindOrInsertValue(identifier.serializedFileIndex))
    {
        file->localIDs.push_back(identifier.localIdentifierInFile);
        ++file->live;
    }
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
    core::hash_map<int32_t, SerializedObjectIdentifier, InstanceIDHash>::iterator found =
        m_InstanceIDToSerializedObjectIdentifier.find(instanceID);
    if (found == m_InstanceIDToSerializedObjectIdentifier.end())
        return;
    const SerializedObjectIdentifier identifier = found->value;
    m_SerializedObjectIdentifierToInstanceID.Erase(identifier);
    m_InstanceIDToSerializedObjectIdentifier.erase(found);
    ForgetLocalID(identifier);
}

void Remapper::ForgetLocalID(const SerializedObjectIdentifier& identifier)
{
    core::hash_map<int32_t, FileLocalIDs>::iterator file = m_FileLocalIDs.find(identifier.serializedFileIndex);
    if (file == m_FileLocalIDs.end())
        return;
    FileLocalIDs& ids = file->value;
    if (ids.live > 0)
        --ids.live;
    if (ids.live == 0)
    {
        m_FileLocalIDs.erase(file);
        return;
    }
    // Keep the stale part of the list bounded by the live part.
    if (ids.localIDs.size() < 2 * ids.live + 64)
        return;
    size_t kept = 0;
    for (size_t i = 0; i < ids.localIDs.size(); ++i)
    {
        const SerializedObjectIdentifier candidate = {identifier.serializedFileIndex, ids.localIDs[i]};
        if (m_SerializedObjectIdentifierToInstanceID.FindBucket(candidate) != nullptr)
            ids.localIDs[kept++] = ids.localIDs[i];
    }
    ids.localIDs.resize_uninitialized(kept);
}

void Remapper::RemoveFile(int32_t serializedFileIndex, dynamic_array<int32_t>& removedIDs)
{
    core::hash_map<int32_t, FileLocalIDs>::iterator file = m_FileLocalIDs.find(serializedFileIndex);
    if (file == m_FileLocalIDs.end())
        return;
    // The file's entries, reported in local-id order; a local id removed and added again is listed twice.
    dynamic_array<int64_t>& localIDs = file->value.localIDs;
    std::sort(localIDs.begin(), localIDs.end());
    const int64_t* end = std::unique(localIDs.begin(), localIDs.end());
    for (const int64_t* id = localIDs.begin(); id != end; ++id)
    {
        const SerializedObjectIdentifier identifier = {serializedFileIndex, *id};
        const HashMapBucket<SerializedObjectIdentifier, int32_t>* found =
            m_SerializedObjectIdentifierToInstanceID.FindBucket(identifier);
        if (found == nullptr)
            continue;
        const int32_t instanceID = found->value;
        m_SerializedObjectIdentifierToInstanceID.Erase(identifier);
        m_InstanceIDToSerializedObjectIdentifier.Erase(instanceID);
        removedIDs.push_back(instanceID);
    }
    m_FileLocalIDs.erase(file);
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
