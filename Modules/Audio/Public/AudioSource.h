#pragma once
#include "Modules/Audio/Public/AudioEffectDefinition.h"
#include <cstdint>
#include <vector>
#include "Modules/Audio/Public/AudioBehaviour.h"
#include "Modules/Audio/Public/AudioExtensionProperties.h"
#include "Modules/Audio/Public/sound/SoundChannel.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class AudioClip;
namespace FMOD
{
class ChannelGroup;
}

enum AudioRolloffMode : int32_t
{
    kRolloffLogarithmic = 0,
    kRolloffLinear = 1,
    kRolloffCustom = 2,
};

enum AudioVelocityUpdateMode : int32_t
{
    kVelocityUpdateAuto = 0,
    kVelocityUpdateFixed = 1,
    kVelocityUpdateDynamic = 2,
};

// What a source pushes into its channels each frame, worked out from its settings, its transform
// and the listener.
struct AudioSourceCache
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    Vector3f velocity{0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    Vector3f relativeVelocity{0.0f, 0.0f, 0.0f};
    Vector3f relativePosition{0.0f, 0.0f, 1.0f};
    float spatialBlendLevel = 0.0f;
    float spread = 0.0f;
    float stereoPan = 0.0f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float reverbZoneMix = 0.0f;
    int reverbRoomLevel = -10000;
    float dopplerPitch = 1.0f;
    float dopplerLevel = 0.0f;
    Matrix4x4f sourceMatrix;
    Matrix4x4f listenerMatrix;
    int outputChannelCount = 2;
    float distanceAttenuation = 1.0f;
    float volume = 1.0f;
    bool mute = false;
    int priority = 128;
};

// The component that plays a clip at its game object's position: a main channel, one-shots, and
// two private groups ("ASrcDryGroup" under "ASrcWetGroup") through which they pass on their way
// to the manager's fixed groups. Each frame the source works out attenuation, pan, spread, reverb
// send and Doppler pitch and pushes them into its live channels. Main thread only.
class AudioSource : public AudioBehaviour
{
public:
    static constexpr int32_t kClassVersion = 4;

    AudioSource(MemLabelId label, ObjectCreationMode mode);
    ~AudioSource() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    void Transfer(BinaryStreamWriteTransfer& transfer) override;
    void Transfer(BinaryStreamReadTransfer& transfer) override;
    void Transfer(PPtrRemapTransfer& transfer) override;
    void Transfer(TypeTreeGenerateTransfer& transfer) override;
    void Transfer(ConvertingReadTransfer& transfer) override;
    template <class TransferFunction> void TransferFields(TransferFunction& transfer);

    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // 0 plays now, a negative time after -time seconds, a positive one at that DSP time.
    void Play(double time);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    void Pause();
    bool IsPlaying() const;
    void SetScheduledStartTime(double dspTime);
    void SetScheduledEndTime(double dspTime);
    float GetTime() const;
    void SetTime(float seconds);
    uint32_t GetTimeSamples() const;
    void SetTimeSamples(uint32_t samples);

    void SetPitch(float pitch);
    float GetPitch() const { return m_Pitch; }
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Loop; }
    void SetBypassEffects(bool bypass);
    void SetBypassListenerEffects(bool bypass);
    void SetBypassReverbZones(bool bypass);
    void SetIgnoreListenerVolume(bool ignore);
    void SetIgnoreListenerPause(bool ignore);
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetClip(AudioClip* clip);
    AudioClip* GetClip() const;
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    void SetPriority(int priority);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetPanStereo(float pan);
    void SetMute(bool mute) { m_Mute = mute; }
    void SetSpatialize(bool spatialize);
    void SetSpatializePostEffects(bool post);
    void SetOutputAudioMixerGroup(int32_t instanceID);
    void SetRolloffMode(int32_t mode) { m_RolloffMode = mode; }
    void SetVelocityUpdateMode(int32_t mode) { m_VelocityUpdateMode = mode; }
    // One key at time 0 holding the clamped value; the getters read the first key.
    void SetSpatialBlend(float blend);
    float GetSpatialBlend() const;
    void SetReverbZoneMix(float mix);
    float GetReverbZoneMix() const;
    void SetSpread(float degrees);
    float GetSpread() const;

    // Wiring and parameters.
    void EnsureChannelGroups();
    void AttachEffectChain();
    void ApplyClampedSettings();
    void RefreshCache();
    float ComputeDistanceAttenuation(float distance);
    // True when the channel is virtual.
    virtual bool ApplyCacheToChannel(SoundChannel& channel);
    void UpdateParameters();
    // Gives the channel the decoder unit of the selected ambisonic decoder, with this source's data.
    void SetupAmbisonicDecoder(SoundChannel& channel);
    void SetEffectsActive(bool active);
    // The audio manager's pause rule for this source; see the manager.
    void UpdatePause(bool applicationPause, bool listenerPause, uint64_t dspClock);
    void ShiftScheduledDelays(uint64_t ticks);
    // Before the kit system closes: channels stopped, groups released and forgotten.
    void ReleaseKitObjects() { Cleanup(); }

    const AudioSourceCache& GetCache() const { return m_Cache; }
    const SoundChannel& GetChannel() const { return m_Channel; }
    // Plays a channel another system made (a video's sound) through this source's groups, effects
    // and settings for as long as it lives; nothing happens with audio off or a dead channel.
    void HostExternalChannel(const SoundChannel& channel);
    size_t GetHostedChannelCount() const { return m_HostedChannels.size(); }
    AudioExtensionProperties& GetExtensionProperties() { return m_ExtensionProperties; }
    FMOD::ChannelGroup* GetDryGroup() const { return m_dryGroup; }
    FMOD::ChannelGroup* GetWetGroup() const { return m_wetGroup; }
    FMOD::DSP* GetSpatializerDSP() const { return m_SpatializerDSP; }
    // The main thread's copies of the plug-in blocks; they reach the plug-ins when published.
    const AudioSpatializerData* GetSpatializerData() const { return m_SpatializerData; }
    const AmbisonicDecoderData* GetAmbisonicData() const { return m_AmbisonicData; }
    const std::vector<float>& GetAmbisonicParameters() const { return m_AmbisonicParameters; }
    size_t GetOneShotCount() const;
    bool HasScheduledStartDelay() const { return m_HasScheduledStartDelay; }
    void SetHasScheduledStartDelay(bool value) { m_HasScheduledStartDelay = value; }
    bool IsPausedBySelf() const { return m_Paused; }
    ListNode<AudioSource>& GetSourceNode() { return m_SourceNode; }
    ListNode<AudioSource>& GetScheduledNode() { return m_ScheduledNode; }
    double GetScheduledTime() const { return m_ScheduledTime; }
    void SetScheduledTime(double time) { m_ScheduledTime = time; }

    // Stored settings, named as stored.
    int32_t m_OutputAudioMixerGroup = 0;  // instance ID of the mixer group
    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_Spatialize = false;
    bool m_SpatializePostEffects = false;
    int32_t m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;
    AnimationCurve m_ReverbZoneMixCustomCurve;
    bool m_IgnoreListenerVolume = false;
    bool m_IgnoreListenerPause = false;
    int32_t m_VelocityUpdateMode = kVelocityUpdateAuto;

private:
    struct OneShot
    {
        ListNode<OneShot> node{this};
        SoundChannel channel;
    };

    // Version 1 stored a rolloff factor and a volume range instead of a curve.
    void ConvertLegacyRolloff(float rolloffFactor, float minVolume, float maxVolume);
    // With force, hosted channels do not keep the effect units in the graph.
    void ReleaseIfIdle(bool force = false);
    void ReattachHostedChannels();
    void MuteHostedChannels();
    // Hosted channels whose instance ended are forgotten, the others keep their order.
    void DropDeadHostedChannels();
    // Calls the function with each script component and its filter unit, in component order; with
    // create, a filter's unit is made when missing.
    template <class F> void CollectEffectDSPs(bool create, F function);
    void Cleanup();
    void InvokePlayNotification();
    bool IsResolvedClipLoaded(AudioClip* clip) const;
    Vector3f GetWorldPosition() const;
    template <class F> void ForEachOneShot(F function);
    void ReleaseSpatializer();
    // Copies the matrices into the plug-in blocks and publishes them, each whole.
    void PublishPluginData(const std::vector<SoundChannel>& channels);

    AudioSourceCache m_Cache;
    std::vector<SoundChannel> m_ChannelScratch;
    std::vector<SoundChannel> m_HostedChannels;
    AudioExtensionProperties m_ExtensionProperties;
    ListNode<OneShot> m_OneShots;
    SoundChannel m_Channel;
    ListNode<AudioSource> m_SourceNode;
    ListNode<AudioSource> m_ScheduledNode;
    double m_ScheduledTime = 0.0;
    FMOD::ChannelGroup* m_dryGroup = nullptr;
    FMOD::ChannelGroup* m_wetGroup = nullptr;
    bool m_PlayOnAwakePending = false;
    bool m_HasScheduledStartDelay = false;
    bool m_HasScheduledEndDelay = false;
    uint64_t m_PauseDSPClock = 0;
    bool m_PauseClockHeld = false;
    uint32_t m_SamplePosition = 0;
    bool m_Paused = true;
    bool m_NeedsUpgrade = false;
    bool m_HasCachedPosition = false;
    bool m_EffectsInactive = false;
    FMOD::DSP* m_SpatializerDSP = nullptr;
    AudioSpatializerData* m_SpatializerData = nullptr;  // owned by the unit's link
    AmbisonicDecoderData* m_AmbisonicData = nullptr;
    // One value per decoder parameter; +infinity is "not set".
    std::vector<float> m_AmbisonicParameters;
};

// Evaluates a distance curve the way the source does: at t when the curve has other than one key
// and the range is positive, else its first key (0 without keys).
float EvaluateDistanceCurve(AnimationCurve& curve, float t, bool useCurve);
