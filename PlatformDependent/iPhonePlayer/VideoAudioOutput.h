#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class MediaProcessingTap;
class VideoAudioTracks;
class VideoTrackAudioTable;

// The media loader's audio side: per audio track either a tap that feeds the engine's sample
// provider, or the platform player's own output with a volume and mute of the owner's. Owner's thread.
class VideoAudioOutput
{
public:
    struct DirectAudioInfo
    {
        float volume;
        float mute;
    };

    explicit VideoAudioOutput(VideoAudioTracks& tracks);
    ~VideoAudioOutput();
    VideoAudioOutput(const VideoAudioOutput&) = delete;
    VideoAudioOutput& operator=(const VideoAudioOutput&) = delete;

    // Builds the taps and the item's audio mix from the owner's table. A track that cannot be
    // configured ends it with false: earlier tracks keep their taps and no mix is set.
    bool ConfigureAudioOutput(VideoTrackAudioTable& table);
    // No tap of the item's mix feeds the engine any more.
    void StopTaps();
    // Lets go of every tap; the slots stay, empty.
    void ReleaseTaps();

    uint16_t GetAudioTrackCount() const { return static_cast<uint16_t>(m_AudioTaps.size()); }
    MediaProcessingTap* GetTap(size_t track) const { return track < m_AudioTaps.size() ? m_AudioTaps[track] : nullptr; }
    size_t GetDirectAudioTrackCount() const { return m_DirectAudioInfos.size(); }

    void SetDirectAudioVolume(float volume, uint64_t track);
    float GetDirectAudioVolume(uint64_t track) const;
    void SetDirectAudioMute(bool mute, uint64_t track);
    bool GetDirectAudioMute(uint64_t track) const;

private:
    // Gives the item a mix in which the track plays at the volume; the other tracks' parameters and
    // the track's tap stay as they were.
    void ApplyDirectVolume(uint64_t track, float volume);

    VideoAudioTracks& m_Tracks;
    dynamic_array<MediaProcessingTap*> m_AudioTaps;
    dynamic_array<DirectAudioInfo> m_DirectAudioInfos;
};
