/*
 * Keeps the list of sound instances that are still playing and ends each of them through one path.
 * AudioObject_Register puts an instance in s_Playing, AudioObject_Update watches its source and
 * runs the fade, and both a stop and a natural end arrive at Finish. The list has no lock, so
 * these calls belong on one thread.
 */
#include "Platform/SoundToolkit/AudioObject.h"
#include <algorithm>
#include "Platform/SoundToolkit/SoundToolkitImage.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
// Instance IDs: a scene change may destroy an instance's object without a stop.
std::vector<int32_t> s_Playing;

int32_t IdOf(SoundToolkit_AudioObject* self)
{
    return EngineObject_GetInstanceID(reinterpret_cast<VuruzEngine_Object*>(self));
}

// Erases every entry equal to the ID and does nothing when there is none, so Finish and
// AudioObject_OnDestroy can both call it for the same instance.
void Forget(SoundToolkit_AudioObject* self)
{
    s_Playing.erase(std::remove(s_Playing.begin(), s_Playing.end(), IdOf(self)), s_Playing.end());
}

bool SourceAlive(SoundToolkit_AudioObject* self)
{
    return self->source != nullptr &&
           EngineObject_IsNativeObjectAlive(reinterpret_cast<VuruzEngine_Object*>(self->source));
}

// The flag goes up first, so a second call returns before it touches the source. The ID is dropped
// here and not left to AudioObject_OnDestroy, so AudioObject_Playing leaves the instance out at
// once.
void Finish(SoundToolkit_AudioObject* self)
{
    if (self->stopped)
        return;
    self->stopped = true;
    Forget(self);
    if (SourceAlive(self))
        AudioSource_Stop(self->source);
    EngineObject_Destroy(
        reinterpret_cast<VuruzEngine_Object*>(Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(self))));
}
} // namespace

// Whoever creates an instance must call this, or AudioObject_Playing will not find it.
void AudioObject_Register(SoundToolkit_AudioObject* self)
{
    s_Playing.push_back(IdOf(self));
}

// Returns a copy, so a caller may stop instances while walking it, although each stop changes
// s_Playing. IDs whose object is gone are skipped, not erased.
std::vector<SoundToolkit_AudioObject*> AudioObject_Playing()
{
    std::vector<SoundToolkit_AudioObject*> playing;
    for (int32_t id : s_Playing)
    {
        VuruzEngine_Object* object = EngineObject_FindObjectFromInstanceID(id);
        if (object != nullptr && EngineObject_IsNativeObjectAlive(object))
            playing.push_back(reinterpret_cast<SoundToolkit_AudioObject*>(object));
    }
    return playing;
}

ScriptingString* AudioObject_get_audioID(SoundToolkit_AudioObject* self)
{
    return self->audioID;
}

bool AudioObject_IsPlaying(SoundToolkit_AudioObject* self)
{
    return !self->stopped;
}

void AudioObject_Stop(SoundToolkit_AudioObject* self, float fadeOut)
{
    if (self->stopped)
        return;
    if (fadeOut <= 0.0f)
    {
        Finish(self);
        return;
    }
    // A second stop with a fade never lengthens the one already running.
    if (self->fadeTotal > 0.0f && self->fadeLeft <= fadeOut)
        return;
    self->fadeTotal = fadeOut;
    self->fadeLeft = fadeOut;
}

void AudioObject_Update(SoundToolkit_AudioObject* self)
{
    if (self->stopped)
        return;
    if (SourceAlive(self))
    {
        const bool playing = AudioSource_get_isPlaying(self->source);
        // A delayed start is not playing yet; only a source that has played and fell silent is done.
        if (self->wasPlaying && !playing)
        {
            Finish(self);
            return;
        }
        self->wasPlaying = self->wasPlaying || playing;
    }
    // A total of 0 means that no fade was asked for.
    if (self->fadeTotal <= 0.0f)
        return;
    // The fade counts down without a live source too, so an instance that has none still reaches
    // Finish.
    self->fadeLeft -= Time_get_unscaledDeltaTime();
    if (self->fadeLeft <= 0.0f)
    {
        Finish(self);
        return;
    }
    // With volume 0.8 and 0.5 left of a 2 second fade, the source gets 0.8 * 0.5 / 2 = 0.2.
    if (SourceAlive(self))
        AudioSource_set_volume(self->source, self->volume * self->fadeLeft / self->fadeTotal);
}

void AudioObject_OnDestroy(SoundToolkit_AudioObject* self)
{
    Forget(self);
}

VO2ROD_CLASS_BEGIN(SoundToolkit_AudioObject, VUZ_SOUND_TOOLKIT_IMAGE, "SoundToolkit", "AudioObject",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(audioID, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(source, "VuruzEngine.AudioSource", kFieldAttrPrivate);
    VO2ROD_FIELD(volume, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(fadeTotal, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(fadeLeft, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(stopped, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(wasPlaying, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("get_audioID", AudioObject_get_audioID, "System.String", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("IsPlaying", AudioObject_IsPlaying, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("Stop", AudioObject_Stop, "System.Void", "System.Single", kMethodAttrPublic);
    VO2ROD_METHOD("Update", AudioObject_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", AudioObject_OnDestroy, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
