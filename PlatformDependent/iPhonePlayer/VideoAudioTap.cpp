/*
 * Each callback finds its state through the tap's storage: init puts a TapClient there, prepare
 * sizes its sample buffer, process fills and queues that buffer, and finalize drops the provider
 * and the client. A running tap is steered by the stopped flag here and by the enabled flag in the
 * shared VideoTrackAudioTable. A seek noticed by one tap clears the buffered frames of the whole
 * table's providers.
 */
#include "PlatformDependent/iPhonePlayer/VideoAudioTap.h"
#include <algorithm>
#include <atomic>
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include "Platform/Media/MediaProcessingTap.h"
#include "PlatformDependent/iPhonePlayer/VideoTrackAudioTable.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
struct TapClient
{
    explicit TapClient(VideoTrackAudioTable* table) : owner(table), samples(kMemVideo) {}
    // Not owned: TapProcess calls into the table, so it must outlive the tap.
    VideoTrackAudioTable* owner;
    // Interleaved frames of the block being processed.
    dynamic_array<float> samples;
    uint16_t track = 0;
    // Written on the main thread, read on the audio thread.
    std::atomic<bool> stopped{false};
    // Counted reference taken in SetTrack and given back in TapFinalize; while null, samples are
    // dropped.
    AudioSampleProvider* provider = nullptr;
};

TapClient* Client(const MediaProcessingTap* tap)
{
    return static_cast<TapClient*>(tap->GetStorage());
}

void TapInit(MediaProcessingTap*, void* clientInfo, void** storageOut)
{
    *storageOut = VZ_NEW_ALIGNED(TapClient, kMemVideo, 8)(static_cast<VideoTrackAudioTable*>(clientInfo));
}

void TapFinalize(MediaProcessingTap* tap)
{
    TapClient* client = Client(tap);
    if (client->provider != nullptr)
        client->provider->Release();
    VZ_DELETE(client, kMemVideo);
}

void TapPrepare(MediaProcessingTap* tap, uint32_t maxFrames, const MediaAudioStreamFormat& format)
{
    // Sized here so that TapProcess need not allocate: 4096 frames of 2 channels give 8192 floats.
    Client(tap)->samples.resize_initialized(size_t(maxFrames) * format.channelsPerFrame);
}

bool IsUsableRange(const MediaTimeRange& range)
{
    return range.start.IsValid() && range.duration.IsValid() && range.duration.epoch == 0 && range.duration.value >= 0;
}

void TapProcess(MediaProcessingTap* tap, uint32_t frames, uint32_t, MediaAudioBufferList* buffers, uint32_t* framesOut,
                uint32_t*)
{
    *framesOut = 0;
    TapClient* client = Client(tap);
    MediaTimeRange range;
    uint32_t got = 0;
    if (tap->GetSourceAudio(frames, buffers, nullptr, &range, &got) != MediaProcessingTap::kNoError)
        return;
    const uint32_t channels = buffers->count;
    if (channels == 0)
        return;
    // Keeps the writes inside the prepared buffer: 8192 floats hold 4096 frames of 2 channels, but
    // only 2048 if the block arrives with 4.
    got = std::min<uint32_t>(got, static_cast<uint32_t>(client->samples.size() / channels));
    float* interleaved = client->samples.data();
    for (uint32_t k = 0; k < channels; ++k)
    {
        const float* plane = static_cast<const float*>(buffers->buffers[k].data);
        if (plane == nullptr)
            continue;
        // In stereo, frame 3 of channel 1 lands at 3 * 2 + 1 = 7.
        for (uint32_t j = 0; j < got; ++j)
            interleaved[size_t(j) * channels + k] = plane[j];
    }
    // The platform player plays nothing of a tapped track.
    for (uint32_t k = 0; k < channels; ++k)
        buffers->buffers[k].byteSize = 0;

    // Tested only after the buffers are emptied, so that a stopped or disabled track stays silent
    // too.
    if (client->stopped.load(std::memory_order_relaxed) || !client->owner->IsTrackAudioEnabled(client->track))
        return;
    // An invalid range takes the same resync branch as an empty one.
    if (IsUsableRange(range) && range.duration.value != 0)
    {
        if (client->provider != nullptr)
            client->provider->QueueSampleFrames(interleaved, got);
    }
    else
    {
        // An empty range follows a seek: what the providers hold belongs before it.
        client->owner->ResyncTrackProviders();
    }
}
} // namespace

int32_t VideoAudioTap::Create(VideoTrackAudioTable* table, MediaProcessingTap** tapOut)
{
    MediaProcessingTapCallbacks callbacks;
    callbacks.version = 0;
    callbacks.clientInfo = table;
    callbacks.init = &TapInit;
    callbacks.finalize = &TapFinalize;
    callbacks.prepare = &TapPrepare;
    callbacks.process = &TapProcess;
    return MediaProcessingTap::Create(callbacks, MediaProcessingTap::kPostEffects, tapOut);
}

void VideoAudioTap::SetTrack(MediaProcessingTap* tap, uint16_t track, uint32_t providerId)
{
    TapClient* client = Client(tap);
    // Plain fields that TapProcess reads without a lock, so they must be set before the tap starts
    // processing.
    client->track = track;
    if (providerId != 0)
        AudioSampleProvider::Acquire(providerId, client->provider);
}

void VideoAudioTap::Stop(MediaProcessingTap* tap)
{
    // Relaxed is enough because the flag publishes no other data; a block already past the check
    // is still queued.
    Client(tap)->stopped.store(true, std::memory_order_relaxed);
}

bool VideoAudioTap::IsStopped(const MediaProcessingTap* tap)
{
    return Client(tap)->stopped.load(std::memory_order_relaxed);
}
