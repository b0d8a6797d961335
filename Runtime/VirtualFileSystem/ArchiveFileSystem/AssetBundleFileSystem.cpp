/*
 * Routes paths under the asset-bundle root: BindEntry rebinds a redirected path to its real file
 * and passes any other entry to one inner archive file system, or to the local handler while none
 * exists. AddReader mounts this handler and creates the inner system on demand, and RemoveReader
 * unmounts it once neither readers nor redirects remain. Both change that state under m_Mutex,
 * while binding loads the inner pointer atomically. Because entries are handed on when bound, the
 * read, write and seek operations here just report failure or zero.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/AssetBundleFileSystem.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include "Runtime/BaseClasses/IAssetBundle.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemHandler.h"

namespace
{
AssetBundleFileSystem* s_Instance = nullptr;
Mutex s_InstanceMutex;
} // namespace

AssetBundleFileSystem::AssetBundleFileSystem(MemLabelId label, const char* root)
    : m_Inner(nullptr), m_Root(root != nullptr ? root : "", label), m_Mounted(false), m_Label(label)
{
}

AssetBundleFileSystem::~AssetBundleFileSystem()
{
    // Unmounting comes before the inner system is deleted, so the handler is not left mounted with
    // nothing to bind to.
    if (m_Mounted)
        GetFileSystem().UnmountHandler(this);
    ArchiveFileSystem* inner = m_Inner.exchange(nullptr);
    VZ_DELETE(inner, m_Label);
}

AssetBundleFileSystem& AssetBundleFileSystem::Get()
{
    // The lock spans both the check and the creation, so two first callers cannot build two
    // instances. The root is read only at creation; a module registered later has no effect on it
    // until Destroy.
    Mutex::AutoLock lock(s_InstanceMutex);
    if (s_Instance == nullptr)
    {
        // Without the module its bundles' nodes would still live under the standard root.
        const IAssetBundle* module = GetIAssetBundle();
        s_Instance = VZ_NEW(AssetBundleFileSystem, kMemFile)(kMemFile,
                                                             module != nullptr ? module->GetArchivePrefix() : "archive:/");
    }
    return *s_Instance;
}

void AssetBundleFileSystem::Destroy()
{
    // References handed out by Get dangle after this.
    Mutex::AutoLock lock(s_InstanceMutex);
    VZ_DELETE(s_Instance, kMemFile);
    s_Instance = nullptr;
}

bool AssetBundleFileSystem::AddReader(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Mutex);
    if (!m_Mounted)
        m_Mounted = GetFileSystem().MountHandler(this);
    ArchiveFileSystem* inner = m_Inner.load(std::memory_order_acquire);
    if (inner == nullptr)
    {
        // Created even if the reader is then refused, and reused by later calls.
        inner = VZ_NEW(ArchiveFileSystem, m_Label)(m_Label, m_Root.c_str());
        m_Inner.store(inner, std::memory_order_release);
    }
    if (reader != nullptr && inner->AddReader(reader))
        return true;
    // A null or refused reader must not leave a fresh mount with nothing behind it. With other
    // readers or a redirect present, the mount stays.
    UnmountWhenEmpty();
    return false;
}

bool AssetBundleFileSystem::RemoveReader(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Mutex);
    ArchiveFileSystem* inner = m_Inner.load(std::memory_order_acquire);
    if (inner == nullptr)
        return false;
    const bool removed = inner->RemoveReader(reader);
    UnmountWhenEmpty();
    return removed;
}

void AssetBundleFileSystem::AddRedirect(const char* relativePath, const char* realPath)
{
    Mutex::AutoLock lock(m_Mutex);
    // The key is stored as given, but FindRedirect looks up paths stripped of root and leading
    // slashes, so it must have neither. Adding the same path again replaces its target.
    m_Redirects[core::string(relativePath, m_Label)] = core::string(realPath, m_Label);
}

void AssetBundleFileSystem::UnmountWhenEmpty()
{
    ArchiveFileSystem* inner = m_Inner.load(std::memory_order_acquire);
    // A single redirect is enough to keep the handler mounted after the last reader has gone.
    if (!m_Mounted || !m_Redirects.empty() || inner == nullptr || inner->HasReaders())
        return;
    GetFileSystem().UnmountHandler(this);
    m_Mounted = false;
}

const char* AssetBundleFileSystem::StripRoot(const char* path) const
{
    if (std::strncmp(path, m_Root.c_str(), m_Root.size()) == 0)
        path += m_Root.size();
    while (*path == '/')
        ++path;
    return path;
}

// The result points into the redirect table, not to a copy.
const core::string* AssetBundleFileSystem::FindRedirect(const char* path) const
{
    if (m_Redirects.empty())
        return nullptr;
    const RedirectTable::const_iterator it = m_Redirects.find(core::string(StripRoot(path), kMemTempAlloc));
    return it != m_Redirects.end() ? &it->second : nullptr;
}

bool AssetBundleFileSystem::Open(FileEntry&, int32_t, uint32_t)
{
    return false;
}

bool AssetBundleFileSystem::ReadAt(FileEntry&, uint64_t, uint64_t, void*, uint64_t& bytesRead)
{
    // Zeroed so that a caller looking only at the count sees that nothing was transferred.
    bytesRead = 0;
    return false;
}

bool AssetBundleFileSystem::Read(FileEntry&, uint64_t, void*, uint64_t& bytesRead)
{
    bytesRead = 0;
    return false;
}

bool AssetBundleFileSystem::WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool AssetBundleFileSystem::Write(FileEntry&, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool AssetBundleFileSystem::Close(FileEntry&)
{
    return false;
}

bool AssetBundleFileSystem::Seek(FileEntry&, int64_t, int32_t)
{
    return false;
}

uint64_t AssetBundleFileSystem::Position(FileEntry&)
{
    return 0;
}

bool AssetBundleFileSystem::Truncate(FileEntry&, uint64_t)
{
    return false;
}

uint64_t AssetBundleFileSystem::Size(FileEntry&)
{
    return 0;
}

bool AssetBundleFileSystem::ClaimsPath(const char* path)
{
    // A case-sensitive prefix test: with root "archive:/", "archive:/a" matches but "archive:" and
    // "Archive:/a" do not.
    return std::strncmp(path, m_Root.c_str(), m_Root.size()) == 0;
}

core::string AssetBundleFileSystem::ToAbsolutePath(const char* path)
{
    if (IsAbsolutePath(path))
        return core::string(path);
    return AppendPathName(m_Root, path);
}

bool AssetBundleFileSystem::IsAbsolutePath(const char* path)
{
    return ClaimsPath(path);
}

void AssetBundleFileSystem::BindEntry(FileEntry& entry)
{
    const core::string* redirect = FindRedirect(entry.GetPath());
    if (redirect != nullptr)
    {
        // SetPath binds the real path through the handler that owns it.
        const core::string realPath(*redirect);
        entry.SetPath(realPath.c_str());
        return;
    }
    // Pairs with the release store in AddReader: a non-null pointer seen here leads to a fully
    // constructed object, without taking m_Mutex.
    ArchiveFileSystem* inner = m_Inner.load(std::memory_order_acquire);
    if (inner != nullptr)
        inner->BindEntry(entry);
    else
        GetFileSystem().GetLocalHandler()->BindEntry(entry);
}

void AssetBundleFileSystem::ReleaseEntry(FileEntry&) {}

const char* AssetBundleFileSystem::GetName() const
{
    return "ArchiveRedirect";
}

bool AssetBundleFileSystem::IsDirectory(FileEntry&)
{
    return false;
}

bool AssetBundleFileSystem::CreateAsDirectory(FileEntry&)
{
    return false;
}

bool AssetBundleFileSystem::Delete(FileEntry&, bool)
{
    return false;
}

bool AssetBundleFileSystem::IsPlainLocalFile(FileEntry& entry, uint32_t)
{
    return NotSupported(entry);
}

bool AssetBundleFileSystem::GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size)
{
    const core::string* redirect = FindRedirect(entry.GetPath());
    if (redirect != nullptr)
    {
        // A temporary entry for the real path lets that path's own handler report the location.
        FileEntry real(redirect->c_str());
        return real.GetFileLocation(filePath, offset, size);
    }
    ArchiveFileSystem* inner = m_Inner.load(std::memory_order_acquire);
    return inner != nullptr && inner->GetFileLocation(entry, filePath, offset, size);
}

bool AssetBundleFileSystem::Enumerate(FileEntry&, DirectoryListing&, bool, uint64_t*, uint32_t)
{
    return false;
}

bool AssetBundleFileSystem::Exists(FileEntry&)
{
    return false;
}
