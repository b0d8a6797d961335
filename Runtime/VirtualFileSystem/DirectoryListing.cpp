/*
 * Stores directory records in fixed-size blocks and decides which names a listing omits. Append
 * fills the last block and adds another when it is full; indexing finds a record by division.
 * Blocks never move as the listing grows, so references to records stay valid until clear or
 * destruction.
 */
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/StringUtilities.h"

DirectoryListing::DirectoryListing(MemLabelId label) : m_Blocks(label), m_Count(0), m_Label(label) {}

DirectoryListing::~DirectoryListing()
{
    clear();
}

void DirectoryListing::clear()
{
    for (DirectoryListingRecord* block : m_Blocks)
        VZ_FREE(m_Label, block);
    m_Blocks.clear_dealloc();
    m_Count = 0;
}

DirectoryListingRecord& DirectoryListing::Append()
{
    // Zero means that there is no block yet or the last one is full. If blocks held 4 records, the
    // ninth Append (count 8) would start a third block.
    const size_t inBlock = static_cast<size_t>(m_Count % kRecordsPerBlock);
    if (inBlock == 0)
    {
        void* memory = VZ_MALLOC_ALIGNED(m_Label, sizeof(DirectoryListingRecord) * kRecordsPerBlock,
                                         alignof(DirectoryListingRecord));
        m_Blocks.push_back(static_cast<DirectoryListingRecord*>(memory));
    }
    DirectoryListingRecord& record = m_Blocks.back()[inBlock];
    // The block memory arrives uninitialised, so each record is zeroed as it is handed out.
    std::memset(&record, 0, sizeof(record));
    ++m_Count;
    return record;
}

DirectoryListingRecord& DirectoryListing::Append(const char* path, bool isDirectory, bool isSymbolicLink,
                                                 bool isDotNamed, int64_t modificationTime)
{
    DirectoryListingRecord& record = Append();
    StrCpyTruncate(record.path, path, sizeof(record.path), std::strlen(path));
    record.isDirectory = isDirectory;
    record.isSymbolicLink = isSymbolicLink;
    record.isDotNamed = isDotNamed;
    record.modificationTime = modificationTime;
    return record;
}

DirectoryListingRecord& DirectoryListing::operator[](size_t index)
{
    return m_Blocks[index / kRecordsPerBlock][index % kRecordsPerBlock];
}

const DirectoryListingRecord& DirectoryListing::operator[](size_t index) const
{
    return m_Blocks[index / kRecordsPerBlock][index % kRecordsPerBlock];
}

bool IsLeftOutOfListing(const char* name, bool isDirectory, uint32_t flags, bool knowsDotNames)
{
    // Where dot names are not known, ".git" is judged by the plain flags here, yet the
    // hidden-and-version-control test below still omits it.
    const bool dotNamed = knowsDotNames && name[0] == '.';
    if (isDirectory)
    {
        if (dotNamed ? (flags & kEnumerateSkipDotDirectories) != 0 : (flags & kEnumerateSkipPlainDirectories) != 0)
            return true;
    }
    else if (dotNamed ? (flags & kEnumerateSkipDotFiles) != 0 : (flags & kEnumerateSkipPlainFiles) != 0)
    {
        return true;
    }

    const size_t length = std::strlen(name);
    if ((flags & kEnumerateSkipHiddenAndVersionControl) != 0)
    {
        // The length check keeps an empty name from indexing before its start.
        if (name[0] == '.' || StrICmp(name, "cvs") == 0 || (length > 0 && name[length - 1] == '~'))
            return true;
    }
    // Applies to files alone: "a.TMP" is left out, while a directory named "a.tmp" stays.
    if ((flags & kEnumerateSkipTemporaryFiles) != 0 && !isDirectory && EndsWithCaseInsensitive(name, length, ".tmp", 4))
        return true;
    return false;
}
