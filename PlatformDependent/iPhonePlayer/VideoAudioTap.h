#pragma once
#include <cstdint>

class MediaProcessingTap;
class VideoTrackAudioTable;

// The processing tap that takes one audio track's decoded samples away from the platform player's
// output and queues them, interleaved, into the track's sample provider. The callbacks run on the
// platform's audio threads and allocate nothing after prepare.
class VideoAudioTap
{
public:
    // A post-effects tap whose client data points at the table; kNoError of the tap or its error.
    static int32_t Create(VideoTrackAudioTable* table, MediaProcessingTap** tapOut);
    // Which track the tap serves and the provider it feeds (0: none; an unknown id feeds nothing).
    static void SetTrack(MediaProcessingTap* tap, uint16_t track, uint32_t providerId);
    // From now on the tap feeds nothing; the platform output stays silent.
    static void Stop(MediaProcessingTap* tap);
    static bool IsStopped(const MediaProcessingTap* tap);
};
