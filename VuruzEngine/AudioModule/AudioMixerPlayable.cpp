/*
 * Exposes a playable handle as a managed value type that can hand out its handle and compare
 * itself with another by handle alone.
 */
#include "VuruzEngine/AudioModule/AudioMixerPlayable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

ManagedPlayableHandle AudioMixerPlayable_GetHandle(VuruzEngine_Audio_AudioMixerPlayable* self)
{
    return self->m_Handle;
}

// The instance comes by pointer, as it does for a value type's own methods, while other is a copy.
bool AudioMixerPlayable_Equals(VuruzEngine_Audio_AudioMixerPlayable* self, VuruzEngine_Audio_AudioMixerPlayable other)
{
    return PlayableHandle_op_Equality(self->m_Handle, other.m_Handle);
}

// Sequential layout keeps the managed field order the same as in the native struct, so both sides
// can read the same memory.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Audio_AudioMixerPlayable, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine.Audio", "AudioMixerPlayable",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "VuruzEngine.Playables.PlayableHandle", kFieldAttrPrivate);
    VO2ROD_METHOD("GetHandle", AudioMixerPlayable_GetHandle, "VuruzEngine.Playables.PlayableHandle", "", kMethodAttrPublic);
    VO2ROD_METHOD("Equals", AudioMixerPlayable_Equals, "System.Boolean", "VuruzEngine.Audio.AudioMixerPlayable", kMethodAttrPublic);
VO2ROD_CLASS_END()
