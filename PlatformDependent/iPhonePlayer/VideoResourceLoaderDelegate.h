#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include "Platform/Media/MediaResourceLoader.h"

class MediaResourceLoaderRequest;
class SimpleLock;
class VideoDataProvider;

// The private scheme under which the media loader opens a clip stored inside a larger file.
extern const char* const kVideoResourceScheme; // "rorovozoze"
bool IsVideoResourceScheme(const std::string& scheme);

// Serves the platform player's byte requests for such a clip from the loader's data provider, in
// pooled read buffers handed over without a copy. The loader owns it with the provider and the lock
// that serialises the provider's reads, and tells it the read chunk size once the tracks are known.
class VideoResourceLoaderDelegate : public MediaResourceLoaderDelegate
{
public:
    static constexpr uint64_t kUnsizedChunk = 4194304;
    static constexpr uint64_t kChunksPerCall = 8;
    static constexpr uint64_t kUnsizedCallLimit = 8388608;
    static constexpr int32_t kErrorReadFailed = -11829;

    VideoResourceLoaderDelegate(VideoDataProvider& provider, SimpleLock& providerLock)
        : m_Provider(provider), m_ProviderLock(providerLock)
    {
    }

    // 0 until the tracks are known: reads are then 4 MiB, at most two per call.
    void SetReadChunkSize(uint64_t size) { m_ReadChunkSize.store(size, std::memory_order_relaxed); }
    uint64_t GetReadChunkSize() const { return m_ReadChunkSize.load(std::memory_order_relaxed); }

    bool ShouldWaitForLoadingOfRequestedResource(MediaResourceLoader& loader,
                                                 const std::shared_ptr<MediaResourceLoaderRequest>& request) override;
    // A running request sees the cancellation itself.
    void DidCancelLoadingRequest(MediaResourceLoader&, const std::shared_ptr<MediaResourceLoaderRequest>&) override {}

    // One call's worth of the request: false when the scheme is not ours or a read came back empty
    // (the request then ends failed, with every buffer it took back in the pool).
    bool Serve(MediaResourceLoaderRequest& request);

private:
    VideoDataProvider& m_Provider;
    SimpleLock& m_ProviderLock;
    std::atomic<uint64_t> m_ReadChunkSize{0};
};
