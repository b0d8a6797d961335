#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Runtime/PreloadManager/PreloadManagerOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class ArchiveStorageReader;
struct ArchiveStorageNode;

// The base of the bundle loads: the first error and its text, opening an archive with its CRC
// check, and the main-thread step that mounts the archive and makes the bundle object. Made with
// two references, one for the creator and one for the pending work.
class AssetBundleLoadFromAsyncOperation : public PreloadManagerOperation
{
public:
    enum ErrorCode : int32_t
    {
        kErrorNone = 0,
        kErrorCancelled = 1,
        kErrorInvalidCRC = 2,
        kErrorCacheInitialization = 3,
        kErrorNotABundle = 4,
        kErrorNoSerializedData = 5,
        kErrorIncompatible = 6,
        kErrorAlreadyLoaded = 7,
        kErrorReadFailed = 8,
        kErrorDecompressionFailed = 9,
        kErrorInternal = 10,
        kErrorRecompressionTarget = 11,
    };
    static constexpr uint32_t kCRCReadSize = 32768;
    static constexpr uint32_t kCRCWholeBlockLimit = 1u << 20;

    explicit AssetBundleLoadFromAsyncOperation(MemLabelId label);

    bool IsDone() const override;
    void Perform() override {}
    void IntegrateMainThread() override;
    virtual void Cancel();

    // Any thread. The first non-zero code wins, its text with it; an empty text takes the table's.
    void SetError(int32_t code, const core::string& text = core::string());
    int32_t GetErrorCode() const { return m_ErrorCode.load(std::memory_order_acquire); }
    core::string GetErrorMessage() const;
    static core::string FormatErrorMessage(int32_t code, core::string_ref name);
    // Cancellations are not reported.
    void LogError();

    // 0 opened and checked, 1 the archive must be converted before it can be read in place, -1 failed.
    int32_t OpenArchiveFile(core::string_ref path, uint64_t offset);
    bool VerifyCRC();
    bool IntegrateReader();
    bool CreateAssetBundleObject(core::string_ref streamPath);
    // Integrates on the calling thread and gives up the pending work's reference.
    void CompleteSynchronously();
    static bool HasSerializedFileNode(const dynamic_array<ArchiveStorageNode>& directory);

    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }
    void SetDisplayName(core::string_ref name) { m_DisplayName = name; }
    const core::string& GetDisplayName() const { return m_DisplayName; }
    void SetValidateCompatibility(bool validate) { m_ValidateCompatibility = validate; }
    int32_t GetAssetBundleInstanceID() const { return m_AssetBundleInstanceID.load(std::memory_order_acquire); }
    ArchiveStorageReader* GetReader() const { return m_Reader; }
    const core::string& GetPath() const { return m_Path; }
    bool IsPathCacheEntry() const { return m_PathIsCacheEntry; }
    uint64_t GetArchiveStoredSize() const { return m_ArchiveStoredSize; }

protected:
    ~AssetBundleLoadFromAsyncOperation() override;

    // Once per operation, whichever of completion and cancel comes first.
    void ReleaseWorkReference();
    void DestroyReader();
    // Over the open reader's whole uncompressed data.
    uint32_t ComputeArchiveCRC();
    // Error 2 with both values, as the copied and the re-stored archives report it alike.
    void SetCRCMismatch(uint32_t calculated);
    // The stream paths of the archive's serialized files, its mount folder set on the reader.
    bool CollectStreamPaths(std::vector<core::string>& paths);

    core::string m_Path;
    bool m_PathIsCacheEntry;
    ArchiveStorageReader* m_Reader;
    std::atomic<int32_t> m_AssetBundleInstanceID;
    uint32_t m_ExpectedCRC;
    uint64_t m_ArchiveStoredSize;
    std::atomic<int32_t> m_ErrorCode;
    core::string m_ErrorMessage;
    mutable Mutex m_ErrorMutex;
    core::string m_DisplayName;
    bool m_ValidateCompatibility;

private:
    std::atomic<bool> m_HoldsWorkReference;
};
