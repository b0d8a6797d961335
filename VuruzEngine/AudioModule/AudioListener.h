#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/AudioModule/ListenerAudioExtension.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/PropertyName.h"

// VuruzEngine.AudioListener: the engine's listener; its spatializer extension lives on the managed side.
struct VuruzEngine_AudioListener
{
    VuruzEngine_Behaviour base;
    VuruzEngine_ListenerAudioExtension* spatializerExtension;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioListener);
VO2ROD_MANAGED_TYPE(VuruzEngine_AudioListener*, "VuruzEngine.AudioListener", VuruzEngine_AudioListener);

int32_t AudioListener_GetNumExtensionProperties(VuruzEngine_AudioListener* self);
VuruzEngine_PropertyName AudioListener_ReadExtensionName(VuruzEngine_AudioListener* self, int32_t index);
VuruzEngine_PropertyName AudioListener_ReadExtensionPropertyName(VuruzEngine_AudioListener* self, int32_t index);
float AudioListener_ReadExtensionPropertyValue(VuruzEngine_AudioListener* self, int32_t index);
void AudioListener_ClearExtensionProperties(VuruzEngine_AudioListener* self, VuruzEngine_PropertyName extensionName);
// As the source's: the live extension, else a new one kept only when it is a listener extension.
VuruzEngine_ListenerAudioExtension* AudioListener_AddExtension(VuruzEngine_AudioListener* self,
                                                               ScriptingObject* extensionType);
