#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct AudioEffectState;

// A data block that a plug-in reads on the mixer thread while the main thread keeps changing it.
// The main thread fills its own copy and publishes it whole; the mixer thread brings the plug-in's
// copy up to the last publication between two blocks, and skips that when a publication is being
// written, so the plug-in never sees half of one frame and half of the next.
class AudioPluginDataBlock
{
public:
    // The bytes at [keepOffset, keepOffset + keepSize) are the plug-in's own (its callback) and are
    // never written into its copy.
    AudioPluginDataBlock(size_t size, size_t keepOffset, size_t keepSize);
    AudioPluginDataBlock(const AudioPluginDataBlock&) = delete;
    AudioPluginDataBlock& operator=(const AudioPluginDataBlock&) = delete;

    size_t GetSize() const { return m_Pending.size(); }
    // Main thread.
    void Publish(const void* data);
    // Mixer thread: true when the plug-in's copy was brought up to date. Never waits.
    bool Receive(void* live, uint32_t& seenVersion) const;

private:
    mutable std::mutex m_Lock;
    std::vector<uint8_t> m_Pending;
    uint32_t m_Version = 0;
    size_t m_KeepOffset;
    size_t m_KeepSize;
};

// What one unit's state links to, per block kind: the publication it follows, the copy the plug-in
// reads, and, for the spatializer, the main thread's copy that the source fills.
struct AudioPluginDataLink
{
    AudioPluginDataBlock* block = nullptr;
    bool ownsBlock = false;
    void* live = nullptr;
    bool ownsLive = false;
    void* staging = nullptr;
    uint32_t seenVersion = 0;
};

enum AudioPluginDataKind
{
    kAudioPluginDataSpatializer = 0,
    kAudioPluginDataAmbisonic = 1,
};

// The links sit in the host's part of the effect state.
AudioPluginDataLink* GetPluginDataLink(const AudioEffectState& state, AudioPluginDataKind kind);
void SetPluginDataLink(AudioEffectState& state, AudioPluginDataKind kind, AudioPluginDataLink* link);
// Mixer thread, before the plug-in processes a block.
void ReceivePluginData(AudioEffectState& state);
// When the unit goes: frees the links and what they own.
void ReleasePluginDataLinks(AudioEffectState& state);
// Main thread: publishes the data to the unit's link of that kind (nothing without one).
void PublishPluginData(void* dspUserData, AudioPluginDataKind kind, const void* data);
