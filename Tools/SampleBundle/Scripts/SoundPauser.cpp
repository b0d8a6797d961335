/*
 * Pauses a neighbouring audio source and later quits, timing both by the audio clock instead of by
 * frames. Update moves through three one-way flags, started, paused and quitting, so each step
 * happens once. OnDisable then logs whether the source is still playing.
 */
#include "Tools/SampleBundle/Scripts/SoundPauser.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
void Log(const char* text)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new(text)));
}

// No image of this build declares VuruzEngine.AudioSource, so the source's wrapper is a Behaviour: the
// first one of the game object.
ScriptingObject* Source(PlayerSample_SoundPauser* self)
{
    ScriptingObject* source = Component_GetComponent(reinterpret_cast<VuruzEngine_Component*>(self),
                                                     scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Behaviour)));
    // Getting the script itself back means that no other behaviour is listed before it, which
    // counts as having no source.
    return source == reinterpret_cast<ScriptingObject*>(self) ? nullptr : source;
}

double AudioClock()
{
    return Binding::AudioSettings_get_dspTime::Call();
}
} // namespace

void SoundPauser_Update(PlayerSample_SoundPauser* self)
{
    // Read once, so the start time and both limits in this update are measured from the same
    // moment.
    const double now = AudioClock();
    if (!self->started)
    {
        self->started = 1;
        self->startedAt = now;
    }
    if (self->pauseAfter > 0 && now - self->startedAt >= self->pauseAfter && !self->paused)
    {
        // Set before the source is looked up, so a missing source is logged once and not on every
        // update.
        self->paused = 1;
        ScriptingObject* source = Source(self);
        if (source == nullptr)
        {
            Log("SoundPauser: no audio source before the script");
            return;
        }
        Binding::AudioSource_INTERNAL_CALL_Pause::Call(source);
        // Read after the call: a mixer that fell behind catches up under the kit's lock, which the pause
        // waits for, and the blocks of that catch-up still sound.
        self->pausedAt = AudioClock();
        Log("SoundPauser: paused");
    }
    // Needs a fresh reading: in the update that pauses, now was taken before pausedAt.
    const double sincePause = AudioClock() - self->pausedAt;
    // With pauseAfter 1, quitAfter 3 and a start at 5.0, a pause that takes hold at 6.4 must last
    // 2 seconds. The total time is reached at 8.0, but the quit waits for 8.4. If nothing was
    // paused, the total time alone decides.
    const bool pauseHeld = !self->paused || sincePause >= self->quitAfter - self->pauseAfter;
    if (now - self->startedAt >= self->quitAfter && pauseHeld && !self->quitting)
    {
        self->quitting = 1;
        Log("SoundPauser: quitting");
        Application_QuitDefault();
    }
}

void SoundPauser_OnDisable(PlayerSample_SoundPauser* self)
{
    // Looked up again, since Update keeps no reference to the source.
    ScriptingObject* source = Source(self);
    if (source != nullptr)
        Log(Binding::AudioSource_get_isPlaying::Call(source) ? "SoundPauser: OnDisable, the source plays"
                                                              : "SoundPauser: OnDisable, the source is stopped");
}

VO2ROD_CLASS_BEGIN(PlayerSample_SoundPauser, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "SoundPauser",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(pauseAfter, "System.Double", kFieldAttrPublic);
VO2ROD_FIELD(quitAfter, "System.Double", kFieldAttrPublic);
VO2ROD_FIELD(startedAt, "System.Double", kFieldAttrPrivate);
VO2ROD_FIELD(pausedAt, "System.Double", kFieldAttrPrivate);
VO2ROD_FIELD(started, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(paused, "System.Int32", kFieldAttrPrivate);
VO2ROD_FIELD(quitting, "System.Int32", kFieldAttrPrivate);
VO2ROD_METHOD("Update", SoundPauser_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_METHOD("OnDisable", SoundPauser_OnDisable, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
