#include "Modules/Audio/Public/AudioMasterDSP.h"
#include <cstring>
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"

namespace
{
AudioEffectSharedState s_SharedState = {};

FMOD_RESULT MasterDSPRead(FMOD::DSP*, float* in, float* out, unsigned length, int inChannels, int outChannels)
{
    const size_t frames = length;
    if (inChannels == outChannels)
        std::memcpy(out, in, frames * static_cast<size_t>(outChannels) * sizeof(float));
    else
    {
        for (size_t frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < outChannels; ++channel)
                out[frame * outChannels + channel] = channel < inChannels ? in[frame * inChannels + channel] : 0.0f;
    }
    // Read elsewhere without a lock: only this thread writes it after start-up.
    s_SharedState.currdsptick += length;
    return kAudioOk;
}
} // namespace

AudioEffectSharedState& GetAudioEffectSharedState()
{
    return s_SharedState;
}

FMOD::DSP* CreateMasterDSP(FMOD::System* system)
{
    AudioKitDSPDescription description = {};
    std::strncpy(description.name, "MasterDSP", sizeof(description.name) - 1);
    description.read = &MasterDSPRead;
    FMOD::DSP* dsp = nullptr;
    if (system->createDSP(&description, &dsp) != kAudioOk)
        return nullptr;
    return dsp;
}
