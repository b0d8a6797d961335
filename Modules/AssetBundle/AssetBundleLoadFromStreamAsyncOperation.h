#pragma once
#include <atomic>
#include <cstdint>
#include "Modules/AssetBundle/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStreamConverterListener.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"

class ArchiveStorageConverter;
class BundleCache;

// A bundle that arrives as archive bytes, all at once or piece by piece: the converter writes
// an archive of its own into a staging folder (the bundle cache, or memory), which is checked,
// committed and opened before the common finishing step.
class AssetBundleLoadFromStreamAsyncOperation : public AssetBundleLoadFromAsyncOperation,
                                                public IArchiveStorageConverterListener
{
public:
    static constexpr uint32_t kOutputBlockSize = 131072;
    static constexpr const char* kLockFileName = "__lock";
    static constexpr const char* kDataFileName = "__data";
    static constexpr const char* kMemoryStagingBaseName = "VuruzAssetBundle";

    explicit AssetBundleLoadFromStreamAsyncOperation(MemLabelId label);

    float GetProgress() const override;
    void SetPriority(int priority) override;
    bool CanContinueBeforeIntegration() const override { return true; }

    // Any thread; false once an error is set, after a cancel, or when the archive is already open.
    bool Feed(const void* data, size_t size);
    bool Finish();
    void LoadSynchronously(const void* data, size_t size);
    // Waits for a running Feed; every later Feed and Finish answers false.
    void Cancel() override;
    virtual bool TryOpenFromCache() { return false; }
    // The archive's size as its header states it; 0 before the header.
    uint64_t GetExpectedArchiveSize() const;

    bool PrepareOutput(ArchiveStorageConverter& converter);
    bool CheckDirectory(ArchiveStorageConverter& converter);
    bool StageInCache(ArchiveStorageConverter& converter);
    bool StageInMemory(ArchiveStorageConverter& converter);
    bool CommitToCache();

    void SetCacheFolder(core::string_ref folder) { m_CacheFolder = folder; }
    const core::string& GetCacheFolder() const { return m_CacheFolder; }
    void SetThreadedConversion(bool threaded) { m_ThreadedConversion = threaded; }

protected:
    ~AssetBundleLoadFromStreamAsyncOperation() override;

    bool OnHeaderRead(ArchiveStorageConverter& converter, const ArchiveStorageContents&) override
    {
        return PrepareOutput(converter);
    }
    bool OnDirectoryRead(ArchiveStorageConverter& converter, const ArchiveStorageContents&) override
    {
        return CheckDirectory(converter);
    }

    bool CompleteConversion();
    void DestroyConverter();
    void ReleaseStagingCache();
    void UnlockLockFile();

    BundleCache* m_StagingCache;
    ArchiveStorageConverter* m_Converter;
    std::atomic<float> m_ConversionProgress;
    FileAccessor m_LockFile;
    bool m_LockFileOpen;
    core::string m_CacheFolder;
    bool m_ThreadedConversion;
    // Feed, Finish and Cancel exclude each other: a cancel must not destroy a converter in use.
    Mutex m_FeedMutex;
};
