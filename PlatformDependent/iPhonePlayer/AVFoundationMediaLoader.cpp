/*
 * Opens a clip from a URL or a file and takes it through asset, player item, player and video
 * output until frames can be fetched. Open starts loading the asset's keys, Prepare builds item
 * and player, TracksReady reads the video track, and ConfigureOutput attaches the output and
 * reports ready. The end of the load and the output's setup pass through the loader's update
 * queue, which runs its blocks when it is flushed. Observers hold the loader weakly, and Close
 * detaches them before it lets go of the objects they watch.
 */
#include "PlatformDependent/iPhonePlayer/AVFoundationMediaLoader.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaAudioMix.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/MediaComposition.h"
#include "Platform/Media/MediaNotifications.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerItem.h"
#include "Platform/Media/MediaPlayerItemVideoOutput.h"
#include "Platform/Media/MediaProcessingTap.h"
#include "Platform/Media/MediaResourceLoader.h"
#include "Platform/PixelBuffers/PixelBuffer.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "PlatformDependent/iPhonePlayer/VideoAudioOutput.h"
#include "PlatformDependent/iPhonePlayer/VideoAudioTracks.h"
#include "PlatformDependent/iPhonePlayer/VideoDataFileProvider.h"
#include "PlatformDependent/iPhonePlayer/VideoResourceLoaderDelegate.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"

namespace
{
// Stands for "no pixel buffer yet", earlier than any clock reading. Play puts the current time in
// its place.
constexpr double kDistantPast = -1.0e300;

std::string Printf(const char* format, ...)
{
    // vsnprintf stops at the buffer's end, so a result holds at most 2047 characters.
    va_list args;
    va_start(args, format);
    char buffer[2048];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return buffer;
}

// The nearer power of two (a tie takes the larger), within [128 KiB, 16 MiB].
uint64_t ReadChunkSize(float dataRate, double frameRate)
{
    // This is the data rate's share of one frame. A frame rate of zero gives 0, which ends up at
    // the lower bound of 131072.
    const uint32_t b = frameRate > 0.0 ? uint32_t(dataRate / frameRate) : 0u;
    uint64_t p = 1;
    while (p < b)
        p <<= 1;
    // p is now the first power of two not below b. With b = 300000, p is 524288; 262144 is only
    // 37856 away against 224288, so the smaller one is taken.
    uint64_t chunk = p;
    if (p >= 2 && int64_t(b) - int64_t(p / 2) < int64_t(p) - int64_t(b))
        chunk = p / 2;
    if (chunk < 131072)
        chunk = 131072;
    if (chunk > 16777216)
        chunk = 16777216;
    return chunk;
}

// Takes letters only before the "://", so a scheme with a digit, '+', '-' or '.' in it doesn't
// count.
bool StartsWithScheme(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
        ++i;
    return i > 0 && text.compare(i, 3, "://") == 0;
}
} // namespace

// The record points into message, which has to live until PostLogRecord returns. File and line are
// those of this function, whoever the caller is.
void AVFoundationMediaLoader::PostLog(const std::string& message, int32_t mode)
{
    LogRecord record;
    record.message = message.c_str();
    record.file = __FILE__;
    record.line = __LINE__;
    record.mode = mode;
    PostLogRecord(record);
}

// The asset and item as the audio output sees them. The asset's audio tracks are taken when the
// output is configured, so that the mix's parameters can name them.
class AVFoundationMediaLoader::AudioTracks : public VideoAudioTracks
{
public:
    explicit AudioTracks(AVFoundationMediaLoader& loader) : m_Loader(loader) {}

    // Takes a fresh snapshot of the asset's audio tracks, or an empty one without an asset. The
    // indices of the other methods refer to this snapshot, and pointers from GetAudioTrack hold
    // only until the next Refresh.
    void Refresh()
    {
        m_Tracks = m_Loader.m_Asset != nullptr ? m_Loader.m_Asset->GetTracks(MediaAssetTrack::kAudio)
                                                : std::vector<MediaAssetTrack>();
    }
    size_t GetAudioTrackCount() const override { return m_Tracks.size(); }
    const MediaAssetTrack* GetAudioTrack(size_t index) const override
    {
        return index < m_Tracks.size() ? &m_Tracks[index] : nullptr;
    }
    // Playability is known for the asset as a whole, so every track in range gets the same answer.
    bool IsAudioTrackPlayable(size_t index) const override
    {
        return index < m_Tracks.size() && m_Loader.m_Asset != nullptr && m_Loader.m_Asset->IsPlayable();
    }
    // The raw clip's PCM is its own richest format.
    MediaAudioStreamFormat GetAudioTrackFormat(size_t index) const override
    {
        MediaAudioStreamFormat format;
        if (index < m_Tracks.size())
        {
            format.sampleRate = m_Tracks[index].sampleRate;
            format.channelsPerFrame = m_Tracks[index].channels;
        }
        return format;
    }
    // The index counts audio tracks of the asset, while the item's list holds other types as well.
    // The track ID links the two: audio track 0 may be the item's track 1. Without an item or a
    // match nothing changes.
    void SetItemAudioTrackEnabled(size_t index, bool enabled) override
    {
        if (index >= m_Tracks.size() || m_Loader.m_PlayerItem == nullptr)
            return;
        const std::vector<MediaPlayerItem::Track> tracks = m_Loader.m_PlayerItem->GetTracks();
        for (size_t i = 0; i < tracks.size(); ++i)
            if (tracks[i].assetTrack.type == MediaAssetTrack::kAudio && tracks[i].assetTrack.trackID == m_Tracks[index].trackID)
            {
                m_Loader.m_PlayerItem->SetTrackEnabled(i, enabled);
                return;
            }
    }
    std::shared_ptr<MediaAudioMix> GetItemAudioMix() const override
    {
        return m_Loader.m_PlayerItem != nullptr ? m_Loader.m_PlayerItem->GetAudioMix() : nullptr;
    }
    void SetItemAudioMix(std::shared_ptr<MediaAudioMix> mix) override
    {
        if (m_Loader.m_PlayerItem != nullptr)
            m_Loader.m_PlayerItem->SetAudioMix(std::move(mix));
    }

private:
    // A plain reference is enough, since the loader owns this object.
    AVFoundationMediaLoader& m_Loader;
    std::vector<MediaAssetTrack> m_Tracks;
};

namespace
{
// Guards the list only, not the loaders in it. The entries are weak, so being listed doesn't keep
// a loader alive.
std::mutex s_LoadersMutex;
std::vector<std::weak_ptr<AVFoundationMediaLoader>> s_Loaders;
} // namespace

// Loaders have to be owned by a shared_ptr, because Open and Prepare call shared_from_this. Each
// call also drops the entries of loaders that are gone, which keeps the list from growing without
// end.
std::shared_ptr<AVFoundationMediaLoader> AVFoundationMediaLoader::Create(void* playerPriv, bool hasSplitAlpha)
{
    std::shared_ptr<AVFoundationMediaLoader> loader(new AVFoundationMediaLoader(playerPriv, hasSplitAlpha));
    std::lock_guard<std::mutex> lock(s_LoadersMutex);
    s_Loaders.erase(std::remove_if(s_Loaders.begin(), s_Loaders.end(),
                                   [](const std::weak_ptr<AVFoundationMediaLoader>& l) { return l.expired(); }),
                    s_Loaders.end());
    s_Loaders.push_back(loader);
    return loader;
}

void AVFoundationMediaLoader::FlushAllUpdateQueues()
{
    // The strong references are collected under the mutex and used after it is released. A block
    // can then call Create without a deadlock, and no loader is destroyed in the middle of its own
    // flush.
    std::vector<std::shared_ptr<AVFoundationMediaLoader>> live;
    {
        std::lock_guard<std::mutex> lock(s_LoadersMutex);
        for (const std::weak_ptr<AVFoundationMediaLoader>& weak : s_Loaders)
            if (std::shared_ptr<AVFoundationMediaLoader> loader = weak.lock())
                live.push_back(loader);
    }
    for (const std::shared_ptr<AVFoundationMediaLoader>& loader : live)
        loader->UpdateQueueFlush();
}

// AudioTracks only stores the reference here, so handing it a loader still under construction does
// no harm. The audio output is built on *m_AudioTracks, so m_AudioTracks must stay declared ahead
// of m_AudioOutput.
AVFoundationMediaLoader::AVFoundationMediaLoader(void* playerPriv, bool hasSplitAlpha)
    : m_AudioTracks(new AudioTracks(*this)), m_AudioOutput(new VideoAudioOutput(*m_AudioTracks)),
      m_HasSplitAlpha(hasSplitAlpha), m_LastProducedPixelBufferTime(kDistantPast), m_PlayerPriv(playerPriv)
{
}

AVFoundationMediaLoader::~AVFoundationMediaLoader()
{
    Close();
}

bool AVFoundationMediaLoader::SchemeSupported(const std::string& scheme)
{
    return IsVideoResourceScheme(scheme);
}

// The answer decides three things: whether the duration is loaded up front, whether OpenWithURL
// turns its text into a file path, and whether a lack of new frames is reported as a streaming
// problem.
bool AVFoundationMediaLoader::IsNetworkURL(const MediaURL& url)
{
    return url.GetScheme() == "http" || url.GetScheme() == "https";
}

// True means only that loading has begun; a later failure comes through the error callback. An
// open loader refuses and keeps its clip. The count of failed attempts is left alone, because
// Prepare calls this again for its retries.
bool AVFoundationMediaLoader::Open(const MediaURL& url)
{
    if (m_Asset != nullptr)
        return false;
    std::shared_ptr<MediaURLAsset> asset = MediaURLAsset::Create(url);
    if (asset == nullptr)
        return false;
    m_Asset = asset;
    // The delegate has to be in place before the load below starts, since a clip opened by
    // OpenWithFile is read through it.
    if (m_ResourceLoaderDelegate != nullptr)
        asset->GetResourceLoader().SetDelegate(m_ResourceLoaderDelegate.get());
    m_PlayerReady = m_PlayerItemReady = m_AssetTracksReady = false;
    m_ReadChunkSize = 0;
    m_TrackWidth = m_TrackHeight = 0.0;
    m_Duration = 0.0;
    m_FrameRate = 0.0;
    m_SourceHasAlpha = false;
    m_Initialized = true;
    std::vector<std::string> keys = {"tracks", "playable"};
    // Prepare fails the clip if any listed key isn't loaded. Leaving the duration out for network
    // URLs means that a missing one doesn't fail them there.
    if (!IsNetworkURL(url))
        keys.push_back("duration");
    std::weak_ptr<AVFoundationMediaLoader> weak = shared_from_this();
    // The completion handler does no work itself but queues Prepare for the next flush. It holds
    // the loader weakly, so a load under way doesn't keep a dropped loader alive; the queued block
    // holds it strongly until it has run or is cleared.
    asset->LoadValuesAsynchronously(keys, [weak, asset, keys] {
        if (std::shared_ptr<AVFoundationMediaLoader> self = weak.lock())
            self->UpdateQueueAdd([self, asset, keys] { self->Prepare(asset, keys); });
    });
    return true;
}

// Accepts a URL or a plain file path. Every failure goes through Close, so a call made while a
// clip is open fails and closes that clip too, callbacks included.
bool AVFoundationMediaLoader::OpenWithURL(const core::string& urlText)
{
    bool ok = false;
    if (!urlText.empty())
    {
        std::string text(urlText.c_str());
        if (text.find('\\') != std::string::npos)
        {
            PostLog(Printf("URL passed to VideoPlayer contains '\\' which is explicitly forbidden by RFC 2396. They "
                           "were changed to '/'.\n%s\n",
                           urlText.c_str()),
                    kLogModeScriptingWarning);
            for (char& c : text)
                if (c == '\\')
                    c = '/';
        }
        // The text with its slashes corrected serves network URLs and the validity check; for the
        // rest the path is worked out anew below.
        MediaURL url = MediaURL::WithString(text);
        if (url.IsValid() && !IsNetworkURL(url))
        {
            // The path comes from the text as passed, backslashes and all.
            const std::string passed(urlText.c_str());
            std::string path;
            if (passed.size() >= 7 && strncasecmp(passed.c_str(), "file://", 7) == 0)
                path = ToAbsolutePath(passed.c_str() + 7).c_str();
            else if (StartsWithScheme(passed))
                path = passed;
            else
                path = ToAbsolutePath(passed.c_str()).c_str();
            url = MediaURL::FileURLWithPath(path);
        }
        ok = url.IsValid() && Open(url);
    }
    if (!ok)
    {
        Close();
        // Close sets the status to 0, so the failure has to be written after it.
        m_Status = 2;
    }
    return ok;
}

// Plays part of a file through the loader's own URL scheme: the provider reads the bytes and the
// delegate answers the asset's requests from it. A provider left from an earlier open makes the
// call fail, and the failure closes the loader.
bool AVFoundationMediaLoader::OpenWithFile(const core::string& path, uint64_t offset, uint64_t size)
{
    bool ok = false;
    if (m_DataProvider == nullptr && !path.empty())
    {
        m_DataProvider = VZ_NEW(VideoDataFileProvider, kMemVideo)();
        if (m_DataProvider->Init(path.c_str(), offset, size))
        {
            // Created before Open, which attaches it to the new asset. It refers to the provider,
            // so the provider must outlive it.
            m_ResourceLoaderDelegate.reset(new VideoResourceLoaderDelegate(*m_DataProvider, m_DataProviderLock));
            std::string escaped;
            for (unsigned char c : std::string(path.c_str()))
            {
                // Any other byte becomes %XX, so "/a b.mp4" turns into "/a%20b.mp4". With '?', '#'
                // and '%' escaped as well, the whole path stays the URL's path.
                if (std::isalnum(c) || std::strchr("/-_.~!$&'()*+,;=:@", c) != nullptr)
                    escaped += char(c);
                else
                    escaped += Printf("%%%02X", c);
            }
            ok = Open(MediaURL::WithString(Printf("%s://%s", kVideoResourceScheme, escaped.c_str())));
        }
    }
    if (!ok)
    {
        Close();
        m_Status = 2;
    }
    return ok;
}

void AVFoundationMediaLoader::Prepare(const std::shared_ptr<MediaURLAsset>& asset, const std::vector<std::string>& keys)
{
    // The load may finish after a Close or for an asset that a retry has replaced; such a late
    // result is dropped.
    if (asset != m_Asset)
        return;
    const std::string urlText = asset->GetURL().GetAbsoluteString();
    for (const std::string& key : keys)
    {
        if (asset->StatusOfValueForKey(key, nullptr) == kMediaKeyValueStatusLoaded)
            continue;
        // Failed tracks get up to four new attempts, each with a new asset; the fifth failure in a
        // row is reported. Another key that isn't loaded fails the clip at once.
        if (key == "tracks" && ++m_FailedLoadTracksAttempts <= 4)
        {
            const MediaURL url = asset->GetURL();
            // Open refuses while an asset is set, so the old one goes first.
            m_Asset.reset();
            if (Open(url))
                return;
        }
        m_Status = 2;
        ReportError(Printf("Player failed to load \"%s\"", urlText.c_str()));
        return;
    }
    m_FailedLoadTracksAttempts = 0;
    if (!asset->IsPlayable())
        PostLog("Video unsupported by hardware: may not play smoothly or play at all.", kLogModeScriptingWarning);
    // A playable asset is wrapped in a composition, whose time scale can be changed later; one
    // that isn't playable goes into the item as it is, and m_Composition stays null.
    if (asset->IsPlayable())
    {
        m_Composition = MediaComposition::Create();
        const MediaTime duration = asset->GetDuration();
        m_Composition->InsertTimeRange(MediaTimeRangeMake(MediaTimeZero(), duration), asset, MediaTimeZero(), nullptr);
        // The whole clip is squeezed into half its length: 10 seconds take up 5 until TracksReady
        // stretches them to 10 again.
        m_Composition->ScaleTimeRange(MediaTimeRangeMake(MediaTimeZero(), m_Composition->GetDuration()),
                                      MediaTimeDividedBy(duration, 2));
        m_PlayerItem = MediaPlayerItem::Create(m_Composition);
        if (m_PlayerItem != nullptr)
            m_PlayerItem->SetAudioTimePitchAlgorithm(kMediaPitchAlgorithmTimeDomain);
    }
    else
    {
        m_CompositionRateMultiplier = 1;
        m_PlayerItem = MediaPlayerItem::Create(asset);
    }
    if (m_PlayerItem == nullptr)
    {
        ReportError(Printf("Player failed to create playback item for [%s]", urlText.c_str()));
        return;
    }
    std::weak_ptr<AVFoundationMediaLoader> weak = shared_from_this();
    m_ItemStatusObserver = m_PlayerItem->AddStatusObserver(
        [weak](int32_t status) {
            if (std::shared_ptr<AVFoundationMediaLoader> self = weak.lock())
                self->ItemStatusChanged(status);
        },
        true);
    // Kept only for comparison, never dereferenced. Notifications reach every observer of the
    // name, so those about other players' items are sorted out by this address.
    const void* item = m_PlayerItem.get();
    NotificationCenter& center = NotificationCenter::GetDefault();
    // Registered under this as the observer, so that one RemoveObserver call in Close ends all
    // four subscriptions.
    center.AddObserver(this, kMediaItemDidPlayToEndTimeNotification, [weak, item](const Notification& n) {
        std::shared_ptr<AVFoundationMediaLoader> self = weak.lock();
        if (self != nullptr && n.object == item)
            self->PlayerReachedEnd();
    });
    center.AddObserver(this, kMediaItemFailedToPlayToEndTimeNotification, [weak, item](const Notification& n) {
        std::shared_ptr<AVFoundationMediaLoader> self = weak.lock();
        if (self == nullptr || n.object != item)
            return;
        std::string description;
        auto it = n.userInfo.find(kMediaItemFailedToPlayToEndTimeErrorKey);
        // The type is checked first because any_cast throws on a mismatch. Without a usable text
        // the description stays empty.
        if (it != n.userInfo.end() && it->second.type() == typeid(std::string))
            description = std::any_cast<std::string>(it->second);
        self->PlayerItemFailedToPlayToEndTime(description);
    });
    center.AddObserver(this, kMediaItemPlaybackStalledNotification, [weak, item](const Notification& n) {
        std::shared_ptr<AVFoundationMediaLoader> self = weak.lock();
        if (self != nullptr && n.object == item)
            self->HandleStallNotification();
    });
    center.AddObserver(this, kMediaAudioSessionRouteChangeNotification, [weak](const Notification& n) {
        std::shared_ptr<AVFoundationMediaLoader> self = weak.lock();
        if (self == nullptr)
            return;
        auto it = n.userInfo.find(kMediaAudioSessionRouteChangeReasonKey);
        if (it != n.userInfo.end() && it->second.type() == typeid(int32_t))
            self->HandleAudioHardwareRouteChanged(std::any_cast<int32_t>(it->second));
    });
    m_ObservingNotifications = true;
    m_Player = MediaPlayer::Create(m_PlayerItem);
    if (m_Player == nullptr)
    {
        ReportError(Printf("Player failed to initialize with [%s]", urlText.c_str()));
        return;
    }
    // The observer is in place before ReplaceCurrentItem below, so the change to this item can't
    // be missed.
    m_CurrentItemObserver = m_Player->AddCurrentItemObserver(
        [weak](bool hasItem) {
            if (std::shared_ptr<AVFoundationMediaLoader> self = weak.lock())
                self->CurrentItemChanged(hasItem);
        },
        true);
    m_Player->ReplaceCurrentItem(m_PlayerItem);
}

// Being ready takes two things that may come in either order: the tracks, read here, and the
// current item, noted by CurrentItemChanged. Whichever call completes the pair queues
// ConfigureOutput; wasReady keeps later calls from queuing it again.
void AVFoundationMediaLoader::ItemStatusChanged(int32_t status)
{
    const bool wasReady = m_PlayerItemReady && m_AssetTracksReady;
    if (status == kMediaPlayerItemStatusFailed)
        ReportError(Printf("Error decoding %s\n%s", m_Asset->GetURL().GetAbsoluteString().c_str(),
                           m_PlayerItem->GetError().c_str()));
    else if (status == kMediaPlayerItemStatusReadyToPlay && !m_AssetTracksReady)
        TracksReady();
    // The block can hold a bare this because it lives in this loader's own queue.
    if (m_PlayerItemReady && m_AssetTracksReady && !wasReady)
        UpdateQueueAdd([this] { ConfigureOutput(); });
}

void AVFoundationMediaLoader::CurrentItemChanged(bool hasItem)
{
    const bool wasReady = m_PlayerItemReady && m_AssetTracksReady;
    // The flag is only ever set here, so a change to no item doesn't take it back; Open and Close
    // clear it.
    if (hasItem)
        m_PlayerItemReady = true;
    if (m_PlayerItemReady && m_AssetTracksReady && !wasReady)
        UpdateQueueAdd([this] { ConfigureOutput(); });
}

// Takes size, length and frame rate from the first video track. Without one it reports an error
// and leaves m_AssetTracksReady false, so the output is never configured and the loader doesn't
// become ready.
void AVFoundationMediaLoader::TracksReady()
{
    const std::vector<MediaAssetTrack> video = m_Asset->GetTracks(MediaAssetTrack::kVideo);
    if (video.empty())
    {
        ReportError(Printf("No video tracks found in %s", m_Asset->GetURL().GetAbsoluteString().c_str()));
        return;
    }
    const MediaAssetTrack& track = video.front();
    m_TrackWidth = track.naturalSize.width;
    m_TrackHeight = track.naturalSize.height;
    m_TimeScale = track.naturalTimeScale;
    m_Duration = MediaTimeGetSeconds(track.timeRange.duration);
    m_FrameRate = track.nominalFrameRate;
    m_SourceHasAlpha = track.hasFormatDescription && track.mediaSubtype == PixelBuffer::kPixelFormat32BGRA;
    m_ReadChunkSize = ReadChunkSize(track.estimatedDataRate, m_FrameRate);
    // Only clips opened by OpenWithFile have a delegate; for the others the size is just kept.
    if (m_ResourceLoaderDelegate != nullptr)
        m_ResourceLoaderDelegate->SetReadChunkSize(m_ReadChunkSize);
    m_AssetTracksReady = true;
    m_CompositionRateMultiplier = 1;
    // Undoes the halving from Prepare: the composition gets the asset's full duration again, so
    // its times match the clip's one to one.
    if (m_Composition != nullptr)
        m_Composition->ScaleTimeRange(MediaTimeRangeMake(MediaTimeZero(), m_Composition->GetDuration()),
                                      MediaTimeDividedBy(m_Asset->GetDuration(), 1));
    m_PlayerItem->SetAudioTimePitchAlgorithm(kMediaPitchAlgorithmVarispeed);
    // The time-domain algorithm is the one that stays. An item made straight from the asset, which
    // Prepare left alone, gets it here.
    m_PlayerItem->SetAudioTimePitchAlgorithm(kMediaPitchAlgorithmTimeDomain);
}

void AVFoundationMediaLoader::ConfigureOutput()
{
    // The block may run after a Close, when the item is gone, or a second time, when the output
    // exists; both do nothing.
    if (m_VideoOutput != nullptr || m_PlayerItem == nullptr)
        return;
    PixelBuffer::Attributes attributes;
    attributes.openGLESCompatible = attributes.metalCompatible = attributes.ioSurface = true;
    m_VideoOutput = MediaPlayerItemVideoOutput::Create(PixelBuffer::kPixelFormat32BGRA, attributes);
    if (m_VideoOutput == nullptr)
    {
        ReportError("Player failed to create video output.");
        return;
    }
    m_PlayerItem->AddOutput(m_VideoOutput);
    // The audio output looks tracks up through this snapshot, so it must be fresh before
    // ConfigureAudioOutput.
    m_AudioTracks->Refresh();
    // A track that cannot be configured leaves the rest to the platform player; playback goes on.
    if (m_TrackAudioTable != nullptr)
        m_AudioOutput->ConfigureAudioOutput(*m_TrackAudioTable);
    bool videoEnabled = false;
    const std::vector<MediaPlayerItem::Track> tracks = m_PlayerItem->GetTracks();
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].assetTrack.type == MediaAssetTrack::kVideo)
        {
            // Only the first video track stays enabled, the one whose size and frame rate
            // TracksReady took; further ones are switched off.
            m_PlayerItem->SetTrackEnabled(i, !videoEnabled);
            videoEnabled = true;
        }
    // Set before the callback, so that a Play from inside it starts at once instead of being put
    // off.
    m_PlayerReady = true;
    if (m_ReadyCallback != nullptr)
        m_ReadyCallback(m_ReadyCallbackTarget);
    // State 0 is a Play that came too early and is made good now. If the callback has already
    // played, paused or closed, the state is 1 or 2 and nothing more happens.
    if (m_PlayState == 0)
        Play();
}

bool AVFoundationMediaLoader::IsReady() const
{
    return m_Player != nullptr && m_PlayerReady;
}

// Before the loader is ready the wish is only noted as state 0, and ConfigureOutput carries it
// out.
void AVFoundationMediaLoader::Play()
{
    if (IsReady())
    {
        SetEffectivePlayerRate(m_PlaybackRate);
        m_PlayState = 1;
        // The wait for a frame counts from here, so time spent paused isn't taken for a streaming
        // problem.
        m_LastProducedPixelBufferTime = MediaClock::Get().Now();
    }
    else
    {
        m_PlayState = 0;
    }
}

void AVFoundationMediaLoader::Pause()
{
    if (m_Player != nullptr)
        m_Player->Pause();
    // Also set without a player, which cancels a Play still waiting for readiness.
    m_PlayState = 2;
}

uint16_t AVFoundationMediaLoader::GetAudioTrackCount() const
{
    return m_AudioOutput->GetAudioTrackCount();
}

void AVFoundationMediaLoader::SetDirectAudioVolume(float volume, uint64_t track)
{
    m_AudioOutput->SetDirectAudioVolume(volume, track);
}

float AVFoundationMediaLoader::GetDirectAudioVolume(uint64_t track) const
{
    return m_AudioOutput->GetDirectAudioVolume(track);
}

void AVFoundationMediaLoader::SetDirectAudioMute(bool mute, uint64_t track)
{
    m_AudioOutput->SetDirectAudioMute(mute, track);
}

bool AVFoundationMediaLoader::GetDirectAudioMute(uint64_t track) const
{
    return m_AudioOutput->GetDirectAudioMute(track);
}

// A split-alpha clip reports half its track width: 1920 becomes 960. Before the tracks are read
// the result is 0.
uint32_t AVFoundationMediaLoader::GetWidth() const
{
    const uint32_t width = uint32_t(m_TrackWidth);
    return m_HasSplitAlpha ? width >> 1 : width;
}

// Split alpha gives 1 from the start. Otherwise 1 needs a source track in 32BGRA, which is known
// only once TracksReady has run.
int32_t AVFoundationMediaLoader::GetPixelFormat() const
{
    if (m_HasSplitAlpha)
        return 1;
    return m_AssetTracksReady && m_SourceHasAlpha ? 1 : 0;
}

// The track number counts the asset's audio tracks in their order. With no asset or a number out
// of range the text is empty; the two getters below answer 0.
core::string AVFoundationMediaLoader::GetAudioLanguageCode(uint64_t track) const
{
    const std::vector<MediaAssetTrack> audio =
        m_Asset != nullptr ? m_Asset->GetTracks(MediaAssetTrack::kAudio) : std::vector<MediaAssetTrack>();
    return track < audio.size() ? core::string(audio[track].languageCode.c_str()) : core::string("");
}

uint16_t AVFoundationMediaLoader::GetAudioChannelCount(uint64_t track) const
{
    const std::vector<MediaAssetTrack> audio =
        m_Asset != nullptr ? m_Asset->GetTracks(MediaAssetTrack::kAudio) : std::vector<MediaAssetTrack>();
    return track < audio.size() ? uint16_t(audio[track].channels) : 0;
}

uint32_t AVFoundationMediaLoader::GetAudioSampleRate(uint64_t track) const
{
    const std::vector<MediaAssetTrack> audio =
        m_Asset != nullptr ? m_Asset->GetTracks(MediaAssetTrack::kAudio) : std::vector<MediaAssetTrack>();
    return track < audio.size() ? audio[track].sampleRate : 0;
}

// Close clears this callback and the others, so they have to be set again before the loader is
// used for another clip.
void AVFoundationMediaLoader::SetErrorCallback(ErrorCallback callback, void* target)
{
    m_ErrorCallback = callback;
    m_ErrorCallbackTarget = target;
}

void AVFoundationMediaLoader::SetReadyCallback(Callback callback, void* target)
{
    m_ReadyCallback = callback;
    m_ReadyCallbackTarget = target;
}

void AVFoundationMediaLoader::SetReachedEndCallback(Callback callback, void* target)
{
    m_ReachedEndCallback = callback;
    m_ReachedEndCallbackTarget = target;
}

// On the main thread the callback runs inside this call and may change the loader before it
// returns. From other threads it waits for the next flush.
void AVFoundationMediaLoader::ReportError(const std::string& message)
{
    if (CurrentThreadIsMainThread())
    {
        if (m_ErrorCallback != nullptr)
            m_ErrorCallback(m_ErrorCallbackTarget, core::string(message.c_str()));
        return;
    }
    // The callback is looked up when the block runs.
    UpdateQueueAdd([this, message] {
        if (m_ErrorCallback != nullptr)
            m_ErrorCallback(m_ErrorCallbackTarget, core::string(message.c_str()));
    });
}

void AVFoundationMediaLoader::PlayerItemFailedToPlayToEndTime(const std::string& description)
{
    ReportError(Printf("Player failed to play to end \"%s\"\n%s", m_Asset->GetURL().GetAbsoluteString().c_str(),
                       description.c_str()));
}

void AVFoundationMediaLoader::UpdateQueueAdd(Block block)
{
    m_UpdateQueueLock.WriteLock();
    // Checked under the lock; a terminated loader drops the block without a word to the caller.
    if (!IsTerminated())
        m_UpdateQueue.push_back(std::move(block));
    m_UpdateQueueLock.WriteUnlock();
}

// Runs the blocks queued so far, outside the lock, so they can queue more; those wait for the next
// flush. The vectors are swapped rather than copied, which lets their storage be used again.
void AVFoundationMediaLoader::UpdateQueueFlush()
{
    // One spare for every loader: flushes happen on the owner's thread only.
    static std::vector<Block> s_Spare;
    m_UpdateQueueLock.WriteLock();
    s_Spare.swap(m_UpdateQueue);
    m_UpdateQueueLock.WriteUnlock();
    // The blocks move to a local vector, so a flush started from inside a block finds s_Spare
    // empty and can't disturb this loop.
    std::vector<Block> blocks;
    blocks.swap(s_Spare);
    for (Block& block : blocks)
        if (!IsTerminated())
            block();
    blocks.clear();
    if (s_Spare.empty())
        s_Spare.swap(blocks);
}

// Returns the new frame for the time, or null when there is none. The time is changed in place to
// the composition's scale, so the caller gets back the value that was looked up.
PixelBuffer* AVFoundationMediaLoader::CopyPixelBufferForItemTime(MediaTime& time)
{
    time = MediaTimeDividedBy(time, m_CompositionRateMultiplier);
    const double now = MediaClock::Get().Now();
    if (m_VideoOutput != nullptr && m_VideoOutput->HasNewPixelBufferForItemTime(time))
    {
        if (PixelBuffer* buffer = m_VideoOutput->CopyPixelBufferForItemTime(time, nullptr))
        {
            m_LastProducedPixelBufferTime = now;
            m_HaveReportedConnectivityError = false;
            return buffer;
        }
    }
    // Only a network clip that is playing, with no seek pending, is held to the time limit, and
    // only once until a new frame arrives and clears the flag.
    if (!m_HaveReportedConnectivityError && m_PlayState == 1 && !m_PendingSeekTime.IsValid() && m_Asset != nullptr &&
        IsNetworkURL(m_Asset->GetURL()))
    {
        const double rate = m_Player != nullptr ? m_Player->GetRate() : 0.0;
        // Two frame intervals, but at least 5 seconds: 30 frames per second gives 5, one frame
        // every 4 seconds gives 8. A rate of 0 makes the limit infinite, so nothing is reported.
        const double limit = std::fmax(2.0 / (m_FrameRate * rate), 5.0);
        if (now - m_LastProducedPixelBufferTime > limit)
        {
            m_HaveReportedConnectivityError = true;
            ReportError(Printf("Player having difficulty streaming video \"%s\"",
                               m_Asset->GetURL().GetAbsoluteString().c_str()));
        }
    }
    return nullptr;
}

void AVFoundationMediaLoader::StopOutput()
{
    m_PlayerPriv.store(nullptr);
    m_UpdateQueueLock.WriteLock();
    // Queued blocks can hold the loader strongly; dropping them ends that hold as well as the
    // work.
    m_UpdateQueue.clear();
    m_UpdateQueueLock.WriteUnlock();
    m_AudioOutput->StopTaps();
}

// Returns the loader to its unopened state, and may be called on one that never opened or is
// already closed. Blocks still in the queue stay there; Prepare and ConfigureOutput notice that
// their asset or item is gone.
void AVFoundationMediaLoader::Close()
{
    if (m_Player != nullptr)
    {
        // Playback stops and the observers go first, so none of the steps below calls back into a
        // loader half taken down.
        m_Player->Pause();
        m_Player->RemoveCurrentItemObserver(m_CurrentItemObserver);
    }
    if (m_PlayerItem != nullptr)
        m_PlayerItem->RemoveStatusObserver(m_ItemStatusObserver);
    if (m_ObservingNotifications)
        NotificationCenter::GetDefault().RemoveObserver(this);
    m_ObservingNotifications = false;
    // Waits for the requests under way: they read through the provider.
    if (m_Asset != nullptr)
        m_Asset->GetResourceLoader().SetDelegate(nullptr);
    // The output is taken off while the item and the output both still exist; the resets below
    // drop them.
    if (m_PlayerItem != nullptr && m_VideoOutput != nullptr)
        m_PlayerItem->RemoveOutput(m_VideoOutput);
    if (m_Player != nullptr)
        m_Player->ReplaceCurrentItem(nullptr);
    m_AudioOutput->ReleaseTaps();
    m_VideoOutput.reset();
    m_Asset.reset();
    m_PlayerItem.reset();
    m_Composition.reset();
    m_CompositionRateMultiplier = 0;
    m_PendingSeekTime = MediaTimeInvalid();
    m_ChangingCompositionRateMultiplier = false;
    m_Player.reset();
    // The delegate holds a reference to the provider, so it is destroyed before the provider is
    // deleted.
    m_ResourceLoaderDelegate.reset();
    if (m_DataProvider != nullptr)
        VZ_DELETE(m_DataProvider, kMemVideo);
    m_DataProvider = nullptr;
    m_TrackWidth = m_TrackHeight = 0.0;
    m_Duration = 0.0;
    m_PlaybackRate = 1.0f;
    m_SourceHasAlpha = false;
    m_PlayerReady = m_PlayerItemReady = m_AssetTracksReady = false;
    m_FailedLoadTracksAttempts = 0;
    m_PlayState = 2;
    m_Status = 0;
    m_LastProducedPixelBufferTime = kDistantPast;
    m_HaveReportedConnectivityError = false;
    m_Looping = false;
    m_ErrorCallback = nullptr;
    m_ErrorCallbackTarget = nullptr;
    m_ReadyCallback = nullptr;
    m_ReadyCallbackTarget = nullptr;
    m_ReachedEndCallback = nullptr;
    m_ReachedEndCallbackTarget = nullptr;
    m_SeekCompletedCallback = nullptr;
    m_SeekCompletedCallbackTarget = nullptr;
    m_Initialized = false;
}
