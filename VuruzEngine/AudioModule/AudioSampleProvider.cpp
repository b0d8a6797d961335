/*
 * Handles the disposal of a managed sample provider and passes the engine's frame notices on to
 * script handlers. Both notices take one path: read the handler field, stop if it is empty,
 * otherwise pack the arguments and invoke the delegate. Disposal and finalizer share one path too,
 * with the id as the state that tells whether the engine still has to be unbound.
 */
#include "VuruzEngine/AudioModule/AudioSampleProvider.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AudioModule/AudioDelegates.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

namespace
{
typedef VuruzEngine_Experimental_Audio_AudioSampleProvider Provider;
typedef VuruzEngine_Experimental_Audio_AudioSampleProvider_SampleFramesHandler Handler;

// Takes the field's address and not its value, so the atomic read happens here for both events.
void Notify(Provider* self, Handler** field, int32_t count)
{
    // Read once into a local, so the handler tested is the one invoked even if the field changes
    // in between. Acquire order keeps reads of the delegate's contents from moving ahead of this
    // load.
    Handler* handler = __atomic_load_n(field, __ATOMIC_ACQUIRE);
    if (handler == nullptr)
        return;
    // The entry points receive an int but the delegate declares a uint, so the count is converted
    // first: 480 stays 480.
    uint32_t frames = static_cast<uint32_t>(count);
    // An object goes in as its own pointer, a value type as the address of its value. That is why
    // frames needs to be a local that lasts through the call.
    void* arguments[] = {self, &frames};
    InvokeAudioCallback(&handler->base, arguments);
}
} // namespace

void AudioSampleProvider_Dispose(Provider* self)
{
    if (self->id != 0)
    {
        // Clears the engine's pointer to this object. It must come before the id is zeroed,
        // because the call needs the id to say which stream is meant.
        Binding::Experimental_Audio_AudioSampleProvider_InternalSetScriptingPtr::Call(self->id, nullptr);
        self->id = 0;
    }
    // Runs on each call, also when the id was already 0. Once disposed, the object has no more
    // need of its finalizer.
    GarbageCollector::SuppressFinalize(&self->header);
}

void AudioSampleProvider_Finalize(Provider* self)
{
    // System.Object's finalizer has nothing to run, so the disposal's exception simply goes on.
    AudioSampleProvider_Dispose(self);
}

void AudioSampleProvider_InvokeSampleFramesAvailable(Provider* self, int32_t sampleFrameCount)
{
    Notify(self, &self->sampleFramesAvailable, sampleFrameCount);
}

// The count here is of frames that were dropped, not of frames ready to read.
void AudioSampleProvider_InvokeSampleFramesOverflow(Provider* self, int32_t droppedSampleFrameCount)
{
    Notify(self, &self->sampleFramesOverflow, droppedSampleFrameCount);
}

// The slash separates a nested type from the type that declares it.
#define HANDLER "VuruzEngine.Experimental.Audio.AudioSampleProvider/SampleFramesHandler"

// A nested delegate type: DeclaringType ties it to AudioSampleProvider, the owner named in
// HANDLER.
VO2ROD_CLASS_BEGIN(VuruzEngine_Experimental_Audio_AudioSampleProvider_SampleFramesHandler, VUZ_AUDIO_MODULE_IMAGE, "",
                   "SampleFramesHandler", VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Experimental_Audio_AudioSampleProvider));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Experimental_Audio_AudioSampleProvider, VUZ_AUDIO_MODULE_IMAGE,
                   "VuruzEngine.Experimental.Audio", "AudioSampleProvider", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(id, "System.UInt32", kFieldAttrPrivate);
    VO2ROD_FIELD(sampleFramesAvailable, HANDLER, kFieldAttrPrivate);
    VO2ROD_FIELD(sampleFramesOverflow, HANDLER, kFieldAttrPrivate);
    VO2ROD_METHOD("Dispose", AudioSampleProvider_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Finalize", AudioSampleProvider_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    // The engine looks these methods up by name, so the strings are part of the contract although
    // the methods are private.
    const uint32_t entry = kMethodAttrPrivate;
    VO2ROD_METHOD("InvokeSampleFramesAvailable", AudioSampleProvider_InvokeSampleFramesAvailable, "System.Void",
                  "System.Int32", entry);
    VO2ROD_METHOD("InvokeSampleFramesOverflow", AudioSampleProvider_InvokeSampleFramesOverflow, "System.Void",
                  "System.Int32", entry);
VO2ROD_CLASS_END()
