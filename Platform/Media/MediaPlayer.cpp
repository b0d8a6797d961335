/*
 * Derives the item time from an anchor, a pair of item time and clock time, plus the rate, instead
 * of updating it on every tick. Changing the rate, seeking, replacing the item or reaching the end
 * sets a new anchor, and the first three also reschedule the one-shot end timer. Methods ending in
 * Locked, and Reanchor, expect m_Mutex to be held. Observers, seek completions and the end
 * notification run after it is released, so they may call back into the player. The clock is
 * called with m_Mutex held, which works because it runs its tasks outside its own lock.
 */
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/MediaNotifications.h"
#include "Platform/Media/MediaPlayerItem.h"
#include "Platform/UIKit/NotificationCenter.h"

namespace
{
// Moving time is kept in nanoseconds; seek targets keep their own scale.
constexpr int32_t kMovingTimescale = 1000000000;
} // namespace

std::shared_ptr<MediaPlayer> MediaPlayer::Create(std::shared_ptr<MediaPlayerItem> item)
{
    if (item == nullptr)
        return nullptr;
    std::shared_ptr<MediaPlayer> player(new MediaPlayer());
    // Timer callbacks hold the player through a copy of m_Self, so it is set before anything can
    // be scheduled.
    player->m_Self = player;
    player->ReplaceCurrentItem(std::move(item));
    return player;
}

MediaPlayer::~MediaPlayer()
{
    if (m_EndTimer != 0)
        MediaClock::Get().CancelTimer(m_EndTimer);
    if (m_AudioTimer != 0)
        MediaClock::Get().CancelTimer(m_AudioTimer);
    // The item was handed a raw pointer to this player, so it is told to drop it before the player
    // goes.
    if (m_Item != nullptr)
        m_Item->AttachPlayer(nullptr);
}

std::shared_ptr<MediaPlayerItem> MediaPlayer::GetCurrentItem() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Item;
}

void MediaPlayer::ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item)
{
    // Copies taken under the lock and used after it; old also keeps the previous item alive until
    // it is detached.
    std::shared_ptr<MediaPlayerItem> old;
    std::vector<ItemObserver> observers;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        old = m_Item;
        m_Item = item;
        // The rate is left alone, so a playing player carries on with the new item from zero.
        m_AnchorTime = MediaTimeZero();
        m_AnchorClock = MediaClock::Get().Now();
        m_AudioTime = MediaTimeZero();
        m_AudioDiscontinuity = false;
        ScheduleEndLocked();
        StartAudioLocked();
        for (auto& entry : m_ItemObservers)
            observers.push_back(entry.second);
    }
    // Setting the same item again must not detach it.
    if (old != nullptr && old != item)
        old->AttachPlayer(nullptr);
    if (item != nullptr)
        item->AttachPlayer(this);
    for (ItemObserver& observer : observers)
        observer(item != nullptr);
}

uint64_t MediaPlayer::AddCurrentItemObserver(ItemObserver observer, bool initial)
{
    bool hasItem;
    uint64_t id;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        id = m_NextObserver++;
        m_ItemObservers[id] = observer;
        hasItem = m_Item != nullptr;
    }
    // Called on the caller's thread before the id is returned.
    if (initial)
        observer(hasItem);
    return id;
}

void MediaPlayer::RemoveCurrentItemObserver(uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ItemObservers.erase(id);
}

float MediaPlayer::GetRate() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Rate;
}

void MediaPlayer::SetRate(float rate)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (rate == m_Rate)
        return;
    // Must come before m_Rate changes, since the time so far was covered at the old rate. After 2
    // s at rate 1 and 1 s at rate 2 the item is at 2 + 1 * 2 = 4 s; without the new anchor it
    // would be at 6 s.
    Reanchor(CurrentTimeLocked());
    m_Rate = rate;
    ++m_RateChanges;
    if (rate == 0.0f)
        ++m_Pauses;
    ScheduleEndLocked();
}

MediaTime MediaPlayer::GetCurrentTime() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return CurrentTimeLocked();
}

MediaTime MediaPlayer::CurrentTimeLocked() const
{
    // While stopped the anchor is returned as it is, so a seek target is read back without
    // conversion to nanoseconds.
    if (m_Rate == 0.0f)
        return m_AnchorTime;
    // Anchored at 5 s when the clock read 10, at rate 0.5 and clock 12, the item time is 5 + 2 *
    // 0.5 = 6 s.
    const double elapsed = (MediaClock::Get().Now() - m_AnchorClock) * m_Rate;
    MediaTime t = MediaTimeAdd(m_AnchorTime, MediaTimeMakeWithSeconds(elapsed, kMovingTimescale));
    // A negative rate stops at zero, and a late clock stops at the duration.
    if (MediaTimeCompare(t, MediaTimeZero()) < 0)
        return MediaTimeZero();
    if (DurationLocked().IsNumeric() && MediaTimeCompare(t, DurationLocked()) > 0)
        return DurationLocked();
    return t;
}

MediaTime MediaPlayer::DurationLocked() const
{
    // The composition's time line can be rescaled under the player.
    return m_Item != nullptr ? m_Item->GetDuration() : MediaTimeZero();
}

void MediaPlayer::Reanchor(const MediaTime& time)
{
    m_AnchorTime = time;
    m_AnchorClock = MediaClock::Get().Now();
}

void MediaPlayer::ScheduleEndLocked()
{
    MediaClock& clock = MediaClock::Get();
    if (m_EndTimer != 0)
        clock.CancelTimer(m_EndTimer);
    m_EndTimer = 0;
    // Raised even when no timer follows: the clock may already have taken the old callback out of
    // its map, where cancelling no longer reaches it, and ReachedEnd then ignores it by its
    // number.
    const uint64_t generation = ++m_EndGeneration;
    if (m_Rate <= 0.0f || m_Item == nullptr || !DurationLocked().IsNumeric())
        return;
    const double left = MediaTimeGetSeconds(MediaTimeSubtract(DurationLocked(), CurrentTimeLocked()));
    // Already at the end, so no timer is set.
    if (left <= 0.0)
        return;
    std::weak_ptr<MediaPlayer> weak = m_Self;
    // What is left is item time, so it is divided by the rate: 6 s at rate 2 take 3 s of the
    // clock. The weak pointer keeps a pending timer from holding the player alive.
    m_EndTimer = clock.AddTimer(left / m_Rate, 0.0, [weak, generation] {
        if (std::shared_ptr<MediaPlayer> player = weak.lock())
            player->ReachedEnd(generation);
    });
}

void MediaPlayer::ReachedEnd(uint64_t generation)
{
    std::shared_ptr<MediaPlayerItem> item;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (generation != m_EndGeneration)
            return;
        m_EndTimer = 0;
        // Lands exactly on the duration, whatever the rounding of the timer's delay.
        Reanchor(DurationLocked());
        // With the other actions the rate stays as it is, and CurrentTimeLocked holds a
        // forward-playing item at its duration.
        if (m_ActionAtItemEnd == kMediaPlayerActionAtItemEndPause && m_Rate != 0.0f)
        {
            m_Rate = 0.0f;
            ++m_RateChanges;
        }
        item = m_Item;
    }
    NotificationCenter::GetDefault().Post(kMediaItemDidPlayToEndTimeNotification, item.get());
}

void MediaPlayer::SeekToTime(const MediaTime& time, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter,
                             SeekCompletion completion)
{
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        MediaTime target = time;
        // A time that is not numeric goes to zero, like a negative one; one past the end goes to
        // the duration.
        if (!target.IsNumeric() || MediaTimeCompare(target, MediaTimeZero()) < 0)
            target = MediaTimeZero();
        else if (DurationLocked().IsNumeric() && MediaTimeCompare(target, DurationLocked()) > 0)
            target = DurationLocked();
        Reanchor(target);
        m_AudioTime = target;
        m_AudioDiscontinuity = true;
        ScheduleEndLocked();
        // Records the time as asked for, before clamping.
        m_Seeks.push_back(SeekRecord{time, toleranceBefore, toleranceAfter});
        // Raised without a completion as well, so such a seek also makes an earlier pending one
        // finish with false.
        generation = ++m_SeekGeneration;
    }
    if (!completion)
        return;
    std::weak_ptr<MediaPlayer> weak = m_Self;
    // Posted, so the completion does not run inside SeekToTime. Two seeks before the next Advance
    // complete with false, then true; if the player is gone, the completion still runs, with
    // false.
    MediaClock::Get().Post([weak, generation, completion] {
        std::shared_ptr<MediaPlayer> player = weak.lock();
        bool finished = false;
        if (player != nullptr)
        {
            std::lock_guard<std::mutex> lock(player->m_Mutex);
            finished = generation == player->m_SeekGeneration;
        }
        completion(finished);
    });
}

void MediaPlayer::SetActionAtItemEnd(int32_t action)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ActionAtItemEnd = action;
}

int32_t MediaPlayer::GetActionAtItemEnd() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ActionAtItemEnd;
}

void MediaPlayer::SetAllowsExternalPlayback(bool allows)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_AllowsExternalPlayback = allows;
}

bool MediaPlayer::GetAllowsExternalPlayback() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AllowsExternalPlayback;
}

std::vector<MediaPlayer::SeekRecord> MediaPlayer::GetSeeks() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Seeks;
}

// Includes the stop at the item's end, which GetPauseCount leaves out.
int32_t MediaPlayer::GetRateChangeCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_RateChanges;
}

int32_t MediaPlayer::GetPauseCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Pauses;
}

uint64_t MediaPlayer::GetDirectAudioFrameCount(int32_t trackID) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Looked up with find, so asking about an unknown track gives 0 and adds no entry.
    auto it = m_DirectAudioFrames.find(trackID);
    return it != m_DirectAudioFrames.end() ? it->second : 0;
}
