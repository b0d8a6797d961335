/*
 * Holds one routing entry per audio track, filled in two stages. The owner first sets the track
 * count, enabled flags and targets; ConfigureTrackAudioOutput then makes the provider and, where
 * needed, a channel, and marks the entry ready. Until then the provider getters answer null or 0.
 * The taps call back into the table from the audio thread to check the enabled flag and to drop
 * buffered frames after a seek.
 */
#include "PlatformDependent/iPhonePlayer/VideoTrackAudioTable.h"
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include "Modules/Audio/Public/AudioSampleProviderChannel.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// The entry keeps an instance ID rather than a pointer, so the source is looked up on every use;
// an ID that finds nothing or another type gives null.
AudioSource* ResolveSource(const VideoTrackAudioTable::Entry& entry)
{
    if (entry.sourceInstanceID == 0)
        return nullptr;
    Object* object = InstanceIDToObject(static_cast<int32_t>(entry.sourceInstanceID));
    return object != nullptr && object->Is<AudioSource>() ? static_cast<AudioSource*>(object) : nullptr;
}
} // namespace

VideoTrackAudioTable::VideoTrackAudioTable(ReadingQuery readingQuery, void* userData)
    : m_Entries(kMemVideo), m_ReadingQuery(readingQuery), m_ReadingUserData(userData)
{
}

VideoTrackAudioTable::~VideoTrackAudioTable()
{
    for (Entry& entry : m_Entries)
    {
        // The channel goes first, since it was made from the provider's id.
        AudioSampleProviderChannel::Destroy(entry.channel);
        if (entry.provider != nullptr)
            entry.provider->Release();
    }
}

void VideoTrackAudioTable::SetTrackCount(size_t count)
{
    // Resizing can move the entries, which the taps read without a lock, so the count must be
    // settled before any tap runs.
    m_Entries.resize_initialized(count);
}

void VideoTrackAudioTable::SetTrackEnabled(size_t track, bool enabled)
{
    // The taps read the flag on the audio thread.
    if (track < m_Entries.size())
        __atomic_store_n(&m_Entries[track].enabled, enabled, __ATOMIC_RELAXED);
}

void VideoTrackAudioTable::SetTrackTarget(size_t track, uint32_t sourceInstanceID, bool routeToSource)
{
    if (track >= m_Entries.size())
        return;
    m_Entries[track].sourceInstanceID = sourceInstanceID;
    m_Entries[track].routeToSource = routeToSource;
}

void VideoTrackAudioTable::SetTrackProviderOnly(size_t track, bool providerOnly)
{
    if (track < m_Entries.size())
        m_Entries[track].providerOnly = providerOnly;
}

bool VideoTrackAudioTable::TrackHasAudioTarget(size_t track) const
{
    if (track >= m_Entries.size())
        return false;
    // A provider-only track counts as having a target without any AudioSource.
    return m_Entries[track].providerOnly || ResolveSource(m_Entries[track]) != nullptr;
}

bool VideoTrackAudioTable::IsTrackAudioEnabled(size_t track) const
{
    return track < m_Entries.size() && __atomic_load_n(&m_Entries[track].enabled, __ATOMIC_RELAXED);
}

AudioSampleProvider* VideoTrackAudioTable::GetTrackProvider(size_t track) const
{
    return track < m_Entries.size() && m_Entries[track].ready ? m_Entries[track].provider : nullptr;
}

uint32_t VideoTrackAudioTable::GetTrackProviderID(size_t track) const
{
    const AudioSampleProvider* provider = GetTrackProvider(track);
    // 0 stands for no provider, and VideoAudioTap::SetTrack takes it the same way.
    return provider != nullptr ? provider->GetId() : 0;
}

bool VideoTrackAudioTable::ConfigureTrackAudioOutput(size_t track, uint32_t channelCount, uint32_t sampleRate)
{
    // Tested before the track itself, so an empty format succeeds even for a disabled or
    // out-of-range track.
    if (channelCount == 0 || sampleRate == 0)
        return true;
    if (track >= m_Entries.size() || !m_Entries[track].enabled)
        return false;
    Entry& entry = m_Entries[track];
    const uint32_t id = AudioSampleProvider::Create(static_cast<uint16_t>(channelCount), sampleRate);
    if (!AudioSampleProvider::Acquire(id, entry.provider))
        return false;
    // With no query installed, a new provider starts with its reading flag on.
    entry.provider->SetReading(m_ReadingQuery != nullptr ? m_ReadingQuery(m_ReadingUserData) : true);

    // Routing to a source takes precedence over providerOnly when both are set.
    if (entry.routeToSource)
    {
        AudioSource* source = ResolveSource(entry);
        if (source != nullptr)
        {
            // A persistent source gets a warning and no channel, so the track ends up not ready,
            // just as when no source is found.
            if (source->IsPersistent())
            {
                LogRecord record;
                record.message = "Invalid AudioSource for VideoPlayback. Use an instance of an AudioSource in the scene.";
                record.file = __FILE__;
                record.line = __LINE__;
                record.mode = kLogModeScriptingWarning;
                PostLogRecord(record);
            }
            else if ((entry.channel = AudioSampleProviderChannel::Create(id)) != nullptr)
            {
                source->HostExternalChannel(entry.channel->m_Channel);
            }
        }
        // On failure the provider stays in the entry, hidden by GetTrackProvider, until the
        // destructor releases it.
        entry.ready = entry.channel != nullptr;
        return entry.ready;
    }
    if (entry.providerOnly)
    {
        // Ready without a channel: the samples stop at the provider for its own consumer to read.
        entry.ready = true;
        return true;
    }
    entry.channel = AudioSampleProviderChannel::Create(id);
    entry.ready = entry.channel != nullptr;
    return entry.ready;
}

void VideoTrackAudioTable::ResyncTrackProviders()
{
    // Goes by the provider pointer and not by ready, so providers of tracks whose set-up failed
    // are cleared as well.
    for (Entry& entry : m_Entries)
        if (entry.provider != nullptr)
            entry.provider->DropBufferedFrames();
}
