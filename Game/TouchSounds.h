#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

// The audio-ID calls that taps and drags make. The game's sound service fills them when it starts;
// until then a tap is silent. The ids are never null or empty here.
struct TouchSounds
{
    void (*play)(ScriptingString* audioId);
    void (*stop)(ScriptingString* audioId);
};

TouchSounds& GetTouchSounds();
// Plays or stops the id when it is set; null and empty ids mean no sound.
void PlayTouchSound(ScriptingString* audioId);
void StopTouchSound(ScriptingString* audioId);
