#include "Modules/Audio/Public/AudioEffectPlugin.h"
#include <cstring>
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioPluginDescription.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Allocator/MemoryMacros.h"

AudioEffectPlugin::AudioEffectPlugin(const AudioEffectDefinition& definition)
    : m_Description(AudioPluginDescription::Create(definition)), m_ConstructionFailed(m_Description == nullptr)
{
}

AudioEffectPlugin::AudioEffectPlugin(int fmodDSPType) : m_FMODDSPType(fmodDSPType)
{
}

AudioEffectPlugin::~AudioEffectPlugin()
{
    if (m_Description != nullptr)
        m_Description->Release();
}

const AudioEffectDefinition* AudioEffectPlugin::GetDefinition() const
{
    return m_Description != nullptr ? &m_Description->definition : nullptr;
}

const char* AudioEffectPlugin::GetName() const
{
    return m_Description != nullptr ? m_Description->definition.name : "";
}

FMOD::DSP* AudioEffectPlugin::CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer,
                                        void* ambisonicData, AudioSpatializerData** spatializerData)
{
    if (system == nullptr)
        return nullptr;
    FMOD::DSP* dsp = nullptr;
    if (m_FMODDSPType != 0)
        return system->createDSPByType(m_FMODDSPType, &dsp) == kAudioOk ? dsp : nullptr;
    if (m_Description == nullptr)
        return nullptr;

    AudioEffectState* state = static_cast<AudioEffectState*>(VZ_MALLOC(kMemAudio, sizeof(AudioEffectState)));
    std::memset(state, 0, sizeof(*state));
    state->structsize = AudioEffectState::kStructSize;
    state->effectdata = effectData;
    state->sidechainbuffer = sideChainBuffer;
    state->ambisonicdata = ambisonicData;
    state->description = m_Description;
    m_Description->AddRef();
    state->shared = &GetAudioEffectSharedState();
    state->hostapiversion = AudioEffectState::kHostAPIVersion;
    const AudioEffectDefinition& definition = m_Description->definition;
    if ((definition.flags & AudioEffectDefinition::kIsSideChainTarget) != 0)
        state->flags |= AudioEffectState::kIsSideChainTarget;

    // The kit hands the description's user data to the new unit before its create callback runs.
    m_Description->fmodDescription.userData = state;
    const FMOD_RESULT result = system->createDSP(&m_Description->fmodDescription, &dsp);
    m_Description->fmodDescription.userData = nullptr;
    if (result != kAudioOk || dsp == nullptr)
    {
        // A refused create leaves no unit to release: what the bridge's create made goes here.
        if ((definition.flags & AudioEffectDefinition::kIsSpatializer) != 0)
            VZ_DELETE(state->spatializerdata, kMemAudio);
        m_Description->Release();
        VZ_FREE(kMemAudio, state);
        return nullptr;
    }
    state->dsp = dsp;

    if (state->spatializerdata != nullptr)
    {
        if (spatializerData != nullptr)
            *spatializerData = state->spatializerdata;
    }
    else if ((definition.flags & AudioEffectDefinition::kNeedsSpatializerData) != 0)
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            state->spatializerdata = &manager->GetSpatializerDataTemplate();
    }
    return dsp;
}
