#pragma once
// The live form of one mixer: a kit channel group per mixer group arranged as the constant's tree, the
// units of each group's effects, a fader unit per group, the side-chain buffers between sends and their
// receivers, and the parameter state that moves from snapshot to snapshot. Control is main-thread only;
// the units' process callbacks run on the kit's mixer thread and share single 32-bit values with it.
#include <cstdint>
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"

struct AudioMixerConstant;
struct GUID;
class AudioEffectPlugin;
namespace FMOD
{
class ChannelGroup;
class DSP;
class DSPConnection;
class System;
}

struct MixerChannelMeter
{
    float peak;
    float peakHold;
    float rms;
    float rmsHold;
    int32_t peakHoldCounter;
    int32_t rmsHoldCounter;
};

struct MixerFaderState
{
    enum Flags : int32_t
    {
        kApplyGain = 1,
        kMeter = 2,
        kFollowPower = 4,
    };
    static constexpr int kMeteredChannels = 8;

    float targetGain;
    float currentGain;
    float rmsCoefficient;
    float peakDecay;
    float holdDecay;
    float outputPower;
    int32_t holdFrames;
    int32_t flags;
    int32_t suspendCountdown;
    MixerChannelMeter meters[kMeteredChannels];
    float overallPeak;
    float overallPeakHold;
    float overallRMS;
    float overallRMSHold;

    // The meters' time constants at the output rate.
    void Init(float sampleRate);
};

struct MixerEffectState
{
    FMOD::DSP* dsp;
    FMOD::DSPConnection* wetConnection;
    FMOD::DSPConnection* dryConnection;
    float wetLevel;
    float currentSendLevel;
    float* sideChainBuffer;
    // Samples the side-chain buffer holds: a block never runs past it.
    uint32_t sideChainSamples;
};

struct AudioMixerRuntime
{
    FMOD::ChannelGroup** groupChannelGroups;
    FMOD::DSP** vuUnits;
    MixerFaderState* faderStates;
    MixerFaderState* vuStates;
    MixerEffectState* effectStates;
    uint32_t parameterCount;
    float* startValues;
    float* currentValues;
    float* lastAppliedValues;
    bool* changed;
    float* exposedValues;
    float transitionProgress;
    float transitionDuration;
    int32_t targetSnapshot;
    bool* groupMuted;
    FMOD::ChannelGroup* muteChannelGroup;
    float* sideChainMemory;
    const AudioMixerConstant* constant;
    // The definitions of the mixer's own units, one entry per kind.
    AudioEffectPlugin* ownUnits[5];

    static AudioMixerRuntime* Create(const AudioMixerConstant& constant, FMOD::System* system,
                                     animcore::memory::RuntimeBaseAllocator& allocator, int startSnapshot,
                                     bool suspendEnabled);
    static void Update(const AudioMixerConstant& constant, AudioMixerRuntime& runtime, FMOD::System* system,
                       float deltaSeconds, float suspendThreshold);
    static void Destroy(AudioMixerRuntime* runtime, const AudioMixerConstant& constant, FMOD::System* system,
                        animcore::memory::RuntimeBaseAllocator& allocator);

    static void SetTransition(AudioMixerRuntime& runtime, int snapshot, float durationSeconds);
    static void SetExposed(AudioMixerRuntime& runtime, int exposedIndex, float value);
    static void ClearExposed(AudioMixerRuntime& runtime, int exposedIndex);
    static void ClearAllExposed(const AudioMixerConstant& constant, AudioMixerRuntime& runtime);
    static float GetExposed(const AudioMixerRuntime& runtime, int exposedIndex);

    static FMOD::ChannelGroup* GetGroupChannelGroup(const AudioMixerConstant& constant, const AudioMixerRuntime& runtime,
                                                    const GUID& guid);
    static void ConnectOutput(AudioMixerRuntime& runtime, FMOD::ChannelGroup* parent);
    static void SetGroupMuted(const AudioMixerConstant& constant, AudioMixerRuntime& runtime, int group, bool muted);
    static void UpdateBypass(const AudioMixerConstant& constant, AudioMixerRuntime& runtime);
    static void SetSuspended(AudioMixerRuntime& runtime, bool suspend);
};

namespace audio
{
namespace mixer
{
// Decibels to linear gain: 0 at -80 dB and below.
float DecibelsToGain(float decibels);
// The value of a transition of the given type at progress t from a to b.
float TransitionValue(int32_t type, float a, float b, float t);

// The process callbacks of the mixer's own units, on the kit's mixer thread (exposed for tests).
void ProcessFader(MixerFaderState& state, const float* in, float* out, unsigned frames, int channels);
void ProcessSend(MixerEffectState& state, const float* in, float* out, unsigned frames, int channels);
void ProcessReceive(const MixerEffectState& state, const float* in, float* out, unsigned frames, int channels);
} // namespace mixer
} // namespace audio
