/*
 * Connects managed audio calls to the native objects behind them. A call turns its wrapper
 * argument into an engine object, forwards to a method or field of that object, and turns the
 * result back into a script type: flags as 1 or 0, objects as wrappers, names as managed strings.
 * Nothing is kept here between calls, so state lives in the manager, clips, sources, mixers and
 * providers. The settings calls answer with a neutral value while there is no manager. Clamping of
 * source properties is left to the AudioSource setters, so native callers meet the same limits.
 */
#include <cmath>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioListener.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioMixer.h"
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

// The native side of the audio module's internal calls. Every instance call resolves its receiver
// first (a null or destroyed one raises NullReferenceException and does nothing), except where a
// warning must be logged before or a missing argument makes the call a no-op.

// The rows' declarations, expanded here as Runtime/Export/InternalCallDeclarations.h does (this
// library sits below RuntimeExport, which links it): a definition whose signature drifts from its row
// fails to compile.
namespace InternalCalls
{
// The alias names a function type, so this declares a function and not a variable.
#define AUDIO_INTERNAL_CALL_DECLARE_Native(id) id##_Function id;
// A Stub row yields just its alias. Defining such a call in this file would not compile, because a
// qualified definition needs an earlier declaration.
#define AUDIO_INTERNAL_CALL_DECLARE_Stub(id)
// The last column of a row, Native or Stub, is pasted onto the macro name and so picks one of the
// two declarations above.
#define INTERNAL_CALL(id, name, parameters, type, native) \
    using id##_Function = type;                           \
    AUDIO_INTERNAL_CALL_DECLARE_##native(id)
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
#undef AUDIO_INTERNAL_CALL_DECLARE_Stub
#undef AUDIO_INTERNAL_CALL_DECLARE_Native
} // namespace InternalCalls

namespace
{
// The samples per second that the deprecated delay argument of Play counts in, whatever the output.
const double kLegacyDelayRate = 44100.0;

// Gives 0 instead of raising when no engine object stands behind the wrapper. Warnings can
// therefore be logged before the receiver is resolved, and a null mixer group can mean none.
int32_t InstanceIDOfWrapper(ScriptingObjectPtr wrapper)
{
    Object* object = GetOptionalEngineObject(wrapper);
    return object != nullptr ? object->GetInstanceID() : 0;
}

// The counterpart of InstanceIDOfWrapper. The object is looked up at each call, so the id's owner
// needs no pointer to it.
ScriptingObjectPtr WrapperOfInstanceID(int32_t instanceID)
{
    return GetOrCreateScriptingWrapper(InstanceIDToObject(instanceID));
}
} // namespace

// --- Settings and the extension manager ----------------------------------------------------------------

double InternalCalls::AudioSettings_get_dspTime()
{
    // Before the manager exists the clock reads 0.0.
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetDSPTime() : 0.0;
}

ScriptingStringPtr InternalCalls::AudioSettings_GetSpatializerPluginName()
{
    // The name is used within one full expression, so even a string returned by value would live
    // until the managed string is built.
    AudioManager* manager = GetAudioManagerPtr();
    return scripting_string_new(manager != nullptr ? manager->GetSpatializerPluginName().c_str() : "");
}

ScriptingStringPtr InternalCalls::AudioSettings_GetAmbisonicDecoderPluginName()
{
    AudioManager* manager = GetAudioManagerPtr();
    return scripting_string_new(manager != nullptr ? manager->GetAmbisonicDecoderPluginName(~0u).c_str() : "");
}

ScriptingObjectPtr InternalCalls::AudioExtensionManager_GetAudioListener()
{
    AudioManager* manager = GetAudioManagerPtr();
    // No manager and no active listener are treated alike: both pass a null listener on to the
    // wrapper lookup.
    AudioListener* listener = manager != nullptr ? manager->GetActiveListener() : nullptr;
    return GetOrCreateScriptingWrapper(listener);
}

// --- Clips -------------------------------------------------------------------------------------------

float InternalCalls::AudioClip_get_length(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<AudioClip>(self).GetLength();
}

ScriptingBool InternalCalls::AudioClip_UnloadAudioData(ScriptingObjectPtr self)
{
    // A false result reaches the script as 0; this layer raises nothing for it.
    return GetRequiredEngineObject<AudioClip>(self).UnloadAudioData() ? 1 : 0;
}

ScriptingBool InternalCalls::AudioClip_get_preloadAudioData(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<AudioClip>(self).GetPreloadAudioData() ? 1 : 0;
}

ScriptingBool InternalCalls::AudioClip_get_ambisonic(ScriptingObjectPtr self)
{
    // The same flag makes AudioSource set up a decoder when it plays the clip.
    return GetRequiredEngineObject<AudioClip>(self).m_Ambisonic ? 1 : 0;
}

// --- Extension properties ------------------------------------------------------------------------------

namespace
{
// Returns a reference to the component's own table, so Clear changes the component itself.
template <class T> AudioExtensionProperties& ExtensionPropertiesOf(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<T>(self).GetExtensionProperties();
}

// Names cross the script boundary as one 32-bit integer written through an out pointer. A null
// pointer drops the result.
void WritePropertyName(void* out, int32_t name)
{
    if (out != nullptr)
        *static_cast<int32_t*>(out) = name;
}

// The reverse of WritePropertyName; a null pointer reads as 0.
int32_t ReadPropertyName(const void* in)
{
    return in != nullptr ? *static_cast<const int32_t*>(in) : 0;
}
} // namespace

int32_t InternalCalls::AudioListener_GetNumExtensionProperties(ScriptingObjectPtr self)
{
    return ExtensionPropertiesOf<AudioListener>(self).GetCount();
}

void InternalCalls::AudioListener_INTERNAL_CALL_ReadExtensionName(ScriptingObjectPtr self, int32_t index, void* name)
{
    // The second argument is evaluated before the write, so the receiver is resolved, and may
    // raise, even when `name` is null.
    WritePropertyName(name, ExtensionPropertiesOf<AudioListener>(self).GetExtensionName(index));
}

void InternalCalls::AudioListener_INTERNAL_CALL_ReadExtensionPropertyName(ScriptingObjectPtr self, int32_t index,
                                                                          void* name)
{
    // The index goes to the table as the script gave it; this layer applies no range of its own.
    WritePropertyName(name, ExtensionPropertiesOf<AudioListener>(self).GetPropertyName(index));
}

float InternalCalls::AudioListener_ReadExtensionPropertyValue(ScriptingObjectPtr self, int32_t index)
{
    return ExtensionPropertiesOf<AudioListener>(self).GetValue(index);
}

void InternalCalls::AudioListener_INTERNAL_CALL_ClearExtensionProperties(ScriptingObjectPtr self, void* extensionName)
{
    // Clears by extension name and not by index; a null pointer is passed on as name 0.
    ExtensionPropertiesOf<AudioListener>(self).Clear(ReadPropertyName(extensionName));
}

int32_t InternalCalls::AudioSource_GetNumExtensionProperties(ScriptingObjectPtr self)
{
    // The source calls mirror the listener calls above, with the component type as the only
    // difference.
    return ExtensionPropertiesOf<AudioSource>(self).GetCount();
}

void InternalCalls::AudioSource_INTERNAL_CALL_ReadExtensionName(ScriptingObjectPtr self, int32_t index, void* name)
{
    WritePropertyName(name, ExtensionPropertiesOf<AudioSource>(self).GetExtensionName(index));
}

void InternalCalls::AudioSource_INTERNAL_CALL_ReadExtensionPropertyName(ScriptingObjectPtr self, int32_t index,
                                                                        void* name)
{
    WritePropertyName(name, ExtensionPropertiesOf<AudioSource>(self).GetPropertyName(index));
}

float InternalCalls::AudioSource_ReadExtensionPropertyValue(ScriptingObjectPtr self, int32_t index)
{
    return ExtensionPropertiesOf<AudioSource>(self).GetValue(index);
}

void InternalCalls::AudioSource_INTERNAL_CALL_ClearExtensionProperties(ScriptingObjectPtr self, void* extensionName)
{
    ExtensionPropertiesOf<AudioSource>(self).Clear(ReadPropertyName(extensionName));
}

// --- Sources: playing ----------------------------------------------------------------------------------

void InternalCalls::AudioSource_Play(ScriptingObjectPtr self, uint64_t delay)
{
    // This comes before the receiver is resolved, so the warning appears even for a null source,
    // then with instance id 0.
    if (delay != 0)
        WarningStringObject("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                            InstanceIDOfWrapper(self));
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // A negative argument carries a delay in seconds: 22050 samples become -0.5 and 44100 become
    // -1.0.
    source.Play(-(static_cast<double>(delay) / kLegacyDelayRate));
}

void InternalCalls::AudioSource_PlayDelayed(ScriptingObjectPtr self, float delay)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // The delay is negated as in Play, so 1.5 gives -1.5. Negative delays and NaN fail the
    // comparison and become 0.0.
    source.Play(delay >= 0.0f ? -static_cast<double>(delay) : 0.0);
}

void InternalCalls::AudioSource_PlayScheduled(ScriptingObjectPtr self, double time)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Here a positive value is a point in time and not a delay. Zero, negative and NaN times are
    // folded to 0.0, because a negative one passed on would be taken for a delay.
    source.Play(time > 0.0 ? time : 0.0);
}

void InternalCalls::AudioSource_SetScheduledStartTime(ScriptingObjectPtr self, double time)
{
    // Takes effect only while the source has a live main channel; otherwise the request is
    // dropped.
    GetRequiredEngineObject<AudioSource>(self).SetScheduledStartTime(time);
}

void InternalCalls::AudioSource_Stop(ScriptingObjectPtr self)
{
    // True ends the one-shots too. SetClip and a restart in Play pass false and spare them.
    GetRequiredEngineObject<AudioSource>(self).Stop(true);
}

void InternalCalls::AudioSource_INTERNAL_CALL_Pause(ScriptingObjectPtr self)
{
    GetRequiredEngineObject<AudioSource>(self).Pause();
}

void InternalCalls::AudioSource_PlayOneShotHelper(ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale)
{
    // A missing clip is no error: nothing plays.
    AudioClip* native = GetOptionalEngineObject<AudioClip>(clip);
    // Tested before the receiver is resolved, so a null clip on a null source returns quietly as
    // well.
    if (native == nullptr)
        return;
    GetRequiredEngineObject<AudioSource>(self).PlayOneShot(*native, volumeScale);
}

void InternalCalls::AudioSource_set_pitch(ScriptingObjectPtr self, float value)
{
    // Both tests precede the receiver lookup: such a value on a null source logs a warning and
    // raises nothing. SetPitch tests again for native callers.
    if (std::isinf(value))
    {
        WarningStringObject("Attempt to set pitch to infinite value from script ignored!", InstanceIDOfWrapper(self));
        return;
    }
    if (std::isnan(value))
    {
        WarningStringObject("Attempt to set pitch to NaN value from script ignored!", InstanceIDOfWrapper(self));
        return;
    }
    // SetPitch adds rules that depend on the clip, such as refusing some negative values, so the
    // pitch read back may differ from the one set.
    GetRequiredEngineObject<AudioSource>(self).SetPitch(value);
}

ScriptingObjectPtr InternalCalls::AudioSource_get_clip(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // GetClip resolves the stored id at each call, so a clip that no longer exists gives a null
    // pointer here.
    return GetOrCreateScriptingWrapper(source.GetClip());
}

void InternalCalls::AudioSource_set_clip(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // A null clip is allowed and clears the reference. Setting the clip already in place does not
    // interrupt playback; another one stops the main channel.
    source.SetClip(GetOptionalEngineObject<AudioClip>(clip));
}

ScriptingObjectPtr InternalCalls::AudioSource_get_outputAudioMixerGroup(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return WrapperOfInstanceID(source.m_OutputAudioMixerGroup);
}

void InternalCalls::AudioSource_set_outputAudioMixerGroup(ScriptingObjectPtr self, ScriptingObjectPtr group)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // No group becomes id 0. The source is routed again only when the id changes.
    source.SetOutputAudioMixerGroup(InstanceIDOfWrapper(group));
}

// --- Sources: plain properties -------------------------------------------------------------------------

float InternalCalls::AudioSource_get_volume(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.GetVolume();
}

float InternalCalls::AudioSource_get_pitch(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // The pitch as set, without the Doppler factor, which the channel keeps apart.
    return source.GetPitch();
}

float InternalCalls::AudioSource_get_time(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Seconds into the clip, read from the main channel; 0 without a clip or a live channel.
    return source.GetTime();
}

ScriptingBool InternalCalls::AudioSource_get_loop(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_Loop ? 1 : 0;
}

ScriptingBool InternalCalls::AudioSource_get_ignoreListenerVolume(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_IgnoreListenerVolume ? 1 : 0;
}

ScriptingBool InternalCalls::AudioSource_get_ignoreListenerPause(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // This flag shields a source from the listener's pause but not from a pause of the
    // application.
    return source.m_IgnoreListenerPause ? 1 : 0;
}

int32_t InternalCalls::AudioSource_get_velocityUpdateMode(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // The automatic mode is replaced by the dynamic one in the first Update or FixedUpdate, so a
    // script may read back a value it did not set.
    return source.m_VelocityUpdateMode;
}

float InternalCalls::AudioSource_get_panStereo(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_Pan2D;
}

float InternalCalls::AudioSource_get_spatialBlend(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // For a custom curve this is the value of its first key, not the blend at the current
    // distance.
    return source.GetSpatialBlend();
}

ScriptingBool InternalCalls::AudioSource_get_spatializeInternal(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Shows the request and not its outcome: it stays 1 when no spatializer unit could be created.
    return source.m_Spatialize ? 1 : 0;
}

ScriptingBool InternalCalls::AudioSource_get_spatializePostEffects(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_SpatializePostEffects ? 1 : 0;
}

float InternalCalls::AudioSource_get_reverbZoneMix(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Also a first key. Bypassing reverb zones does not alter it.
    return source.GetReverbZoneMix();
}

ScriptingBool InternalCalls::AudioSource_get_bypassEffects(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_BypassEffects ? 1 : 0;
}

ScriptingBool InternalCalls::AudioSource_get_bypassListenerEffects(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_BypassListenerEffects ? 1 : 0;
}

ScriptingBool InternalCalls::AudioSource_get_bypassReverbZones(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_BypassReverbZones ? 1 : 0;
}

float InternalCalls::AudioSource_get_dopplerLevel(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_DopplerLevel;
}

float InternalCalls::AudioSource_get_spread(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // In degrees, while the curve stores a fraction: a first key of 0.25 reads as 90.
    return source.GetSpread();
}

int32_t InternalCalls::AudioSource_get_priority(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_Priority;
}

float InternalCalls::AudioSource_get_minDistance(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_MinDistance;
}

float InternalCalls::AudioSource_get_maxDistance(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_MaxDistance;
}

int32_t InternalCalls::AudioSource_get_rolloffMode(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    return source.m_RolloffMode;
}

ScriptingBool InternalCalls::AudioSource_get_isPlaying(ScriptingObjectPtr self)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Counts a scheduled start, listed one-shots and a play-on-awake start still waiting, besides
    // a main channel that is sounding.
    return source.IsPlaying() ? 1 : 0;
}

void InternalCalls::AudioSource_set_volume(ScriptingObjectPtr self, float value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Clamped to 0..1 and only stored; running channels take it up at the next parameter update.
    source.SetVolume(value);
}

void InternalCalls::AudioSource_set_time(ScriptingObjectPtr self, float value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Converted to samples by the clip's frequency. The position is remembered, so setting it
    // before Play chooses where the clip starts.
    source.SetTime(value);
}

void InternalCalls::AudioSource_set_loop(ScriptingObjectPtr self, ScriptingBool value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Meant for the main channel; one-shots are kept from looping.
    source.SetLoop(value != 0);
}

void InternalCalls::AudioSource_set_ignoreListenerVolume(ScriptingObjectPtr self, ScriptingBool value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    source.SetIgnoreListenerVolume(value != 0);
}

void InternalCalls::AudioSource_set_playOnAwake(ScriptingObjectPtr self, ScriptingBool value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Just a flag, read when the source joins the manager: setting it on an active source starts
    // nothing.
    source.m_PlayOnAwake = value != 0;
}

void InternalCalls::AudioSource_set_ignoreListenerPause(ScriptingObjectPtr self, ScriptingBool value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // A change asks the manager to work out the source's pause state again.
    source.SetIgnoreListenerPause(value != 0);
}

void InternalCalls::AudioSource_set_velocityUpdateMode(ScriptingObjectPtr self, int32_t value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // The mode decides whether Update or FixedUpdate refreshes the source's parameters.
    source.SetVelocityUpdateMode(value);
}

void InternalCalls::AudioSource_set_panStereo(ScriptingObjectPtr self, float value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    source.SetPanStereo(value);
}

void InternalCalls::AudioSource_set_spatialBlend(ScriptingObjectPtr self, float value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Replaces the whole blend curve by one key, so a curve over distance is lost.
    source.SetSpatialBlend(value);
}

void InternalCalls::AudioSource_set_spatializeInternal(ScriptingObjectPtr self, ScriptingBool value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Creates or releases the spatializer unit when the request differs from what exists.
    source.SetSpatialize(value != 0);
}

void InternalCalls::AudioSource_set_spatializePostEffects(ScriptingObjectPtr self, ScriptingBool value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Moves an existing spatializer between the dry and the wet group.
    source.SetSpatializePostEffects(value != 0);
}

void InternalCalls::AudioSource_set_reverbZoneMix(ScriptingObjectPtr self, float value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    source.SetReverbZoneMix(value);
}

void InternalCalls::AudioSource_set_bypassEffects(ScriptingObjectPtr self, ScriptingBool value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    source.SetBypassEffects(value != 0);
}

void InternalCalls::AudioSource_set_bypassListenerEffects(ScriptingObjectPtr self, ScriptingBool value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    source.SetBypassListenerEffects(value != 0);
}

void InternalCalls::AudioSource_set_bypassReverbZones(ScriptingObjectPtr self, ScriptingBool value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Besides rerouting, the flag makes the next cache refresh use a reverb mix of 0, while the
    // stored curve stays as it is.
    source.SetBypassReverbZones(value != 0);
}

void InternalCalls::AudioSource_set_dopplerLevel(ScriptingObjectPtr self, float value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Clamped to 0..5; 0 turns the Doppler shift off.
    source.SetDopplerLevel(value);
}

void InternalCalls::AudioSource_set_spread(ScriptingObjectPtr self, float value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    source.SetSpread(value);
}

void InternalCalls::AudioSource_set_priority(ScriptingObjectPtr self, int32_t value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    source.SetPriority(value);
}

void InternalCalls::AudioSource_set_minDistance(ScriptingObjectPtr self, float value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Cannot exceed the current maximum, so a script raising both distances has to set the maximum
    // first.
    source.SetMinDistance(value);
}

void InternalCalls::AudioSource_set_maxDistance(ScriptingObjectPtr self, float value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // Cannot fall below the current minimum; to lower both, set the minimum first.
    source.SetMaxDistance(value);
}

void InternalCalls::AudioSource_set_rolloffMode(ScriptingObjectPtr self, int32_t value)
{
    AudioSource& source = GetRequiredEngineObject<AudioSource>(self);
    // AudioSource attenuates by distance only in the logarithmic, linear and custom modes.
    source.SetRolloffMode(value);
}

// The name reaches the mixer through its virtual table, so that a mixer class of its own answers.
ScriptingBool InternalCalls::Audio_AudioMixer_SetFloat(ScriptingObjectPtr self, ScriptingStringPtr name, float value)
{
    AudioMixer& mixer = GetRequiredEngineObject<AudioMixer>(self);
    // A null name becomes an empty string, so the mixer is not handed a null pointer. The local
    // must outlive the call that reads it.
    const std::string text = name != nullptr ? scripting_string_to_utf8(name) : std::string();
    return mixer.SetFloat(text.c_str(), value);
}

ScriptingBool InternalCalls::Audio_AudioMixer_GetFloat(ScriptingObjectPtr self, ScriptingStringPtr name, float* value)
{
    AudioMixer& mixer = GetRequiredEngineObject<AudioMixer>(self);
    const std::string text = name != nullptr ? scripting_string_to_utf8(name) : std::string();
    return mixer.GetFloat(text.c_str(), value);
}

// --- Sample providers ------------------------------------------------------------------------------------

void InternalCalls::Experimental_Audio_AudioSampleProvider_InternalSetScriptingPtr(uint32_t providerId,
                                                                                    ScriptingObjectPtr object)
{
    AudioSampleProvider* provider = nullptr;
    // A failed Acquire leaves nothing to release; a successful one is paired with the Release
    // below.
    if (!AudioSampleProvider::Acquire(providerId, provider))
        return;
    provider->SetScriptingObject(object);
    provider->Release();
}
