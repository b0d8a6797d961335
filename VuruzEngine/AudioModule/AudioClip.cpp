/*
 * Carries calls in both directions between the managed AudioClip and the engine. The getters and
 * the unload go down through internal calls, while the two Internal methods bring engine calls up
 * to the delegates held in the clip's fields. Both of these load the delegate once, return if
 * there is none, pack the argument and leave the call and its exception to InvokeAudioCallback.
 */
#include "VuruzEngine/AudioModule/AudioClip.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AudioModule/AudioDelegates.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

namespace
{
ScriptingObject* Self(VuruzEngine_AudioClip* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}
} // namespace

float AudioClip_get_length(VuruzEngine_AudioClip* self)
{
    return Binding::AudioClip_get_length::Call(Self(self));
}

bool AudioClip_UnloadAudioData(VuruzEngine_AudioClip* self)
{
    // The binding's result is compared with zero, so a non-zero value of whatever size becomes
    // true; the two getters below do the same.
    return Binding::AudioClip_UnloadAudioData::Call(Self(self)) != 0;
}

bool AudioClip_get_preloadAudioData(VuruzEngine_AudioClip* self)
{
    return Binding::AudioClip_get_preloadAudioData::Call(Self(self)) != 0;
}

bool AudioClip_get_ambisonic(VuruzEngine_AudioClip* self)
{
    return Binding::AudioClip_get_ambisonic::Call(Self(self)) != 0;
}

void AudioClip_InvokePCMReaderCallback_Internal(VuruzEngine_AudioClip* self, ScriptingArray* data)
{
    // Read once: a script may swap the field from the main thread while the stream thread is here.
    VuruzEngine_AudioClip_PCMReaderCallback* callback = __atomic_load_n(&self->m_PCMReaderCallback, __ATOMIC_ACQUIRE);
    // The test and the call both use the local copy; a second read of the field could give null
    // after the test had passed.
    if (callback == nullptr)
        return;
    // An array is a reference, so the slot holds the object pointer itself.
    void* arguments[] = {data};
    InvokeAudioCallback(&callback->base, arguments);
}

void AudioClip_InvokePCMSetPositionCallback_Internal(VuruzEngine_AudioClip* self, int32_t position)
{
    // The same single read as for the reader callback, for the same reason.
    VuruzEngine_AudioClip_PCMSetPositionCallback* callback =
        __atomic_load_n(&self->m_PCMSetPositionCallback, __ATOMIC_ACQUIRE);
    if (callback == nullptr)
        return;
    // An int is a value type, so the slot holds its address; the parameter stays alive until the
    // call returns.
    void* arguments[] = {&position};
    InvokeAudioCallback(&callback->base, arguments);
}

// The namespace is empty because a nested type is named through its declaring type, set in the
// body.
VO2ROD_CLASS_BEGIN(VuruzEngine_AudioClip_PCMReaderCallback, VUZ_AUDIO_MODULE_IMAGE, "", "PCMReaderCallback",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_AudioClip));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_AudioClip_PCMSetPositionCallback, VUZ_AUDIO_MODULE_IMAGE, "", "PCMSetPositionCallback",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_AudioClip));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_AudioClip, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine", "AudioClip", VO2ROD_DEF(VuruzEngine_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_PCMReaderCallback, "VuruzEngine.AudioClip/PCMReaderCallback", kFieldAttrPrivate);
    VO2ROD_FIELD(m_PCMSetPositionCallback, "VuruzEngine.AudioClip/PCMSetPositionCallback", kFieldAttrPrivate);
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_length", AudioClip_get_length, "System.Single", "", property);
    VO2ROD_METHOD("UnloadAudioData", AudioClip_UnloadAudioData, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_preloadAudioData", AudioClip_get_preloadAudioData, "System.Boolean", "", property);
    VO2ROD_METHOD("get_ambisonic", AudioClip_get_ambisonic, "System.Boolean", "", property);
    // These two are private to scripts, yet their names and signatures must stay as they are,
    // because the engine looks them up by name.
    VO2ROD_METHOD("InvokePCMReaderCallback_Internal", AudioClip_InvokePCMReaderCallback_Internal, "System.Void",
                  "System.Single[]", kMethodAttrPrivate);
    VO2ROD_METHOD("InvokePCMSetPositionCallback_Internal", AudioClip_InvokePCMSetPositionCallback_Internal,
                  "System.Void", "System.Int32", kMethodAttrPrivate);
VO2ROD_CLASS_END()
