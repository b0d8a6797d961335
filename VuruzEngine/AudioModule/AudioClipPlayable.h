#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/PlayableHandle.h"

// VuruzEngine.Audio.AudioClipPlayable: a clip played as a playable, by its handle.
struct VuruzEngine_Audio_AudioClipPlayable
{
    ManagedPlayableHandle m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Audio_AudioClipPlayable);

ManagedPlayableHandle AudioClipPlayable_GetHandle(VuruzEngine_Audio_AudioClipPlayable* self);
// The handles compared with the handle equality operator.
bool AudioClipPlayable_Equals(VuruzEngine_Audio_AudioClipPlayable* self, VuruzEngine_Audio_AudioClipPlayable other);
