/*
 * Keeps the list of mounted handlers and decides which one serves a path, with a default handler
 * for paths that none of them claims. A reader-writer lock guards the list and the default; a
 * separate mutex guards the mount count of the memory file system. The default starts as the local
 * disk and becomes a chain of disk and archive once player data is mounted. One global instance is
 * created and destroyed by the functions at the end, which also swap the file system backend in
 * and out.
 */
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include <atomic>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Misc/BootConfigBoolParameter.h"
#include "Runtime/Misc/BootConfigTextParameter.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/VirtualFileSystem/CachedFileHooks.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Runtime/VirtualFileSystem/HandlerChain.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemiPhone.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystemFactory.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystemBackend.h"

namespace
{
// Declared for the boot configuration's sake; no HTTP file system exists, so nothing reads them.
BootConfigBoolParameter s_HttpFileSystemEnable(GetBootConfig(), "http-filesystem-enable", false);
BootConfigTextParameter s_HttpFileSystemPrefix(GetBootConfig(), "http-filesystem-prefix", "");
BootConfigTextParameter s_HttpFileSystemApiKey(GetBootConfig(), "http-filesystem-apikey", "");
BootConfigTextParameter s_HttpFileSystemPubKey(GetBootConfig(), "http-filesystem-pubkey", "");

// Empty until first set. No lock guards it here, so changing it while another thread reads needs
// care.
char s_CurrentDirectory[kFilePathCapacity];

FileSystem* s_FileSystem = nullptr;
// Holds only the pointer, so the table of functions has to outlive its use. The release store
// pairs with the acquire load in MountPlayerDataArchive, which makes the table's contents visible
// along with it.
std::atomic<const PlayerDataArchiveFunctions*> s_PlayerDataArchive(nullptr);
VirtualFileSystemBackend s_Backend;
FileSystemBackend* s_PreviousBackend = nullptr;

// Unlocks in the destructor, which the early returns inside the loops below depend on.
class ReadLockScope
{
public:
    explicit ReadLockScope(ReadWriteLock& lock) : m_Lock(lock) { m_Lock.ReadLock(); }
    ~ReadLockScope() { m_Lock.ReadUnlock(); }
    ReadLockScope(const ReadLockScope&) = delete;
    ReadLockScope& operator=(const ReadLockScope&) = delete;

private:
    ReadWriteLock& m_Lock;
};

class WriteLockScope
{
public:
    explicit WriteLockScope(ReadWriteLock& lock) : m_Lock(lock) { m_Lock.WriteLock(); }
    ~WriteLockScope() { m_Lock.WriteUnlock(); }
    WriteLockScope(const WriteLockScope&) = delete;
    WriteLockScope& operator=(const WriteLockScope&) = delete;

private:
    ReadWriteLock& m_Lock;
};
} // namespace

// The memory handler is created here but not mounted; that waits for the first
// AcquireMemoryFileSystem.
FileSystem::FileSystem(MemLabelId label)
    : m_DefaultHandler(nullptr), m_LocalHandler(nullptr), m_ArchiveHandler(nullptr), m_MemoryHandler(nullptr),
      m_MountedHandlers(label), m_HandlerLock(nullptr), m_MemoryMountLock(nullptr), m_MemoryMountCount(0),
      m_Label(label), m_DefaultChain(nullptr)
{
    m_LocalHandler = VZ_NEW(LocalFileSystemiPhone, label)();
    m_MemoryHandler = CreateMemoryFileSystemHandler(label, kMemoryPrefix);
    m_HandlerLock = VZ_NEW(ReadWriteLock, label)();
    m_MemoryMountLock = VZ_NEW(Mutex, label)();
    m_DefaultHandler = m_LocalHandler;
}

// Deletes only what this object created or had created for it. Other mounted handlers are held as
// plain pointers and remain the business of whoever mounted them.
FileSystem::~FileSystem()
{
    DestroyMemoryFileSystemHandler(m_MemoryHandler, m_Label);
    VZ_DELETE(m_ArchiveHandler, m_Label);
    VZ_DELETE(m_LocalHandler, m_Label);
    VZ_DELETE(m_DefaultChain, m_Label);
    VZ_DELETE(m_HandlerLock, m_Label);
    VZ_DELETE(m_MemoryMountLock, m_Label);
}

// The latest mount wins: with three handlers the indices asked are 2, 1, 0. The lock covers the
// search only, so a handler must stay alive for as long as callers or entries use the pointer.
FileSystemHandler* FileSystem::FindHandler(const char* path)
{
    ReadLockScope lock(*m_HandlerLock);
    for (size_t i = m_MountedHandlers.size(); i-- > 0;)
    {
        if (m_MountedHandlers[i]->ClaimsPath(path))
            return m_MountedHandlers[i];
    }
    return m_DefaultHandler;
}

FileSystemHandler* FileSystem::GetDefaultHandler()
{
    ReadLockScope lock(*m_HandlerLock);
    return m_DefaultHandler;
}

bool FileSystem::MountHandler(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return false;
    WriteLockScope lock(*m_HandlerLock);
    for (FileSystemHandler* mounted : m_MountedHandlers)
    {
        // A second mount is refused and the handler keeps its place in the order. This is also why
        // UnmountHandler can stop at the first match.
        if (mounted == handler)
            return false;
    }
    m_MountedHandlers.push_back(handler);
    return true;
}

bool FileSystem::UnmountHandler(FileSystemHandler* handler)
{
    bool unmounted = false;
    {
        WriteLockScope lock(*m_HandlerLock);
        for (size_t i = 0; i < m_MountedHandlers.size(); ++i)
        {
            if (m_MountedHandlers[i] == handler)
            {
                m_MountedHandlers.erase(m_MountedHandlers.begin() + i);
                unmounted = true;
                break;
            }
        }
    }
    // Files readers above keep open through the handler would outlive it: they are closed while it
    // is still there. Outside the handler lock, since a cache opens files under its own lock and
    // then finds their handler; no path reaches this handler any more, so nothing reopens them.
    if (unmounted)
        CloseCachedFilesOfHandlerAbove(handler);
    return unmounted;
}

// Each handler, latest first, gets both questions before an older one is asked. The calls run
// under the read lock, so a handler must not mount or unmount anything from inside them.
core::string FileSystem::ToAbsolutePath(const char* path)
{
    {
        ReadLockScope lock(*m_HandlerLock);
        for (size_t i = m_MountedHandlers.size(); i-- > 0;)
        {
            FileSystemHandler* handler = m_MountedHandlers[i];
            if (handler->IsAbsolutePath(path))
                return core::string(path);
            if (handler->ResolvesRelativePaths(path))
                return handler->ToAbsolutePath(path);
        }
    }
    return m_LocalHandler->ToAbsolutePath(path);
}

bool FileSystem::IsAbsolutePath(const char* path)
{
    {
        ReadLockScope lock(*m_HandlerLock);
        for (FileSystemHandler* handler : m_MountedHandlers)
        {
            if (handler->IsAbsolutePath(path))
                return true;
        }
    }
    // The local handler is set in the constructor and not replaced afterwards, so it is used
    // without the lock.
    return m_LocalHandler->IsAbsolutePath(path);
}

bool FileSystem::Enumerate(const char* path, DirectoryListing& listing, bool recursive, uint32_t flags)
{
    FileEntry entry;
    entry.SetPathKeepingSeparators(path);
    FileSystemHandler* handler = entry.GetHandler();
    return handler != nullptr && handler->Enumerate(entry, listing, recursive, nullptr, flags);
}

bool FileSystem::Delete(const char* path, bool recursive)
{
    FileEntry entry(path);
    return entry.Delete(recursive);
}

// Mounts on the first acquire and only counts the later ones: after two acquires and one release
// the count is 1 and the handler stays mounted. MountHandler takes the handler lock while the
// mutex is held, so taking the two in the opposite order could deadlock.
FileSystemHandler* FileSystem::AcquireMemoryFileSystem()
{
    Mutex::AutoLock lock(*m_MemoryMountLock);
    if (m_MemoryHandler == nullptr)
        return nullptr;
    if (m_MemoryMountCount++ == 0)
        MountHandler(m_MemoryHandler);
    return m_MemoryHandler;
}

void FileSystem::ReleaseMemoryFileSystem()
{
    Mutex::AutoLock lock(*m_MemoryMountLock);
    // An unbalanced release must not drive the count below zero and leave the next acquire unmounted.
    if (m_MemoryHandler == nullptr || m_MemoryMountCount <= 0)
        return;
    if (--m_MemoryMountCount == 0)
        UnmountHandler(m_MemoryHandler);
}

LocalFileSystemHandler* FileSystem::GetLocalHandler() const
{
    return m_LocalHandler;
}

core::string FileSystem::GetLastErrorText()
{
    return m_LocalHandler->GetLastErrorText();
}

// Asks the local disk whatever the path, even if a mounted handler claims it.
bool FileSystem::GetFreeSpace(const char* path, uint64_t& bytes)
{
    return m_LocalHandler->GetFreeSpace(path, bytes);
}

void SetPlayerDataArchiveFunctions(const PlayerDataArchiveFunctions* functions)
{
    s_PlayerDataArchive.store(functions, std::memory_order_release);
}

// Can be called for several archives: the first call creates the handler and the chain, later ones
// add to the same handler. Only the first call's dataFolder is used.
bool FileSystem::MountPlayerDataArchive(const char* dataFolder, const char* archivePath)
{
    const PlayerDataArchiveFunctions* functions = s_PlayerDataArchive.load(std::memory_order_acquire);
    if (functions == nullptr)
        return false;
    {
        // The entry lives in its own scope, so it is released before the default handler changes.
        // Its lookup takes the read lock and therefore has to finish before the write lock below.
        FileEntry archive(archivePath);
        if (archive.GetHandler() == nullptr || !archive.Exists())
            return false;
    }
    PrintfConsole("Loading player data from %s\n", archivePath);
    FileSystemHandler* handler;
    {
        WriteLockScope lock(*m_HandlerLock);
        if (m_ArchiveHandler == nullptr)
        {
            m_ArchiveHandler = functions->createHandler(m_Label, dataFolder);
            HandlerChain* chain = VZ_NEW(HandlerChain, m_Label)();
            // Added last, the archive is asked before the disk.
            chain->Add(m_LocalHandler);
            chain->Add(m_ArchiveHandler);
            m_DefaultChain = chain;
            // Applies to lookups from now on; entries already bound keep the handler they have.
            m_DefaultHandler = chain;
        }
        handler = m_ArchiveHandler;
    }
    // Runs after the write lock is released, so that opening the archive can look up handlers. If
    // it fails, the chain stays the default and a later call can try another archive.
    if (!functions->mountArchive(handler, archivePath))
    {
        PrintfConsole("Failed to install Player data archive: %s!\n", archivePath);
        return false;
    }
    return true;
}

core::string FileSystem::SetCurrentDirectory(core::string_ref path)
{
    core::string previous(s_CurrentDirectory);
    // A path longer than the buffer is cut. The size is passed along because a string_ref need not
    // end in a zero.
    StrCpyTruncate(s_CurrentDirectory, path.data(), sizeof(s_CurrentDirectory), path.size());
    return previous;
}

core::string FileSystem::GetCurrentDirectory()
{
    return core::string(s_CurrentDirectory);
}

// Points into the live buffer, so the text changes with the next SetCurrentDirectory;
// GetCurrentDirectory returns a copy.
const char* FileSystem::GetCurrentDirectoryText()
{
    return s_CurrentDirectory;
}

FileSystem& GetFileSystem()
{
    Assert(s_FileSystem != nullptr);
    return *s_FileSystem;
}

// Null before creation and after destruction, for callers that cannot rely on the assertion in
// GetFileSystem.
FileSystem* GetFileSystemPointer()
{
    return s_FileSystem;
}

void CreateFileSystem(MemLabelId label)
{
    if (s_FileSystem != nullptr)
        return;
    s_FileSystem = VZ_NEW(FileSystem, label)(label);
    // Installed only once the object exists, since calls may arrive through the backend from here
    // on. DestroyFileSystem goes the other way round and restores the previous backend first.
    s_PreviousBackend = SetFileSystemBackend(&s_Backend);
}

void DestroyFileSystem()
{
    if (s_FileSystem == nullptr)
        return;
    SetFileSystemBackend(s_PreviousBackend);
    s_PreviousBackend = nullptr;
    // Copied out beforehand because the label is stored in the object being deleted.
    const MemLabelId label = s_FileSystem->GetMemoryLabel();
    VZ_DELETE(s_FileSystem, label);
    s_FileSystem = nullptr;
}
