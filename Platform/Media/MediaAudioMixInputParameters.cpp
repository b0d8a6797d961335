#include "Platform/Media/MediaAudioMixInputParameters.h"
#include "Platform/Media/MediaProcessingTap.h"

namespace
{
// Exact comparison of rational times by cross-multiplication; valid times have positive scales.
int CompareTimes(const MediaAudioTime& a, const MediaAudioTime& b)
{
    const __int128 left = static_cast<__int128>(a.value) * b.timescale;
    const __int128 right = static_cast<__int128>(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}
} // namespace

std::shared_ptr<MediaAudioMixInputParameters> MediaAudioMixInputParameters::WithTrack(const MediaAssetTrack* track)
{
    return std::make_shared<MediaAudioMixInputParameters>(track);
}

MediaAudioMixInputParameters::~MediaAudioMixInputParameters()
{
    SetAudioTapProcessor(nullptr);
}

void MediaAudioMixInputParameters::SetVolume(float volume, const MediaAudioTime& time)
{
    if (!time.IsValid())
        return;
    auto at = m_Volumes.begin();
    while (at != m_Volumes.end() && CompareTimes(at->time, time) < 0)
        ++at;
    if (at != m_Volumes.end() && CompareTimes(at->time, time) == 0)
        at->volume = volume;
    else
        m_Volumes.insert(at, VolumePoint{volume, time});
}

float MediaAudioMixInputParameters::GetVolumeAt(const MediaAudioTime& time) const
{
    float volume = 1.0f;
    for (const VolumePoint& point : m_Volumes)
    {
        if (CompareTimes(point.time, time) > 0)
            break;
        volume = point.volume;
    }
    return volume;
}

void MediaAudioMixInputParameters::SetAudioTapProcessor(MediaProcessingTap* tap)
{
    if (tap != nullptr)
        tap->Retain();
    if (m_Tap != nullptr)
        m_Tap->Release();
    m_Tap = tap;
}
