/*
 * Replaces folder queries that the POSIX base leaves empty or derives from HOME, so the data and
 * managed folders the base builds end up inside the bundle.
 */
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

bool LocalFileSystemiPhone::SetAttributes(FileEntry& entry, uint32_t mask, uint32_t value)
{
    // Temporary files and no-backup folders both stay out of the device backup.
    const uint32_t backupBits = kFileAttributeTemporary | kFileAttributeExcludeFromBackup;
    // Clearing just the temporary bit leaves the marker alone; it is removed only when mask names
    // the no-backup bit and value has neither bit.
    if ((mask & backupBits) != 0 && ((value & backupBits) != 0 || (mask & kFileAttributeExcludeFromBackup) != 0))
        return SetNoBackupFlag(entry.GetPath(), (value & backupBits) != 0);
    return true;
}

core::string LocalFileSystemiPhone::GetApplicationPath()
{
    return ShellBundlePath();
}

core::string LocalFileSystemiPhone::GetApplicationContentsPath()
{
    return GetApplicationPath();
}

core::string LocalFileSystemiPhone::GetCachesFolder()
{
    return ShellCachesPath();
}

core::string LocalFileSystemiPhone::GetLibraryFolder()
{
    return ShellLibraryPath();
}
