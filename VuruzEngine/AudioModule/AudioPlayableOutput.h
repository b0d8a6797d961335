#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/PlayableHandle.h"

// VuruzEngine.Audio.AudioPlayableOutput: the output that sends a graph's audio to a source, by its handle.
struct VuruzEngine_Audio_AudioPlayableOutput
{
    ManagedPlayableOutputHandle m_Handle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Audio_AudioPlayableOutput);

ManagedPlayableOutputHandle AudioPlayableOutput_GetHandle(VuruzEngine_Audio_AudioPlayableOutput* self);
// The handles compared with the handle equality operator.
bool AudioPlayableOutput_Equals(VuruzEngine_Audio_AudioPlayableOutput* self, VuruzEngine_Audio_AudioPlayableOutput other);
