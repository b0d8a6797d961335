/*
 * Makes the managed object that pairs a plug-in name with the extension class meant for it, and
 * registers its two fields. No type is looked up at this point; that is left to the type name
 * object when it is asked.
 */
#include "VuruzEngine/AudioModule/AudioPluginExtensionDefinition.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

VuruzEngine_AudioPluginExtensionDefinition* AudioPluginExtensionDefinition_New(
    VuruzEngine_PropertyName pluginName, VuruzEngine_AudioExtensionTypeName* extensionTypeName)
{
    // The class registers no constructor, so both fields are filled right here after the
    // allocation.
    auto* definition = reinterpret_cast<VuruzEngine_AudioPluginExtensionDefinition*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_AudioPluginExtensionDefinition)));
    if (definition == nullptr)
        RaiseOutOfMemory();
    definition->pluginName = pluginName;
    // The reference is stored, not the object copied: definitions given the same type name share
    // its cached type.
    definition->extensionTypeName = extensionTypeName;
    return definition;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_AudioPluginExtensionDefinition, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine",
                   "AudioPluginExtensionDefinition", VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
    VO2ROD_FIELD(pluginName, "VuruzEngine.PropertyName", kFieldAttrPublic);
    VO2ROD_FIELD(extensionTypeName, "VuruzEngine.AudioExtensionTypeName", kFieldAttrPublic);
VO2ROD_CLASS_END()
