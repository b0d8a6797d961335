#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/AudioModule/AudioClip.h"
#include "VuruzEngine/AudioModule/SourceAudioExtension.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/PropertyName.h"

// VuruzEngine.AudioSource: the engine's sound source. Its plug-in extensions live on the managed
// side only, null until the extension manager attaches one.
struct VuruzEngine_AudioSource
{
    VuruzEngine_Behaviour base;
    VuruzEngine_SourceAudioExtension* spatializerExtension;
    VuruzEngine_SourceAudioExtension* ambisonicExtension;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioSource);
VO2ROD_MANAGED_TYPE(VuruzEngine_AudioSource*, "VuruzEngine.AudioSource", VuruzEngine_AudioSource);

// Delay 0: the engine warns only about a delay given in samples.
void AudioSource_Play(VuruzEngine_AudioSource* self);
void AudioSource_Play(VuruzEngine_AudioSource* self, uint64_t delay);
void AudioSource_PlayDelayed(VuruzEngine_AudioSource* self, float delay);
// A time on the audio clock of AudioSettings.dspTime.
void AudioSource_PlayScheduled(VuruzEngine_AudioSource* self, double time);
void AudioSource_SetScheduledStartTime(VuruzEngine_AudioSource* self, double time);
void AudioSource_Stop(VuruzEngine_AudioSource* self);
void AudioSource_Pause(VuruzEngine_AudioSource* self);
bool AudioSource_get_isPlaying(VuruzEngine_AudioSource* self);
VuruzEngine_AudioClip* AudioSource_get_clip(VuruzEngine_AudioSource* self);
void AudioSource_set_clip(VuruzEngine_AudioSource* self, VuruzEngine_AudioClip* value);
float AudioSource_get_volume(VuruzEngine_AudioSource* self);
void AudioSource_set_volume(VuruzEngine_AudioSource* self, float value);
float AudioSource_get_pitch(VuruzEngine_AudioSource* self);
void AudioSource_set_pitch(VuruzEngine_AudioSource* self, float value);
bool AudioSource_get_loop(VuruzEngine_AudioSource* self);
void AudioSource_set_loop(VuruzEngine_AudioSource* self, bool value);
// The play position in the clip, in seconds.
float AudioSource_get_time(VuruzEngine_AudioSource* self);
void AudioSource_set_time(VuruzEngine_AudioSource* self, float value);
// An ambisonic clip first gets the source's decoder extension, started when one is attached; a null
// clip goes to the engine as it is.
void AudioSource_PlayOneShot(VuruzEngine_AudioSource* self, VuruzEngine_AudioClip* clip, float volumeScale);
void AudioSource_PlayOneShot(VuruzEngine_AudioSource* self, VuruzEngine_AudioClip* clip);
bool AudioSource_get_spatialize(VuruzEngine_AudioSource* self);
// Nothing when the value is already the source's. Turning it on attaches the spatializer, started
// at once when the source is playing.
void AudioSource_set_spatialize(VuruzEngine_AudioSource* self, bool value);
bool AudioSource_get_spatializeInternal(VuruzEngine_AudioSource* self);

// The properties scripts stored for an extension that did not exist yet.
int32_t AudioSource_GetNumExtensionProperties(VuruzEngine_AudioSource* self);
VuruzEngine_PropertyName AudioSource_ReadExtensionName(VuruzEngine_AudioSource* self, int32_t index);
VuruzEngine_PropertyName AudioSource_ReadExtensionPropertyName(VuruzEngine_AudioSource* self, int32_t index);
float AudioSource_ReadExtensionPropertyValue(VuruzEngine_AudioSource* self, int32_t index);
void AudioSource_ClearExtensionProperties(VuruzEngine_AudioSource* self, VuruzEngine_PropertyName extensionName);

// The extension already held when it is live; else a new one of the type, kept only when it is a
// source extension.
VuruzEngine_SourceAudioExtension* AudioSource_AddSpatializerExtension(VuruzEngine_AudioSource* self,
                                                                      ScriptingObject* extensionType);
VuruzEngine_SourceAudioExtension* AudioSource_AddAmbisonicExtension(VuruzEngine_AudioSource* self,
                                                                    ScriptingObject* extensionType);
