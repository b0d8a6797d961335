#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.Audio.AudioMixerGroup: a mixer's group, made by the engine; a source's output names one.
struct VuruzEngine_Audio_AudioMixerGroup
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Audio_AudioMixerGroup);
