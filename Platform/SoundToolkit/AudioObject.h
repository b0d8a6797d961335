#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AudioModule/AudioSource.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SoundToolkit.AudioObject: one playing instance of an audio ID, on a game object of its own with the
// AudioSource it plays through (none in recording mode). A fade lowers the volume linearly in
// unscaled time, so that a stop still ends while the game is paused; a finished or stopped instance
// destroys its game object.
struct SoundToolkit_AudioObject
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* audioID;
    VuruzEngine_AudioSource* source;
    float volume;
    float fadeTotal;
    float fadeLeft;
    bool stopped;
    bool wasPlaying;
};
VO2ROD_DECLARE_CLASS(SoundToolkit_AudioObject);
VO2ROD_MANAGED_TYPE(SoundToolkit_AudioObject*, "SoundToolkit.AudioObject", SoundToolkit_AudioObject);

ScriptingString* AudioObject_get_audioID(SoundToolkit_AudioObject* self);
bool AudioObject_IsPlaying(SoundToolkit_AudioObject* self);
// fadeOut 0 or below: at once.
void AudioObject_Stop(SoundToolkit_AudioObject* self, float fadeOut);
void AudioObject_Update(SoundToolkit_AudioObject* self);
void AudioObject_OnDestroy(SoundToolkit_AudioObject* self);

// The instances not yet stopped, in the order they started.
std::vector<SoundToolkit_AudioObject*> AudioObject_Playing();
void AudioObject_Register(SoundToolkit_AudioObject* self);
