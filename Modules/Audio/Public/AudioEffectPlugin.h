#pragma once
#include "Modules/Audio/Public/AudioEffectDefinition.h"

namespace FMOD
{
class DSP;
class System;
}
struct AudioPluginDescription;

// A registry entry: either a known effect definition (through its shared description) or one of the
// kit's own DSP types (such entries outlive every refresh).
class AudioEffectPlugin
{
public:
    explicit AudioEffectPlugin(const AudioEffectDefinition& definition);
    explicit AudioEffectPlugin(int fmodDSPType);
    ~AudioEffectPlugin();
    AudioEffectPlugin(const AudioEffectPlugin&) = delete;
    AudioEffectPlugin& operator=(const AudioEffectPlugin&) = delete;

    // A new DSP instance, or null (the caller reports it). The spatializer data reported through the
    // out pointer is the caller's copy: changes reach the plug-in with PublishPluginData. Ambisonic
    // data, when given, is an AmbisonicDecoderData the decoder gets its own copy of, the same way.
    FMOD::DSP* CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer, void* ambisonicData,
                         AudioSpatializerData** spatializerData);

    // Null for an entry of a kit DSP type.
    const AudioEffectDefinition* GetDefinition() const;
    const char* GetName() const;
    int GetFMODDSPType() const { return m_FMODDSPType; }
    bool ConstructionFailed() const { return m_ConstructionFailed; }
    bool m_SeenInLastScan = false;

private:
    AudioPluginDescription* m_Description = nullptr;
    bool m_ConstructionFailed = false;
    int m_FMODDSPType = 0;
};
