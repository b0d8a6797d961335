// Rate, seeking, looping and recovery of the media loader.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "Platform/Media/MediaClock.h"
#include "Platform/Media/MediaComposition.h"
#include "Platform/Media/MediaNotifications.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaPlayerItem.h"
#include "Platform/Media/MediaAsset.h"
#include "PlatformDependent/iPhonePlayer/AVFoundationMediaLoader.h"
#include "Runtime/Logging/LogAssert.h"

void AVFoundationMediaLoader::SetPlaybackRate(float rate)
{
    m_PlaybackRate = rate;
    if (m_PlayState == 1)
        SetEffectivePlayerRate(rate);
}

// Turns a clip rate into a composition scale n and a player rate p, with rate = n * p. Without a
// composition the rate goes straight to the player. With one, a changed result means pausing,
// rescaling if n differs, seeking back to the same clip position and starting again.
void AVFoundationMediaLoader::SetEffectivePlayerRate(float rate)
{
    if (m_Player == nullptr)
        return;
    if (m_Composition == nullptr)
    {
        m_Player->SetRate(rate);
        return;
    }
    const int32_t m = m_CompositionRateMultiplier;
    const float a = std::fabs(rate);
    int32_t n = m;
    // The scale is chosen anew only outside the band from m/2 to 2m, so small rate changes do not
    // rescale. With m = 1, rate 2 keeps n = 1 and p = 2, while rate 3 gives log2 = 1.58, rounded
    // to 2, so n = 4 and p = 0.75. Rates below 1 clamp to n = 1. During a rescale n stays at m.
    if (!m_ChangingCompositionRateMultiplier && ((m >= 2 && a <= float(m / 2)) || a > 2.0f * m))
        n = int32_t(std::pow(2.0, std::floor(std::fmax(std::log2(double(a)), 0.0) + 0.5)));
    const float p = rate / float(n);
    if (n == m && m_Player->GetRate() == p)
        return;
    m_Player->Pause();
    // Must run before the multiplier changes: the item's time is on the old scale, and only the
    // old m turns it into clip time. A seek still under way keeps its own target.
    if (!m_PendingSeekTime.IsValid())
        m_PendingSeekTime = MediaTimeMultiply(m_PlayerItem->GetCurrentTime(), m);
    if (n != m)
    {
        m_CompositionRateMultiplier = n;
        m_ChangingCompositionRateMultiplier = true;
        // The whole time line shrinks to the clip's length over n: a 60 s clip at n = 4 lasts 15
        // s.
        m_Composition->ScaleTimeRange(MediaTimeRangeMake(MediaTimeZero(), m_Composition->GetDuration()),
                                      MediaTimeDividedBy(m_Asset->GetDuration(), n));
        m_PlayerItem->SetAudioTimePitchAlgorithm(kMediaPitchAlgorithmVarispeed);
        m_PlayerItem->SetAudioTimePitchAlgorithm(kMediaPitchAlgorithmTimeDomain);
    }
    // In composition seconds: rate 3 at n = 4 allows 0.375 s, which is 1.5 s of the clip. The
    // slack lies only in the direction of play, and rate 0 makes it zero.
    const MediaTime tolerance = MediaTimeMakeWithSeconds(a * 0.5 / n, GetTimeScale());
    const MediaTime zero = MediaTimeZero();
    const MediaTime before = rate < 0.0f || rate == 0.0f ? tolerance : zero;
    const MediaTime after = rate > 0.0f || rate == 0.0f ? tolerance : zero;
    SeekTo(m_PendingSeekTime, false, nullptr, nullptr, before, after);
    m_Player->Play();
    m_Player->SetRate(p);
}

void AVFoundationMediaLoader::SeekTo(const MediaTime& time, bool doCallbacks, Callback completion, void* target,
                                     const MediaTime& toleranceBefore, const MediaTime& toleranceAfter)
{
    if (doCallbacks)
    {
        // Stored even when null, so such a call drops an earlier completion. Seeks without
        // callbacks leave the registration alone.
        m_SeekCompletedCallback = completion;
        m_SeekCompletedCallbackTarget = target;
    }
    // Kept in clip time, and recorded even when there is no player yet.
    m_PendingSeekTime = time;
    if (m_Player == nullptr)
        return;
    std::weak_ptr<AVFoundationMediaLoader> weak = shared_from_this();
    m_Player->SeekToTime(MediaTimeDividedBy(time, m_CompositionRateMultiplier), toleranceBefore, toleranceAfter,
                         [weak, doCallbacks](bool finished) {
                             std::shared_ptr<AVFoundationMediaLoader> self = weak.lock();
                             // An unfinished seek leaves the pending time and the rescale mark as
                             // they are, for a later seek to clear.
                             if (!finished || self == nullptr)
                                 return;
                             AVFoundationMediaLoader* loader = self.get();
                             self->UpdateQueueAdd([loader, doCallbacks] {
                                 loader->m_PendingSeekTime = MediaTimeInvalid();
                                 loader->m_LastProducedPixelBufferTime = MediaClock::Get().Now();
                                 if (loader->m_ChangingCompositionRateMultiplier)
                                 {
                                     // Cleared first, since SetEffectivePlayerRate will not pick a
                                     // new scale while it is set. If the rate dropped from 4 to 1
                                     // during the rescale, the player ran at 1/4 until here, and
                                     // now n returns to 1.
                                     loader->m_ChangingCompositionRateMultiplier = false;
                                     loader->SetEffectivePlayerRate(loader->m_PlaybackRate);
                                 }
                                 if (doCallbacks && loader->m_SeekCompletedCallback != nullptr)
                                     loader->m_SeekCompletedCallback(loader->m_SeekCompletedCallbackTarget);
                             });
                         });
}

void AVFoundationMediaLoader::SeekTo(const MediaTime& time)
{
    SeekTo(time, false, nullptr, nullptr, MediaTimeZero(), MediaTimeZero());
}

void AVFoundationMediaLoader::Stop()
{
    if (IsReady())
    {
        m_Player->Pause();
        // The null completion with callbacks on removes the owner's earlier one, so stopping
        // reports no finished seek.
        SeekTo(MediaTimeZero(), true, nullptr, nullptr, MediaTimeZero(), MediaTimeZero());
    }
    m_PlayState = 2;
}

bool AVFoundationMediaLoader::CanStep() const
{
    return m_PlayerItem != nullptr && m_PlayerItem->CanStepForward();
}

void AVFoundationMediaLoader::StepForward()
{
    if (CanStep())
        m_PlayerItem->StepByCount(1);
}

void AVFoundationMediaLoader::SetLoop(bool loop)
{
    // Before readiness the call changes nothing, m_Looping included.
    if (!IsReady())
        return;
    m_Looping = loop;
    m_Player->SetActionAtItemEnd(loop ? kMediaPlayerActionAtItemEndNone : kMediaPlayerActionAtItemEndPause);
}

MediaTime AVFoundationMediaLoader::GetCurrentTime() const
{
    if (!IsReady())
        return MediaTimeZero();
    // The item's time and the multiplier may not match until the rescale's seek completes, so the
    // target stands in for the position.
    if (m_ChangingCompositionRateMultiplier)
        return m_PendingSeekTime;
    return MediaTimeMultiply(m_PlayerItem->GetCurrentTime(), m_CompositionRateMultiplier);
}

void AVFoundationMediaLoader::PlayerReachedEnd()
{
    // The composition's end moves while the time line is rescaled.
    if (m_ChangingCompositionRateMultiplier)
        return;
    if (m_Looping)
        SeekTo(MediaTimeZero());
    else
        m_PlayState = 2;
    // Queued because this runs on a framework thread. A looping clip reports its end on each pass
    // too.
    UpdateQueueAdd([this] {
        if (m_ReachedEndCallback != nullptr)
            m_ReachedEndCallback(m_ReachedEndCallbackTarget);
    });
}

void AVFoundationMediaLoader::HandleStallNotification()
{
    const MediaTime t = GetCurrentTime();
    char message[256];
    std::snprintf(message, sizeof(message),
                  "Video playback stalled at %.2fs. Forcing resume.\n\nUnable to maintain real-time playback of clip.",
                  MediaTimeGetSeconds(t));
    PostLog(message, kLogModeScriptingWarning);
    SeekTo(t);
}

void AVFoundationMediaLoader::HandleAudioHardwareRouteChanged(int32_t reason)
{
    if (m_PlayState != 1 || reason != kMediaRouteChangeReasonOldDeviceUnavailable)
        return;
    PostLog("Restarting video playback after audio device change", kLogModeLog);
    // Pausing takes the player's rate to zero, so for a nonzero rate SetEffectivePlayerRate does
    // not return early on finding the rate already set.
    m_Player->Pause();
    SetEffectivePlayerRate(m_PlaybackRate);
}
