#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class DirectoryListing;
class FileSystemHandler;
class HandlerChain;
class LocalFileSystemHandler;
class LocalFileSystemiPhone;

// The one way to every file: a stack of mounted handlers, each claiming a family of paths, over a
// default handler that answers every path nobody claims. Lookups take the read side of the handler
// lock so that loading threads resolve paths in parallel; handler methods run after it is released.
class FileSystem
{
public:
    static constexpr const char* kMemoryPrefix = "mem:/";

    explicit FileSystem(MemLabelId label);
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // The newest mounted handler that claims the path, else the default handler. Never null.
    FileSystemHandler* FindHandler(const char* path);
    // False for null or an already mounted handler. The mounter keeps ownership.
    bool MountHandler(FileSystemHandler* handler);
    // False when it was not mounted. The handler is not destroyed.
    bool UnmountHandler(FileSystemHandler* handler);

    core::string ToAbsolutePath(const char* path);
    bool IsAbsolutePath(const char* path);
    // Not recursive unless asked; flags: DirectoryEnumerationFlags.
    bool Enumerate(const char* path, DirectoryListing& listing, bool recursive, uint32_t flags);
    bool Delete(const char* path, bool recursive);

    // Each acquisition is one request for the "mem:/" handler; the first mounts it, the last
    // release unmounts it. Null when this build has no memory file system.
    FileSystemHandler* AcquireMemoryFileSystem();
    void ReleaseMemoryFileSystem();
    FileSystemHandler* GetMemoryFileSystem() const { return m_MemoryHandler; }

    LocalFileSystemHandler* GetLocalHandler() const;
    FileSystemHandler* GetDefaultHandler();
    core::string GetLastErrorText();
    bool GetFreeSpace(const char* path, uint64_t& bytes);
    // False without a message when the archive does not exist or no archive support is installed.
    bool MountPlayerDataArchive(const char* dataFolder, const char* archivePath);

    // The process-wide current directory (at most kFilePathMaxLength bytes; longer texts are cut). Written only
    // during start-up and clean-up, so it has no lock. Returns the previous value.
    static core::string SetCurrentDirectory(core::string_ref path);
    static core::string GetCurrentDirectory();
    // The buffer itself, for the local handler's path joins.
    static const char* GetCurrentDirectoryText();

    MemLabelId GetMemoryLabel() const { return m_Label; }

private:
    FileSystemHandler* m_DefaultHandler;
    LocalFileSystemiPhone* m_LocalHandler;
    FileSystemHandler* m_ArchiveHandler;
    FileSystemHandler* m_MemoryHandler;
    dynamic_array<FileSystemHandler*> m_MountedHandlers;
    ReadWriteLock* m_HandlerLock;
    Mutex* m_MemoryMountLock;
    int32_t m_MemoryMountCount;
    MemLabelId m_Label;
    HandlerChain* m_DefaultChain;
};

// The archive library lives above this one; it installs these so that MountPlayerDataArchive can
// make and fill the archive handler.
struct PlayerDataArchiveFunctions
{
    // An archive handler answering under the data folder, allocated under label (freed by VZ_DELETE).
    FileSystemHandler* (*createHandler)(MemLabelId label, const char* dataFolder);
    // Mounts the archive file into a handler made by createHandler, without a mount prefix.
    bool (*mountArchive)(FileSystemHandler* handler, const char* archivePath);
};
// Null removes them. The functions must outlive every file system.
void SetPlayerDataArchiveFunctions(const PlayerDataArchiveFunctions* functions);

// The global instance. Created once by the runtime start before any file is touched; creating it
// also routes the engine's file helpers (Utilities' back-end seam) through it.
FileSystem& GetFileSystem();
// Null before CreateFileSystem and after DestroyFileSystem.
FileSystem* GetFileSystemPointer();
void CreateFileSystem(MemLabelId label);
void DestroyFileSystem();
