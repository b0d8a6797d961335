/*
 * Exposes a playable output handle as a managed value type; it owns nothing beyond that handle,
 * and equality is decided by the handle alone.
 */
#include "VuruzEngine/AudioModule/AudioPlayableOutput.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

ManagedPlayableOutputHandle AudioPlayableOutput_GetHandle(VuruzEngine_Audio_AudioPlayableOutput* self)
{
    return self->m_Handle;
}

// Output handles have their own equality operator, separate from the one for playable handles.
bool AudioPlayableOutput_Equals(VuruzEngine_Audio_AudioPlayableOutput* self, VuruzEngine_Audio_AudioPlayableOutput other)
{
    return PlayableOutputHandle_op_Equality(self->m_Handle, other.m_Handle);
}

// The native struct and this registration must describe the same layout, so a field added to one
// has to be added to the other in the same place.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Audio_AudioPlayableOutput, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine.Audio", "AudioPlayableOutput",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "VuruzEngine.Playables.PlayableOutputHandle", kFieldAttrPrivate);
    VO2ROD_METHOD("GetHandle", AudioPlayableOutput_GetHandle, "VuruzEngine.Playables.PlayableOutputHandle", "", kMethodAttrPublic);
    VO2ROD_METHOD("Equals", AudioPlayableOutput_Equals, "System.Boolean", "VuruzEngine.Audio.AudioPlayableOutput", kMethodAttrPublic);
VO2ROD_CLASS_END()
