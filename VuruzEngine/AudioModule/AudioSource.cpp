/*
 * Puts the managed AudioSource on top of the engine bindings. Most properties and play calls go
 * straight through, with bools and object pointers converted on the way. Managed state is limited
 * to two extension fields, one for the spatializer and one for the ambisonic decoder, each filled
 * on demand and kept while the extension is live. Turning on spatialize and playing a one-shot
 * ambisonic clip go through the extension manager, which attaches an extension before it is
 * started. The table at the end ties the managed names and signatures to these functions.
 */
#include "VuruzEngine/AudioModule/AudioSource.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AudioModule/AudioExtensionFactory.h"
#include "VuruzEngine/AudioModule/AudioExtensionManager.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
// Bindings take the general object type; a null self is not caught here and goes on as null.
ScriptingObject* Self(VuruzEngine_AudioSource* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// Uses the engine's object comparison instead of a pointer test, so what counts as null is decided
// by the engine. It takes void* so that clips and extensions can both be passed, and therefore has
// to be given an engine object.
bool IsLive(void* object)
{
    return !EngineObject_CompareBaseObjects(static_cast<VuruzEngine_Object*>(object), nullptr);
}

// The extension in the field when it is live, else a new one of the type if that is a source extension.
VuruzEngine_SourceAudioExtension* AddExtension(VuruzEngine_SourceAudioExtension** field, ScriptingObject* type)
{
    // A live extension is kept even if type names another class. When NewAudioExtension gives
    // null, the field becomes null as well and the next call tries again.
    if (!IsLive(*field))
        *field = reinterpret_cast<VuruzEngine_SourceAudioExtension*>(
            NewAudioExtension(type, VO2ROD_CLASS(VuruzEngine_SourceAudioExtension)));
    return *field;
}

// The plain engine properties: a getter and a setter each, straight to the binding.
#define AUDIO_SOURCE_FLOAT(name)                                                                                   \
    float AudioSource_get_##name(VuruzEngine_AudioSource* self)                                                   \
    {                                                                                                              \
        return Binding::AudioSource_get_##name::Call(Self(self));                                                 \
    }                                                                                                              \
    void AudioSource_set_##name(VuruzEngine_AudioSource* self, float value)                                       \
    {                                                                                                              \
        Binding::AudioSource_set_##name::Call(Self(self), value);                                                 \
    }
// Bools cross the binding as integers: any non-zero result reads as true, and the setter sends
// exactly 1 or 0.
#define AUDIO_SOURCE_BOOL(name)                                                                                    \
    bool AudioSource_get_##name(VuruzEngine_AudioSource* self)                                                    \
    {                                                                                                              \
        return Binding::AudioSource_get_##name::Call(Self(self)) != 0;                                            \
    }                                                                                                              \
    void AudioSource_set_##name(VuruzEngine_AudioSource* self, bool value)                                        \
    {                                                                                                              \
        Binding::AudioSource_set_##name::Call(Self(self), value ? 1 : 0);                                         \
    }
// Serves enum properties too, which cross as their int32 value; the registration table gives their
// managed enum types.
#define AUDIO_SOURCE_INT(name)                                                                                     \
    int32_t AudioSource_get_##name(VuruzEngine_AudioSource* self)                                                 \
    {                                                                                                              \
        return Binding::AudioSource_get_##name::Call(Self(self));                                                 \
    }                                                                                                              \
    void AudioSource_set_##name(VuruzEngine_AudioSource* self, int32_t value)                                     \
    {                                                                                                              \
        Binding::AudioSource_set_##name::Call(Self(self), value);                                                 \
    }

// Generated inside the unnamed namespace, so these accessors are reached through the registration
// table. Those for pitch and time are generated outside it and can be linked to from other native
// code.
AUDIO_SOURCE_FLOAT(panStereo)
AUDIO_SOURCE_FLOAT(spatialBlend)
AUDIO_SOURCE_FLOAT(reverbZoneMix)
AUDIO_SOURCE_FLOAT(dopplerLevel)
AUDIO_SOURCE_FLOAT(spread)
AUDIO_SOURCE_FLOAT(minDistance)
AUDIO_SOURCE_FLOAT(maxDistance)
AUDIO_SOURCE_BOOL(ignoreListenerVolume)
AUDIO_SOURCE_BOOL(ignoreListenerPause)
AUDIO_SOURCE_BOOL(spatializePostEffects)
AUDIO_SOURCE_BOOL(bypassEffects)
AUDIO_SOURCE_BOOL(bypassListenerEffects)
AUDIO_SOURCE_BOOL(bypassReverbZones)
AUDIO_SOURCE_INT(velocityUpdateMode)
AUDIO_SOURCE_INT(priority)
AUDIO_SOURCE_INT(rolloffMode)

void AudioSource_set_playOnAwake(VuruzEngine_AudioSource* self, bool value)
{
    // Has no getter beside it, which is why it is written out instead of coming from
    // AUDIO_SOURCE_BOOL.
    Binding::AudioSource_set_playOnAwake::Call(Self(self), value ? 1 : 0);
}

// The group is handled as a general object here; its managed type appears in the registration
// table.
ScriptingObject* AudioSource_get_outputAudioMixerGroup(VuruzEngine_AudioSource* self)
{
    return Binding::AudioSource_get_outputAudioMixerGroup::Call(Self(self));
}

void AudioSource_set_outputAudioMixerGroup(VuruzEngine_AudioSource* self, ScriptingObject* value)
{
    Binding::AudioSource_set_outputAudioMixerGroup::Call(Self(self), value);
}

// Changes the engine flag and nothing else. AudioSource_set_spatialize is the one that also
// attaches and starts the spatializer.
void AudioSource_set_spatializeInternal(VuruzEngine_AudioSource* self, bool value)
{
    Binding::AudioSource_set_spatializeInternal::Call(Self(self), value ? 1 : 0);
}

// AudioSource_Play is overloaded, so its bare name does not say which function is meant. A
// separate name for each managed overload gives the table an unambiguous function to register.
void AudioSource_Play_Default(VuruzEngine_AudioSource* self)
{
    AudioSource_Play(self);
}

// Stands for the managed Play that takes a delay.
void AudioSource_Play_Delay(VuruzEngine_AudioSource* self, uint64_t delay)
{
    AudioSource_Play(self, delay);
}

// Stands for the managed PlayOneShot with a volume scale. It goes through the full function, so
// scripts get the ambisonic handling as well.
void AudioSource_PlayOneShot_Scaled(VuruzEngine_AudioSource* self, VuruzEngine_AudioClip* clip, float volumeScale)
{
    AudioSource_PlayOneShot(self, clip, volumeScale);
}

void AudioSource_PlayOneShot_Clip(VuruzEngine_AudioSource* self, VuruzEngine_AudioClip* clip)
{
    AudioSource_PlayOneShot(self, clip);
}

// The bare engine call without any decoder work; AudioSource_PlayOneShot sees to the decoder first
// and then comes here.
void AudioSource_PlayOneShotHelper(VuruzEngine_AudioSource* self, VuruzEngine_AudioClip* clip, float volumeScale)
{
    Binding::AudioSource_PlayOneShotHelper::Call(Self(self), reinterpret_cast<ScriptingObject*>(clip), volumeScale);
}
} // namespace

// Scripts scale the pitch.
AUDIO_SOURCE_FLOAT(pitch)
// The sound kit starts its clips part-way through.
AUDIO_SOURCE_FLOAT(time)

float AudioSource_get_volume(VuruzEngine_AudioSource* self)
{
    // The value goes through unclamped in both directions; any limit on it is the engine's
    // business.
    return Binding::AudioSource_get_volume::Call(Self(self));
}

void AudioSource_set_volume(VuruzEngine_AudioSource* self, float value)
{
    Binding::AudioSource_set_volume::Call(Self(self), value);
}

bool AudioSource_get_loop(VuruzEngine_AudioSource* self)
{
    return Binding::AudioSource_get_loop::Call(Self(self)) != 0;
}

void AudioSource_set_loop(VuruzEngine_AudioSource* self, bool value)
{
    Binding::AudioSource_set_loop::Call(Self(self), value ? 1 : 0);
}

// The cast keeps null as null, so callers test the result before asking the clip anything, as
// AudioSettings_InvokeOnAudioSourcePlay does.
VuruzEngine_AudioClip* AudioSource_get_clip(VuruzEngine_AudioSource* self)
{
    return reinterpret_cast<VuruzEngine_AudioClip*>(Binding::AudioSource_get_clip::Call(Self(self)));
}

// Assigning a clip attaches no decoder, even for an ambisonic one. That happens when the source is
// reported as playing.
void AudioSource_set_clip(VuruzEngine_AudioSource* self, VuruzEngine_AudioClip* value)
{
    Binding::AudioSource_set_clip::Call(Self(self), reinterpret_cast<ScriptingObject*>(value));
}

// The same as a delay of 0, so both overloads end in one binding call.
void AudioSource_Play(VuruzEngine_AudioSource* self)
{
    AudioSource_Play(self, 0);
}

// Attaches no extensions itself. The engine reports the started source to
// AudioSettings_InvokeOnAudioSourcePlay, and the spatializer and decoder are started from there.
void AudioSource_Play(VuruzEngine_AudioSource* self, uint64_t delay)
{
    Binding::AudioSource_Play::Call(Self(self), delay);
}

// Takes a float and has its own binding, so it is not interchangeable with the integer delay of
// AudioSource_Play.
void AudioSource_PlayDelayed(VuruzEngine_AudioSource* self, float delay)
{
    Binding::AudioSource_PlayDelayed::Call(Self(self), delay);
}

// The time is a double, like the value of AudioSettings_get_dspTime. Near 1000, neighbouring
// floats lie about 0.00006 apart, so passing a clock value through a float on the way here would
// coarsen it.
void AudioSource_PlayScheduled(VuruzEngine_AudioSource* self, double time)
{
    Binding::AudioSource_PlayScheduled::Call(Self(self), time);
}

// Hands over a start time and makes no play call of its own.
void AudioSource_SetScheduledStartTime(VuruzEngine_AudioSource* self, double time)
{
    Binding::AudioSource_SetScheduledStartTime::Call(Self(self), time);
}

// Leaves both extension fields as they are, so AddExtension can give back the same live objects
// when the source plays again.
void AudioSource_Stop(VuruzEngine_AudioSource* self)
{
    Binding::AudioSource_Stop::Call(Self(self));
}

// Like AudioSource_Stop, it does not touch the extensions.
void AudioSource_Pause(VuruzEngine_AudioSource* self)
{
    Binding::AudioSource_INTERNAL_CALL_Pause::Call(Self(self));
}

// Also tells AudioSource_set_spatialize whether a newly attached spatializer has to be started at
// once.
bool AudioSource_get_isPlaying(VuruzEngine_AudioSource* self)
{
    return Binding::AudioSource_get_isPlaying::Call(Self(self)) != 0;
}

void AudioSource_PlayOneShot(VuruzEngine_AudioSource* self, VuruzEngine_AudioClip* clip, float volumeScale)
{
    // IsLive comes first so that the ambisonic query is not made on a clip that compares equal to
    // null. Such a clip skips the decoder and is still handed to the engine below.
    if (IsLive(clip) && AudioClip_get_ambisonic(clip))
    {
        // The decoder is started before the shot is played. If none could be attached, the shot
        // goes ahead without it.
        if (VuruzEngine_SourceAudioExtension* decoder = AudioExtensionManager_AttachSourceAmbisonicDecoder(self))
            AudioExtensionManager_StartExtension(decoder);
    }
    AudioSource_PlayOneShotHelper(self, clip, volumeScale);
}

// PlayOneShot(clip) equals PlayOneShot(clip, 1.0), decoder handling included.
void AudioSource_PlayOneShot(VuruzEngine_AudioSource* self, VuruzEngine_AudioClip* clip)
{
    AudioSource_PlayOneShot(self, clip, 1.0f);
}

// Reads the engine's flag each time; no copy is held on the managed side that could go stale.
bool AudioSource_get_spatialize(VuruzEngine_AudioSource* self)
{
    return AudioSource_get_spatializeInternal(self);
}

void AudioSource_set_spatialize(VuruzEngine_AudioSource* self, bool value)
{
    // Setting the value it already has does nothing, so a second true neither attaches nor starts
    // the spatializer again.
    if (AudioSource_get_spatializeInternal(self) == value)
        return;
    // The flag is changed before the manager is called, so the attach step runs with the new value
    // in force.
    AudioSource_set_spatializeInternal(self, value);
    // Turning it off stops at the flag; an extension attached earlier stays in its field.
    if (!value)
        return;
    VuruzEngine_SourceAudioExtension* spatializer = AudioExtensionManager_AttachSourceSpatializer(self);
    // For a source that is already playing, the notice that it started has gone by, so the
    // spatializer is started here. If true is set before Play, this step is skipped and
    // AudioSettings_InvokeOnAudioSourcePlay does the starting.
    if (spatializer != nullptr && AudioSource_get_isPlaying(self))
        AudioExtensionManager_StartExtension(spatializer);
}

// Defined outside the unnamed namespace, unlike the matching setter, so other native code can link
// to it.
bool AudioSource_get_spatializeInternal(VuruzEngine_AudioSource* self)
{
    return Binding::AudioSource_get_spatializeInternal::Call(Self(self)) != 0;
}

int32_t AudioSource_GetNumExtensionProperties(VuruzEngine_AudioSource* self)
{
    return Binding::AudioSource_GetNumExtensionProperties::Call(Self(self));
}

// No range check is made on the index in this or the next two readers; the caller has to pass a
// valid one.
VuruzEngine_PropertyName AudioSource_ReadExtensionName(VuruzEngine_AudioSource* self, int32_t index)
{
    // The engine answers through the pointer, and the zero start keeps the name defined until it
    // does.
    VuruzEngine_PropertyName name{0};
    Binding::AudioSource_INTERNAL_CALL_ReadExtensionName::Call(Self(self), index, &name);
    return name;
}

VuruzEngine_PropertyName AudioSource_ReadExtensionPropertyName(VuruzEngine_AudioSource* self, int32_t index)
{
    // Same out-pointer call as in AudioSource_ReadExtensionName.
    VuruzEngine_PropertyName name{0};
    Binding::AudioSource_INTERNAL_CALL_ReadExtensionPropertyName::Call(Self(self), index, &name);
    return name;
}

// The value comes back directly as a float, so it needs no local as the two names do.
float AudioSource_ReadExtensionPropertyValue(VuruzEngine_AudioSource* self, int32_t index)
{
    return Binding::AudioSource_ReadExtensionPropertyValue::Call(Self(self), index);
}

void AudioSource_ClearExtensionProperties(VuruzEngine_AudioSource* self, VuruzEngine_PropertyName extensionName)
{
    // A local copy, because the binding wants the name's address.
    VuruzEngine_PropertyName name = extensionName;
    Binding::AudioSource_INTERNAL_CALL_ClearExtensionProperties::Call(Self(self), &name);
}

// Spatializer and decoder have separate fields, so a source can hold both at the same time and
// adding one does not replace the other.
VuruzEngine_SourceAudioExtension* AudioSource_AddSpatializerExtension(VuruzEngine_AudioSource* self,
                                                                      ScriptingObject* extensionType)
{
    return AddExtension(&self->spatializerExtension, extensionType);
}

VuruzEngine_SourceAudioExtension* AudioSource_AddAmbisonicExtension(VuruzEngine_AudioSource* self,
                                                                    ScriptingObject* extensionType)
{
    // Follows the same keep-or-create rule as the spatializer, applied to the decoder's field.
    return AddExtension(&self->ambisonicExtension, extensionType);
}

// FLOAT_PROPERTY(volume) registers get_volume and set_volume. The last statement has no semicolon,
// since the place of use supplies it, and the flags come from the local constant named property,
// so these macros work just where that constant is in scope.
#define FLOAT_PROPERTY(name)                                                                                       \
    VO2ROD_METHOD("get_" #name, AudioSource_get_##name, "System.Single", "", property);                            \
    VO2ROD_METHOD("set_" #name, AudioSource_set_##name, "System.Void", "System.Single", property)
// Both accessors must exist under the AudioSource_get_ and AudioSource_set_ names, or the
// expansion does not compile.
#define BOOL_PROPERTY(name)                                                                                        \
    VO2ROD_METHOD("get_" #name, AudioSource_get_##name, "System.Boolean", "", property);                           \
    VO2ROD_METHOD("set_" #name, AudioSource_set_##name, "System.Void", "System.Boolean", property)
// One type string serves as the getter's result and the setter's parameter, so the two cannot
// drift apart. TYPED_PROPERTY(priority, "System.Int32") gives a getter returning Int32 and a
// setter taking it.
#define TYPED_PROPERTY(name, type)                                                                                 \
    VO2ROD_METHOD("get_" #name, AudioSource_get_##name, type, "", property);                                       \
    VO2ROD_METHOD("set_" #name, AudioSource_set_##name, "System.Void", type, property)

VO2ROD_CLASS_BEGIN(VuruzEngine_AudioSource, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine", "AudioSource",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(spatializerExtension, "VuruzEngine.SourceAudioExtension", kFieldAttrPrivate);
    VO2ROD_FIELD(ambisonicExtension, "VuruzEngine.SourceAudioExtension", kFieldAttrPrivate);
    // The special name flag marks a method as a property accessor, while the plain flags below are
    // for ordinary methods.
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t method = kMethodAttrPublic;
    FLOAT_PROPERTY(volume);
    FLOAT_PROPERTY(pitch);
    FLOAT_PROPERTY(time);
    FLOAT_PROPERTY(panStereo);
    FLOAT_PROPERTY(spatialBlend);
    FLOAT_PROPERTY(reverbZoneMix);
    FLOAT_PROPERTY(dopplerLevel);
    FLOAT_PROPERTY(spread);
    FLOAT_PROPERTY(minDistance);
    FLOAT_PROPERTY(maxDistance);
    BOOL_PROPERTY(loop);
    BOOL_PROPERTY(ignoreListenerVolume);
    BOOL_PROPERTY(ignoreListenerPause);
    BOOL_PROPERTY(spatialize);
    // Registered beside spatialize: writing this one sets the flag without attaching a
    // spatializer.
    BOOL_PROPERTY(spatializeInternal);
    BOOL_PROPERTY(spatializePostEffects);
    BOOL_PROPERTY(bypassEffects);
    BOOL_PROPERTY(bypassListenerEffects);
    BOOL_PROPERTY(bypassReverbZones);
    // An enum for scripts but an int32 in the C++ accessors. The same goes for rolloffMode, while
    // priority is a plain integer on both sides.
    TYPED_PROPERTY(velocityUpdateMode, "VuruzEngine.AudioVelocityUpdateMode");
    TYPED_PROPERTY(priority, "System.Int32");
    TYPED_PROPERTY(rolloffMode, "VuruzEngine.AudioRolloffMode");
    TYPED_PROPERTY(clip, "VuruzEngine.AudioClip");
    TYPED_PROPERTY(outputAudioMixerGroup, "VuruzEngine.Audio.AudioMixerGroup");
    // Registered by hand because the property macros would also ask for a getter.
    VO2ROD_METHOD("set_playOnAwake", AudioSource_set_playOnAwake, "System.Void", "System.Boolean", property);
    VO2ROD_METHOD("get_isPlaying", AudioSource_get_isPlaying, "System.Boolean", "", property);
    // Both entries are called Play, so the parameter string is what tells them apart; it has to
    // agree with the C++ parameters of the function beside it.
    VO2ROD_METHOD("Play", AudioSource_Play_Delay, "System.Void", "System.UInt64", method);
    VO2ROD_METHOD("Play", AudioSource_Play_Default, "System.Void", "", method);
    VO2ROD_METHOD("PlayDelayed", AudioSource_PlayDelayed, "System.Void", "System.Single", method);
    VO2ROD_METHOD("PlayScheduled", AudioSource_PlayScheduled, "System.Void", "System.Double", method);
    VO2ROD_METHOD("SetScheduledStartTime", AudioSource_SetScheduledStartTime, "System.Void", "System.Double", method);
    VO2ROD_METHOD("Stop", AudioSource_Stop, "System.Void", "", method);
    VO2ROD_METHOD("Pause", AudioSource_Pause, "System.Void", "", method);
    // As with Play, the scaled and the plain overload share a name and differ in their parameter
    // string.
    VO2ROD_METHOD("PlayOneShot", AudioSource_PlayOneShot_Scaled, "System.Void", "VuruzEngine.AudioClip,System.Single",
                  method);
    VO2ROD_METHOD("PlayOneShot", AudioSource_PlayOneShot_Clip, "System.Void", "VuruzEngine.AudioClip", method);
    // Private, so scripts come in through PlayOneShot and its decoder handling.
    VO2ROD_METHOD("PlayOneShotHelper", AudioSource_PlayOneShotHelper, "System.Void", "VuruzEngine.AudioClip,System.Single",
                  kMethodAttrPrivate);
    // The extension helpers from here to the end are private as well. Their strings need the same
    // care: each must name the types that the C++ function really takes and returns.
    VO2ROD_METHOD("GetNumExtensionProperties", AudioSource_GetNumExtensionProperties, "System.Int32", "",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("ReadExtensionName", AudioSource_ReadExtensionName, "VuruzEngine.PropertyName", "System.Int32",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("ReadExtensionPropertyName", AudioSource_ReadExtensionPropertyName, "VuruzEngine.PropertyName",
                  "System.Int32", kMethodAttrPrivate);
    VO2ROD_METHOD("ReadExtensionPropertyValue", AudioSource_ReadExtensionPropertyValue, "System.Single", "System.Int32",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("ClearExtensionProperties", AudioSource_ClearExtensionProperties, "System.Void",
                  "VuruzEngine.PropertyName", kMethodAttrPrivate);
    VO2ROD_METHOD("AddSpatializerExtension", AudioSource_AddSpatializerExtension, "VuruzEngine.SourceAudioExtension",
                  "System.Type", kMethodAttrPrivate);
    VO2ROD_METHOD("AddAmbisonicExtension", AudioSource_AddAmbisonicExtension, "VuruzEngine.SourceAudioExtension",
                  "System.Type", kMethodAttrPrivate);
VO2ROD_CLASS_END()
