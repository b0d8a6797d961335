#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"

class FileSystemHandler;

// The files a reader opened last, by path, so that repeated reads of the same archive or resource
// file do not reopen it. The least recently used slot makes room for a new path. Not locked: the
// read manager guards each of its caches with its own mutex.
class AsyncReadFileCache
{
public:
    enum
    {
        kSlotCount = 10
    };

    AsyncReadFileCache();
    ~AsyncReadFileCache();
    AsyncReadFileCache(const AsyncReadFileCache&) = delete;
    AsyncReadFileCache& operator=(const AsyncReadFileCache&) = delete;

    // The open file for the path, opened in the least recently used slot when no slot holds it.
    // Null when it cannot be opened: "Could not open file PATH for read" is logged and the slot
    // left empty.
    FileAccessor* Open(const core::string& path);
    // Closes the slot holding the path, if any; callers do this before they delete or replace a file.
    void Close(const core::string& path);
    void CloseAll();
    // Closes every slot whose file was opened through the handler (it is being unmounted).
    void CloseFilesOf(const FileSystemHandler* handler);

    // Empty for a free slot.
    const core::string& GetSlotPath(int slot) const { return m_Slots[slot].path; }
    uint32_t GetSlotStamp(int slot) const { return m_Slots[slot].stamp; }

private:
    struct Slot
    {
        Slot() : path(kMemString), stamp(0), open(false) {}
        FileAccessor file;
        core::string path;
        uint32_t stamp;
        bool open;
    };
    void CloseSlot(Slot& slot);

    Slot m_Slots[kSlotCount];
    uint32_t m_UseCounter;
};
