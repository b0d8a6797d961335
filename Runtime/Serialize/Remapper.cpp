/*
 * Converts between instance IDs and (stream, local id) pairs through two structures that must
 * agree: a table per stream for pair to ID, and pages for ID to pair. FileAndLocalIDToID writes
 * both, while Remove and RemoveFile clear both. A stream with an active range bypasses them and is
 * answered by arithmetic. The last-used table and page are remembered to skip a hash look-up, so
 * DropFile and RemoveReverse forget them when they free them. Removal does not lower
 * m_HighestInstanceID, so a dropped ID is not handed out again.
 */
#include "Runtime/Serialize/Remapper.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
const char* const kOverflowMessage =
    "The highest instance ID in the Remapper has overflown. The application will now exit.";

// A flat copy of one table entry, which RemoveFile sorts because hash order is arbitrary. Local
// ids are unique within a stream's table, so comparing them alone leaves no ties.
struct LocalIDEntry
{
    int64_t local;
    int32_t instanceID;
    bool operator<(const LocalIDEntry& other) const { return local < other.local; }
};
} // namespace

Remapper::Remapper()
    : m_LastFileIndex(-1), m_LastFile(nullptr), m_LastPageKey(0), m_LastPage(nullptr), m_HighestInstanceID(0),
      m_RangeBase(0), m_RangeEnd(0), m_RangeFileIndex(-1)
{
}

Remapper::~Remapper()
{
    for (core::hash_map<int32_t, FileIDs*>::iterator it = m_Files.begin(); it != m_Files.end(); ++it)
        VZ_DELETE(it->value, kMemHashMap);
    // Pages are plain data from VZ_MALLOC, hence VZ_FREE here, where the tables above were made
    // with VZ_NEW and need their destructor run.
    for (core::hash_map<uint32_t, IDPage*>::iterator it = m_Pages.begin(); it != m_Pages.end(); ++it)
        VZ_FREE(kMemHashMap, it->value);
}

bool Remapper::IsInRange(int32_t instanceID) const
{
    // The stream test matters once the range is cleared: base and end are then both 0, and ID 0
    // would otherwise count as inside.
    return m_RangeFileIndex != -1 && instanceID >= m_RangeBase && instanceID <= m_RangeEnd;
}

Remapper::FileIDs* Remapper::FindFile(int32_t serializedFileIndex) const
{
    // With nothing remembered the index is -1 and the pointer null, so asking for stream -1 yields
    // null here.
    if (serializedFileIndex == m_LastFileIndex)
        return m_LastFile;
    const HashMapBucket<int32_t, FileIDs*>* found = m_Files.FindBucket(serializedFileIndex);
    return found != nullptr ? found->value : nullptr;
}

Remapper::FileIDs* Remapper::FindOrAddFile(int32_t serializedFileIndex)
{
    if (serializedFileIndex == m_LastFileIndex && m_LastFile != nullptr)
        return m_LastFile;
    FileIDs** slot = m_Files.FindOrInsertValue(serializedFileIndex);
    if (slot == nullptr)
        return nullptr;
    if (*slot == nullptr)
    {
        *slot = VZ_NEW(FileIDs, kMemHashMap)(kMemHashMap);
        if (*slot == nullptr)
        {
            // Takes the fresh slot out again so that m_Files never keeps a null table.
            m_Files.Erase(serializedFileIndex);
            return nullptr;
        }
    }
    m_LastFileIndex = serializedFileIndex;
    m_LastFile = *slot;
    return *slot;
}

void Remapper::DropFile(int32_t serializedFileIndex)
{
    core::hash_map<int32_t, FileIDs*>::iterator file = m_Files.find(serializedFileIndex);
    if (file == m_Files.end())
        return;
    if (m_LastFile == file->value)
    {
        m_LastFileIndex = -1;
        m_LastFile = nullptr;
    }
    VZ_DELETE(file->value, kMemHashMap);
    m_Files.erase(file);
}

Remapper::IDPage* Remapper::FindPage(int32_t instanceID) const
{
    const uint32_t key = PageKey(instanceID);
    // The pointer, not the key, says whether a page is remembered: key 0 is valid (even IDs 0 to
    // 2046), and RemoveReverse leaves the old key in place.
    if (m_LastPage != nullptr && key == m_LastPageKey)
        return m_LastPage;
    const HashMapBucket<uint32_t, IDPage*>* found = m_Pages.FindBucket(key);
    return found != nullptr ? found->value : nullptr;
}

bool Remapper::AddReverse(int32_t instanceID, const SerializedObjectIdentifier& identifier)
{
    // The key holds the ID's parity in its lowest bit and the page number above it. ID 2050 halves
    // to 1025, which gives page number 1, key 2 and slot 1.
    const uint32_t key = PageKey(instanceID);
    IDPage* page = FindPage(instanceID);
    if (page == nullptr)
    {
        IDPage** slot = m_Pages.FindOrInsertValue(key);
        if (slot == nullptr)
            return false;
        page = static_cast<IDPage*>(VZ_MALLOC(kMemHashMap, sizeof(IDPage)));
        if (page == nullptr)
        {
            // Undoes the insertion, so a failed allocation leaves no key without a page behind it.
            m_Pages.Erase(key);
            return false;
        }
        // Only the streams need a value: a free entry's local id is never read.
        std::memset(page->files, 0xFF, sizeof(page->files));
        page->live = 0;
        *slot = page;
    }
    m_LastPageKey = key;
    m_LastPage = page;
    const uint32_t slot = PageSlot(instanceID);
    // Counts a slot only when it was free, so overwriting an entry keeps live exact. The
    // identifier's stream must not be -1, as the slot would be counted yet read as free;
    // FileAndLocalIDToID turns that stream away first.
    if (page->files[slot] == -1)
        ++page->live;
    page->files[slot] = identifier.serializedFileIndex;
    page->localIDs[slot] = identifier.localIdentifierInFile;
    return true;
}

// Frees the page along with its last entry, so a caller must not touch the page afterwards.
void Remapper::RemoveReverse(IDPage& page, int32_t instanceID)
{
    page.files[PageSlot(instanceID)] = -1;
    if (--page.live != 0)
        return;
    if (m_LastPage == &page)
        m_LastPage = nullptr;
    m_Pages.Erase(PageKey(instanceID));
    VZ_FREE(kMemHashMap, &page);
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
    FileIDs* file = FindOrAddFile(identifier.serializedFileIndex);
    if (file == nullptr)
        return 0; // the memory manager has reported it
    const LocalID local = LocalID::Of(identifier.localIdentifierInFile);
    int32_t* slot = file->FindOrInsertValue(local);
    if (slot == nullptr)
        return 0; // the table could not grow; the memory manager has reported it
    // Zero marks an entry just inserted, as 0 is never handed out as an ID. Asking again for a
    // known pair returns its first ID.
    if (*slot != 0)
        return *slot;

    // The process is not ended here: the allocation is refused and the load fails instead.
    const bool exhausted = kMaxInstanceID - m_HighestInstanceID < 2;
    // The reverse entry is written before the counter moves, so a failure consumes no ID. The
    // exhausted test comes first and keeps the + 2 from overflowing: at 2147483644 one more ID
    // fits, at 2147483646 none does.
    if (exhausted || !AddReverse(m_HighestInstanceID + 2, identifier))
    {
        // Withdraws the forward entry, and the table too if this pair was its only one, so that no
        // pair is left mapped to 0.
        file->Erase(local);
        if (file->empty())
            DropFile(identifier.serializedFileIndex);
        if (exhausted)
            ErrorString(kOverflowMessage);
        return 0;
    }
    m_HighestInstanceID += 2;
    *slot = m_HighestInstanceID;
    return m_HighestInstanceID;
}

void Remapper::Reserve(int32_t serializedFileIndex, size_t count)
{
    if (serializedFileIndex == -1 || serializedFileIndex == m_RangeFileIndex)
        return;
    // Also makes this the remembered stream, which Prefetch requires before it does anything.
    if (FileIDs* file = FindOrAddFile(serializedFileIndex))
        file->reserve(count);
}

int32_t Remapper::FindInstanceID(const SerializedObjectIdentifier& identifier) const
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    if (identifier.serializedFileIndex == m_RangeFileIndex)
        return static_cast<int32_t>(static_cast<uint32_t>(m_RangeBase) +
                                    2u * static_cast<uint32_t>(identifier.localIdentifierInFile));
    const FileIDs* file = FindFile(identifier.serializedFileIndex);
    if (file == nullptr)
        return 0;
    const HashMapBucket<LocalID, int32_t>* found = file->FindBucket(LocalID::Of(identifier.localIdentifierInFile));
    return found != nullptr ? found->value : 0;
}

bool Remapper::IDToFileAndLocalID(int32_t instanceID, SerializedObjectIdentifier& identifier) const
{
    // Range IDs have no page entries, so the range has to be tried before the pages.
    if (IsInRange(instanceID))
    {
        identifier.serializedFileIndex = m_RangeFileIndex;
        identifier.localIdentifierInFile = (instanceID - m_RangeBase) / 2;
        return true;
    }
    const IDPage* page = FindPage(instanceID);
    const uint32_t slot = PageSlot(instanceID);
    // A page can exist without this ID being mapped, because its neighbours keep it alive.
    if (page == nullptr || page->files[slot] == -1)
    {
        identifier.serializedFileIndex = -1;
        identifier.localIdentifierInFile = 0;
        return false;
    }
    identifier.serializedFileIndex = page->files[slot];
    identifier.localIdentifierInFile = page->localIDs[slot];
    return true;
}

void Remapper::Remove(int32_t instanceID)
{
    IDPage* page = FindPage(instanceID);
    if (page == nullptr || page->files[PageSlot(instanceID)] == -1)
        return;
    // Stream and local id are copied out first, since RemoveReverse may free the page they are
    // read from.
    const int32_t fileIndex = page->files[PageSlot(instanceID)];
    const LocalID local = LocalID::Of(page->localIDs[PageSlot(instanceID)]);
    RemoveReverse(*page, instanceID);
    FileIDs* file = FindFile(fileIndex);
    if (file == nullptr)
        return;
    file->Erase(local);
    if (file->empty())
        DropFile(fileIndex);
}

void Remapper::RemoveFile(int32_t serializedFileIndex, dynamic_array<int32_t>& removedIDs)
{
    FileIDs* file = FindFile(serializedFileIndex);
    if (file == nullptr)
        return;
    // The file's entries, reported in local-id order.
    dynamic_array<LocalIDEntry> entries(kMemTempAlloc);
    entries.reserve(file->size());
    for (FileIDs::iterator it = file->begin(); it != file->end(); ++it)
        entries.push_back(LocalIDEntry{it->key.Value(), it->value});
    std::sort(entries.begin(), entries.end());
    for (const LocalIDEntry& entry : entries)
    {
        // Looked up anew for each entry, as the previous removal may have freed the page.
        if (IDPage* page = FindPage(entry.instanceID))
            RemoveReverse(*page, entry.instanceID);
        removedIDs.push_back(entry.instanceID);
    }
    // Comes last because it destroys the table; the entries were copied out above.
    DropFile(serializedFileIndex);
}

void Remapper::MapInstanceIDs(dynamic_array<InstanceIDResolveRecord>& records, bool sort) const
{
    for (size_t i = 0; i < records.size(); ++i)
    {
        SerializedObjectIdentifier identifier;
        // A failed look-up still fills the identifier with {-1, 0}, so the copies below are valid
        // for unknown IDs too.
        if (!IDToFileAndLocalID(records[i].instanceID, identifier))
            records[i].instanceID = 0;
        records[i].serializedFileIndex = identifier.serializedFileIndex;
        records[i].localIdentifierInFile = identifier.localIdentifierInFile;
    }
    if (sort)
        std::sort(records.begin(), records.end(),
                  [](const InstanceIDResolveRecord& a, const InstanceIDResolveRecord& b)
                  {
                      // Unknown records carry stream -1 and so sort ahead of streams numbered from
                      // 0.
                      if (a.serializedFileIndex != b.serializedFileIndex)
                          return a.serializedFileIndex < b.serializedFileIndex;
                      return a.localIdentifierInFile < b.localIdentifierInFile;
                  });
}

// Local id n maps to base + 2n, both ends included. With the highest ID at 10 and a largest local
// id of 5, the base becomes 12 and the end 22; local id 3 is then ID 18, and (18 - 12) / 2 leads
// back to 3.
bool Remapper::SetupRemappingRange(int32_t serializedFileIndex, int64_t largestLocalID)
{
    // Base + 2 x largest must stay a valid ID, or range IDs would wrap onto other objects' IDs.
    const int64_t needed = 2 + 2 * std::max<int64_t>(largestLocalID, 0);
    // With the highest ID at 2147483600 there is room for 47: a largest local id of 22 needs 46
    // and fits, 23 needs 48 and is refused. No member has been changed by this point.
    if (largestLocalID < 0 || largestLocalID > kMaxInstanceID ||
        needed > static_cast<int64_t>(kMaxInstanceID) - m_HighestInstanceID)
    {
        ErrorString(kOverflowMessage);
        return false;
    }
    m_HighestInstanceID += 2;
    m_RangeBase = m_HighestInstanceID;
    // Moving the counter to the range's end makes later single allocations start beyond it.
    m_HighestInstanceID = static_cast<int32_t>(m_HighestInstanceID + 2 * largestLocalID);
    m_RangeEnd = m_HighestInstanceID;
    m_RangeFileIndex = serializedFileIndex;
    return true;
}

// The highest ID stays where it is, so the range's IDs are not reused, but they no longer resolve
// to a pair.
void Remapper::ClearRemappingRange()
{
    m_RangeBase = 0;
    m_RangeEnd = 0;
    m_RangeFileIndex = -1;
}
