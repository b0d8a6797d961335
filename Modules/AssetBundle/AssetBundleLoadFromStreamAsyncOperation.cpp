#include "Modules/AssetBundle/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStreamConverter.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCache.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CachingManager.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

AssetBundleLoadFromStreamAsyncOperation::AssetBundleLoadFromStreamAsyncOperation(MemLabelId label)
    : AssetBundleLoadFromAsyncOperation(label), m_StagingCache(nullptr), m_Converter(nullptr),
      m_ConversionProgress(0.0f), m_LockFileOpen(false), m_ThreadedConversion(false)
{
}

AssetBundleLoadFromStreamAsyncOperation::~AssetBundleLoadFromStreamAsyncOperation()
{
    DestroyConverter();
    UnlockLockFile();
    ReleaseStagingCache();
}

float AssetBundleLoadFromStreamAsyncOperation::GetProgress() const
{
    if (GetAssetBundleInstanceID() != 0)
        return 1.0f;
    return 0.9f * m_ConversionProgress.load(std::memory_order_acquire) + 0.1f * PreloadManagerOperation::GetProgress();
}

void AssetBundleLoadFromStreamAsyncOperation::SetPriority(int priority)
{
    PreloadManagerOperation::SetPriority(priority);
    Mutex::AutoLock lock(m_FeedMutex);
    if (m_Converter != nullptr)
        m_Converter->SetPriority(priority);
}

uint64_t AssetBundleLoadFromStreamAsyncOperation::GetExpectedArchiveSize() const
{
    Mutex::AutoLock lock(const_cast<Mutex&>(m_FeedMutex));
    return m_Converter != nullptr ? m_Converter->GetArchiveSize() : 0;
}

bool AssetBundleLoadFromStreamAsyncOperation::Feed(const void* data, size_t size)
{
    Mutex::AutoLock lock(m_FeedMutex);
    if (GetErrorCode() != kErrorNone || m_Reader != nullptr)
        return false;
    if (m_Converter == nullptr)
    {
        m_Converter = VZ_NEW(ArchiveStorageConverter, kMemFile)(this, m_ThreadedConversion);
        m_Converter->SetPriority(GetPriority());
    }
    if (data != nullptr && size != 0 && m_Converter->Feed(data, size) == ArchiveStorageConverter::kProcessFailed)
    {
        SetError(kErrorDecompressionFailed);
        return false;
    }
    m_ConversionProgress.store(m_Converter->GetProgress(), std::memory_order_release);
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::Finish()
{
    Mutex::AutoLock lock(m_FeedMutex);
    if (GetErrorCode() != kErrorNone || m_Reader != nullptr)
        return false;
    if (CompleteConversion())
    {
        m_ConversionProgress.store(1.0f, std::memory_order_release);
        return true;
    }
    SetError(kErrorDecompressionFailed);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::CompleteConversion()
{
    if (m_Converter == nullptr)
        return false;
    uint32_t crc = 0;
    const bool finished = m_Converter->Finish(crc);
    DestroyConverter();
    if (!finished || m_Path.empty())
        return false;
    const core::string dataPath = AppendPathName(m_Path, kDataFileName);
    if (m_ExpectedCRC != 0)
    {
        // A copied archive has no CRC from the converter: opening it checks its data instead.
        if (crc == 0)
        {
            if (OpenArchiveFile(dataPath, 0) != 0)
                return false;
            DestroyReader();
        }
        else if (crc != m_ExpectedCRC)
        {
            SetCRCMismatch(crc);
            return false;
        }
        m_ExpectedCRC = 0;
    }
    if (!CommitToCache())
        return false;
    return OpenArchiveFile(AppendPathName(m_Path, kDataFileName), 0) == 0;
}

void AssetBundleLoadFromStreamAsyncOperation::LoadSynchronously(const void* data, size_t size)
{
    // Finish would stop a worker as soon as it started: the bytes are converted on this thread.
    {
        Mutex::AutoLock lock(m_FeedMutex);
        if (m_Converter == nullptr)
            m_ThreadedConversion = false;
    }
    if (Feed(data, size))
        Finish();
    CompleteSynchronously();
}

void AssetBundleLoadFromStreamAsyncOperation::Cancel()
{
    SetError(kErrorCancelled);
    {
        Mutex::AutoLock lock(m_FeedMutex);
        DestroyConverter();
    }
    // Also after an earlier error: the pending work's reference goes exactly once, here or in
    // CompleteSynchronously.
    ReleaseWorkReference();
}

void AssetBundleLoadFromStreamAsyncOperation::DestroyConverter()
{
    if (m_Converter == nullptr)
        return;
    // The converter's destructor stops its worker; what was written stays for the caller to delete.
    VZ_DELETE(m_Converter, kMemFile);
    m_Converter = nullptr;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareOutput(ArchiveStorageConverter& converter)
{
    if (!StageInCache(converter) && !StageInMemory(converter))
    {
        SetError(kErrorCacheInitialization);
        return false;
    }
    SetFileFlags(m_Path, 3, 3);
    const core::string lockPath = AppendPathName(m_Path, kLockFileName);
    if (!m_LockFile.Open(lockPath.c_str(), kFileAccessWriteTruncate, 1))
    {
        SetError(kErrorCacheInitialization);
        return false;
    }
    m_LockFileOpen = true;
    // The start-up sweep leaves a locked staging folder alone. The memory file system has no locks.
    m_LockFile.GetEntry().Lock(kFileLockExclusive, nullptr);

    CachingManager* manager = CachingManager::GetIfCreated();
    const bool compress = manager == nullptr || manager->IsCompressionEnabled();
    const int32_t kind = compress ? kCompressionLz4 : kCompressionNone;
    const core::string dataPath = AppendPathName(m_Path, kDataFileName);
    if (!converter.OpenOutput(dataPath.c_str(), kind, kOutputBlockSize, 1))
    {
        SetError(kErrorDecompressionFailed);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::CheckDirectory(ArchiveStorageConverter& converter)
{
    const dynamic_array<ArchiveStorageNode>* directory = converter.GetSourceDirectory();
    if (directory != nullptr && HasSerializedFileNode(*directory))
        return true;
    SetError(kErrorNotABundle);
    return false;
}

void AssetBundleLoadFromStreamAsyncOperation::UnlockLockFile()
{
    if (!m_LockFileOpen)
        return;
    m_LockFileOpen = false;
    // Unlocking closes the handle already; the close after it finds none. A memory file has no lock.
    m_LockFile.GetEntry().Lock(kFileLockUnlock, nullptr);
    m_LockFile.Close();
}

void AssetBundleLoadFromStreamAsyncOperation::ReleaseStagingCache()
{
    if (m_StagingCache == nullptr)
        return;
    m_StagingCache->Release();
    m_StagingCache = nullptr;
}
