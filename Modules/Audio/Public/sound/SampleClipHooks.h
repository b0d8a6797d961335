#pragma once
#include <cstdint>
#include "Modules/Audio/Public/sound/WeakPtr.h"
#include "Runtime/BaseClasses/ListNode.h"

class SampleClip;
struct StreamedResource;
namespace FMOD
{
class Sound;
}

// What the sound units need of a clip. The clip's own unit fills these at start-up; until then a
// clip is opaque, a null entry answers as for a clip that is gone, and calls on it do nothing.
struct SampleClipHooks
{
    // The clip's weak-pointer block; the sound keeps a reference, the clip clears it when it dies.
    WeakPtr<SampleClip>::SharedData* (*getWeakData)(SampleClip* clip);
    int32_t (*getInstanceID)(const SampleClip* clip);
    const StreamedResource* (*getResource)(const SampleClip* clip);
    // "m_CompressionFormat", "m_Length" (seconds) and "m_Frequency".
    int32_t (*getCompressionFormat)(const SampleClip* clip);
    float (*getLength)(const SampleClip* clip);
    int32_t (*getFrequency)(const SampleClip* clip);
    // The clip's own node in the sound manager's list of clips changed at run time.
    ListNode<SampleClip>* (*getModifiedClipNode)(SampleClip* clip);
    // Leaving play mode: the clip puts its data back.
    void (*restoreData)(SampleClip* clip);
    // Before the managed domain unloads: the clip drops what scripts made.
    void (*onBeforeDomainUnload)(SampleClip* clip);
    // A streamed play ended: the clip lets go of its handle when it refers to this sound.
    void (*releaseHandleIfPlaying)(SampleClip* clip, FMOD::Sound* sound);
};

SampleClipHooks& GetSampleClipHooks();
