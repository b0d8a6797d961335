#pragma once
#include "Runtime/Threads/Mutex.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemHandler.h"

// The local disk through POSIX calls. Paths go to the calls as they are (only MoveFile makes them
// absolute first). Every call is repeated while it fails with EINTR. No lock of its own beyond the
// home-directory cache: entries on different threads run in parallel.
class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    LocalFileSystemPosix();

    // Read: one read call, false with 0 bytes at the end of the file. Write: one write call, a short
    // count is not repeated. Size: from the path, so it works on closed entries.
#define FILE_SYSTEM_HANDLER_OVERRIDE(type, name, params) type name params override;
#include "Runtime/VirtualFileSystem/FileSystemHandlerOverrides.inc"
#undef FILE_SYSTEM_HANDLER_OVERRIDE
    bool IsReadOnly(FileEntry& entry) override;
    bool SetReadOnly(FileEntry& entry, bool readOnly) override;
    bool MoveFile(FileEntry& source, FileEntry& destination) override;
    bool ResolvesRelativePaths(const char* path) override;
    core::string ToNativePath(const char* path) override;

    core::string GetApplicationPath() override;
    core::string GetApplicationContentsPath() override;
    core::string GetManagedFolder() override;
    core::string GetDataFolder() override;
    core::string GetExecutablePath() override;
    core::string GetCachesFolder() override;
    core::string GetLibraryFolder() override;
    core::string GetUserConfigFolder() override;
    core::string GetReservedText() override;
    core::string GetLastErrorText() override;
    uint64_t GetReservedValue() override;
    bool GetFreeSpace(const char* path, uint64_t& bytes) override;

    // The descriptor of an open entry, -1 when none.
    static int GetDescriptor(const FileEntry& entry);

private:
    bool EnumerateFolder(const char* path, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                         uint32_t flags);
    core::string GetHomeDirectory();

    Mutex m_HomeDirectoryLock;
    core::string m_HomeDirectory;
};
