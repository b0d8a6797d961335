#pragma once
#include <string>
#include "Platform/SoundToolkit/AudioObject.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AudioModule/AudioClip.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SoundToolkit.AudioItem: one row of the controller's table, an audio ID and the clip it plays.
struct SoundToolkit_AudioItem
{
    ScriptingObject header;
    ScriptingString* id;
    VuruzEngine_AudioClip* clip;
    float volume;
};
VO2ROD_DECLARE_CLASS(SoundToolkit_AudioItem);
VO2ROD_MANAGED_TYPE(SoundToolkit_AudioItem*, "SoundToolkit.AudioItem", SoundToolkit_AudioItem);

// SoundToolkit.AudioController: the scene's table of audio IDs; the first one awake serves the static
// calls below. Sounds play on objects of their own at the listener's position plus its forward
// direction; music is one such instance, remembered as the current music.
struct SoundToolkit_AudioController
{
    VuruzEngine_MonoBehaviour base;
    ScriptingArray* items; // SoundToolkit.AudioItem[]
};
VO2ROD_DECLARE_CLASS(SoundToolkit_AudioController);
VO2ROD_MANAGED_TYPE(SoundToolkit_AudioController*, "SoundToolkit.AudioController", SoundToolkit_AudioController);

void AudioController_Awake(SoundToolkit_AudioController* self);
void AudioController_OnDestroy(SoundToolkit_AudioController* self);
// The table's row for the ID, for scripts and tests that fill a table in code.
void AudioController_SetItem(SoundToolkit_AudioController* self, const std::string& id, VuruzEngine_AudioClip* clip,
                             float volume);

// Null, with a warning, when nothing can play: no controller, no listener, an unknown ID.
SoundToolkit_AudioObject* AudioController_Play(const std::string& audioID);
SoundToolkit_AudioObject* AudioController_Play(const std::string& audioID, float volume, float delay,
                                               float startTime);
// Every playing instance of the ID; a fade of 0 or below stops at once.
void AudioController_Stop(const std::string& audioID);
void AudioController_Stop(const std::string& audioID, float fadeOut);
// The music before stops at once.
SoundToolkit_AudioObject* AudioController_PlayMusic(const std::string& audioID, float volume, float delay,
                                                    float startTime);
void AudioController_StopMusic(float fadeOut);
// Null when none plays.
SoundToolkit_AudioObject* AudioController_GetCurrentMusic();
