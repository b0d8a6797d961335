/*
 * Runs a pass-through unit on the mixer thread whose real product is the shared tick that audio
 * effects read as their clock. The tick counts frames, not samples: a block of 1024 stereo frames
 * advances it by 1024.
 */
#include "Modules/Audio/Public/AudioMasterDSP.h"
#include <cstring>
#include "Modules/Audio/Public/AudioEffectPlugin.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"

namespace
{
AudioEffectSharedState s_SharedState = {};

int MasterDSPProcess(AudioEffectState*, float* in, float* out, unsigned length, int inChannels, int outChannels)
{
    const size_t frames = length;
    if (inChannels == outChannels)
        std::memcpy(out, in, frames * static_cast<size_t>(outChannels) * sizeof(float));
    else
    {
        // Channels are matched by index without any mixing. From 2 channels to 6, channels 2 to 5
        // become silent; from 6 to 2, inputs 2 to 5 are dropped.
        for (size_t frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < outChannels; ++channel)
                out[frame * outChannels + channel] = channel < inChannels ? in[frame * inChannels + channel] : 0.0f;
    }
    // Read elsewhere without a lock: only this thread writes it after start-up.
    s_SharedState.currdsptick += length;
    return 0;
}
} // namespace

AudioEffectSharedState& GetAudioEffectSharedState()
{
    return s_SharedState;
}

FMOD::DSP* CreateMasterDSP(FMOD::System* system)
{
    AudioEffectDefinition definition = {};
    definition.structsize = sizeof(AudioEffectDefinition);
    definition.paramstructsize = sizeof(AudioEffectParameterDefinition);
    std::strncpy(definition.name, "MasterDSP", sizeof(definition.name) - 1);
    definition.process = &MasterDSPProcess;
    // The unit keeps the description alive after the entry goes.
    AudioEffectPlugin plugin(definition);
    return plugin.CreateDSP(system, nullptr, nullptr, nullptr, nullptr);
}
