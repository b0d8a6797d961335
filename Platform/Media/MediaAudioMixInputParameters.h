#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Media/MediaAsset.h"
#include "Platform/Media/MediaTime.h"

class MediaProcessingTap;

// How the player mixes one audio track: a volume ramp of points and, optionally, a processing tap.
// The track is named by its id, as the player matches it.
class MediaAudioMixInputParameters
{
public:
    struct VolumePoint
    {
        float volume;
        MediaTime time;
    };

    static std::shared_ptr<MediaAudioMixInputParameters> WithTrack(const MediaAssetTrack& track);
    explicit MediaAudioMixInputParameters(int32_t trackID) : m_TrackID(trackID) {}
    ~MediaAudioMixInputParameters();
    MediaAudioMixInputParameters(const MediaAudioMixInputParameters&) = delete;
    MediaAudioMixInputParameters& operator=(const MediaAudioMixInputParameters&) = delete;

    int32_t GetTrackID() const { return m_TrackID; }
    // A point at an equal time replaces the one there.
    void SetVolume(float volume, const MediaTime& time);
    // The volume in effect at the time: the last point at or before it, 1 before any.
    float GetVolumeAt(const MediaTime& time) const;
    const std::vector<VolumePoint>& GetVolumePoints() const { return m_Volumes; }

    // Holds its own reference to the tap; null lets go.
    void SetAudioTapProcessor(MediaProcessingTap* tap);
    MediaProcessingTap* GetAudioTapProcessor() const { return m_Tap; }

private:
    int32_t m_TrackID;
    std::vector<VolumePoint> m_Volumes;
    MediaProcessingTap* m_Tap = nullptr;
};
