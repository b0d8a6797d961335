/*
 * Owns the list of bundle caches and finds a bundle in them by URL, name and hash. Creating the
 * manager adds the shared cache, starts its scan and clears leftover work folders. Find asks the
 * caches in the order they were added, then tries the legacy folder name in the default cache and
 * moves a hit to its current name. The manager holds one reference to each cache, which Clear
 * gives back. The list and the manager pointer have no lock, so calls belong on one thread.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CachingManager.h"
#include <atomic>
#include <limits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCache.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheInfoFile.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileLockQuery.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
CachingManager* s_Manager = nullptr;
std::atomic<int32_t> s_NextCacheID{0};
} // namespace

CachingManager& CachingManager::Get()
{
    // s_Manager stays null until the constructor returns, so nothing that Initialize runs may call
    // Get, or a second manager would be created.
    if (s_Manager == nullptr)
        s_Manager = VZ_NEW(CachingManager, kMemCachingManager)();
    return *s_Manager;
}

CachingManager* CachingManager::GetIfCreated()
{
    return s_Manager;
}

// Does nothing if no manager exists. A later Get creates a new one.
void CachingManager::Shutdown()
{
    if (s_Manager == nullptr)
        return;
    VZ_DELETE(s_Manager, kMemCachingManager);
    s_Manager = nullptr;
}

CachingManager::CachingManager()
    : m_Caches(kMemDynamicArray)
    , m_CurrentCache(nullptr)
    , m_DefaultCache(nullptr)
    , m_CompressionEnabled(true)
{
    Initialize();
}

CachingManager::~CachingManager()
{
    Clear();
}

core::string CachingManager::GetBaseFolder()
{
    const core::string library = ShellLibraryPath();
    if (library.empty())
        return core::string();
    return AppendPathName(library, kBaseFolderName);
}

void CachingManager::Initialize()
{
    Clear();
    // The maximum is so large that in practice the free space of the volume is the limit.
    AddCache(kSharedCacheName, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
    RemoveStaleWorkFolders();
    m_CompressionEnabled = true;
}

// Releases only the manager's own reference: a cache that someone else has retained lives on. The
// two plain pointers must be reset too, as they may now point to destroyed caches.
void CachingManager::Clear()
{
    for (BundleCache* cache : m_Caches)
        cache->Release();
    m_Caches.clear();
    m_CurrentCache = nullptr;
    m_DefaultCache = nullptr;
}

bool CachingManager::AddCache(core::string_ref name, uint64_t maximumBytes)
{
    // Without a library folder the root would be relative to whatever the current folder is.
    const core::string base = GetBaseFolder();
    // The name becomes a folder below the base, so it has to follow the same rules as a bundle
    // path; "../x" is refused.
    if (base.empty() || !IsSafeBundleRelativePath(name))
        return false;
    const core::string root = AppendPathName(base, name);
    CreateDirectoryRecursive(root);
    BundleCache* cache =
        VZ_NEW(BundleCache, kMemDefault)(kMemDefault, s_NextCacheID.fetch_add(1), name, root, maximumBytes);
    // The reference count starts at 1, and that reference now belongs to the list.
    m_Caches.push_back(cache);
    cache->StartReadingIndex(true);
    // The cache added last becomes both the default and the current one.
    m_DefaultCache = cache;
    m_CurrentCache = cache;
    return true;
}

bool CachingManager::Find(core::string_ref url, core::string_ref name, const uint8_t (&hash)[kBundleHashSize],
                          BundleCache*& outCache, core::string& outEntryPath, std::vector<core::string>& outFileNames)
{
    outCache = nullptr;
    const core::string relative = MakeBundleRelativePath(url, name, hash);
    if (!IsSafeBundleRelativePath(relative))
        return false;
    for (BundleCache* cache : m_Caches)
    {
        if (cache->Lookup(relative, outEntryPath, outFileNames))
        {
            outCache = cache;
            return true;
        }
    }
    // The legacy name is built from the URL alone, so a lookup without a URL ends here.
    if (url.size() == 0 || m_DefaultCache == nullptr || m_CurrentCache == nullptr)
        return false;

    core::string legacyPath;
    std::vector<core::string> legacyNames;
    // The empty check matters for a read-only cache, whose Lookup can succeed without giving a
    // path.
    if (!m_DefaultCache->Lookup(MakeLegacyBundleFolderName(url, hash), legacyPath, legacyNames) || legacyPath.empty())
        return false;
    const core::string destination = m_CurrentCache->GetEntryPath(relative, false);
    if (destination.empty())
        return false;
    // Whatever is at the destination has already failed the lookup above. It is removed only after
    // the legacy entry was found valid, so that the move has a free target.
    if (IsDirectoryCreated(destination) && !DeleteFileOrDirectory(destination))
        return false;
    // Only the parent is created, because the move itself brings the last folder into being.
    const core::string parent = DeleteLastPathNameComponent(destination);
    if (!IsDirectoryCreated(parent) && !CreateDirectoryRecursive(parent))
        return false;
    FileEntry source(legacyPath.c_str());
    FileEntry target(destination.c_str());
    if (!source.MoveTo(target, 0))
        return false;
    outCache = m_CurrentCache;
    outEntryPath = destination;
    outFileNames.swap(legacyNames);
    return true;
}

// The caller need not know which cache holds the folder: the search stops at the first one that
// had it marked.
void CachingManager::EndUse(core::string_ref entryPath)
{
    for (BundleCache* cache : m_Caches)
        if (cache->EndUse(entryPath))
            return;
}

core::string CachingManager::NewWorkFolder()
{
    const core::string base = GetBaseFolder();
    const core::string temp = AppendPathName(base, kTempFolderName);
    // The empty base is tested first, so no folder is created at a path relative to the current
    // one.
    if (base.empty() || (!IsDirectoryCreated(temp) && !CreateDirectoryRecursive(temp)))
    {
        DebugStringToFile("Failed to get Caching Temp directory!", "", 0, kLogModeError);
        return core::string();
    }
    return CreateUniqueTemporaryDirectory(temp + "/", kWorkFolderAttempts);
}

// Deletes what earlier runs left behind. A work folder survives only if it contains a "__lock"
// file and is also reported as locked; either one alone is not enough.
void CachingManager::RemoveStaleWorkFolders()
{
    const core::string base = GetBaseFolder();
    if (base.empty())
        return;
    FolderContents contents;
    GetFolderContentsAtPath(AppendPathName(base, kTempFolderName), 0, contents, kFolderContentsAsEnumerated, "");
    for (const core::string& folder : contents)
    {
        const bool hasLock = IsFileCreated(AppendPathName(folder, kBundleCacheLockFileName));
        if (!hasLock || !IsFileLocked(folder.c_str()))
            DeleteFileOrDirectory(folder);
    }
}
