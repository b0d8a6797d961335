#pragma once
#include <atomic>
#include <cstdint>
#include "Modules/VuruzWebRequest/Public/DownloadHandler.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/Hash128.h"

class AssetBundleLoadFromCacheAsyncOperation;
class Object;

// Streams a downloaded archive into a bundle load instead of keeping the bytes: into a bundle-cache
// entry, or into memory when nothing is cached. A matching cache entry makes the transfer needless.
// The transport feeds and completes it on its threads; the bundle is made on the main thread when
// asked for.
class DownloadHandlerAssetBundle : public DownloadHandler
{
public:
    enum State : int32_t
    {
        kStateFailed = -1,
        kStateCreated = 0,
        kStateReceiving = 1,
        // The archive is complete and open; the main thread may make the bundle.
        kStateReady = 2,
        kStateObtained = 3,
    };

    DownloadHandlerAssetBundle(const core::string& url, const core::string& name, const Hash128& hash, uint32_t crc);
    static DownloadHandlerAssetBundle* Create(ScriptingObjectPtr managed, const core::string& url,
                                              const core::string& name, const Hash128& hash, uint32_t crc);

    uint64_t ReceiveData(const void* bytes, uint64_t length) override;
    void ReceiveContentLength(uint64_t) override {}
    void CompleteContent() override;
    const uint8_t* GetData() const override { return nullptr; }
    uint64_t GetCapacity() const override;
    uint64_t GetDataSize() const override { return GetCapacity(); }
    float GetProgress() const override;
    uint32_t OnStart() override;
    void OnAbort() override;
    bool IsComplete() const override;
    uint32_t GetCompletionError() const override;

    // Main thread. The first call after the download makes the bundle; later calls answer it again,
    // null after a failure.
    Object* GetAssetBundle();

    State GetState() const { return static_cast<State>(m_State.load(std::memory_order_acquire)); }

protected:
    ~DownloadHandlerAssetBundle() override;

private:
    // Both of the operation's references go: the pending work's through Cancel, then ours.
    void ReleaseOperation();
    void CancelOperation();
    void Fail(const char* format);

    AssetBundleLoadFromCacheAsyncOperation* m_Operation;
    Object* m_AssetBundle;
    // The transport's threads publish state 2 last; the main thread acts only on it.
    std::atomic<int32_t> m_State;
};
