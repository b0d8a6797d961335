#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/PlayableHandle.h"

// VuruzEngine.Audio.AudioMixerPlayable: a mix of audio playables, by its handle.
struct VuruzEngine_Audio_AudioMixerPlayable
{
    ManagedPlayableHandle m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Audio_AudioMixerPlayable);

ManagedPlayableHandle AudioMixerPlayable_GetHandle(VuruzEngine_Audio_AudioMixerPlayable* self);
// The handles compared with the handle equality operator.
bool AudioMixerPlayable_Equals(VuruzEngine_Audio_AudioMixerPlayable* self, VuruzEngine_Audio_AudioMixerPlayable other);
