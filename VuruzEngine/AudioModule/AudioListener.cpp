/*
 * Forwards the listener's extension property calls to the engine bindings and looks after the one
 * spatializer extension that a listener holds. The property calls keep no state here: index, name
 * and value pass straight through. AddExtension alone works on managed state, the
 * spatializerExtension field, which it fills when there is no live extension in it. The block at
 * the end makes all of this known to the scripting runtime.
 */
#include "VuruzEngine/AudioModule/AudioListener.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AudioModule/AudioExtensionFactory.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
// The bindings take the general object type. The cast changes the type alone, so a null self
// arrives there as null.
ScriptingObject* Self(VuruzEngine_AudioListener* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}
} // namespace

int32_t AudioListener_GetNumExtensionProperties(VuruzEngine_AudioListener* self)
{
    return Binding::AudioListener_GetNumExtensionProperties::Call(Self(self));
}

// The index goes to the engine as given, so keeping it in range is up to the caller.
VuruzEngine_PropertyName AudioListener_ReadExtensionName(VuruzEngine_AudioListener* self, int32_t index)
{
    // The binding hands its result back through the pointer. Starting from zero gives the name a
    // defined value before the engine writes to it.
    VuruzEngine_PropertyName name{0};
    Binding::AudioListener_INTERNAL_CALL_ReadExtensionName::Call(Self(self), index, &name);
    return name;
}

VuruzEngine_PropertyName AudioListener_ReadExtensionPropertyName(VuruzEngine_AudioListener* self, int32_t index)
{
    // Filled through the pointer in the same way as in AudioListener_ReadExtensionName.
    VuruzEngine_PropertyName name{0};
    Binding::AudioListener_INTERNAL_CALL_ReadExtensionPropertyName::Call(Self(self), index, &name);
    return name;
}

float AudioListener_ReadExtensionPropertyValue(VuruzEngine_AudioListener* self, int32_t index)
{
    return Binding::AudioListener_ReadExtensionPropertyValue::Call(Self(self), index);
}

void AudioListener_ClearExtensionProperties(VuruzEngine_AudioListener* self, VuruzEngine_PropertyName extensionName)
{
    // The binding takes the name by address, so it gets a local that lives until the call returns.
    VuruzEngine_PropertyName name = extensionName;
    Binding::AudioListener_INTERNAL_CALL_ClearExtensionProperties::Call(Self(self), &name);
}

VuruzEngine_ListenerAudioExtension* AudioListener_AddExtension(VuruzEngine_AudioListener* self,
                                                               ScriptingObject* extensionType)
{
    // The test is the engine's own object comparison, not a plain pointer check. An extension that
    // compares equal to null is replaced; one that does not is returned as it is, whatever class
    // extensionType asks for.
    if (EngineObject_CompareBaseObjects(reinterpret_cast<VuruzEngine_Object*>(self->spatializerExtension), nullptr))
        self->spatializerExtension = reinterpret_cast<VuruzEngine_ListenerAudioExtension*>(
            NewAudioExtension(extensionType, VO2ROD_CLASS(VuruzEngine_ListenerAudioExtension)));
    // Null when no extension could be made. The field is null as well then, so the next call tries
    // again.
    return self->spatializerExtension;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_AudioListener, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine", "AudioListener",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(spatializerExtension, "VuruzEngine.ListenerAudioExtension", kFieldAttrPrivate);
    // The extension helpers are registered as private, so they are not part of the class's public
    // scripting surface.
    const uint32_t helper = kMethodAttrPrivate;
    VO2ROD_METHOD("GetNumExtensionProperties", AudioListener_GetNumExtensionProperties, "System.Int32", "", helper);
    VO2ROD_METHOD("ReadExtensionName", AudioListener_ReadExtensionName, "VuruzEngine.PropertyName", "System.Int32",
                  helper);
    VO2ROD_METHOD("ReadExtensionPropertyName", AudioListener_ReadExtensionPropertyName, "VuruzEngine.PropertyName",
                  "System.Int32", helper);
    VO2ROD_METHOD("ReadExtensionPropertyValue", AudioListener_ReadExtensionPropertyValue, "System.Single",
                  "System.Int32", helper);
    VO2ROD_METHOD("ClearExtensionProperties", AudioListener_ClearExtensionProperties, "System.Void",
                  "VuruzEngine.PropertyName", helper);
    VO2ROD_METHOD("AddExtension", AudioListener_AddExtension, "VuruzEngine.ListenerAudioExtension", "System.Type",
                  helper);
VO2ROD_CLASS_END()
