#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/AudioModule/AudioSource.h"

// AudioSettings/AudioConfigurationChangeHandler: delegate void (bool deviceWasChanged)
struct VuruzEngine_AudioSettings_AudioConfigurationChangeHandler
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioSettings_AudioConfigurationChangeHandler);

// VuruzEngine.AudioSettings: the audio clock, the plug-in names and the engine's audio notifications.
struct VuruzEngine_AudioSettings
{
    ScriptingObject header;
};
struct VuruzEngine_AudioSettings_StaticFields
{
    VuruzEngine_AudioSettings_AudioConfigurationChangeHandler* OnAudioConfigurationChanged;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioSettings);

double AudioSettings_get_dspTime();
ScriptingString* AudioSettings_GetSpatializerPluginName();
ScriptingString* AudioSettings_GetAmbisonicDecoderPluginName();

// Entry points the engine calls by name during its audio update.
void AudioSettings_InvokeOnAudioConfigurationChanged(bool deviceWasChanged);
void AudioSettings_InvokeOnAudioManagerUpdate();
// A source started: its spatializer, then for an ambisonic clip its decoder, each started once attached.
void AudioSettings_InvokeOnAudioSourcePlay(VuruzEngine_AudioSource* source);
