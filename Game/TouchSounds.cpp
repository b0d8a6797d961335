/*
 * Routes sound requests through a replaceable pair of functions, which by default convert the id
 * to UTF-8 and hand it to the sound toolkit.
 */
#include "Game/TouchSounds.h"
#include <string>
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/VO2ROD/CorlibString.h"

namespace
{
void PlayWithToolkit(ScriptingString* audioId)
{
    AudioController_Play(scripting_string_to_utf8(audioId));
}

void StopWithToolkit(ScriptingString* audioId)
{
    AudioController_Stop(scripting_string_to_utf8(audioId));
}
} // namespace

TouchSounds& GetTouchSounds()
{
    // There is one shared instance, returned by reference, so a replaced pointer takes effect for
    // all later calls. A null pointer silences that action.
    static TouchSounds sounds = {&PlayWithToolkit, &StopWithToolkit};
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
