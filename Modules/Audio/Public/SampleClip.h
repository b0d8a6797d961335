#pragma once
#include <atomic>
#include <cstdint>
#include "Modules/Audio/Public/sound/SoundChannel.h"
#include "Modules/Audio/Public/sound/SoundHandle.h"
#include "Modules/Audio/Public/sound/WeakPtr.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Misc/StreamedResource.h"

// What a piece of audio data is (format, length, channels) and how its sound is loaded and played;
// holds the shared kit sound the sound manager gave it. Only the name is stored for this class, the
// asset fields belong to the clip asset derived from it. Main thread only.
class SampleClip : public NamedObject
{
public:
    enum LoadType : int32_t
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreaming = 2,
    };

    SampleClip(MemLabelId label, ObjectCreationMode mode);
    ~SampleClip() override;

    void MainThreadCleanup() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    virtual SoundHandle::LoadState GetLoadState() const;
    virtual void OnBeforeDomainUnload();

    // Kit mode bits for creating the clip's sound, and the sound manager's handle flags.
    FMOD_MODE GetMode() const;
    uint32_t GetSoundHandleFlags() const;

    void LoadFromResource();
    bool LoadAudioData();
    bool UnloadAudioData();
    bool GetPreloadAudioData() const { return m_PreloadAudioData; }
    // A start time other than 0 (DSP ticks) delays the channel's start to that clock.
    SoundChannel CreateChannel(bool paused, uint64_t startTime);
    int32_t GetCompressionFormat() const { return m_CompressionFormat; }
    const StreamedResource& GetResource() const { return m_Resource; }
    void ReleaseSoundIfSame(const SoundHandle& handle);
    void RevertToDisk();

    const SoundHandle& GetSound() const { return m_Sound; }
    WeakPtr<SampleClip>::SharedData* GetWeakData() { return m_WeakData; }
    ListNode<SampleClip>& GetModifiedNode() { return m_ModifiedNode; }
    void IncrementPlayCount() { m_PlayCount.fetch_add(1, std::memory_order_relaxed); }
    int64_t GetPlayCount() const { return m_PlayCount.load(std::memory_order_relaxed); }

    int32_t m_Frequency = 0;
    int32_t m_Channels = 0;
    int32_t m_BitsPerSample = 0;
    bool m_IsTrackerFormat = false;
    bool m_Ambisonic = false;
    float m_Length = 0.0f;
    int32_t m_LoadType = kDecompressOnLoad;
    int32_t m_SubsoundIndex = 0;
    bool m_PreloadAudioData = true;
    bool m_LoadInBackground = false;
    bool m_Legacy3D = false;
    StreamedResource m_Resource;
    int32_t m_CompressionFormat = 0;

protected:
    SoundHandle m_Sound;

private:
    WeakPtr<SampleClip>::SharedData* m_WeakData = nullptr;
    ListNode<SampleClip> m_ModifiedNode;
    std::atomic<int64_t> m_PlayCount{0};
};

// True while an audio manager exists and audio is not switched off in its settings.
bool IsAudioEnabled();
