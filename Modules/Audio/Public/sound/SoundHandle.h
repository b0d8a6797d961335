#pragma once
#include <cstdint>
#include "Modules/Audio/Public/sound/SampleClipHooks.h"
#include "Modules/Audio/Public/sound/SoundUserData.h"
#include "Modules/Audio/Public/sound/WeakPtr.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/Utilities/CoreString.h"

class SampleClip;
class SoundChannel;
class SoundChannelInstance;
class SoundHandleAPI;
class SoundManager;
namespace FMOD
{
class Sound;
}

typedef unsigned FMOD_MODE;

// A counted reference to one kit sound of the sound manager. Handles never own the sound: the
// manager disposes it when the last handle goes (once it has loaded), and a disposed sound leaves
// every handle empty.
class SoundHandle
{
public:
    enum LoadState : int
    {
        kLoadStateNone = 0,
        kLoadStateOpeningContainer = 1,
        kLoadStateOpeningSubSound = 2,
        kLoadStateLoaded = 3,
        kLoadStateFailed = 4,
    };

    // Bit 0: every channel playing at once needs its own kit sound (streams).
    enum : uint32_t
    {
        kFlagOwnSoundPerChannel = 1u
    };

    class Instance;

    SoundHandle() = default;
    explicit SoundHandle(Instance* instance);
    SoundHandle(const SoundHandle& other);
    ~SoundHandle();
    SoundHandle& operator=(const SoundHandle& other);

    void Release();
    // Empty for an empty handle or a sound that failed.
    SoundChannel CreateChannel(bool paused);

    // Null when the handle is empty or its sound was disposed.
    SoundHandleAPI* operator->() const;
    Instance* GetInstance() const;
    bool IsNull() const { return GetInstance() == nullptr; }

private:
    void Assign(const SoundHandle& other);

    WeakPtr<Instance>::SharedData* m_Shared = nullptr;
};

// What a handle shows of its sound.
class SoundHandleAPI
{
public:
    SoundHandle::LoadState GetLoadState() const;
    // 0 unless loaded.
    float GetLengthMS() const;
    // The sound's default frequency; 0 unless loaded.
    float GetFrequency() const;
    FMOD::Sound* GetSound() const;
};

// One kit sound and the channels that play it; allocated under the "Audio" label.
class SoundHandle::Instance : public SoundHandleAPI
{
public:
    Instance(FMOD_MODE mode, SampleClip* clip);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    void Dispose();
    void UpdateLoadState();
    void ReleaseIfNotReferenced();
    SoundChannel CreateChannel(SoundHandle& handle, bool paused);

    // The clip that asked for the sound, null once it is gone.
    SampleClip* GetClip() const;
    bool ResourceEquals(const core::string& path, uint64_t offset, uint64_t size) const;

    static uint32_t GetUserDataTag();
    static const char* GetUserDataString();
    // Instances made and not yet destroyed, in the whole process.
    static int GetLiveCount();

    ListNode<Instance> m_ManagerNode;
    SoundUserDataGeneric m_UserData;
    int32_t m_SubSoundIndex = -1;
    ListNode<SoundChannelInstance> m_Channels;
    FMOD::Sound* m_FSB = nullptr;
    FMOD::Sound* m_Sound = nullptr;
    LoadState m_LoadState = kLoadStateNone;
    FMOD_MODE m_Mode = 0;
    WeakPtr<SampleClip>::SharedData* m_Clip = nullptr;
    uint32_t m_HandleFlags = 0;
    core::string m_ResourcePath;
    uint64_t m_ResourceOffset = 0;
    uint64_t m_ResourceSize = 0;
    ListNode<SoundChannelInstance> m_PendingChannels;
    ListNode<Instance> m_SharingRing;
    int32_t m_FramesLoading = 0;
    bool m_Disposed = false;
    WeakPtr<Instance>::SharedData* m_Shared = nullptr;
};

// The sub-sound the instance plays from a container, or null when it has none (or it cannot be had).
FMOD::Sound* ResolveSubSound(FMOD::Sound* sound, int32_t subSoundIndex);
