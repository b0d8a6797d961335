/*
 * Plays one video at a time, either into a view or as textures pulled frame by frame. Loading is
 * asynchronous: loadVideo starts it, prepareAsset builds the item and player on the main queue,
 * and two observers then report readiness, after which the play calls succeed. For textures a
 * separate reader decodes the samples while the player supplies the clock, and curFrameTexture
 * matches one to the other. Results and errors reach the owner through the delegate, and
 * unloadPlayer returns the object to a state from which it can load again.
 */
#include "Classes/Vuruz/VideoPlayer.h"
#include <cmath>
#include <cstdio>
#include "Classes/Vuruz/CVTextureCache.h"
#include "Platform/Media/MediaAssetReader.h"
#include "Platform/Media/MediaAudioMix.h"
#include "Platform/Media/MediaAudioMixInputParameters.h"
#include "Platform/Media/MediaNotifications.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerItem.h"
#include "Platform/PixelBuffers/PixelBuffer.h"
#include "Platform/UIKit/NotificationCenter.h"
#include "Platform/UIKit/RunLoop.h"

// m_Alive holds a pointer to this object, and the callbacks keep weak references to it. Once the
// player is destroyed their lock fails and they do nothing. A successful lock keeps only that
// pointer cell alive, not the player.
VideoPlayer::VideoPlayer()
    : m_Duration(MediaTimeZero()), m_CurTime(MediaTimeZero()), m_CurFrameTimestamp(MediaTimeZero()),
      m_LastFrameTimestamp(MediaTimeZero()), m_Alive(std::make_shared<VideoPlayer*>(this))
{
}

VideoPlayer::~VideoPlayer()
{
    unloadPlayer();
}

// Scales the video by the ratio of the two aspects and reports whether its size survives rounding
// up, so true means the aspects practically match. 1920x1080 on 1334x750 gives a ratio of about
// 0.9995, hence 1919.04 and 1079.46, which round up to 1920 and 1080: true. On 1024x768 the ratio
// is 1.333 and the width becomes 2560: false. Rounding up forgives only ratios slightly below 1.
// The heights must not be zero.
bool VideoPlayer::CheckScalingModeAspectFill(const MediaSize& video, const MediaSize& screen)
{
    const double sa = screen.width / screen.height;
    const double va = video.width / video.height;
    const float w = std::ceil(float(video.width * va / sa));
    const float h = std::ceil(float(video.height * va / sa));
    return video.width == double(w) && video.height == double(h);
}

// True means only that loading has begun; whether the video can be played is learned later from
// onPlayerReady or onPlayerError.
bool VideoPlayer::loadVideo(const MediaURL& url)
{
    std::shared_ptr<MediaURLAsset> asset = MediaURLAsset::Create(url);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    std::weak_ptr<VideoPlayer*> alive = m_Alive;
    asset->LoadValuesAsynchronously(keys, [alive, asset, keys] {
        // The completion may arrive on another thread, so the work moves to the main queue before
        // touching the player. The weak reference is locked there, at the last moment, because the
        // player may be destroyed while the block waits.
        RunLoop::GetMain().EnqueueMainQueue([alive, asset, keys] {
            if (std::shared_ptr<VideoPlayer*> self = alive.lock())
                (*self)->prepareAsset(asset, keys);
        });
    });
    return true;
}

// Turns a loaded asset into the current item. The first load also creates the player and its
// observers; later loads keep that player and swap the item. On an error it returns before
// touching the existing item.
void VideoPlayer::prepareAsset(const std::shared_ptr<MediaURLAsset>& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        std::string error;
        if (asset->StatusOfValueForKey(key, &error) == kMediaKeyValueStatusFailed)
        {
            reportError(VideoPlayerError{error, std::string()}, "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    std::weak_ptr<VideoPlayer*> alive = m_Alive;
    NotificationCenter& center = NotificationCenter::GetDefault();
    // The observers of the previous item must come off while the item still exists, and before
    // m_ItemStatusObserver is overwritten with the new token.
    if (m_PlayerItem != nullptr)
    {
        m_PlayerItem->RemoveStatusObserver(m_ItemStatusObserver);
        center.RemoveObserver(this, kMediaItemDidPlayToEndTimeNotification);
        m_PlayerItem.reset();
    }
    m_PlayerItem = MediaPlayerItem::Create(asset);
    m_ItemStatusObserver = m_PlayerItem->AddStatusObserver(
        [alive](int32_t status) {
            if (std::shared_ptr<VideoPlayer*> self = alive.lock())
                (*self)->itemStatusChanged(status);
        },
        true);
    // Kept as a bare address for comparison only, so the callback does not extend the item's life.
    // The filter matters because other items, including those of other players, post the same
    // notification.
    const void* item = m_PlayerItem.get();
    center.AddObserver(this, kMediaItemDidPlayToEndTimeNotification, [alive, item](const Notification& n) {
        std::shared_ptr<VideoPlayer*> self = alive.lock();
        if (self != nullptr && n.object == item)
            (*self)->playerItemDidReachEnd();
    });
    if (m_Player == nullptr)
    {
        m_Player = MediaPlayer::Create(m_PlayerItem);
        m_CurrentItemObserver = m_Player->AddCurrentItemObserver(
            [alive](bool hasItem) {
                if (std::shared_ptr<VideoPlayer*> self = alive.lock())
                    (*self)->currentItemChanged(hasItem);
            },
            true);
        m_Player->SetAllowsExternalPlayback(false);
        center.AddObserver(this, kMediaAudioSessionRouteChangeNotification, [alive](const Notification&) {
            if (std::shared_ptr<VideoPlayer*> self = alive.lock())
                (*self)->audioRouteChanged();
        });
        m_ObservingRoute = true;
    }
    // Replacing is for a player kept from an earlier load, whose current item is still the old
    // one. A player just created around this item only needs to start at zero.
    if (m_Player->GetCurrentItem() == m_PlayerItem)
        m_Player->SeekToTime(MediaTimeZero());
    else
        m_Player->ReplaceCurrentItem(m_PlayerItem);
}

// One half of the readiness handshake with itemStatusChanged. The two events can come in either
// order: each sets its own flag, and the one that finds the other's flag already set marks the
// player ready and tells the delegate.
void VideoPlayer::currentItemChanged(bool hasItem)
{
    if (!hasItem)
        return;
    m_ItemReady = true;
    if (m_AssetReady)
    {
        m_PlayerReady = true;
        if (m_Delegate != nullptr)
            m_Delegate->onPlayerReady();
    }
}

void VideoPlayer::itemStatusChanged(int32_t status)
{
    if (status == kMediaPlayerItemStatusReadyToPlay)
    {
        // The "tracks" value was loaded before the item was made, so the track list is available
        // here. The natural size is a first answer; curFrameTexture later replaces it with the
        // size of the decoded frame.
        const std::vector<MediaAssetTrack> video = m_PlayerItem->GetAsset()->GetTracks(MediaAssetTrack::kVideo);
        if (!video.empty())
            m_VideoSize = video.front().naturalSize;
        m_Duration = m_PlayerItem != nullptr ? m_PlayerItem->GetDuration() : MediaTimeZero();
        m_AssetReady = true;
        if (m_ItemReady)
        {
            m_PlayerReady = true;
            if (m_Delegate != nullptr)
                m_Delegate->onPlayerReady();
        }
    }
    else if (status == kMediaPlayerItemStatusFailed)
    {
        reportError(VideoPlayerError{m_PlayerItem->GetError(), std::string()}, "prepareAsset");
    }
}

// An unknown duration, as before loading or after a failure, is reported as 0 if its time is not
// valid.
float VideoPlayer::durationSeconds() const
{
    return m_Duration.IsValid() ? float(MediaTimeGetSeconds(m_Duration)) : 0.0f;
}

// Shared start of the three play calls: prepare sets up the destination, and playback begins only
// if it succeeds, so a failure leaves rate and timestamps alone.
template <typename Prepare>
bool VideoPlayer::playWithPrepare(Prepare prepare)
{
    if (!m_PlayerReady)
        return false;
    if (!prepare())
        return false;
    // Without this reset a replay would compare new samples with the end of the previous run.
    // After a run that ended at 60 s, curFrameTexture would take the frame at 60 as still ahead of
    // the clock and read nothing.
    m_LastFrameTimestamp = m_CurFrameTimestamp = MediaTimeZero();
    m_UserPaused = false;
    m_Player->Play();
    return true;
}

bool VideoPlayer::playVideoPlayer()
{
    return playWithPrepare([] { return true; });
}

bool VideoPlayer::playToView(VideoPlayerView* view)
{
    return playWithPrepare([this, view] {
        view->setPlayer(m_Player);
        return true;
    });
}

bool VideoPlayer::playToTexture()
{
    return playWithPrepare([this] { return prepareReader(); });
}

bool VideoPlayer::isPlaying() const
{
    return m_PlayerReady && m_Player->GetRate() != 0.0f;
}

// m_UserPaused is set only when this call really stopped playback. It lets curFrameTexture tell a
// deliberate pause from a stop caused by an audio route change.
void VideoPlayer::pause()
{
    if (m_PlayerReady && m_Player->GetRate() != 0.0f)
    {
        m_Player->Pause();
        m_UserPaused = true;
    }
}

void VideoPlayer::resume()
{
    if (m_PlayerReady && m_Player->GetRate() == 0.0f)
    {
        m_Player->Play();
        m_UserPaused = false;
    }
}

void VideoPlayer::rewind()
{
    seekToTimestamp(MediaTimeZero());
}

void VideoPlayer::seekTo(float seconds)
{
    seekToTimestamp(MediaTimeMakeWithSeconds(seconds, 1));
}

// Moves the player's clock and both frame timestamps, but not the reader, which keeps its place.
// After a forward seek from 10 s to 30 s the next curFrameTexture therefore copies and drops the
// samples in between until it holds one later than 30 s.
void VideoPlayer::seekToTimestamp(const MediaTime& time)
{
    if (m_Player != nullptr)
        m_Player->SeekToTime(time);
    m_LastFrameTimestamp = m_CurFrameTimestamp = time;
}

// Meant to be polled while playing to a texture. Returns the texture for the current time, the
// previous one if nothing newer is due, or 0 without a reader or when the samples run out.
intptr_t VideoPlayer::curFrameTexture()
{
    if (m_Reader == nullptr)
        return 0;
    const intptr_t last = CMVideoSampling_LastSampledTexture(&m_VideoSampling);
    const MediaTime now = m_Player != nullptr ? m_Player->GetCurrentTime() : MediaTimeZero();
    // A route change, such as unplugging headphones, can stop the player by itself. Playback is
    // restarted here, on the next request for a frame, unless the user had paused it.
    if (m_AudioRouteChanged && !m_UserPaused && m_Player != nullptr && m_Player->GetRate() == 0.0f)
    {
        m_Player->SetRate(1.0f);
        m_AudioRouteChanged = false;
    }
    // An unchanged clock means a paused player or a second call at the same moment, so no sample
    // is consumed.
    if (MediaTimeCompare(now, m_CurTime) == 0 || m_Reader->GetStatus() != kMediaAssetReaderStatusReading)
        return last;
    m_CurTime = now;
    while (m_Reader->GetStatus() == kMediaAssetReaderStatusReading)
    {
        // Reads until the held sample is later than the clock, dropping those passed on the way.
        // With frames every 0.033 s and the clock at 0.1, samples 0, 0.033, 0.067 and 0.1 are
        // passed and 0.133 is kept. A call at 0.12 then stops at once, as 0.133 is still ahead.
        if (MediaTimeCompare(m_CurFrameTimestamp, m_CurTime) > 0)
            break;
        if (m_SampleBuffer != nullptr)
            m_SampleBuffer->Release();
        // Each copied sample is owned here and released before the next is taken. Overwriting the
        // member also clears the released pointer when the reader returns null, so the cleanup
        // below does not release it twice.
        m_SampleBuffer = m_VideoOut->CopyNextSampleBuffer();
        if (m_SampleBuffer == nullptr)
        {
            cleanupCVTextureCache();
            return 0;
        }
        ++m_DecodedSamples;
        m_CurFrameTimestamp = m_SampleBuffer->GetPresentationTime();
    }
    // The held sample has already been turned into a texture if its timestamp has not advanced, so
    // the existing texture is returned instead of making another.
    if (MediaTimeCompare(m_LastFrameTimestamp, m_CurFrameTimestamp) >= 0)
        return last;
    m_LastFrameTimestamp = m_CurFrameTimestamp;
    size_t width = 0;
    size_t height = 0;
    const intptr_t texture = CMVideoSampling_FromSampleBuffer(&m_VideoSampling, m_SampleBuffer, &width, &height);
    m_VideoSize = MediaSize{double(width), double(height)};
    return texture;
}

// Builds a new mix with one entry per audio track, each at this volume from time zero, and puts it
// in place of the item's previous mix. The mix belongs to the item, so another loaded video needs
// its own call. A video without audio gets an empty mix and still returns true.
bool VideoPlayer::setAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    std::vector<MediaAudioMix::ParametersRef> inputs;
    for (const MediaAssetTrack& track : m_PlayerItem->GetAsset()->GetTracks(MediaAssetTrack::kAudio))
    {
        inputs.push_back(MediaAudioMixInputParameters::WithTrack(track));
        inputs.back()->SetVolume(volume, MediaTimeZero());
    }
    m_PlayerItem->SetAudioMix(MediaAudioMix::Make(std::move(inputs)));
    return true;
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (m_Delegate != nullptr)
        m_Delegate->onPlayerDidFinishPlayingVideo();
}

// Only leaves a note; curFrameTexture acts on it, since that is where the rate and the user's
// pause are examined.
void VideoPlayer::audioRouteChanged()
{
    m_AudioRouteChanged = true;
}

// The delegate receives the address of the caller's error, often a temporary, so it must copy
// whatever it wants to keep after the call.
void VideoPlayer::reportError(const VideoPlayerError& error, const char* category)
{
    std::printf("[%s]Error: %s\n", category, error.localizedDescription.c_str());
    if (!error.localizedFailureReason.empty())
        std::printf("%s\n", error.localizedFailureReason.c_str());
    std::fflush(stdout);
    if (m_Delegate != nullptr)
        m_Delegate->onPlayerError(&error);
}

// There is no error object for these failures, so the delegate gets null and must be ready for it.
void VideoPlayer::reportErrorWithString(const char* message, const char* category)
{
    std::printf("[%s]Error: %s\n", category, message);
    std::fflush(stdout);
    if (m_Delegate != nullptr)
        m_Delegate->onPlayerError(nullptr);
}

void VideoPlayer::cleanupCVTextureCache()
{
    if (m_SampleBuffer != nullptr)
    {
        m_SampleBuffer->Release();
        m_SampleBuffer = nullptr;
    }
    CMVideoSampling_Release(&m_VideoSampling);
}

// Reading is cancelled before the references are dropped, so decoding does not go on for a reader
// being abandoned. Calling it without a reader is harmless.
void VideoPlayer::cleanupAssetReader()
{
    if (m_Reader != nullptr)
        m_Reader->CancelReading();
    m_Reader.reset();
    m_VideoOut.reset();
}

// Observers are removed first, while the player and item that hold them still exist and before
// pausing can trigger further callbacks. The item's end notification is handled apart from the
// player, in the block that releases the item.
void VideoPlayer::cleanupPlayer()
{
    NotificationCenter& center = NotificationCenter::GetDefault();
    if (m_Player != nullptr)
    {
        if (m_ObservingRoute)
            center.RemoveObserver(this, kMediaAudioSessionRouteChangeNotification);
        m_ObservingRoute = false;
        if (m_PlayerItem != nullptr)
            m_PlayerItem->RemoveStatusObserver(m_ItemStatusObserver);
        m_Player->RemoveCurrentItemObserver(m_CurrentItemObserver);
        m_Player->Pause();
        m_Player.reset();
    }
    if (m_PlayerItem != nullptr)
    {
        center.RemoveObserver(this, kMediaItemDidPlayToEndTimeNotification);
        m_PlayerItem.reset();
    }
}

// Goes from the consumer back to the source: the held sample and textures, then the reader that
// produced them, then the player. Clearing the three readiness flags makes the play calls fail
// until another load completes. The delegate stays attached.
void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    m_VideoSize = MediaSize();
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = MediaTimeZero();
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
    m_AudioRouteChanged = false;
    m_UserPaused = false;
}

// Builds a fresh reader on every call, because one that has started cannot be given a new range or
// output. The range and output must therefore be set before StartReading.
bool VideoPlayer::prepareReader()
{
    if (!m_PlayerReady)
        return false;
    cleanupAssetReader();
    std::shared_ptr<MediaURLAsset> asset = m_PlayerItem->GetAsset();
    // The asset reader works on local files only, so a streamed video can be played to a view but
    // not to a texture.
    if (!asset->GetURL().IsFileURL())
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    std::string error;
    m_Reader = MediaAssetReader::Create(asset, &error);
    if (m_Reader == nullptr)
    {
        // Nothing can be read without a reader: stop here rather than use a null one.
        reportError(VideoPlayerError{error, std::string()}, "prepareReader");
        return false;
    }
    m_Reader->SetTimeRange(MediaTimeRangeMake(MediaTimeZero(), m_Duration));
    const std::vector<MediaAssetTrack> video = asset->GetTracks(MediaAssetTrack::kVideo);
    // A video without a picture track gives a null output, which joins the refused output in the
    // check below.
    m_VideoOut = video.empty() ? nullptr
                               : MediaAssetReaderTrackOutput::Create(video.front(), PixelBuffer::kPixelFormat32BGRA);
    if (m_VideoOut == nullptr || !m_Reader->CanAddOutput(m_VideoOut))
    {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
        return false;
    }
    // Lets the reader hand out its own buffers instead of copies, which saves a copy per frame but
    // means the samples must be treated as read-only.
    m_VideoOut->SetAlwaysCopiesSampleData(false);
    m_Reader->AddOutput(m_VideoOut);
    if (!m_Reader->StartReading())
    {
        reportError(VideoPlayerError{m_Reader->GetError(), std::string()}, "prepareReader");
        return false;
    }
    // The old sample and textures are dropped only after the new reader has started; the sampling
    // state is then set up again for curFrameTexture.
    cleanupCVTextureCache();
    CMVideoSampling_Setup(&m_VideoSampling);
    return true;
}
