#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

// One item of a folder as a handler reports it.
struct DirectoryListingRecord
{
    // The full path of the item, zero-terminated.
    char path[kFilePathCapacity];
    // DateTime ticks, zero when unknown.
    int64_t modificationTime;
    bool isDirectory;
    bool isSymbolicLink;
    // The name begins with ".".
    bool isDotNamed;
};

// The output of Enumerate: append-only, in blocks of 32 records, so that a record never moves once
// appended (recursive listings keep references across appends).
class DirectoryListing
{
public:
    static constexpr size_t kRecordsPerBlock = 32;

    explicit DirectoryListing(MemLabelId label = kMemDynamicArray);
    ~DirectoryListing();
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // A zeroed record at the end.
    DirectoryListingRecord& Append();
    // Appends a record with the path cut to the buffer (at most kFilePathMaxLength bytes).
    DirectoryListingRecord& Append(const char* path, bool isDirectory, bool isSymbolicLink, bool isDotNamed,
                                   int64_t modificationTime);
    uint64_t size() const { return m_Count; }
    bool empty() const { return m_Count == 0; }
    DirectoryListingRecord& operator[](size_t index);
    const DirectoryListingRecord& operator[](size_t index) const;
    void clear();
    MemLabelId GetMemoryLabel() const { return m_Label; }

private:
    dynamic_array<DirectoryListingRecord*> m_Blocks;
    uint64_t m_Count;
    MemLabelId m_Label;
};

// Whether the filter flags (DirectoryEnumerationFlags) leave the item out. name is the item's last
// component. Handlers that do not know dot-named items pass knowsDotNames = false: then 8 drops
// every file and 16 every directory, and 2 and 4 are ignored.
bool IsLeftOutOfListing(const char* name, bool isDirectory, uint32_t flags, bool knowsDotNames);
