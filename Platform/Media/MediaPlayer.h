#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include "Platform/Media/MediaTime.h"

class MediaPlayerItem;

enum MediaPlayerActionAtItemEnd : int32_t
{
    kMediaPlayerActionAtItemEndAdvance = 0,
    kMediaPlayerActionAtItemEndPause = 1,
    kMediaPlayerActionAtItemEndNone = 2,
};

// Plays one item on the media clock: the item time moves by rate × clock seconds, the end posts the
// item's end notification, and seeks land at their target and complete on the clock's next turn
// (a seek replaced by a newer one completes unfinished). Every few milliseconds of the clock the
// audio the item time passed over is played: through the tap of the track's mix parameters when it
// has one, else by the player itself.
class MediaPlayer
{
public:
    typedef std::function<void(bool finished)> SeekCompletion;
    typedef std::function<void(bool hasItem)> ItemObserver;
    struct SeekRecord
    {
        MediaTime time;
        MediaTime toleranceBefore;
        MediaTime toleranceAfter;
    };

    // Null for a null item, as the platform's initialiser answers.
    static std::shared_ptr<MediaPlayer> Create(std::shared_ptr<MediaPlayerItem> item);
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    std::shared_ptr<MediaPlayerItem> GetCurrentItem() const;
    void ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item);
    uint64_t AddCurrentItemObserver(ItemObserver observer, bool initial);
    void RemoveCurrentItemObserver(uint64_t id);

    float GetRate() const;
    void SetRate(float rate);
    void Play() { SetRate(1.0f); }
    void Pause() { SetRate(0.0f); }
    // Item time.
    MediaTime GetCurrentTime() const;
    void SeekToTime(const MediaTime& time, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter,
                    SeekCompletion completion);
    void SeekToTime(const MediaTime& time) { SeekToTime(time, MediaTimeZero(), MediaTimeZero(), nullptr); }
    void SetActionAtItemEnd(int32_t action);
    int32_t GetActionAtItemEnd() const;
    void SetAllowsExternalPlayback(bool allows);
    bool GetAllowsExternalPlayback() const;

    // Tests: every seek asked for, and how many rate changes and pauses happened.
    std::vector<SeekRecord> GetSeeks() const;
    int32_t GetRateChangeCount() const;
    int32_t GetPauseCount() const;
    // Tests: sample frames of an audio track the player output itself.
    uint64_t GetDirectAudioFrameCount(int32_t trackID) const;

private:
    MediaPlayer() = default;
    MediaTime CurrentTimeLocked() const;
    MediaTime DurationLocked() const;
    void Reanchor(const MediaTime& time);
    void ScheduleEndLocked();
    void ReachedEnd(uint64_t generation);
    void StartAudioLocked();
    void RenderAudio();

    mutable std::mutex m_Mutex;
    std::weak_ptr<MediaPlayer> m_Self;
    std::shared_ptr<MediaPlayerItem> m_Item;
    float m_Rate = 0.0f;
    MediaTime m_AnchorTime = MediaTimeZero();
    double m_AnchorClock = 0.0;
    int32_t m_ActionAtItemEnd = kMediaPlayerActionAtItemEndPause;
    bool m_AllowsExternalPlayback = true;
    uint64_t m_EndTimer = 0;
    uint64_t m_EndGeneration = 0;
    uint64_t m_SeekGeneration = 0;
    uint64_t m_NextObserver = 1;
    std::map<uint64_t, ItemObserver> m_ItemObservers;
    std::vector<SeekRecord> m_Seeks;
    int32_t m_RateChanges = 0;
    int32_t m_Pauses = 0;
    uint64_t m_AudioTimer = 0;
    // Item time up to which audio has been played; a seek makes the next block a discontinuity.
    MediaTime m_AudioTime = MediaTimeZero();
    bool m_AudioDiscontinuity = false;
    std::map<int32_t, uint64_t> m_DirectAudioFrames;
};
