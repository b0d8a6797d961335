/*
 * Asks the path's own handler about locks; a null path counts as unlocked.
 */
#include "Runtime/VirtualFileSystem/FileLockQuery.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"

bool IsFileLocked(const char* path)
{
    if (path == nullptr)
        return false;
    FileEntry entry(path);
    return entry.IsLocked();
}
