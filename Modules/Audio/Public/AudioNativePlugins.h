#pragma once
#include <vector>
#include "Modules/Audio/Public/AudioEffectDefinition.h"

// The native plug-ins registered with the engine that offer audio effects: each exposes a function
// that hands out its effect definitions. None are loaded on this platform; registration is open to
// whoever loads one. Main thread only.
typedef int (*AudioPluginGetEffectDefinitionsFunc)(AudioEffectDefinition*** definitionsOut);

void RegisterAudioNativePlugin(AudioPluginGetEffectDefinitionsFunc getDefinitions);
void UnregisterAudioNativePlugin(AudioPluginGetEffectDefinitionsFunc getDefinitions);
const std::vector<AudioPluginGetEffectDefinitionsFunc>& GetAudioNativePlugins();
