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

// One entry of a batch mapping: the ID goes in, the pair comes out (ID 0 when unknown).
struct InstanceIDResolveRecord
{
    int32_t serializedFileIndex;
    int64_t localIdentifierInFile;
    int32_t instanceID;
};

// Hands out persistent instance IDs (even, positive, highest + 2) and keeps both directions of
// the ID <-> (stream, local id) mapping. A contiguous range maps one stream arithmetically and
// needs no map entries. Guarded by the persistent manager's main lock.
// The forward direction is one open-addressing table per stream, keyed by the local id alone (16
// bytes a bucket), which also lists a stream's entries for its unload. The reverse direction is
// kept in pages of neighbouring IDs: IDs are given out one after another, so a load fills its pages
// in order and a look-up costs no hash probe. A large load thus writes a third of the memory that
// two keyed tables would, and the pages come from the heap rather than fresh mappings.
class Remapper
{
public:
    static constexpr int32_t kMaxInstanceID = 2147483647;

    Remapper();
    ~Remapper();
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    // 0 for stream -1, and 0 (with an error) when the IDs are exhausted.
    int32_t FileAndLocalIDToID(const SerializedObjectIdentifier& identifier);
    // Room for `count` more pairs of the stream, so that a bulk load rebuilds its table once.
    void Reserve(int32_t serializedFileIndex, size_t count);
    // Pulls the pair's table entry towards the cache ahead of FileAndLocalIDToID.
    __attribute__((always_inline)) void Prefetch(const SerializedObjectIdentifier& identifier) const
    {
        if (identifier.serializedFileIndex == m_LastFileIndex && m_LastFile != nullptr)
            m_LastFile->Prefetch(LocalID::Of(identifier.localIdentifierInFile));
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
    // A local id in two halves: 4-byte aligned, so that a bucket with its hash word and ID is 16 bytes.
    struct LocalID
    {
        uint32_t low;
        uint32_t high;
        static LocalID Of(int64_t local)
        {
            const uint64_t bits = static_cast<uint64_t>(local);
            return LocalID{static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
        }
        int64_t Value() const { return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low); }
        bool operator==(const LocalID& other) const { return low == other.low && high == other.high; }
    };
    struct LocalIDHash
    {
        uint32_t operator()(const LocalID& local) const
        {
            return RunBlockHash::Combine((static_cast<uint64_t>(local.high) << 32) | local.low);
        }
    };
    typedef core::hash_map<LocalID, int32_t, LocalIDHash> FileIDs;

    // The reverse entries of kPageSize neighbouring IDs of one parity; stream -1 marks a free entry.
    // A page goes with its last entry; small pages bound what a few survivors of an unload keep.
    static constexpr uint32_t kPageBits = 10;
    static constexpr uint32_t kPageSize = 1u << kPageBits;
    struct IDPage
    {
        int64_t localIDs[kPageSize];
        int32_t files[kPageSize];
        uint32_t live;
    };
    static uint32_t PageKey(int32_t instanceID)
    {
        const uint32_t id = static_cast<uint32_t>(instanceID);
        return ((id >> 1) >> kPageBits) << 1 | (id & 1u);
    }
    static uint32_t PageSlot(int32_t instanceID) { return (static_cast<uint32_t>(instanceID) >> 1) & (kPageSize - 1); }

    bool IsInRange(int32_t instanceID) const;
    FileIDs* FindFile(int32_t serializedFileIndex) const;
    FileIDs* FindOrAddFile(int32_t serializedFileIndex);
    void DropFile(int32_t serializedFileIndex);
    IDPage* FindPage(int32_t instanceID) const;
    // False when the page could not be allocated; nothing is changed then.
    bool AddReverse(int32_t instanceID, const SerializedObjectIdentifier& identifier);
    // The entry must be live.
    void RemoveReverse(IDPage& page, int32_t instanceID);

    core::hash_map<int32_t, FileIDs*> m_Files;
    core::hash_map<uint32_t, IDPage*> m_Pages;
    // The stream and page that the last insertion used: a load asks for the same ones over and over.
    int32_t m_LastFileIndex;
    FileIDs* m_LastFile;
    uint32_t m_LastPageKey;
    IDPage* m_LastPage;
    int32_t m_HighestInstanceID;
    int32_t m_RangeBase;
    int32_t m_RangeEnd;
    int32_t m_RangeFileIndex;
};
