/*
 * Keeps a fixed set of read-only files open by path and reuses the least recently used slot when a
 * new path comes in. Each Open advances a counter that stamps the slot it returns, and closing a
 * slot resets its stamp to 0.
 */
#include "Runtime/Misc/AsyncReadFileCache.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

AsyncReadFileCache::AsyncReadFileCache() : m_UseCounter(0) {}

AsyncReadFileCache::~AsyncReadFileCache()
{
    CloseAll();
}

FileAccessor* AsyncReadFileCache::Open(const core::string& path)
{
    ++m_UseCounter;
    for (Slot& slot : m_Slots)
    {
        if (slot.open && slot.path == path)
        {
            slot.stamp = m_UseCounter;
            // The accessor stays owned by the slot, so a later Open of another path may close it
            // under the caller.
            return &slot.file;
        }
    }

    // Closed slots have stamp 0 and are taken before any open file: of stamps 5, 0 and 7 the
    // second goes.
    Slot* oldest = &m_Slots[0];
    for (Slot& slot : m_Slots)
        if (slot.stamp < oldest->stamp)
            oldest = &slot;
    CloseSlot(*oldest);
    if (oldest->file.Open(path.c_str(), kFileAccessRead))
    {
        // Set only on success, so a failed open leaves the slot closed with stamp 0.
        oldest->open = true;
        oldest->path = path;
        oldest->stamp = m_UseCounter;
        return &oldest->file;
    }
    // The accessor counts as opened after a failed open; closing it releases what the handler set up.
    oldest->file.Close();
    DebugStringToFile(FormatString("Could not open file %s for read", path.c_str()).c_str(), __FILE__, 56,
                      kLogModeError);
    return nullptr;
}

void AsyncReadFileCache::Close(const core::string& path)
{
    for (Slot& slot : m_Slots)
        if (slot.open && slot.path == path)
            CloseSlot(slot);
}

void AsyncReadFileCache::CloseAll()
{
    for (Slot& slot : m_Slots)
        CloseSlot(slot);
}

void AsyncReadFileCache::CloseFilesOf(const FileSystemHandler* handler)
{
    for (Slot& slot : m_Slots)
    {
        const FileEntry& entry = slot.file.GetEntry();
        // The handler may serve an entry in either role, so both are compared.
        if (slot.open && (entry.GetHandler() == handler || entry.GetIO() == handler))
            CloseSlot(slot);
    }
}

void AsyncReadFileCache::CloseSlot(Slot& slot)
{
    if (slot.open)
        slot.file.Close();
    // Unbound as well: the file system handler of a closed file may be unmounted before the cache goes.
    slot.file.GetEntry() = FileEntry();
    slot.open = false;
    slot.path.clear();
    slot.stamp = 0;
}
