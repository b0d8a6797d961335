/*
 * Lets scripts set and read a mixer's float parameters by name. Both calls go straight to the
 * engine binding and turn its integer result into a bool, with no copy of any parameter kept on
 * the managed side.
 */
#include "VuruzEngine/AudioModule/AudioMixer.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

namespace
{
// Only the engine makes mixers; the managed constructor binds nothing.
void AudioMixer_ctor(VuruzEngine_Audio_AudioMixer*)
{
}
} // namespace

bool AudioMixer_SetFloat(VuruzEngine_Audio_AudioMixer* self, ScriptingString* name, float value)
{
    return Binding::Audio_AudioMixer_SetFloat::Call(reinterpret_cast<ScriptingObject*>(self), name, value) != 0;
}

bool AudioMixer_GetFloat(VuruzEngine_Audio_AudioMixer* self, ScriptingString* name, float* value)
{
    // The caller's pointer goes to the engine unchanged. Nothing is written to it here, so after a
    // false result the caller should not count on a new value.
    return Binding::Audio_AudioMixer_GetFloat::Call(reinterpret_cast<ScriptingObject*>(self), name, value) != 0;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Audio_AudioMixer, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine.Audio", "AudioMixer",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
    VO2ROD_METHOD(".ctor", AudioMixer_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("SetFloat", AudioMixer_SetFloat, "System.Boolean", "System.String,System.Single", kMethodAttrPublic);
    // The trailing & marks a by-reference parameter, which matches the float pointer of the
    // function.
    VO2ROD_METHOD("GetFloat", AudioMixer_GetFloat, "System.Boolean", "System.String,System.Single&", kMethodAttrPublic);
VO2ROD_CLASS_END()
