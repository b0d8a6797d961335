#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/PropertyName.h"

struct VuruzEngine_AudioSource;

// VuruzEngine.SourceAudioExtension: the base of a plug-in's per-source extension (a spatializer or an
// ambisonic decoder). The manager keeps started ones in its update list; the index is their place
// there, -1 while they are not in it.
struct VuruzEngine_SourceAudioExtension
{
    VuruzEngine_ScriptableObject base;
    VuruzEngine_AudioSource* m_audioSource;
    int32_t m_ExtensionManagerUpdateIndex;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_SourceAudioExtension);
VO2ROD_MANAGED_TYPE(VuruzEngine_SourceAudioExtension*, "VuruzEngine.SourceAudioExtension",
                    VuruzEngine_SourceAudioExtension);

void SourceAudioExtension_ctor(VuruzEngine_SourceAudioExtension* self);

// The base bodies a plug-in overrides: reads give 0, the rest do nothing.
float SourceAudioExtension_ReadExtensionProperty(VuruzEngine_SourceAudioExtension* self,
                                                 VuruzEngine_PropertyName propertyName);
void SourceAudioExtension_WriteExtensionProperty(VuruzEngine_SourceAudioExtension* self,
                                                 VuruzEngine_PropertyName propertyName, float propertyValue);
void SourceAudioExtension_Play(VuruzEngine_SourceAudioExtension* self);
void SourceAudioExtension_Stop(VuruzEngine_SourceAudioExtension* self);
void SourceAudioExtension_ExtensionUpdate(VuruzEngine_SourceAudioExtension* self);

// The same operations called on the extension's own class.
void SourceAudioExtension_CallWriteExtensionProperty(VuruzEngine_SourceAudioExtension* self,
                                                     VuruzEngine_PropertyName propertyName, float propertyValue);
void SourceAudioExtension_CallPlay(VuruzEngine_SourceAudioExtension* self);
void SourceAudioExtension_CallStop(VuruzEngine_SourceAudioExtension* self);
void SourceAudioExtension_CallExtensionUpdate(VuruzEngine_SourceAudioExtension* self);

// The engine message: stops and untracks the extension and lets go of it on its source.
void SourceAudioExtension_OnDestroy(VuruzEngine_SourceAudioExtension* self);
