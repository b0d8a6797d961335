/*
 * Keeps a playing item's audio moving in step with the player's time and passes it through the
 * processing taps. A repeating clock timer calls RenderAudio, which takes the item time that has
 * passed since its previous call, maps it to asset time and, for each enabled audio track, to
 * sample frames at that track's rate. The frames are read from the clip in blocks, split into one
 * plane per channel and given to the track's tap when the mix names one. The frames let through
 * are added up per track in m_DirectAudioFrames. Reading and tap callbacks run outside the
 * player's mutex, which is held only to take the time span and to add the counts.
 */
#include <algorithm>
#include <vector>
#include "Platform/Media/MediaAudioMix.h"
#include "Platform/Media/MediaAudioMixInputParameters.h"
#include "Platform/Media/MediaClipReader.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerItem.h"
#include "Platform/Media/MediaProcessingTap.h"

namespace
{
// The audio thread's period and the largest block one process call carries.
constexpr double kAudioPeriod = 0.02;
constexpr uint32_t kMaxAudioFrames = 4096;

// Negative times become frame 0, so the result can go to the reader as an unsigned index. At 44100
// Hz, 1.5 s gives frame 66150.
int64_t SampleFrameAt(const MediaTime& assetTime, uint32_t sampleRate)
{
    const int64_t frame = MediaTimeConvertScale(assetTime, int32_t(sampleRate)).value;
    return frame > 0 ? frame : 0;
}
} // namespace

// Touches m_Item and m_AudioTimer without locking, so the caller must already hold m_Mutex. It can
// be called again at any point: with no item it just stops the timer.
void MediaPlayer::StartAudioLocked()
{
    MediaClock& clock = MediaClock::Get();
    // The old timer goes first; otherwise a restart would leave two timers calling RenderAudio.
    if (m_AudioTimer != 0)
        clock.CancelTimer(m_AudioTimer);
    m_AudioTimer = 0;
    if (m_Item == nullptr)
        return;
    // The timer holds only a weak reference, so it doesn't keep the player alive; lock() keeps it
    // alive for the length of one call.
    std::weak_ptr<MediaPlayer> weak = m_Self;
    m_AudioTimer = clock.AddTimer(kAudioPeriod, kAudioPeriod, [weak] {
        if (std::shared_ptr<MediaPlayer> player = weak.lock())
            player->RenderAudio();
    });
}

void MediaPlayer::RenderAudio()
{
    std::shared_ptr<MediaPlayerItem> item;
    MediaTime from;
    MediaTime to;
    bool discontinuity;
    {
        // The end of this span is stored as the start of the next under one lock, so successive
        // spans meet without gap or overlap. The discontinuity flag is taken and cleared in the
        // same step, so one set later is left for the next call.
        std::lock_guard<std::mutex> lock(m_Mutex);
        item = m_Item;
        from = m_AudioTime;
        to = CurrentTimeLocked();
        discontinuity = m_AudioDiscontinuity;
        m_AudioTime = to;
        m_AudioDiscontinuity = false;
    }
    std::shared_ptr<MediaClipReader> clip = item != nullptr ? item->GetAsset()->GetClip() : nullptr;
    if (clip == nullptr)
        return;
    // The mix is held for the whole block, and with it every tap it names.
    const std::shared_ptr<MediaAudioMix> mix = item->GetAudioMix();
    const MediaTime assetFrom = item->ToAssetTime(from);
    const MediaTime assetTo = item->ToAssetTime(to);
    std::vector<float> interleaved;
    std::vector<float> planes;
    for (const MediaPlayerItem::Track& track : item->GetTracks())
    {
        const MediaAssetTrack& audio = track.assetTrack;
        if (audio.type != MediaAssetTrack::kAudio || !track.enabled || audio.channels == 0 || audio.sampleRate == 0)
            continue;
        const MediaAudioMixInputParameters* parameters = mix != nullptr ? mix->FindParameters(audio.trackID) : nullptr;
        MediaProcessingTap* tap = parameters != nullptr ? parameters->GetAudioTapProcessor() : nullptr;
        // A tap sees at most kMaxBuffers channels. The interleaved data keeps the track's full
        // channel count, so the code below uses audio.channels as its stride and channels for the
        // planes.
        const uint32_t channels = std::min(audio.channels, MediaAudioBufferList::kMaxBuffers);
        MediaAudioStreamFormat format;
        format.sampleRate = audio.sampleRate;
        format.channelsPerFrame = channels;
        if (tap != nullptr && !tap->IsPrepared())
            tap->Prepare(kMaxAudioFrames, format);
        int64_t first = SampleFrameAt(assetFrom, audio.sampleRate);
        const int64_t last = SampleFrameAt(assetTo, audio.sampleRate);
        MediaAudioBufferList buffers;
        buffers.count = channels;
        // At this point the list has its count but null data and zero sizes, so the tap learns the
        // new position and gets no samples.
        if (discontinuity && tap != nullptr)
        {
            // The first block after a seek carries an empty range.
            tap->Process(0, buffers, MediaTimeRangeMake(MediaTimeMake(first, int32_t(audio.sampleRate)), MediaTimeZero()));
        }
        uint64_t direct = 0;
        interleaved.resize(size_t(kMaxAudioFrames) * audio.channels);
        planes.resize(size_t(kMaxAudioFrames) * channels);
        // At 48000 Hz a 20 ms span is 960 frames and fits one block; a late timer that leaves
        // 10000 frames gives blocks of 4096, 4096 and 1808.
        while (first < last)
        {
            const uint64_t want = std::min<uint64_t>(uint64_t(last - first), kMaxAudioFrames);
            const uint32_t n = uint32_t(clip->ReadAudio(audio.clipTrackIndex, uint64_t(first), want, interleaved.data()));
            // A read of nothing ends the track's span; without this the loop would never advance.
            if (n == 0)
                break;
            for (uint32_t c = 0; c < channels; ++c)
            {
                // Planes lie kMaxAudioFrames apart whatever n is. In stereo, frame 3 of channel 1
                // comes from interleaved[7].
                float* plane = planes.data() + size_t(c) * kMaxAudioFrames;
                for (uint32_t j = 0; j < n; ++j)
                    plane[j] = interleaved[size_t(j) * audio.channels + c];
                buffers.buffers[c].channels = 1;
                buffers.buffers[c].byteSize = uint32_t(n * sizeof(float));
                buffers.buffers[c].data = plane;
            }
            const MediaTimeRange range = MediaTimeRangeMake(MediaTimeMake(first, int32_t(audio.sampleRate)),
                                                            MediaTimeMake(int64_t(n), int32_t(audio.sampleRate)));
            // Only what the tap reports is counted, while the position moves on by all n frames
            // read.
            direct += tap != nullptr ? tap->Process(n, buffers, range) : n;
            first += n;
        }
        if (direct != 0)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_DirectAudioFrames[audio.trackID] += direct;
        }
    }
}
