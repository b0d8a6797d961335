/*
 * Passes parameter blocks from a publisher to an effect's live data without making the receiver
 * wait. Publish replaces the pending copy under a lock and raises a version; Receive copies it out
 * when the version differs from the last one seen. Links stored in the effect state's reserved
 * bytes tie each kind of data to its block.
 */
#include "Modules/Audio/Public/AudioPluginDataBlock.h"
#include <cstring>
#include "Modules/Audio/Public/AudioEffectDefinition.h"
#include "Runtime/Allocator/MemoryMacros.h"

AudioPluginDataBlock::AudioPluginDataBlock(size_t size, size_t keepOffset, size_t keepSize)
    : m_Pending(size, 0), m_KeepOffset(keepOffset), m_KeepSize(keepSize)
{
    // The offset is clamped first so that the subtraction below cannot wrap. With size 100, offset
    // 90 and keep size 20, the keep size becomes 10.
    if (m_KeepOffset > size)
        m_KeepOffset = size;
    if (m_KeepSize > size - m_KeepOffset)
        m_KeepSize = size - m_KeepOffset;
}

void AudioPluginDataBlock::Publish(const void* data)
{
    if (data == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_Lock);
    std::memcpy(m_Pending.data(), data, m_Pending.size());
    // 0 stays the version of "nothing seen yet".
    if (++m_Version == 0)
        m_Version = 1;
}

bool AudioPluginDataBlock::Receive(void* live, uint32_t& seenVersion) const
{
    if (live == nullptr)
        return false;
    // If the publisher holds the lock, this gives up at once; seenVersion stays unchanged, so a
    // later call still picks the data up.
    std::unique_lock<std::mutex> guard(m_Lock, std::try_to_lock);
    if (!guard.owns_lock() || m_Version == seenVersion)
        return false;
    uint8_t* target = static_cast<uint8_t*>(live);
    const uint8_t* source = m_Pending.data();
    // Copies around the kept range, which stays as the live side has it: with size 16, offset 4
    // and keep size 8, bytes 0-3 and 12-15 are written.
    std::memcpy(target, source, m_KeepOffset);
    const size_t tail = m_KeepOffset + m_KeepSize;
    std::memcpy(target + tail, source + tail, m_Pending.size() - tail);
    seenVersion = m_Version;
    return true;
}

AudioPluginDataLink* GetPluginDataLink(const AudioEffectState& state, AudioPluginDataKind kind)
{
    AudioPluginDataLink* link = nullptr;
    std::memcpy(&link, state.reserved + sizeof(link) * kind, sizeof(link));
    return link;
}

void SetPluginDataLink(AudioEffectState& state, AudioPluginDataKind kind, AudioPluginDataLink* link)
{
    std::memcpy(state.reserved + sizeof(link) * kind, &link, sizeof(link));
}

void ReceivePluginData(AudioEffectState& state)
{
    for (AudioPluginDataKind kind : {kAudioPluginDataSpatializer, kAudioPluginDataAmbisonic})
        if (AudioPluginDataLink* link = GetPluginDataLink(state, kind))
            if (link->block != nullptr)
                link->block->Receive(link->live, link->seenVersion);
}

void ReleasePluginDataLinks(AudioEffectState& state)
{
    for (AudioPluginDataKind kind : {kAudioPluginDataSpatializer, kAudioPluginDataAmbisonic})
    {
        AudioPluginDataLink* link = GetPluginDataLink(state, kind);
        if (link == nullptr)
            continue;
        // Block and live data are freed only when the link owns them; staging always belongs to
        // the link.
        if (link->ownsBlock)
            VZ_DELETE(link->block, kMemAudio);
        if (link->ownsLive)
            VZ_FREE(kMemAudio, link->live);
        if (link->staging != nullptr)
            VZ_FREE(kMemAudio, link->staging);
        VZ_DELETE(link, kMemAudio);
        // Clearing the slot makes a second release harmless.
        SetPluginDataLink(state, kind, nullptr);
    }
}

void PublishPluginData(void* dspUserData, AudioPluginDataKind kind, const void* data)
{
    if (dspUserData == nullptr)
        return;
    AudioPluginDataLink* link = GetPluginDataLink(*static_cast<AudioEffectState*>(dspUserData), kind);
    if (link != nullptr && link->block != nullptr)
        link->block->Publish(data);
}
