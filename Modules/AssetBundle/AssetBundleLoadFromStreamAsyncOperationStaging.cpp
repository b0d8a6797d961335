// Where a streamed load writes its archive: a staging folder in the bundle cache that the commit
// moves into place, or a folder of the memory file system that lives as long as the bundle.
#include <algorithm>
#include <vector>
#include "Modules/AssetBundle/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStreamConverter.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCache.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheNaming.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CachingManager.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/MoveCacheFolder.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"

namespace
{
void PostWarning(const core::string& message)
{
    DebugStringToFile(message.c_str(), __FILE__, __LINE__, kLogModeScriptingWarning);
}

// Letters, then "://".
bool BeginsWithURLScheme(const core::string& text)
{
    size_t at = 0;
    while (at < text.size() && ((text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z')))
        ++at;
    return at > 0 && text.compare(at, 3, "://") == 0;
}

// "parent/last" of a path.
core::string LastTwoComponents(const core::string& path)
{
    const core::string last = GetLastPathNameComponent(path);
    const core::string parent = GetLastPathNameComponent(DeleteLastPathNameComponent(path));
    return AppendPathName(parent, last);
}

// The part of the target folder that lands under a cache root. A target that could leave the root
// (a leading "/", an empty or ".." part, or a NUL that the file system would cut at) has none.
core::string CacheRelativeTarget(const core::string& target)
{
    const core::string relative = BeginsWithURLScheme(target) ? LastTwoComponents(target) : target;
    if (target.find('\0') != core::string::npos || !IsSafeBundleRelativePath(relative))
        return core::string();
    return relative;
}
} // namespace

bool AssetBundleLoadFromStreamAsyncOperation::StageInCache(ArchiveStorageConverter& converter)
{
    if (m_CacheFolder.empty())
        return false;
    const core::string relative = CacheRelativeTarget(m_CacheFolder);
    if (relative.empty())
    {
        core::string shown(m_CacheFolder);
        std::replace(shown.begin(), shown.end(), '\0', '?');
        PostWarning(FormatString("The cache folder '%s' of AssetBundle '%s' is not a safe relative path; loading "
                                 "it from memory.",
                                 shown.c_str(), m_DisplayName.c_str()));
        return false;
    }
    BundleCache* cache = CachingManager::Get().GetCurrentCache();
    if (cache == nullptr)
        return false;
    cache->Retain();
    ReleaseStagingCache();
    m_StagingCache = cache;

    // A bundle stored again replaces its old copy.
    const core::string finalFolder = AppendPathName(cache->GetRoot(), relative);
    if (IsDirectoryCreated(finalFolder) && !DeleteFileOrDirectory(finalFolder))
    {
        PostWarning(FormatString("Couldn't remove existing cached file '%s'.", finalFolder.c_str()));
        return false;
    }

    const int32_t kind = CachingManager::Get().IsCompressionEnabled() ? kCompressionLz4 : kCompressionNone;
    const uint64_t needed = ArchiveStorageConverter::NeedsRecompression(converter.GetSource(), kind)
                                ? converter.GetExpectedSize()
                                : converter.GetArchiveSize();
    if (cache->GetFreeSpace() < needed && !cache->MakeRoom(needed))
    {
        PostWarning(FormatString("Not enough space in cache to write file '%s'.", finalFolder.c_str()));
        return false;
    }
    const core::string staging = CachingManager::Get().NewWorkFolder();
    if (staging.empty())
    {
        const core::string temp =
            AppendPathName(CachingManager::GetBaseFolder(), CachingManager::kTempFolderName);
        PostWarning(FormatString("Couldn't create temporary cache directory '%s'!", temp.c_str()));
        return false;
    }
    m_Path = staging;
    m_PathIsCacheEntry = true;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::StageInMemory(ArchiveStorageConverter& converter)
{
    m_CacheFolder.clear();
    GetFileSystem().AcquireMemoryFileSystem();
    const dynamic_array<ArchiveStorageNode>* directory = converter.GetSourceDirectory();
    const core::string base = directory != nullptr && !directory->empty() ? (*directory)[0].path
                                                                           : core::string(kMemoryStagingBaseName);
    const core::string folder = CreateUniqueTemporaryDirectory(core::string("mem:/") + base,
                                                               CachingManager::kWorkFolderAttempts);
    if (folder.empty())
    {
        GetFileSystem().ReleaseMemoryFileSystem();
        return false;
    }
    m_Path = folder;
    m_PathIsCacheEntry = false;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::CommitToCache()
{
    if (m_CacheFolder.empty() || !m_PathIsCacheEntry || m_StagingCache == nullptr)
        return true;
    UnlockLockFile();
    DeleteFileOrDirectory(AppendPathName(m_Path, kLockFileName));

    const core::string& root = m_StagingCache->GetRoot();
    if (!IsDirectoryCreated(root) && !CreateDirectoryRecursive(root))
    {
        SetError(kErrorCacheInitialization,
                 FormatString("Couldn't create cache folder '%s' when caching AssetBundle '%s'.", m_Path.c_str(),
                              m_DisplayName.c_str()));
        return false;
    }
    core::string committed;
    BundleCache* defaultCache = CachingManager::Get().GetDefaultCache();
    if (m_StagingCache->IsReadOnly() && defaultCache != nullptr)
        committed = AppendPathName(defaultCache->GetRoot(), LastTwoComponents(m_CacheFolder));
    else
        committed = AppendPathName(root, CacheRelativeTarget(m_CacheFolder));

    // Without a parent the move cannot happen; Finish reports it as a failed conversion.
    const core::string parent = DeleteLastPathNameComponent(committed);
    if (!IsDirectoryCreated(parent) && !CreateDirectoryRecursive(parent))
        return false;
    // A failed move leaves the staging folder in "Temp" until the start-up sweep removes it.
    if (!MoveCacheFolder(m_Path, committed))
    {
        SetError(kErrorCacheInitialization,
                 FormatString("Couldn't move cache data '%s' into place '%s' when caching AssetBundle '%s'.",
                              m_Path.c_str(), committed.c_str(), m_DisplayName.c_str()));
        return false;
    }
    const std::vector<core::string> files(1, core::string(kDataFileName));
    const uint64_t infoSize = m_StagingCache->WriteEntryInfo(committed, files);
    // From here the data is the cache's: the operation must not delete it.
    m_Path = committed;
    if (infoSize == 0)
    {
        SetError(kErrorCacheInitialization,
                 FormatString("Couldn't write cache header file when caching AssetBundle '%s'.",
                              m_DisplayName.c_str()));
        return false;
    }
    const core::string dataPath = AppendPathName(committed, kDataFileName);
    const int64_t dataSize = GetFileLength(dataPath);
    ShellSetExcludedFromBackup(ToAbsolutePath(dataPath).c_str(), true);
    m_StagingCache->BeginUse(committed);
    m_StagingCache->AddEntry(committed, static_cast<uint64_t>(dataSize > 0 ? dataSize : 0) + infoSize);
    m_PathIsCacheEntry = true;
    ReleaseStagingCache();
    return true;
}
