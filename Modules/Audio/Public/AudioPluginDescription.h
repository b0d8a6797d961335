#pragma once
#include "Modules/Audio/Public/AudioEffectDefinition.h"
#include "Platform/AudioKit/AudioKitTypes.h"

// One known effect definition turned into a kit DSP description whose callbacks forward to the
// definition's. Holds private copies of the definition, its parameters and their texts; shared by
// its registry entry and every DSP instance made from it (counted).
struct AudioPluginDescription
{
    AudioKitDSPDescription fmodDescription;
    AudioEffectDefinition definition;  // paramdefs points at the private copy
    int refCount;

    // Null when the definition cannot be copied; the result holds the first reference.
    static AudioPluginDescription* Create(const AudioEffectDefinition& definition);
    void AddRef();
    // Frees everything when the last reference goes.
    void Release();
};
