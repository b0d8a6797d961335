/*
 * Routes each enabled audio track of a media item either into a processing tap or to the platform
 * player's own output. ConfigureAudioOutput makes that choice from the table and attaches the taps
 * through an audio mix set on the item. Later volume and mute changes update m_DirectAudioInfos
 * and, where they are audible, replace the item's mix with a new one that carries the other tracks
 * over. Both per-track lists are indexed by track number.
 */
#include "PlatformDependent/iPhonePlayer/VideoAudioOutput.h"
#include <memory>
#include <vector>
#include "Platform/Media/MediaAudioMix.h"
#include "Platform/Media/MediaAudioMixInputParameters.h"
#include "Platform/Media/MediaProcessingTap.h"
#include "PlatformDependent/iPhonePlayer/VideoAudioTap.h"
#include "PlatformDependent/iPhonePlayer/VideoAudioTracks.h"
#include "PlatformDependent/iPhonePlayer/VideoTrackAudioTable.h"

VideoAudioOutput::VideoAudioOutput(VideoAudioTracks& tracks)
    : m_Tracks(tracks), m_AudioTaps(kMemVideo), m_DirectAudioInfos(kMemVideo)
{
}

// Gives back the references to the taps but does not stop them; stopping is a separate step,
// StopTaps.
VideoAudioOutput::~VideoAudioOutput()
{
    ReleaseTaps();
}

bool VideoAudioOutput::ConfigureAudioOutput(VideoTrackAudioTable& table)
{
    const size_t count = m_Tracks.GetAudioTrackCount();
    // Having no audio track counts as success, and the item's mix is left as it is.
    if (count == 0)
        return true;
    // One slot per track, so a tap's index stays its track number even when disabled or direct
    // tracks lie between.
    m_AudioTaps.resize_with_value(count, nullptr);
    std::vector<MediaAudioMix::ParametersRef> inputParameters;
    bool directOutput = false;
    for (size_t i = 0; i < count; ++i)
    {
        // Asked for its side effect on the platform: the answer changes nothing here.
        m_Tracks.IsAudioTrackPlayable(i);
        const bool enabled = table.IsTrackAudioEnabled(i);
        m_Tracks.SetItemAudioTrackEnabled(i, enabled);
        if (!enabled)
            continue;
        if (!table.TrackHasAudioTarget(i))
        {
            // The platform player outputs this track itself.
            directOutput = true;
            continue;
        }
        const MediaAudioStreamFormat format = m_Tracks.GetAudioTrackFormat(i);
        // The sample rate is cut to a whole number. A failure here or below returns before the mix
        // is set, so taps made for earlier tracks stay in their slots, unattached, until
        // ReleaseTaps.
        if (!table.ConfigureTrackAudioOutput(i, format.channelsPerFrame, static_cast<uint32_t>(format.sampleRate)))
            return false;
        MediaProcessingTap* tap = nullptr;
        // A success code with a null tap is treated as a failure too, since the tap is used right
        // below.
        if (VideoAudioTap::Create(&table, &tap) != MediaProcessingTap::kNoError || tap == nullptr)
            return false;
        m_AudioTaps[i] = tap;
        VideoAudioTap::SetTrack(tap, static_cast<uint16_t>(i), table.GetTrackProviderID(i));
        MediaAudioMix::ParametersRef parameters = MediaAudioMixInputParameters::WithTrack(*m_Tracks.GetAudioTrack(i));
        parameters->SetAudioTapProcessor(tap);
        inputParameters.push_back(parameters);
    }
    // One direct track is enough to give every track an entry, at full volume and not muted: with
    // three tracks of which only the last is direct, the list has three entries. With no direct
    // track this call adds none.
    if (directOutput)
        m_DirectAudioInfos.resize_with_value(count, DirectAudioInfo{1.0f, 0.0f});
    m_Tracks.SetItemAudioMix(MediaAudioMix::Make(std::move(inputParameters)));
    return true;
}

void VideoAudioOutput::StopTaps()
{
    // Goes by the item's current mix, not by m_AudioTaps, so a tap that was never put into a mix
    // is not reached.
    const std::shared_ptr<MediaAudioMix> mix = m_Tracks.GetItemAudioMix();
    if (mix == nullptr)
        return;
    for (const MediaAudioMix::ParametersRef& parameters : mix->GetInputParameters())
        if (MediaProcessingTap* tap = parameters->GetAudioTapProcessor())
            VideoAudioTap::Stop(tap);
}

void VideoAudioOutput::ReleaseTaps()
{
    // Taken by reference so that the slot itself is emptied; a second call, such as the
    // destructor's, then releases nothing twice.
    for (MediaProcessingTap*& tap : m_AudioTaps)
    {
        if (tap != nullptr)
            tap->Release();
        tap = nullptr;
    }
}

// The track must exist, as it is not checked here; the callers check it against
// m_DirectAudioInfos, which is sized to the track count.
void VideoAudioOutput::ApplyDirectVolume(uint64_t track, float volume)
{
    const MediaAssetTrack& assetTrack = *m_Tracks.GetAudioTrack(static_cast<size_t>(track));
    MediaAudioMix::ParametersRef parameters = MediaAudioMixInputParameters::WithTrack(assetTrack);
    parameters->SetVolume(volume, MediaTimeZero());
    std::vector<MediaAudioMix::ParametersRef> inputParameters;
    if (const std::shared_ptr<MediaAudioMix> current = m_Tracks.GetItemAudioMix())
    {
        for (const MediaAudioMix::ParametersRef& kept : current->GetInputParameters())
        {
            // The track's old parameters are dropped so that it appears once in the new mix, but
            // its tap is moved over, or the new mix would no longer feed it. For tracks A, B and
            // C, changing B gives A, C, B.
            if (kept->GetTrackID() != assetTrack.trackID)
                inputParameters.push_back(kept);
            else if (kept->GetAudioTapProcessor() != nullptr)
                parameters->SetAudioTapProcessor(kept->GetAudioTapProcessor());
        }
    }
    inputParameters.push_back(parameters);
    m_Tracks.SetItemAudioMix(MediaAudioMix::Make(std::move(inputParameters)));
}

void VideoAudioOutput::SetDirectAudioVolume(float volume, uint64_t track)
{
    // An unknown track, which before configuration means any track, is ignored. An unchanged
    // volume returns as well, which saves rebuilding the mix.
    if (track >= m_DirectAudioInfos.size() || m_DirectAudioInfos[track].volume == volume)
        return;
    m_DirectAudioInfos[track].volume = volume;
    // A muted track keeps its silence; unmuting applies the volume.
    if (m_DirectAudioInfos[track].mute != 0.0f)
        return;
    ApplyDirectVolume(track, volume);
}

float VideoAudioOutput::GetDirectAudioVolume(uint64_t track) const
{
    // A track without an entry reads as 0, the same as one turned fully down;
    // GetDirectAudioTrackCount tells the two apart.
    return track < m_DirectAudioInfos.size() ? m_DirectAudioInfos[track].volume : 0.0f;
}

void VideoAudioOutput::SetDirectAudioMute(bool mute, uint64_t track)
{
    const float stored = mute ? 1.0f : 0.0f;
    if (track >= m_DirectAudioInfos.size() || m_DirectAudioInfos[track].mute == stored)
        return;
    m_DirectAudioInfos[track].mute = stored;
    // Muting plays the track at 0 but keeps the stored volume. Muted at 0.8 and set to 0.3
    // meanwhile, it comes back at 0.3.
    ApplyDirectVolume(track, mute ? 0.0f : m_DirectAudioInfos[track].volume);
}

bool VideoAudioOutput::GetDirectAudioMute(uint64_t track) const
{
    return track < m_DirectAudioInfos.size() && m_DirectAudioInfos[track].mute != 0.0f;
}
