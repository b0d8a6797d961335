/*
 * Supplies the file system with two functions, one that creates an archive handler and one that
 * mounts an archive on it.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/PlayerDataArchive.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
FileSystemHandler* CreatePlayerDataHandler(MemLabelId label, const char* dataFolder)
{
    return VZ_NEW(ArchiveFileSystem, label)(label, dataFolder);
}

bool MountPlayerDataFile(FileSystemHandler* handler, const char* archivePath)
{
    // The handler is always one CreatePlayerDataHandler made.
    return static_cast<ArchiveFileSystem*>(handler)->Mount(archivePath, nullptr);
}

// Static storage keeps the table valid after InstallPlayerDataArchiveSupport returns, since the
// file system is handed its address.
const PlayerDataArchiveFunctions s_Functions = {&CreatePlayerDataHandler, &MountPlayerDataFile};
} // namespace

void InstallPlayerDataArchiveSupport()
{
    SetPlayerDataArchiveFunctions(&s_Functions);
}
