/*
 * Turns an effect, either one of the kit's own DSP types or a native definition, into DSP units.
 * For a native definition CreateDSP allocates an AudioEffectState, passes it to the kit as user
 * data and then sets up the data links through which spatializer or ambisonic values reach the
 * unit. The description is reference counted and shared by the plugin and the units made from it.
 * A failed create undoes these steps before returning null.
 */
#include "Modules/Audio/Public/AudioEffectPlugin.h"
#include <cstring>
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioPluginDataBlock.h"
#include "Modules/Audio/Public/AudioPluginDescription.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Allocator/MemoryMacros.h"

// The failure flag reads m_Description, so the class has to declare m_Description before it:
// members are initialised in declaration order.
AudioEffectPlugin::AudioEffectPlugin(const AudioEffectDefinition& definition)
    : m_Description(AudioPluginDescription::Create(definition)), m_ConstructionFailed(m_Description == nullptr)
{
}

AudioEffectPlugin::AudioEffectPlugin(int fmodDSPType) : m_FMODDSPType(fmodDSPType)
{
}

// Drops the plugin's own reference only; units still alive hold theirs from CreateDSP.
AudioEffectPlugin::~AudioEffectPlugin()
{
    if (m_Description != nullptr)
        m_Description->Release();
}

// The pointer goes into the shared description, so it must not be used after the last reference is
// gone.
const AudioEffectDefinition* AudioEffectPlugin::GetDefinition() const
{
    return m_Description != nullptr ? &m_Description->definition : nullptr;
}

const char* AudioEffectPlugin::GetName() const
{
    return m_Description != nullptr ? m_Description->definition.name : "";
}

// ambisonicData, when given, must point to a whole AmbisonicDecoderData, since that many bytes are
// copied and its callback field is written back. spatializerData is set only when the effect's
// create supplied spatializer data, so the caller should initialise it.
FMOD::DSP* AudioEffectPlugin::CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer,
                                        void* ambisonicData, AudioSpatializerData** spatializerData)
{
    if (system == nullptr)
        return nullptr;
    FMOD::DSP* dsp = nullptr;
    // A kit type wins over a description, and the effect data, side-chain and spatial arguments
    // are not used for it.
    if (m_FMODDSPType != 0)
        return system->createDSPByType(m_FMODDSPType, &dsp) == kAudioOk ? dsp : nullptr;
    if (m_Description == nullptr)
        return nullptr;

    AudioEffectState* state = static_cast<AudioEffectState*>(VZ_MALLOC(kMemAudio, sizeof(AudioEffectState)));
    // The memory comes raw from the allocator. Zeroing it also lets a non-null spatializerdata
    // after createDSP show that the create callback supplied one.
    std::memset(state, 0, sizeof(*state));
    state->structsize = AudioEffectState::kStructSize;
    state->effectdata = effectData;
    state->sidechainbuffer = sideChainBuffer;
    state->ambisonicdata = ambisonicData;
    state->description = m_Description;
    // This reference is for the state, and the failure path below gives it back.
    m_Description->AddRef();
    state->shared = &GetAudioEffectSharedState();
    state->hostapiversion = AudioEffectState::kHostAPIVersion;
    const AudioEffectDefinition& definition = m_Description->definition;
    if ((definition.flags & AudioEffectDefinition::kIsSideChainTarget) != 0)
        state->flags |= AudioEffectState::kIsSideChainTarget;

    // A decoder reads its own copy of the caller's data; the caller publishes to it.
    AudioPluginDataLink* ambisonic = nullptr;
    if (ambisonicData != nullptr)
    {
        ambisonic = VZ_NEW(AudioPluginDataLink, kMemAudio)();
        // The block is told where the callback pointer lies: 8 bytes at offset 144 of the 160.
        ambisonic->block = VZ_NEW(AudioPluginDataBlock, kMemAudio)(
            sizeof(AmbisonicDecoderData), offsetof(AmbisonicDecoderData, distanceattenuationcallback),
            sizeof(AudioSpatializerDistanceAttenuationCallback));
        ambisonic->ownsBlock = true;
        ambisonic->live = VZ_MALLOC(kMemAudio, sizeof(AmbisonicDecoderData));
        std::memcpy(ambisonic->live, ambisonicData, sizeof(AmbisonicDecoderData));
        ambisonic->ownsLive = true;
        // From here the decoder sees the copy, so the caller can change its own record without the
        // decoder reading it half written.
        state->ambisonicdata = ambisonic->live;
        SetPluginDataLink(*state, kAudioPluginDataAmbisonic, ambisonic);
    }

    // The kit hands the description's user data to the new unit before its create callback runs.
    m_Description->fmodDescription.userData = state;
    const FMOD_RESULT result = system->createDSP(&m_Description->fmodDescription, &dsp);
    // The description is shared by the units made from it, so it carries this state only during
    // the call; left set, it would point at another unit's state.
    m_Description->fmodDescription.userData = nullptr;
    if (result != kAudioOk || dsp == nullptr)
    {
        // The links are reached through the state, so they go before the state is freed.
        ReleasePluginDataLinks(*state);
        // A refused create leaves no unit to release: what the bridge's create made goes here.
        if ((definition.flags & AudioEffectDefinition::kIsSpatializer) != 0)
            VZ_DELETE(state->spatializerdata, kMemAudio);
        m_Description->Release();
        VZ_FREE(kMemAudio, state);
        return nullptr;
    }
    state->dsp = dsp;

    if (ambisonic != nullptr)
    {
        // The callback the decoder set in its create is read on the main thread.
        static_cast<AmbisonicDecoderData*>(ambisonicData)->distanceattenuationcallback =
            static_cast<AmbisonicDecoderData*>(ambisonic->live)->distanceattenuationcallback;
    }
    if (state->spatializerdata != nullptr)
    {
        // The plug-in keeps reading its block; the source fills a copy and publishes it whole.
        AudioPluginDataLink* link = VZ_NEW(AudioPluginDataLink, kMemAudio)();
        link->block = VZ_NEW(AudioPluginDataBlock, kMemAudio)(
            sizeof(AudioSpatializerData), offsetof(AudioSpatializerData, distanceattenuationcallback),
            sizeof(AudioSpatializerDistanceAttenuationCallback));
        link->ownsBlock = true;
        // The live data is the plug-in's own allocation, so ownsLive is not set here, unlike for
        // the copies made in this method.
        link->live = state->spatializerdata;
        link->staging = VZ_MALLOC(kMemAudio, sizeof(AudioSpatializerData));
        std::memcpy(link->staging, state->spatializerdata, sizeof(AudioSpatializerData));
        SetPluginDataLink(*state, kAudioPluginDataSpatializer, link);
        // The caller gets the staging copy, not the live block, and the link keeps that memory.
        if (spatializerData != nullptr)
            *spatializerData = static_cast<AudioSpatializerData*>(link->staging);
    }
    else if ((definition.flags & AudioEffectDefinition::kNeedsSpatializerData) != 0)
    {
        if (AudioManager* manager = GetAudioManagerPtr())
        {
            // The listener data follows the manager's publications into a copy of the unit's own.
            AudioPluginDataLink* link = VZ_NEW(AudioPluginDataLink, kMemAudio)();
            // This block belongs to the manager and is shared, so ownsBlock is not set; only the
            // live copy is the link's own.
            link->block = &manager->GetSpatializerDataTemplateBlock();
            link->live = VZ_MALLOC(kMemAudio, sizeof(AudioSpatializerData));
            std::memcpy(link->live, &manager->GetSpatializerDataTemplate(), sizeof(AudioSpatializerData));
            link->ownsLive = true;
            state->spatializerdata = static_cast<AudioSpatializerData*>(link->live);
            SetPluginDataLink(*state, kAudioPluginDataSpatializer, link);
        }
    }
    return dsp;
}
