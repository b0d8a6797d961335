#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

// The audio-ID calls that taps and drags make: the sound toolkit's play and stop, replaceable (tests
// record them). The ids are never null or empty here.
struct TouchSounds
{
    void (*play)(ScriptingString* audioId);
    void (*stop)(ScriptingString* audioId);
};

TouchSounds& GetTouchSounds();
// Plays or stops the id when it is set; null and empty ids mean no sound.
void PlayTouchSound(ScriptingString* audioId);
void StopTouchSound(ScriptingString* audioId);
