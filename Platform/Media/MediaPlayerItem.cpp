/*
 * Holds what a player needs to know about one thing to play: its asset, optional composition,
 * tracks, outputs, audio mix and status. The first AttachPlayer posts CheckStatus to the media
 * clock, which settles on ready or failed and tells the observers through SetStatus. m_Asset and
 * m_Composition are set in Create and read without a lock afterwards; the state that changes later
 * is guarded by m_Mutex. Observers are called with that mutex released, so they can call back into
 * the item.
 */
#include "Platform/Media/MediaPlayerItem.h"
#include <algorithm>
#include "Platform/Media/MediaClipReader.h"
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/MediaComposition.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerItemVideoOutput.h"

// Lists video tracks first, then audio, all enabled. That order defines the index SetTrackEnabled
// takes: with one video and two audio tracks, the audio is at 1 and 2.
std::shared_ptr<MediaPlayerItem> MediaPlayerItem::Create(std::shared_ptr<MediaURLAsset> asset)
{
    if (asset == nullptr)
        return nullptr;
    std::shared_ptr<MediaPlayerItem> item(new MediaPlayerItem());
    item->m_Asset = std::move(asset);
    for (MediaAssetTrack::Type type : {MediaAssetTrack::kVideo, MediaAssetTrack::kAudio})
        for (const MediaAssetTrack& track : item->m_Asset->GetTracks(type))
            item->m_Tracks.push_back(Track{track, true});
    return item;
}

// Builds on the asset overload, so the tracks are the underlying asset's; the composition only
// adds its own duration and time mapping.
std::shared_ptr<MediaPlayerItem> MediaPlayerItem::Create(std::shared_ptr<MediaComposition> composition)
{
    if (composition == nullptr || composition->GetAsset() == nullptr)
        return nullptr;
    std::shared_ptr<MediaPlayerItem> item = Create(composition->GetAsset());
    item->m_Composition = std::move(composition);
    return item;
}

int32_t MediaPlayerItem::GetStatus() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Status;
}

std::string MediaPlayerItem::GetError() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Error;
}

uint64_t MediaPlayerItem::AddStatusObserver(StatusObserver observer, bool initial)
{
    int32_t status;
    uint64_t id;
    {
        // Registration and the status reading share one lock, so a change is either already in the
        // status read here or reaches the observer through SetStatus. Ids start at 1 and count up.
        std::lock_guard<std::mutex> lock(m_Mutex);
        id = m_NextObserver++;
        m_Observers[id] = observer;
        status = m_Status;
    }
    // Called after the lock is released, because the mutex isn't recursive and the observer may
    // ask the item for its status or error.
    if (initial)
        observer(status);
    return id;
}

void MediaPlayerItem::RemoveStatusObserver(uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Observers.erase(id);
}

MediaTime MediaPlayerItem::GetDuration() const
{
    if (m_Composition != nullptr)
        return m_Composition->GetDuration();
    return m_Asset->GetDuration();
}

MediaTime MediaPlayerItem::GetCurrentTime() const
{
    // m_Player is a raw pointer, so the mutex stays held during the call and a detach has to wait
    // for it. Any lock the player takes in GetCurrentTime therefore nests inside this one.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Player != nullptr ? m_Player->GetCurrentTime() : MediaTimeZero();
}

MediaTime MediaPlayerItem::ToAssetTime(const MediaTime& itemTime) const
{
    return m_Composition != nullptr ? m_Composition->ToAssetTime(itemTime) : itemTime;
}

void MediaPlayerItem::AddOutput(std::shared_ptr<MediaPlayerItemVideoOutput> output)
{
    if (output == nullptr)
        return;
    // Done before the item's mutex is taken, so the output's mutex is never acquired inside it.
    // SetItem also forgets the output's last frame, so its first frame here counts as new.
    output->SetItem(shared_from_this());
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Outputs.push_back(std::move(output));
}

void MediaPlayerItem::RemoveOutput(const std::shared_ptr<MediaPlayerItemVideoOutput>& output)
{
    if (output == nullptr)
        return;
    output->SetItem(nullptr);
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Erases every entry equal to output, so one that was added twice goes completely.
    m_Outputs.erase(std::remove(m_Outputs.begin(), m_Outputs.end(), output), m_Outputs.end());
}

size_t MediaPlayerItem::GetOutputCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Outputs.size();
}

void MediaPlayerItem::SetAudioTimePitchAlgorithm(const std::string& algorithm)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_PitchAlgorithm = algorithm;
    // Setting the same algorithm again still adds an entry.
    m_PitchHistory.push_back(algorithm);
}

std::string MediaPlayerItem::GetAudioTimePitchAlgorithm() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_PitchAlgorithm;
}

std::vector<std::string> MediaPlayerItem::GetPitchAlgorithmHistory() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_PitchHistory;
}

void MediaPlayerItem::SetAudioMix(std::shared_ptr<MediaAudioMix> mix)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_AudioMix = std::move(mix);
}

std::shared_ptr<MediaAudioMix> MediaPlayerItem::GetAudioMix() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AudioMix;
}

std::vector<MediaPlayerItem::Track> MediaPlayerItem::GetTracks() const
{
    // The caller gets a copy, so RenderAudio can walk the tracks without the lock; a change by
    // SetTrackEnabled shows up in the next copy.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Tracks;
}

void MediaPlayerItem::SetTrackEnabled(size_t index, bool enabled)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // An index past the end is ignored.
    if (index < m_Tracks.size())
        m_Tracks[index].enabled = enabled;
}

bool MediaPlayerItem::CanStepForward() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Player != nullptr && m_Status == kMediaPlayerItemStatusReadyToPlay;
}

void MediaPlayerItem::StepByCount(int32_t count)
{
    MediaPlayer* player;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        player = m_Player;
    }
    std::shared_ptr<MediaClipReader> clip = m_Asset->GetClip();
    if (player == nullptr || clip == nullptr)
        return;
    const media::MediaClipHeader& h = clip->GetHeader();
    // A negative count steps back. With a frame duration of 1001 on a timescale of 30000, a count
    // of 3 gives 3003/30000 s, about 0.1 s.
    MediaTime step = MediaTimeMake(int64_t(count) * h.frameDurationValue, int32_t(h.timescale));
    // The step is in asset time but the player counts item time, so a composition converts it
    // before it is added.
    if (m_Composition != nullptr)
        step = m_Composition->FromAssetTime(step);
    player->SeekToTime(MediaTimeAdd(player->GetCurrentTime(), step));
}

// Only stores the text; CheckStatus reads it when it runs, so it has to be set before then. An
// empty description counts as none.
void MediaPlayerItem::FailWithError(const std::string& description)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ForcedError = description;
}

void MediaPlayerItem::AttachPlayer(MediaPlayer* player)
{
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Player = player;
        // The flag is set under the lock and never cleared, so the check is posted once per item,
        // however often players attach or detach.
        if (player != nullptr && !m_StatusCheckStarted)
            start = m_StatusCheckStarted = true;
    }
    if (start)
    {
        // The posted call holds a weak reference, so an item dropped before the clock gets to it
        // is simply skipped. shared_from_this needs the item to be owned by a shared_ptr, which
        // Create sees to.
        std::weak_ptr<MediaPlayerItem> weak = shared_from_this();
        MediaClock::Get().Post([weak] {
            if (std::shared_ptr<MediaPlayerItem> item = weak.lock())
                item->CheckStatus();
        });
    }
}

void MediaPlayerItem::CheckStatus()
{
    std::string forced;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        forced = m_ForcedError;
    }
    // A forced error wins even when the asset could be played.
    if (!forced.empty())
        SetStatus(kMediaPlayerItemStatusFailed, forced);
    else if (m_Asset->GetClip() == nullptr || !m_Asset->IsPlayable())
        SetStatus(kMediaPlayerItemStatusFailed, "Cannot Open");
    else
        SetStatus(kMediaPlayerItemStatusReadyToPlay, std::string());
}

void MediaPlayerItem::SetStatus(int32_t status, const std::string& error)
{
    std::vector<StatusObserver> observers;
    {
        // Status and error change together, and the observers are copied so that the calls below
        // run unlocked; an observer may then add or remove observers without deadlock or a broken
        // iteration. The map is ordered by id, so they are called in the order they were added.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Status = status;
        m_Error = error;
        for (auto& entry : m_Observers)
            observers.push_back(entry.second);
    }
    for (StatusObserver& observer : observers)
        observer(status);
}
