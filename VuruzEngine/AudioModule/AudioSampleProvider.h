#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

struct VuruzEngine_Experimental_Audio_AudioSampleProvider;

// AudioSampleProvider/SampleFramesHandler: delegate void (AudioSampleProvider provider, uint sampleFrameCount)
struct VuruzEngine_Experimental_Audio_AudioSampleProvider_SampleFramesHandler
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Audio_AudioSampleProvider_SampleFramesHandler);

// VuruzEngine.Experimental.Audio.AudioSampleProvider: the managed face of an engine sample stream,
// bound to it by id. Id 0 means released.
struct VuruzEngine_Experimental_Audio_AudioSampleProvider
{
    ScriptingObject header;
    uint32_t id;
    VuruzEngine_Experimental_Audio_AudioSampleProvider_SampleFramesHandler* sampleFramesAvailable;
    VuruzEngine_Experimental_Audio_AudioSampleProvider_SampleFramesHandler* sampleFramesOverflow;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Experimental_Audio_AudioSampleProvider);

// Unbinds once: a second call finds id 0 and does nothing.
void AudioSampleProvider_Dispose(VuruzEngine_Experimental_Audio_AudioSampleProvider* self);
void AudioSampleProvider_Finalize(VuruzEngine_Experimental_Audio_AudioSampleProvider* self);

// Entry points the engine calls by name; without a handler they do nothing.
void AudioSampleProvider_InvokeSampleFramesAvailable(VuruzEngine_Experimental_Audio_AudioSampleProvider* self,
                                                     int32_t sampleFrameCount);
void AudioSampleProvider_InvokeSampleFramesOverflow(VuruzEngine_Experimental_Audio_AudioSampleProvider* self,
                                                    int32_t droppedSampleFrameCount);
