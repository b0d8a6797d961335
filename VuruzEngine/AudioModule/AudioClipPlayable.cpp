/*
 * Implements and registers a value type that wraps a single playable handle, which it can hand out
 * or compare with another's.
 */
#include "VuruzEngine/AudioModule/AudioClipPlayable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

ManagedPlayableHandle AudioClipPlayable_GetHandle(VuruzEngine_Audio_AudioClipPlayable* self)
{
    return self->m_Handle;
}

// The receiver comes by pointer, as for other instance methods of value types, while the other
// operand is a copy.
bool AudioClipPlayable_Equals(VuruzEngine_Audio_AudioClipPlayable* self, VuruzEngine_Audio_AudioClipPlayable other)
{
    return PlayableHandle_op_Equality(self->m_Handle, other.m_Handle);
}

// Sequential layout keeps the managed field order in step with the native struct.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Audio_AudioClipPlayable, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine.Audio", "AudioClipPlayable",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "VuruzEngine.Playables.PlayableHandle", kFieldAttrPrivate);
    VO2ROD_METHOD("GetHandle", AudioClipPlayable_GetHandle, "VuruzEngine.Playables.PlayableHandle", "", kMethodAttrPublic);
    VO2ROD_METHOD("Equals", AudioClipPlayable_Equals, "System.Boolean", "VuruzEngine.Audio.AudioClipPlayable", kMethodAttrPublic);
VO2ROD_CLASS_END()
