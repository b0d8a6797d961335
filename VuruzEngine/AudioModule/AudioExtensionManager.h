#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/AudioModule/AudioListener.h"
#include "VuruzEngine/AudioModule/AudioPluginExtensionDefinition.h"
#include "VuruzEngine/AudioModule/AudioSource.h"
#include "VuruzEngine/CoreModule/PropertyName.h"

// VuruzEngine.AudioExtensionManager: attaches plug-in extensions to sources and the listener, starts
// them, updates them each audio update and retires those whose source went quiet. Which class goes
// with which plug-in comes from the definition lists; this build registers none.
struct VuruzEngine_AudioExtensionManager
{
    ScriptingObject header;
};
struct VuruzEngine_AudioExtensionManager_StaticFields
{
    ManagedList<VuruzEngine_AudioPluginExtensionDefinition*>* m_ListenerSpatializerExtensionDefinitions;
    ManagedList<VuruzEngine_AudioPluginExtensionDefinition*>* m_SourceSpatializerExtensionDefinitions;
    ManagedList<VuruzEngine_AudioPluginExtensionDefinition*>* m_SourceAmbisonicDecoderExtensionDefinitions;
    ManagedList<VuruzEngine_SourceAudioExtension*>* m_SourceExtensionsToUpdate;
    int32_t m_NextStopIndex;
    bool m_BuiltinDefinitionsRegistered;
    VuruzEngine_PropertyName m_SpatializerExtensionName;
    VuruzEngine_PropertyName m_ListenerSpatializerExtensionName;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioExtensionManager);

VuruzEngine_AudioExtensionManager_StaticFields* AudioExtensionManager_Statics();

// Null unless the source's raw spatialize flag is set and a definition matches the current plug-in.
VuruzEngine_SourceAudioExtension* AudioExtensionManager_AttachSourceSpatializer(VuruzEngine_AudioSource* source);
VuruzEngine_SourceAudioExtension* AudioExtensionManager_AttachSourceAmbisonicDecoder(VuruzEngine_AudioSource* source);
VuruzEngine_ListenerAudioExtension* AudioExtensionManager_AttachListenerSpatializer(VuruzEngine_AudioListener* listener);
// Hands the host's stored properties for the extension to it, then clears them on the host.
void AudioExtensionManager_CopyPendingProperties(VuruzEngine_SourceAudioExtension* extension,
                                                 ScriptingString* extensionName);
void AudioExtensionManager_CopyPendingProperties(VuruzEngine_ListenerAudioExtension* extension,
                                                 ScriptingString* extensionName);
void AudioExtensionManager_EnsureBuiltinDefinitions();
void AudioExtensionManager_StartExtension(VuruzEngine_SourceAudioExtension* extension);
void AudioExtensionManager_TrackExtension(VuruzEngine_SourceAudioExtension* extension);
// Constant time: the last element takes the freed slot.
void AudioExtensionManager_UntrackExtension(VuruzEngine_SourceAudioExtension* extension);
// Once per audio update: the listener's extension, every tracked extension, then a stop check of
// count / 8 + 1 of them.
void AudioExtensionManager_UpdateExtensions();
