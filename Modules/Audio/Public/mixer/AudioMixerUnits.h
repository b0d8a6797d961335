#pragma once
// The mixer's own effect kinds as effect definitions: what each unit does to a block on the kit's
// mixer thread. The runtime turns each definition into a plug-in entry and makes its units from it.
#include "Modules/Audio/Public/AudioEffectDefinition.h"

namespace audio
{
namespace mixer
{
// The side-chain compressor's state: made by its create callback, freed by its release.
struct DuckVolumeState
{
    enum Parameter
    {
        kThreshold,
        kRatio,
        kAttackTime,
        kReleaseTime,
        kMakeupGain,
        kKnee,
        kSidechainMix,
        kParameterCount
    };
    float detectorPower;
    float currentGain;
    float gainStep;
    float parameters[kParameterCount];
    int32_t frameCounter;
};
static_assert(sizeof(DuckVolumeState) == 44, "eleven values");

AudioEffectDefinition DuckVolumeDefinition();
AudioEffectDefinition ReceiveDefinition();
AudioEffectDefinition SendDefinition();
// "EmbeddedFader" or "VUFader": the same process over a fader state.
AudioEffectDefinition FaderDefinition(const char* name);

// One block of the compressor, for tests and the callback alike.
void ProcessDuckVolume(DuckVolumeState& state, const float* sideChain, float sampleRate, const float* in, float* out,
                       unsigned frames, int channels);
} // namespace mixer
} // namespace audio
