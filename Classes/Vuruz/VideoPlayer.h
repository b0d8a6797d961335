#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Classes/Vuruz/CMVideoSampling.h"
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaURL.h"
#include "Platform/UIKit/View.h"

class MediaAssetReader;
class MediaAssetReaderTrackOutput;
class MediaPlayer;
class MediaPlayerItem;
class MediaSampleBuffer;

// What an error tells: its description and, when it has one, the reason.
struct VideoPlayerError
{
    std::string localizedDescription;
    std::string localizedFailureReason;
};

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
    // Null for errors that are only a message.
    virtual void onPlayerError(const VideoPlayerError* error) = 0;
};

// A view that shows a player.
class VideoPlayerView : public View
{
public:
    explicit VideoPlayerView(const CGRect& frame = CGRect()) : View(frame) {}
    void setPlayer(std::shared_ptr<MediaPlayer> player) { m_Player = std::move(player); }
    const std::shared_ptr<MediaPlayer>& player() const { return m_Player; }

protected:
    ~VideoPlayerView() override { m_Player.reset(); }

private:
    std::shared_ptr<MediaPlayer> m_Player;
};

// The shell's movie player: loads a file, reports readiness, the end and errors to its delegate, and
// plays into a view or, through an asset reader and the texture cache, into a texture.
class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static bool CanPlayToTexture(const MediaURL& url) { return url.IsFileURL(); }
    static bool CheckScalingModeAspectFill(const MediaSize& video, const MediaSize& screen);

    // Not owned.
    void setDelegate(VideoPlayerDelegate* delegate) { m_Delegate = delegate; }
    VideoPlayerDelegate* delegate() const { return m_Delegate; }
    const std::shared_ptr<MediaPlayer>& player() const { return m_Player; }

    bool loadVideo(const MediaURL& url);
    void prepareAsset(const std::shared_ptr<MediaURLAsset>& asset, const std::vector<std::string>& keys);

    bool readyToPlay() const { return m_PlayerReady; }
    MediaSize videoSize() const { return m_VideoSize; }
    MediaTime duration() const { return m_Duration; }
    float durationSeconds() const;

    bool playToView(VideoPlayerView* view);
    bool playToTexture();
    bool playVideoPlayer();
    bool isPlaying() const;
    void pause();
    void resume();
    void rewind();
    void seekTo(float seconds);
    void seekToTimestamp(const MediaTime& time);
    // The current frame's GL name or Metal texture; 0 when none.
    intptr_t curFrameTexture();
    bool setAudioVolume(float volume);

    void playerItemDidReachEnd();
    void audioRouteChanged();
    void reportError(const VideoPlayerError& error, const char* category);
    void reportErrorWithString(const char* message, const char* category);

    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    void unloadPlayer();
    bool prepareReader();

    // Tests: how often a frame query decoded a sample.
    int32_t decodedSampleCount() const { return m_DecodedSamples; }

private:
    template <typename Prepare>
    bool playWithPrepare(Prepare prepare);
    void itemStatusChanged(int32_t status);
    void currentItemChanged(bool hasItem);

    VideoPlayerDelegate* m_Delegate = nullptr;
    std::shared_ptr<MediaPlayerItem> m_PlayerItem;
    std::shared_ptr<MediaPlayer> m_Player;
    std::shared_ptr<MediaAssetReader> m_Reader;
    std::shared_ptr<MediaAssetReaderTrackOutput> m_VideoOut;
    MediaSampleBuffer* m_SampleBuffer = nullptr;
    CMVideoSampling m_VideoSampling = {};
    MediaTime m_Duration;
    MediaTime m_CurTime;
    MediaTime m_CurFrameTimestamp;
    MediaTime m_LastFrameTimestamp;
    MediaSize m_VideoSize;
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    // Each player restarts after its own route change, once, and never after the user paused it.
    bool m_AudioRouteChanged = false;
    bool m_UserPaused = false;
    uint64_t m_ItemStatusObserver = 0;
    uint64_t m_CurrentItemObserver = 0;
    bool m_ObservingRoute = false;
    int32_t m_DecodedSamples = 0;
    std::shared_ptr<VideoPlayer*> m_Alive;
};
