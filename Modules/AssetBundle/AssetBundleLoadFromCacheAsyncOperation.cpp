#include "Modules/AssetBundle/AssetBundleLoadFromCacheAsyncOperation.h"
#include <cstring>
#include <vector>
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCache.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CachingManager.h"

AssetBundleLoadFromCacheAsyncOperation::AssetBundleLoadFromCacheAsyncOperation(
    MemLabelId label, core::string_ref url, core::string_ref name, const uint8_t (&hash)[kBundleHashSize], uint32_t crc)
    : AssetBundleLoadFromStreamAsyncOperation(label), m_BundleName(name), m_URL(core::string(url, kMemString))
{
    std::memcpy(m_Hash, hash, sizeof(m_Hash));
    SetExpectedCRC(crc);
    SetThreadedConversion(true);
    const core::string shown = name.size() != 0 ? core::string(name) : GetBundleNameFromURL(url);
    SetDisplayName(shown);
    SetCacheFolder(MakeBundleRelativePath(url, name, hash));
}

bool AssetBundleLoadFromCacheAsyncOperation::TryOpenFromCache()
{
    if (m_CacheFolder.empty())
        return false;
    BundleCache* cache = nullptr;
    core::string entryPath;
    std::vector<core::string> fileNames;
    if (!CachingManager::Get().Find(m_URL, m_BundleName, m_Hash, cache, entryPath, fileNames) || cache == nullptr)
        return false;

    const int64_t now = BundleCache::Now();
    cache->MarkUsed(entryPath, static_cast<uint64_t>(now));
    const bool writable = !cache->IsReadOnly();
    core::string archivePath = entryPath;
    if (writable)
    {
        cache->WriteEntryInfo(entryPath, fileNames, now);
        archivePath = AppendPathName(entryPath, kDataFileName);
    }

    // A cached copy that fails the CRC is not this load's failure: the download replaces it. So the
    // check runs here without recording an error, and the CRC stays expected of the download.
    const uint32_t expected = m_ExpectedCRC;
    m_ExpectedCRC = 0;
    bool opened = OpenArchiveFile(archivePath, 0) == 0;
    m_ExpectedCRC = expected;
    if (opened && expected != 0)
    {
        // The open gave its file back; the check reads through it again.
        const bool readable = m_Reader->OpenFile(false);
        const bool matches = readable && ComputeArchiveCRC() == expected;
        m_Reader->ReleaseFile();
        if (!matches)
        {
            DestroyReader();
            opened = false;
        }
    }
    if (!opened)
    {
        if (writable)
            DeleteFileOrDirectory(entryPath);
        return false;
    }
    cache->BeginUse(entryPath);
    if (writable)
    {
        m_Path = entryPath;
        m_PathIsCacheEntry = true;
    }
    return true;
}
