#pragma once
// PCM produced outside the kit (a video's sound track) on its way into the mixer: one producer thread
// queues interleaved float frames into a lock-free ring holding one second, the kit's mixer thread
// consumes them block by block, with raised-cosine fades of up to 64 frames wherever the stream
// starts, stops, runs dry or is flushed, so that gaps never click.
#include <atomic>
#include <cstdint>
#include <mutex>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Utilities/DynamicArray.h"

class AudioSampleProvider
{
public:
    typedef void (*FramesAvailableCallback)(void* userData, uint32_t providerId, uint32_t framesAvailable);
    typedef void (*OverflowCallback)(void* userData, uint32_t providerId, uint32_t framesDropped);
    static constexpr uint32_t kFadeFrames = 64;

    // Registers a new provider for the rest of the run and answers its id.
    static uint32_t Create(uint16_t channelCount, uint32_t sampleRate);
    // Re-points the reference at the provider with the id (holding one count); false leaves it alone.
    static bool Acquire(uint32_t id, AudioSampleProvider*& reference);
    // The id the next provider gets; tests move it to see the counter wrap.
    static void SetNextId(uint32_t id);

    void AddRef();
    // Frees the provider with the last count.
    void Release();

    // Producer side: the frames accepted; what does not fit is dropped with a warning.
    uint32_t QueueSampleFrames(const float* samples, uint32_t frames);
    // Consumer side (the kit's mixer thread): fills up to frames frames of the output and answers how
    // many it produced; allocates nothing.
    uint32_t ConsumeSampleFrames(float* output, uint32_t frames);
    void DropBufferedFrames();
    void SetReading(bool reading) { m_Reading.store(reading, std::memory_order_relaxed); }
    void SetPadWithSilence(bool pad);
    void SetEnabled(bool enabled) { m_Enabled.store(enabled, std::memory_order_relaxed); }

    void SetFramesAvailableCallback(FramesAvailableCallback callback, void* userData, uint32_t threshold);
    void SetOverflowCallback(OverflowCallback callback, void* userData);
    // The managed object told of overflows (and, with managed notification on, of frames becoming
    // available), held weakly; null lets go of it. Main thread.
    void SetScriptingObject(ScriptingObjectPtr object);
    void SetManagedNotificationEnabled(bool enabled) { m_ManagedNotification = enabled; }

    uint32_t GetId() const { return m_Id; }
    uint16_t GetChannelCount() const { return m_ChannelCount; }
    uint32_t GetSampleRate() const { return m_SampleRate; }
    uint32_t GetBufferedFrames() const;
    uint32_t GetFreeFrames() const;

private:
    AudioSampleProvider(uint32_t id, uint16_t channelCount, uint32_t sampleRate);
    ~AudioSampleProvider();

    // Ring pieces; each side owns one position.
    uint64_t WriteRing(const float* samples, uint64_t count);
    uint64_t ReadRing(float* samples, uint64_t count);
    uint64_t SkipRing(uint64_t count);
    // Calls one of the managed object's notification methods with a frame count, if it is alive.
    void NotifyManaged(bool overflow, uint32_t frames);

    std::atomic<int> m_RefCount{1};
    uint32_t m_Id;
    uint16_t m_ChannelCount;
    uint32_t m_SampleRate;
    uint32_t m_FreeFramesThreshold = 0;
    uint32_t m_LastNotifiedThreshold = 0;
    FramesAvailableCallback m_FramesAvailable = nullptr;
    void* m_FramesAvailableUserData = nullptr;
    OverflowCallback m_Overflow = nullptr;
    void* m_OverflowUserData = nullptr;
    // Taken by the producer while it calls managed code, so the object cannot change under it.
    std::mutex m_ScriptingMutex;
    ScriptingGCHandle m_ScriptingObject;
    ScriptingDomain* m_ScriptingDomain = nullptr;
    ScriptingMethodPtr m_FramesAvailableMethod = nullptr;
    ScriptingMethodPtr m_OverflowMethod = nullptr;
    bool m_ManagedNotification = false;
    std::atomic<int32_t> m_FramesToDrop{0};
    alignas(64) std::atomic<uint64_t> m_ReadPosition{0};
    alignas(64) std::atomic<uint64_t> m_WritePosition{0};
    alignas(64) dynamic_array<float> m_Storage;
    std::atomic<bool> m_PadWithSilence{false};
    // The consumer's fade state; the producer only peeks at whether it is faded out.
    std::atomic<bool> m_FadedOut{true};
    // Lead-in silence already given since the last fade-out: blocks shorter than the lead-in share it.
    uint32_t m_SilenceGiven = 0;
    std::atomic<bool> m_Enabled{true};
    std::atomic<bool> m_Reading{true};
    float m_Speed = 1.0f;
};

namespace audio
{
// The fade gain at table position x in [0, 64], interpolated between the 65 entries.
float EdgeFadeGain(float x);
} // namespace audio
