#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.Audio.AudioMixer: made by the engine; scripts set and read its exposed parameters.
struct VuruzEngine_Audio_AudioMixer
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Audio_AudioMixer);

// False when the mixer has no exposed parameter of that name.
bool AudioMixer_SetFloat(VuruzEngine_Audio_AudioMixer* self, ScriptingString* name, float value);
bool AudioMixer_GetFloat(VuruzEngine_Audio_AudioMixer* self, ScriptingString* name, float* value);
