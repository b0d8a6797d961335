#pragma once
#include <cstdint>

// The least of a rational media time that the audio mix and the processing taps carry: a value in
// units of 1/timescale seconds, validity flags and an epoch. The player's own time type converts
// to and from it field by field.
struct MediaAudioTime
{
    enum Flags : uint32_t
    {
        kValid = 1u << 0,
    };

    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;

    static MediaAudioTime Make(int64_t value, int32_t timescale)
    {
        MediaAudioTime time;
        time.value = value;
        time.timescale = timescale;
        time.flags = timescale > 0 ? uint32_t(kValid) : 0u;
        return time;
    }
    static MediaAudioTime Zero() { return Make(0, 1); }
    static MediaAudioTime Invalid() { return MediaAudioTime(); }
    bool IsValid() const { return (flags & kValid) != 0; }
};

struct MediaAudioTimeRange
{
    MediaAudioTime start;
    MediaAudioTime duration;
};
