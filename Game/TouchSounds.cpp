#include "Game/TouchSounds.h"
#include "Platform/VO2ROD/CorlibString.h"

TouchSounds& GetTouchSounds()
{
    static TouchSounds sounds = {nullptr, nullptr};
    return sounds;
}

void PlayTouchSound(ScriptingString* audioId)
{
    if (!String_IsNullOrEmpty(audioId) && GetTouchSounds().play != nullptr)
        GetTouchSounds().play(audioId);
}

void StopTouchSound(ScriptingString* audioId)
{
    if (!String_IsNullOrEmpty(audioId) && GetTouchSounds().stop != nullptr)
        GetTouchSounds().stop(audioId);
}
