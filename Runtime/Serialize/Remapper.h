#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/InstanceIDHash.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/HashTable.h"

// An object as the persistent manager addresses it: a stream index and the object's local id.
struct SerializedObjectIdentifier
{
    int32_t serializedFileIndex;
    int64_t localIdentifierInFile;

    bool operator<(const SerializedObjectIdentifier& other) const
    {
        if (serializedFileIndex != other.serializedFileIndex)
            return serializedFileIndex < other.serializedFileIndex;
        return localIdentifierInFile < other.localIdentifierInFile;
    }
    bool operator==(const SerializedObjectIdentifier& other) const
    {
        return serializedFileIndex == other.serializedFileIndex && localIdentifierInFile == other.localIdentifierInFile;
    }
};

struct SerializedObjectIdentifierHash
{
    uint32_t operator()(const SerializedObjectIdentifier& identifier) const
    {
        const uint64_t file = static_cast<uint32_t>(identifier.serializedFileIndex);
        const uint64_t local = static_cast<uint64_t>(identifier.localIdentifierInFile);
        // The file moves whole blocks; the local id's low bits stay the offset inside one.
        return RunBlockHash::Combine(local ^ (file * 0xD6E8FEB86659FD93ull << RunBlockHash::kRunBits));
    }
};

// One entry of a batch mapping: the ID goes in, the pair comes out (ID 0 when unknown).
struct InstanceIDResolveRecord
{
    int32_t serializedFileIndex;
    int64_t localIdentifierInFile;
    int32_t instanceID;
};

// Hands out persistent instance IDs (even, positive, highest + 2) and keeps both directions of
// the ID <-> (stream, local id) mapping. A contiguous range maps one stream arithmetically and
// needs no map entries. Guarded by the persistent manager's main lock. Both directions are open-
// addressing tables: a load inserts two entries per object without allocating per entry.
class Remapper
{
public:
    static constexpr int32_t kMaxInstanceID = 2147483647;

    Remapper();

    // 0 for stream -1, and 0 (with an error) when the IDs are exhausted.
    int32_t FileAndLocalIDToID(const SerializedObjectIdentifier& identifier);
    // Room for `count` more pairs in both directions, so that a bulk load rebuilds its tables once.
    void Reserve(size_t count);
    // Pulls the pair's table entry towards the cache ahead of FileAndLocalIDToID.
    __attribute__((always_inline)) void Prefetch(const SerializedObjectIdentifier& identifier) const
    {
        m_SerializedObjectIdentifierToInstanceID.Prefetch(identifier);
    }
    // The same for the reverse entry of the ID that the `ahead`-th new pair from now (1 for the next)
    // will be given.
    __attribute__((always_inline)) void PrefetchNewID(int32_t ahead) const
    {
        if (ahead < (kMaxInstanceID - m_HighestInstanceID) / 2)
            m_InstanceIDToSerializedObjectIdentifier.Prefetch(m_HighestInstanceID + 2 * ahead);
    }
    // The ID of a pair without allocating one; 0 when it has none.
    int32_t FindInstanceID(const SerializedObjectIdentifier& identifier) const;
    // False with {-1, 0} when the ID maps to nothing.
    bool IDToFileAndLocalID(int32_t instanceID, SerializedObjectIdentifier& identifier) const;
    void Remove(int32_t instanceID);
    // Appends the IDs whose mapping was dropped.
    void RemoveFile(int32_t serializedFileIndex, dynamic_array<int32_t>& removedIDs);
    // Sorting orders the records by stream, then local id.
    void MapInstanceIDs(dynamic_array<InstanceIDResolveRecord>& records, bool sort) const;

    // Takes 2 IDs for the base and 2 x largestLocalID more for the stream's range. False (and
    // nothing taken) when that would pass the largest ID or the local ids do not fit the range.
    bool SetupRemappingRange(int32_t serializedFileIndex, int64_t largestLocalID);
    void ClearRemappingRange();
    bool IsRangeActive() const { return m_RangeFileIndex != -1; }
    int32_t GetRangeBase() const { return m_RangeBase; }
    int32_t GetRangeEnd() const { return m_RangeEnd; }

    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    // For tests that need the allocator near its end.
    void SetHighestInstanceIDForTesting(int32_t highest) { m_HighestInstanceID = highest; }

private:
    bool IsInRange(int32_t instanceID) const;

    core::hash_map<SerializedObjectIdentifier, int32_t, SerializedObjectIdentifierHash>
        m_SerializedObjectIdentifierToInstanceID;
    core::hash_map<int32_t, SerializedObjectIdentifier, InstanceIDHash>
        m_InstanceIDToSerializedObjectIdentifier;
    // The local ids each file has had entries for, so unloading a file does not walk every entry of
    // every file. Entries removed one by one stay in the list until it is compacted.
    struct FileLocalIDs
    {
        FileLocalIDs() : localIDs(kMemSerialization), live(0) {}
        dynamic_array<int64_t> localIDs;
        size_t live;
    };
    void ForgetLocalID(const SerializedObjectIdentifier& identifier);
    core::hash_map<int32_t, FileLocalIDs> m_FileLocalIDs;
    int32_t m_HighestInstanceID;
    int32_t m_RangeBase;
    int32_t m_RangeEnd;
    int32_t m_RangeFileIndex;
};
