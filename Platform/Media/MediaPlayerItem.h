#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaTime.h"

class MediaAudioMix;
class MediaComposition;
class MediaPlayer;
class MediaPlayerItemVideoOutput;

enum MediaPlayerItemStatus : int32_t
{
    kMediaPlayerItemStatusUnknown = 0,
    kMediaPlayerItemStatusReadyToPlay = 1,
    kMediaPlayerItemStatusFailed = 2,
};

// What a player plays: an asset directly or through a composition. Its status turns ready (or
// failed) on the media clock once a player has it; observers learn each change, on that thread.
// Item time is the composition's when there is one.
class MediaPlayerItem : public std::enable_shared_from_this<MediaPlayerItem>
{
public:
    typedef std::function<void(int32_t status)> StatusObserver;
    struct Track
    {
        MediaAssetTrack assetTrack;
        bool enabled = true;
    };

    static std::shared_ptr<MediaPlayerItem> Create(std::shared_ptr<MediaURLAsset> asset);
    static std::shared_ptr<MediaPlayerItem> Create(std::shared_ptr<MediaComposition> composition);

    // The asset under the item (the composition's when it plays one).
    std::shared_ptr<MediaURLAsset> GetAsset() const { return m_Asset; }
    std::shared_ptr<MediaComposition> GetComposition() const { return m_Composition; }
    int32_t GetStatus() const;
    std::string GetError() const;
    // `initial` also calls at once with the status now. Returns the id to remove it by.
    uint64_t AddStatusObserver(StatusObserver observer, bool initial);
    void RemoveStatusObserver(uint64_t id);

    MediaTime GetDuration() const;
    // Zero without a player.
    MediaTime GetCurrentTime() const;
    MediaTime ToAssetTime(const MediaTime& itemTime) const;

    void AddOutput(std::shared_ptr<MediaPlayerItemVideoOutput> output);
    void RemoveOutput(const std::shared_ptr<MediaPlayerItemVideoOutput>& output);
    size_t GetOutputCount() const;

    void SetAudioTimePitchAlgorithm(const std::string& algorithm);
    std::string GetAudioTimePitchAlgorithm() const;
    // Every algorithm set, in order (tests).
    std::vector<std::string> GetPitchAlgorithmHistory() const;

    // Taken as a whole; the player reads it for each block of audio it plays. Null plays every track
    // at full volume.
    void SetAudioMix(std::shared_ptr<MediaAudioMix> mix);
    std::shared_ptr<MediaAudioMix> GetAudioMix() const;

    std::vector<Track> GetTracks() const;
    void SetTrackEnabled(size_t index, bool enabled);

    bool CanStepForward() const;
    void StepByCount(int32_t count);

    // Tests: the next status change is a failure with this description.
    void FailWithError(const std::string& description);

    // The player that has the item; null detaches. The first attach starts the status check.
    void AttachPlayer(MediaPlayer* player);

private:
    MediaPlayerItem() = default;
    void SetStatus(int32_t status, const std::string& error);
    void CheckStatus();

    std::shared_ptr<MediaURLAsset> m_Asset;
    std::shared_ptr<MediaComposition> m_Composition;
    mutable std::mutex m_Mutex;
    int32_t m_Status = kMediaPlayerItemStatusUnknown;
    std::string m_Error;
    std::string m_ForcedError;
    bool m_StatusCheckStarted = false;
    uint64_t m_NextObserver = 1;
    std::map<uint64_t, StatusObserver> m_Observers;
    MediaPlayer* m_Player = nullptr;
    std::vector<std::shared_ptr<MediaPlayerItemVideoOutput>> m_Outputs;
    std::string m_PitchAlgorithm;
    std::vector<std::string> m_PitchHistory;
    std::vector<Track> m_Tracks;
    std::shared_ptr<MediaAudioMix> m_AudioMix;
};
