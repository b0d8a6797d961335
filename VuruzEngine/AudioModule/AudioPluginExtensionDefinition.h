/*
 * Declares the managed pair of plug-in name and extension type name, with the function that makes
 * one.
 */
#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/AudioModule/AudioExtensionTypeName.h"
#include "VuruzEngine/CoreModule/PropertyName.h"

// VuruzEngine.AudioPluginExtensionDefinition: the extension class that goes with one audio plug-in.
struct VuruzEngine_AudioPluginExtensionDefinition
{
    // Has to stay first, since a pointer to the allocated object is cast to this struct.
    ScriptingObject header;
    VuruzEngine_PropertyName pluginName;
    VuruzEngine_AudioExtensionTypeName* extensionTypeName;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AudioPluginExtensionDefinition);
VO2ROD_MANAGED_TYPE(VuruzEngine_AudioPluginExtensionDefinition*, "VuruzEngine.AudioPluginExtensionDefinition",
                    VuruzEngine_AudioPluginExtensionDefinition);

// Raises an out-of-memory exception when the allocation gives null; the arguments are stored
// without a check.
VuruzEngine_AudioPluginExtensionDefinition* AudioPluginExtensionDefinition_New(
    VuruzEngine_PropertyName pluginName, VuruzEngine_AudioExtensionTypeName* extensionTypeName);
