/*
 * Implements the base of per-source audio extensions: construction, default bodies, dispatch to a
 * plug-in's overrides, teardown and registration. Operations enter through the Call functions,
 * which resolve the override on the receiver's class by name and parameter count. The extension
 * and its source point at each other, and the manager tracks the extension by index, so
 * destruction has to undo both links.
 */
#include "VuruzEngine/AudioModule/SourceAudioExtension.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AudioModule/AudioExtensionManager.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/AudioModule/AudioSource.h"
#include "VuruzEngine/AudioModule/AudioVirtualCall.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ScriptableObject.h"

namespace
{
template <typename Function>
Function Override(VuruzEngine_SourceAudioExtension* self, const char* name, int parameterCount)
{
    return ResolveAudioVirtual<Function>(reinterpret_cast<ScriptingObject*>(self),
                                         VO2ROD_CLASS(VuruzEngine_SourceAudioExtension), name, parameterCount);
}

// Shared by Play, Stop and ExtensionUpdate, which all take only self and return nothing; an
// operation with parameters needs its own type.
typedef void (*Operation)(VuruzEngine_SourceAudioExtension*);
} // namespace

void SourceAudioExtension_ctor(VuruzEngine_SourceAudioExtension* self)
{
    // A zeroed field would read as place 0, the first in the manager's update list, so -1 has to
    // be set explicitly.
    self->m_ExtensionManagerUpdateIndex = -1;
    ScriptableObject_ctor(&self->base);
}

float SourceAudioExtension_ReadExtensionProperty(VuruzEngine_SourceAudioExtension*, VuruzEngine_PropertyName)
{
    return 0.0f;
}

void SourceAudioExtension_WriteExtensionProperty(VuruzEngine_SourceAudioExtension*, VuruzEngine_PropertyName, float)
{
}

void SourceAudioExtension_Play(VuruzEngine_SourceAudioExtension*)
{
}

void SourceAudioExtension_Stop(VuruzEngine_SourceAudioExtension*)
{
}

void SourceAudioExtension_ExtensionUpdate(VuruzEngine_SourceAudioExtension*)
{
}

void SourceAudioExtension_CallWriteExtensionProperty(VuruzEngine_SourceAudioExtension* self,
                                                     VuruzEngine_PropertyName propertyName, float propertyValue)
{
    typedef void (*Write)(VuruzEngine_SourceAudioExtension*, VuruzEngine_PropertyName, float);
    Override<Write>(self, "WriteExtensionProperty", 2)(self, propertyName, propertyValue);
}

void SourceAudioExtension_CallPlay(VuruzEngine_SourceAudioExtension* self)
{
    Override<Operation>(self, "Play", 0)(self);
}

void SourceAudioExtension_CallStop(VuruzEngine_SourceAudioExtension* self)
{
    Override<Operation>(self, "Stop", 0)(self);
}

void SourceAudioExtension_CallExtensionUpdate(VuruzEngine_SourceAudioExtension* self)
{
    Override<Operation>(self, "ExtensionUpdate", 0)(self);
}

void SourceAudioExtension_OnDestroy(VuruzEngine_SourceAudioExtension* self)
{
    // Goes through the override, so the plug-in's own Stop runs while the extension still has its
    // manager index and its source's reference.
    SourceAudioExtension_CallStop(self);
    // Done ahead of the early return below, so an extension whose source is already gone is still
    // untracked.
    AudioExtensionManager_UntrackExtension(self);
    VuruzEngine_AudioSource* source = self->m_audioSource;
    // Asks the engine's object comparison instead of testing the pointer; a source that equals
    // null there is not touched.
    if (EngineObject_CompareBaseObjects(reinterpret_cast<VuruzEngine_Object*>(source), nullptr))
        return;
    // Each slot is cleared only if it still holds this extension: when A is destroyed after the
    // slot was given B, B stays. The two tests are independent, so an extension held in both slots
    // leaves both.
    if (source->spatializerExtension == self)
        source->spatializerExtension = nullptr;
    if (source->ambisonicExtension == self)
        source->ambisonicExtension = nullptr;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_SourceAudioExtension, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine", "SourceAudioExtension",
                   VO2ROD_DEF(VuruzEngine_ScriptableObject), kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_FIELD(m_audioSource, "VuruzEngine.AudioSource", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ExtensionManagerUpdateIndex, "System.Int32", kFieldAttrPrivate);
    // Family access on an abstract class: the constructor is there for subclasses to chain to,
    // which is how they get the -1 index.
    VO2ROD_METHOD(".ctor", SourceAudioExtension_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    const uint32_t overridable = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("ReadExtensionProperty", SourceAudioExtension_ReadExtensionProperty, "System.Single",
                  "VuruzEngine.PropertyName", overridable);
    VO2ROD_METHOD("WriteExtensionProperty", SourceAudioExtension_WriteExtensionProperty, "System.Void",
                  "VuruzEngine.PropertyName,System.Single", overridable);
    VO2ROD_METHOD("Play", SourceAudioExtension_Play, "System.Void", "", overridable);
    VO2ROD_METHOD("Stop", SourceAudioExtension_Stop, "System.Void", "", overridable);
    VO2ROD_METHOD("ExtensionUpdate", SourceAudioExtension_ExtensionUpdate, "System.Void", "", overridable);
    // Neither public nor virtual, unlike the five operations above, so it is not among the methods
    // meant to be overridden.
    VO2ROD_METHOD("OnDestroy", SourceAudioExtension_OnDestroy, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
