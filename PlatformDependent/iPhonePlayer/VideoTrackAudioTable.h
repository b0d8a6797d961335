#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class AudioSampleProvider;
class AudioSampleProviderChannel;

// The video playback object's per-track audio routing, which the media loader reads and completes:
// where each audio track's samples go (an AudioSource in the scene, a channel of their own, or only
// the provider) and the provider and channel made for it. Main thread, apart from the taps' reads of
// the enabled flags and the providers; tracks are added before the taps are made.
class VideoTrackAudioTable
{
public:
    struct Entry
    {
        uint32_t sourceInstanceID = 0;
        bool routeToSource = false;
        AudioSampleProviderChannel* channel = nullptr;
        // Counted.
        AudioSampleProvider* provider = nullptr;
        bool enabled = false;
        bool ready = false;
        bool providerOnly = false;
    };
    // The owner's answer given to each new provider as its reading flag.
    typedef bool (*ReadingQuery)(void* userData);

    explicit VideoTrackAudioTable(ReadingQuery readingQuery = nullptr, void* userData = nullptr);
    // Destroys the channels and lets go of the providers.
    ~VideoTrackAudioTable();
    VideoTrackAudioTable(const VideoTrackAudioTable&) = delete;
    VideoTrackAudioTable& operator=(const VideoTrackAudioTable&) = delete;

    // Set-up by the owner.
    void SetTrackCount(size_t count);
    size_t GetTrackCount() const { return m_Entries.size(); }
    void SetTrackEnabled(size_t track, bool enabled);
    void SetTrackTarget(size_t track, uint32_t sourceInstanceID, bool routeToSource);
    void SetTrackProviderOnly(size_t track, bool providerOnly);
    const Entry* GetEntry(size_t track) const { return track < m_Entries.size() ? &m_Entries[track] : nullptr; }

    // Tracks past the end answer no.
    bool TrackHasAudioTarget(size_t track) const;
    // Any thread.
    bool IsTrackAudioEnabled(size_t track) const;
    // Null unless the track is ready.
    AudioSampleProvider* GetTrackProvider(size_t track) const;
    uint32_t GetTrackProviderID(size_t track) const;

    // Makes the track's provider for the decoded format and its channel; a format of no channels or
    // no rate is accepted with no provider.
    bool ConfigureTrackAudioOutput(size_t track, uint32_t channelCount, uint32_t sampleRate);
    // After a discontinuity: every provider skips what it holds now.
    void ResyncTrackProviders();

private:
    dynamic_array<Entry> m_Entries;
    ReadingQuery m_ReadingQuery;
    void* m_ReadingUserData;
};
