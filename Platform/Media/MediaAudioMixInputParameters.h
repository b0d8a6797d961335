#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Media/MediaAudioMixTime.h"

class MediaAssetTrack;
class MediaProcessingTap;

// How the player mixes one audio track: a volume ramp of points and, optionally, a processing tap.
// The track is named only, never dereferenced here.
class MediaAudioMixInputParameters
{
public:
    struct VolumePoint
    {
        float volume;
        MediaAudioTime time;
    };

    static std::shared_ptr<MediaAudioMixInputParameters> WithTrack(const MediaAssetTrack* track);
    explicit MediaAudioMixInputParameters(const MediaAssetTrack* track) : m_Track(track) {}
    ~MediaAudioMixInputParameters();
    MediaAudioMixInputParameters(const MediaAudioMixInputParameters&) = delete;
    MediaAudioMixInputParameters& operator=(const MediaAudioMixInputParameters&) = delete;

    const MediaAssetTrack* GetTrack() const { return m_Track; }
    // A point at an equal time replaces the one there.
    void SetVolume(float volume, const MediaAudioTime& time);
    // The volume in effect at the time: the last point at or before it, 1 before any.
    float GetVolumeAt(const MediaAudioTime& time) const;
    const std::vector<VolumePoint>& GetVolumePoints() const { return m_Volumes; }

    // Holds its own reference to the tap; null lets go.
    void SetAudioTapProcessor(MediaProcessingTap* tap);
    MediaProcessingTap* GetAudioTapProcessor() const { return m_Tap; }

private:
    const MediaAssetTrack* m_Track;
    std::vector<VolumePoint> m_Volumes;
    MediaProcessingTap* m_Tap = nullptr;
};
