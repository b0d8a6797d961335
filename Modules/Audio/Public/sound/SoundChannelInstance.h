#pragma once
#include <cstdint>
#include "Modules/Audio/Public/sound/SoundHandle.h"
#include "Modules/Audio/Public/sound/SoundUserData.h"
#include "Modules/Audio/Public/sound/WeakPtr.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/BaseClasses/ListNode.h"

namespace FMOD
{
class Channel;
class ChannelGroup;
class DSP;
}

// One voice: the kit channel once it exists, and until then every value set on it. Volume, pitch
// and pause are composed from the factors of several owners. Main thread only.
class SoundChannelInstance
{
public:
    // Values waiting for a kit channel, each with its pending bit.
    class ParameterBuffer
    {
    public:
        enum Pending : uint32_t
        {
            kPos = 1u << 0,
            kVel = 1u << 1,
            kMinDist = 1u << 2,
            kMaxDist = 1u << 3,
            kPanLevel = 1u << 4,
            kSpread = 1u << 5,
            kGroup = 1u << 6,
            kDelayHi0 = 1u << 7, // four bits, one per delay type
            kDelayLo0 = 1u << 11, // four bits, one per delay type
            kPan = 1u << 15,
            kPositionPCM = 1u << 16,
            kPriority = 1u << 17,
            kReverbProperties = 1u << 18,
            kMute = 1u << 19,
            kLoop = 1u << 20,
            kAnyPending = 1u << 31,
        };

        void Apply(FMOD::Channel* channel);
        void SetPending(uint32_t bits) { pending |= bits | kAnyPending; }
        void ClearPending(uint32_t bits) { pending &= ~bits; }
        bool IsPending(uint32_t bits) const { return (pending & bits) != 0; }

        FMOD_VECTOR pos;
        FMOD_VECTOR vel;
        float minDist;
        float maxDist;
        float panlevel;
        float spread;
        FMOD::ChannelGroup* group;
        unsigned delayhi[4];
        unsigned delaylo[4];
        float pan;
        unsigned position_pcm;
        int priority;
        FMOD_REVERB_CHANNELPROPERTIES reverbproperties;
        bool mute;
        bool loop;
        uint32_t pending;
    };

    enum Flags : uint32_t
    {
        kIsOneShot = 1u << 0,
        kHasSpatializer = 1u << 1,
    };

    SoundChannelInstance(SoundHandle sound, bool paused);
    virtual ~SoundChannelInstance();
    SoundChannelInstance(const SoundChannelInstance&) = delete;
    SoundChannelInstance& operator=(const SoundChannelInstance&) = delete;

    void SetFMODChannel(FMOD::Channel* channel);
    void ApplyBufferedParameters();

    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel);
    FMOD_RESULT set3DMinMaxDistance(float minDist, float maxDist);
    FMOD_RESULT set3DPanLevel(float panlevel);
    FMOD_RESULT set3DSpread(float spread);
    FMOD_RESULT setChannelGroup(FMOD::ChannelGroup* group);
    FMOD_RESULT setDelay(FMOD_DELAYTYPE delaytype, unsigned delayhi, unsigned delaylo);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT setPriority(int priority);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* reverbproperties);
    FMOD_RESULT SetPositionPCM(unsigned position);
    FMOD_RESULT SetLoop(bool loop);

    FMOD_RESULT getDelay(FMOD_DELAYTYPE delaytype, unsigned* delayhi, unsigned* delaylo);
    FMOD_RESULT isPlaying(bool* playing);
    FMOD_RESULT isVirtual(bool* isVirtual);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* reverbproperties);
    FMOD_RESULT GetPositionPCM(unsigned* position_pcm);

    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();

    // Without a kit channel the instance is deleted at once; with one it goes when the kit reports
    // the stopped channel's end. Never touch the instance after this.
    void Stop();
    void Update();
    // The per-channel plug-in DSP of that kind (4: ambisonic decoder), or null when none is selected.
    FMOD::DSP* CreateDecoderDSP(uint32_t kind, void* pluginData);

    static FMOD_RESULT FMODChannelCallback(FMOD::Channel* channel, int type, void* data1, void* data2);
    static uint32_t GetUserDataTag();
    static const char* GetUserDataString();

    FMOD::Channel* GetFMODChannel() const { return m_FMODChannel; }
    const SoundHandle& GetSoundHandle() const { return m_SoundHandle; }
    bool IsWaitingForSound() const { return m_PendingNode.IsInList(); }
    WeakPtr<SoundChannelInstance>::SharedData* GetSharedData() const { return m_Shared; }
    bool IsOneShot() const { return (m_Flags & kIsOneShot) != 0; }
    void SetOneShot(bool oneShot) { m_Flags = oneShot ? (m_Flags | kIsOneShot) : (m_Flags & ~kIsOneShot); }

    ParameterBuffer m_ParameterBuffer;
    SoundUserDataGeneric m_UserData;
    FMOD::Channel* m_FMODChannel = nullptr;
    SoundHandle m_SoundHandle;
    ListNode<SoundChannelInstance> m_ChannelsNode;
    ListNode<SoundChannelInstance> m_PendingNode;
    ListNode<SoundChannelInstance> m_ManagerNode;
    float m_SourceVolume = 1.0f;
    float m_OneShotScale = 1.0f;
    float m_Pitch = 1.0f;
    float m_DopplerPitch = 1.0f;
    float m_BaseFrequency = 1.0f;
    float m_DistanceFactor = 1.0f;
    bool m_PauseRequested = false;
    FMOD::DSP* m_DecoderDSP = nullptr;
    float m_PluginAttenuation = 1.0f;
    uint32_t m_Flags = 0;

private:
    WeakPtr<SoundChannelInstance>::SharedData* m_Shared = nullptr;
};
