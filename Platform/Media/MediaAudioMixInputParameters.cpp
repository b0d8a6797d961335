/*
 * Keeps one track's volume points sorted by time and holds a counted reference to its tap.
 */
#include "Platform/Media/MediaAudioMixInputParameters.h"
#include "Platform/Media/MediaProcessingTap.h"

std::shared_ptr<MediaAudioMixInputParameters> MediaAudioMixInputParameters::WithTrack(const MediaAssetTrack& track)
{
    return std::make_shared<MediaAudioMixInputParameters>(track.trackID);
}

MediaAudioMixInputParameters::~MediaAudioMixInputParameters()
{
    SetAudioTapProcessor(nullptr);
}

void MediaAudioMixInputParameters::SetVolume(float volume, const MediaTime& time)
{
    if (!time.IsValid())
        return;
    // Finds the first point not earlier than the time, so inserting there keeps the order
    // GetVolumeAt relies on.
    auto at = m_Volumes.begin();
    while (at != m_Volumes.end() && MediaTimeCompare(at->time, time) < 0)
        ++at;
    if (at != m_Volumes.end() && MediaTimeCompare(at->time, time) == 0)
        at->volume = volume;
    else
        m_Volumes.insert(at, VolumePoint{volume, time});
}

float MediaAudioMixInputParameters::GetVolumeAt(const MediaTime& time) const
{
    float volume = 1.0f;
    // With points of 0.5 at 1 second and 0.2 at 3 seconds, asking for 2 seconds gives 0.5.
    for (const VolumePoint& point : m_Volumes)
    {
        if (MediaTimeCompare(point.time, time) > 0)
            break;
        volume = point.volume;
    }
    return volume;
}

void MediaAudioMixInputParameters::SetAudioTapProcessor(MediaProcessingTap* tap)
{
    // Retained before the old one is released, so setting the same tap again cannot destroy it.
    if (tap != nullptr)
        tap->Retain();
    if (m_Tap != nullptr)
        m_Tap->Release();
    m_Tap = tap;
}
