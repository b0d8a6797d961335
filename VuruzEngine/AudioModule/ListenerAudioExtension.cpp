/*
 * Supplies the listener extension base class with its default bodies, the calls that reach a
 * plug-in's overrides, and its runtime registration. A Call function looks the method up by name
 * and parameter count on the base class, then runs the body that the receiver's own class has for
 * it. The names and counts used there must therefore match the registration at the end.
 */
#include "VuruzEngine/AudioModule/ListenerAudioExtension.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AudioModule/AudioListener.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/AudioModule/AudioVirtualCall.h"

namespace
{
template <typename Function>
Function Override(VuruzEngine_ListenerAudioExtension* self, const char* name, int parameterCount)
{
    // A null self raises NullReferenceException here, before any lookup.
    return ResolveAudioVirtual<Function>(reinterpret_cast<ScriptingObject*>(self),
                                         VO2ROD_CLASS(VuruzEngine_ListenerAudioExtension), name, parameterCount);
}
} // namespace

float ListenerAudioExtension_ReadExtensionProperty(VuruzEngine_ListenerAudioExtension*, VuruzEngine_PropertyName)
{
    // An extension that does not override this answers 0 for every name, so a caller cannot tell
    // an unknown property from a stored 0.
    return 0.0f;
}

void ListenerAudioExtension_WriteExtensionProperty(VuruzEngine_ListenerAudioExtension*, VuruzEngine_PropertyName, float)
{
}

void ListenerAudioExtension_ExtensionUpdate(VuruzEngine_ListenerAudioExtension*)
{
}

void ListenerAudioExtension_CallWriteExtensionProperty(VuruzEngine_ListenerAudioExtension* self,
                                                       VuruzEngine_PropertyName propertyName, float propertyValue)
{
    // Must match the native body's signature, self included, because the resolved pointer is cast
    // to it unchecked.
    typedef void (*Write)(VuruzEngine_ListenerAudioExtension*, VuruzEngine_PropertyName, float);
    // The 2 counts propertyName and propertyValue; self is passed but not counted.
    Override<Write>(self, "WriteExtensionProperty", 2)(self, propertyName, propertyValue);
}

void ListenerAudioExtension_CallExtensionUpdate(VuruzEngine_ListenerAudioExtension* self)
{
    typedef void (*Update)(VuruzEngine_ListenerAudioExtension*);
    Override<Update>(self, "ExtensionUpdate", 0)(self);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_ListenerAudioExtension, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine", "ListenerAudioExtension",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_FIELD(m_audioListener, "VuruzEngine.AudioListener", kFieldAttrPrivate);
    // The virtual flag lets a subclass's body be found in place of the base one.
    const uint32_t overridable = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("ReadExtensionProperty", ListenerAudioExtension_ReadExtensionProperty, "System.Single",
                  "VuruzEngine.PropertyName", overridable);
    VO2ROD_METHOD("WriteExtensionProperty", ListenerAudioExtension_WriteExtensionProperty, "System.Void",
                  "VuruzEngine.PropertyName,System.Single", overridable);
    VO2ROD_METHOD("ExtensionUpdate", ListenerAudioExtension_ExtensionUpdate, "System.Void", "", overridable);
VO2ROD_CLASS_END()
