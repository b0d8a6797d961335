/*
 * Plays or stops one sound by its ID and then raises the matching event, so listeners are told of
 * the press even when no sound is set.
 */
#include "Game/SoundEventButton.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/SoundToolkit/AudioController.h"

namespace
{
// Null and empty text both count as no ID. The null test has to come first because the length is
// read from the string itself.
bool HasId(SoundEventButton* self)
{
    return self->audioId != nullptr && scripting_string_length(self->audioId) > 0;
}

void Raise(VuruzEngine_Events_VuruzEvent* event)
{
    if (event != nullptr)
        VuruzEvent_Invoke(event);
}
} // namespace

// Gives each new object its own two events, so there is something to add listeners to from the
// beginning.
void SoundEventButton_ctor(SoundEventButton* self)
{
    self->onPlay = VuruzEvent_New();
    self->onStop = VuruzEvent_New();
}

void SoundEventButton_Play(SoundEventButton* self)
{
    if (HasId(self))
        AudioController_Play(scripting_string_to_utf8(self->audioId));
    Raise(self->onPlay);
}

void SoundEventButton_Stop(SoundEventButton* self)
{
    if (HasId(self))
    {
        // Exactly 0 picks the call without a duration; another value, such as 0.5, is passed on as
        // the fade length.
        if (self->fadeOut != 0.0f)
            AudioController_Stop(scripting_string_to_utf8(self->audioId), self->fadeOut);
        else
            AudioController_Stop(scripting_string_to_utf8(self->audioId));
    }
    // Raised after the stop request, so listeners run once the sound has been told to end.
    Raise(self->onStop);
}

VO2ROD_CLASS_BEGIN(SoundEventButton, VUZ_GAME_IMAGE, "", "SoundEventButton", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(audioId, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(fadeOut, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(onPlay, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(onStop, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", SoundEventButton_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Play", SoundEventButton_Play, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Stop", SoundEventButton_Stop, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
