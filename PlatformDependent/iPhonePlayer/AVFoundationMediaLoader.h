#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MediaURL.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Threads/SimpleLock.h"
#include "Runtime/Utilities/CoreString.h"

class MediaComposition;
class MediaPlayer;
class MediaPlayerItem;
class MediaPlayerItemVideoOutput;
class MediaURLAsset;
class PixelBuffer;
class VideoAudioOutput;
class VideoDataFileProvider;
class VideoResourceLoaderDelegate;
class VideoTrackAudioTable;

// The frame's video steps: the media clock follows the main run loop's clock before the update, and
// the loaders' queued callbacks reach their owners after it.
void InstallMediaFrameSteps();

// The engine's video back end on the media framework: opens one clip (a file, a range of a file
// through the "rorovozoze" scheme, or an http(s) stream), plays it through a composition whose time
// line is compressed by a power of two for rates far from 1, hands out frames as pixel buffers and
// reports to its owner through callbacks that always run on the owner's thread.
class AVFoundationMediaLoader : public std::enable_shared_from_this<AVFoundationMediaLoader>
{
public:
    typedef void (*ErrorCallback)(void* target, const core::string& message);
    typedef void (*Callback)(void* target);
    typedef std::function<void()> Block;

    // playerPriv is the owner's record: the not-terminated mark and the audio's client data.
    static std::shared_ptr<AVFoundationMediaLoader> Create(void* playerPriv, bool hasSplitAlpha);
    ~AVFoundationMediaLoader();
    AVFoundationMediaLoader(const AVFoundationMediaLoader&) = delete;
    AVFoundationMediaLoader& operator=(const AVFoundationMediaLoader&) = delete;

    bool Open(const MediaURL& url);
    bool OpenWithURL(const core::string& url);
    bool OpenWithFile(const core::string& path, uint64_t offset, uint64_t size);
    void Close();
    void StopOutput();

    bool IsReady() const;
    bool IsPlaying() const { return m_PlayState != 2; }
    bool IsTerminated() const { return m_PlayerPriv == nullptr; }
    void Play();
    void Pause();
    void SetStatus(int32_t status) { m_Status = status; }
    int32_t GetStatus() const { return m_Status; }

    double GetFrameRate() const { return m_FrameRate; }
    double GetDuration() const { return m_Duration; }
    int32_t GetTimeScale() const { return m_AssetTracksReady ? m_TimeScale : 1000000000; }
    uint32_t GetWidth() const;
    uint32_t GetHeight() const { return uint32_t(m_TrackHeight); }
    int32_t GetPixelFormat() const;
    bool HasSplitAlpha() const { return m_HasSplitAlpha; }
    uint64_t GetReadChunkSize() const { return m_ReadChunkSize; }

    // The owner's per-track audio routing, read when the output is configured; without one the
    // platform player outputs every track itself.
    void SetTrackAudioTable(VideoTrackAudioTable* table) { m_TrackAudioTable = table; }
    uint16_t GetAudioTrackCount() const;
    core::string GetAudioLanguageCode(uint64_t track) const;
    uint16_t GetAudioChannelCount(uint64_t track) const;
    uint32_t GetAudioSampleRate(uint64_t track) const;

    // Tracks the platform player outputs itself.
    void SetDirectAudioVolume(float volume, uint64_t track);
    float GetDirectAudioVolume(uint64_t track) const;
    void SetDirectAudioMute(bool mute, uint64_t track);
    bool GetDirectAudioMute(uint64_t track) const;
    const VideoAudioOutput& GetAudioOutput() const { return *m_AudioOutput; }

    void SetErrorCallback(ErrorCallback callback, void* target);
    void SetReadyCallback(Callback callback, void* target);
    void SetReachedEndCallback(Callback callback, void* target);

    // Rate, seeking and the time line.
    void SetPlaybackRate(float rate);
    float GetPlaybackRate() const { return m_PlaybackRate; }
    void SetEffectivePlayerRate(float rate);
    void SeekTo(const MediaTime& time, bool doCallbacks, Callback completion, void* target,
                const MediaTime& toleranceBefore, const MediaTime& toleranceAfter);
    void SeekTo(const MediaTime& time);
    void Stop();
    bool CanStep() const;
    void StepForward();
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Looping; }
    // Clip time.
    MediaTime GetCurrentTime() const;

    void UpdateQueueAdd(Block block);
    // Owner's thread, once per engine frame.
    void UpdateQueueFlush();
    // Every live loader's, for the frame step.
    static void FlushAllUpdateQueues();

    // Clip time in, composition time out (in the caller's variable too); retained, or null.
    PixelBuffer* CopyPixelBufferForItemTime(MediaTime& time);

    static bool SchemeSupported(const std::string& scheme);
    static bool IsNetworkURL(const MediaURL& url);

    // What the audio side and tests reach.
    void* GetPlayerPriv() const { return m_PlayerPriv; }
    std::shared_ptr<MediaURLAsset> GetAsset() const { return m_Asset; }
    std::shared_ptr<MediaPlayerItem> GetPlayerItem() const { return m_PlayerItem; }
    std::shared_ptr<MediaPlayer> GetPlayer() const { return m_Player; }
    std::shared_ptr<MediaComposition> GetComposition() const { return m_Composition; }
    int32_t GetCompositionRateMultiplier() const { return m_CompositionRateMultiplier; }
    bool IsChangingCompositionRateMultiplier() const { return m_ChangingCompositionRateMultiplier; }
    int32_t GetPlayState() const { return m_PlayState; }

private:
    class AudioTracks;

    AVFoundationMediaLoader(void* playerPriv, bool hasSplitAlpha);
    void Prepare(const std::shared_ptr<MediaURLAsset>& asset, const std::vector<std::string>& keys);
    void ItemStatusChanged(int32_t status);
    void CurrentItemChanged(bool hasItem);
    void TracksReady();
    void ConfigureOutput();
    void ReportError(const std::string& message);
    void PlayerItemFailedToPlayToEndTime(const std::string& description);
    // A warning or plain line of the engine log.
    static void PostLog(const std::string& message, int32_t mode);

public:
    // Notification handlers (the media framework's threads).
    void PlayerReachedEnd();
    void HandleStallNotification();
    void HandleAudioHardwareRouteChanged(int32_t reason);

private:
    std::shared_ptr<MediaURLAsset> m_Asset;
    std::shared_ptr<MediaPlayerItem> m_PlayerItem;
    std::shared_ptr<MediaComposition> m_Composition;
    int32_t m_CompositionRateMultiplier = 0;
    MediaTime m_PendingSeekTime = MediaTimeInvalid();
    bool m_ChangingCompositionRateMultiplier = false;
    std::shared_ptr<MediaPlayer> m_Player;
    std::shared_ptr<MediaPlayerItemVideoOutput> m_VideoOutput;
    VideoDataFileProvider* m_DataProvider = nullptr;
    SimpleLock m_DataProviderLock;
    std::unique_ptr<VideoResourceLoaderDelegate> m_ResourceLoaderDelegate;
    std::unique_ptr<AudioTracks> m_AudioTracks;
    std::unique_ptr<VideoAudioOutput> m_AudioOutput;
    VideoTrackAudioTable* m_TrackAudioTable = nullptr;
    bool m_Initialized = false;
    bool m_PlayerReady = false;
    bool m_PlayerItemReady = false;
    bool m_AssetTracksReady = false;
    uint64_t m_ReadChunkSize = 0;
    int32_t m_FailedLoadTracksAttempts = 0;
    int32_t m_PlayState = 2;
    double m_TrackWidth = 0.0;
    double m_TrackHeight = 0.0;
    int32_t m_TimeScale = 0;
    double m_Duration = 0.0;
    float m_PlaybackRate = 1.0f;
    double m_FrameRate = 0.0;
    bool m_SourceHasAlpha = false;
    const bool m_HasSplitAlpha;
    int32_t m_Status = 0;
    double m_LastProducedPixelBufferTime;
    bool m_HaveReportedConnectivityError = false;
    ErrorCallback m_ErrorCallback = nullptr;
    void* m_ErrorCallbackTarget = nullptr;
    Callback m_ReadyCallback = nullptr;
    void* m_ReadyCallbackTarget = nullptr;
    Callback m_ReachedEndCallback = nullptr;
    void* m_ReachedEndCallbackTarget = nullptr;
    Callback m_SeekCompletedCallback = nullptr;
    void* m_SeekCompletedCallbackTarget = nullptr;
    bool m_Looping = false;
    std::vector<Block> m_UpdateQueue;
    ReadWriteSpinLock m_UpdateQueueLock;
    std::atomic<void*> m_PlayerPriv;
    uint64_t m_ItemStatusObserver = 0;
    uint64_t m_CurrentItemObserver = 0;
    bool m_ObservingNotifications = false;
};
