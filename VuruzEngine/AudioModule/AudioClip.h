#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// AudioClip/PCMReaderCallback: delegate void (float[] data), fills the array.
struct VuruzEngine_AudioClip_PCMReaderCallback
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioClip_PCMReaderCallback);

// AudioClip/PCMSetPositionCallback: delegate void (int position)
struct VuruzEngine_AudioClip_PCMSetPositionCallback
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioClip_PCMSetPositionCallback);

// VuruzEngine.AudioClip: the engine's sound asset. The two callbacks feed a streamed clip; the engine
// calls them from its streaming thread.
struct VuruzEngine_AudioClip
{
    VuruzEngine_Object base;
    VuruzEngine_AudioClip_PCMReaderCallback* m_PCMReaderCallback;
    VuruzEngine_AudioClip_PCMSetPositionCallback* m_PCMSetPositionCallback;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioClip);
VO2ROD_MANAGED_TYPE(VuruzEngine_AudioClip*, "VuruzEngine.AudioClip", VuruzEngine_AudioClip);

float AudioClip_get_length(VuruzEngine_AudioClip* self);
bool AudioClip_UnloadAudioData(VuruzEngine_AudioClip* self);
bool AudioClip_get_preloadAudioData(VuruzEngine_AudioClip* self);
bool AudioClip_get_ambisonic(VuruzEngine_AudioClip* self);

// Entry points the engine calls by name; without a callback they do nothing.
void AudioClip_InvokePCMReaderCallback_Internal(VuruzEngine_AudioClip* self, ScriptingArray* data);
void AudioClip_InvokePCMSetPositionCallback_Internal(VuruzEngine_AudioClip* self, int32_t position);
