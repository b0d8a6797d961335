#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/PropertyName.h"

struct VuruzEngine_AudioListener;

// VuruzEngine.ListenerAudioExtension: the base of a plug-in's spatializer extension on the listener.
struct VuruzEngine_ListenerAudioExtension
{
    VuruzEngine_ScriptableObject base;
    VuruzEngine_AudioListener* m_audioListener;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ListenerAudioExtension);
VO2ROD_MANAGED_TYPE(VuruzEngine_ListenerAudioExtension*, "VuruzEngine.ListenerAudioExtension",
                    VuruzEngine_ListenerAudioExtension);

// The base bodies a plug-in overrides: reads give 0, the rest do nothing.
float ListenerAudioExtension_ReadExtensionProperty(VuruzEngine_ListenerAudioExtension* self,
                                                   VuruzEngine_PropertyName propertyName);
void ListenerAudioExtension_WriteExtensionProperty(VuruzEngine_ListenerAudioExtension* self,
                                                   VuruzEngine_PropertyName propertyName, float propertyValue);
void ListenerAudioExtension_ExtensionUpdate(VuruzEngine_ListenerAudioExtension* self);

// The same operations called on the extension's own class.
void ListenerAudioExtension_CallWriteExtensionProperty(VuruzEngine_ListenerAudioExtension* self,
                                                       VuruzEngine_PropertyName propertyName, float propertyValue);
void ListenerAudioExtension_CallExtensionUpdate(VuruzEngine_ListenerAudioExtension* self);
