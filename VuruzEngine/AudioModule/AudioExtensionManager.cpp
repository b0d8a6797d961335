/*
 * Pairs audio sources and the listener with plug-in extension objects and drives those extensions.
 * An attach call searches a definition list by plug-in name, has the host create the extension,
 * links the two and, for spatializers, hands over properties stored on the host. Started source
 * extensions enter a list in which each one remembers its own index; the update call runs them all
 * and then stops a few whose source is no longer playing. The lists, the cursor and the remembered
 * names live in the class statics without a lock, so calls must not overlap.
 */
#include "VuruzEngine/AudioModule/AudioExtensionManager.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/AudioModule/AudioSettings.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
typedef ManagedList<VuruzEngine_AudioPluginExtensionDefinition*> DefinitionList;
typedef ManagedList<VuruzEngine_SourceAudioExtension*> ExtensionList;

// Stop checks per update are count / 8 + 1, so the whole list is looked at about every 8 updates.
const int32_t kStopCheckDivisor = 8;

// Asks the engine's own comparison with null instead of testing the pointer, so an object the
// engine has destroyed counts as gone even while its managed pointer is still set.
bool IsLive(void* object)
{
    return !EngineObject_CompareBaseObjects(static_cast<VuruzEngine_Object*>(object), nullptr);
}

void AudioExtensionManager_cctor()
{
    VuruzEngine_AudioExtensionManager_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_AudioExtensionManager);
    statics->m_ListenerSpatializerExtensionDefinitions = List_New<VuruzEngine_AudioPluginExtensionDefinition*>();
    statics->m_SourceSpatializerExtensionDefinitions = List_New<VuruzEngine_AudioPluginExtensionDefinition*>();
    statics->m_SourceAmbisonicDecoderExtensionDefinitions = List_New<VuruzEngine_AudioPluginExtensionDefinition*>();
    statics->m_SourceExtensionsToUpdate = List_New<VuruzEngine_SourceAudioExtension*>();
    statics->m_NextStopIndex = 0;
    statics->m_BuiltinDefinitionsRegistered = false;
    // Zero stands for no name remembered yet; RememberedName tests for exactly this value.
    statics->m_SpatializerExtensionName = VuruzEngine_PropertyName{0};
    statics->m_ListenerSpatializerExtensionName = VuruzEngine_PropertyName{0};
}

ScriptingString* SimpleName(ScriptingObject* type)
{
    return scripting_string_new(scripting_class_get_name(scripting_class_from_type_object(type)));
}

// The string is converted to a property name first, so both sides are compared in the same form.
bool Matches(VuruzEngine_AudioPluginExtensionDefinition* definition, ScriptingString* pluginName)
{
    return PropertyName_op_Equality(definition->pluginName, PropertyName_op_Implicit(pluginName));
}

// The first definition of the plug-in whose class gives a live extension; add makes it on the host.
template <typename Extension, typename Add>
Extension* AttachFirst(DefinitionList* definitions, ScriptingString* pluginName, ScriptingString* otherPluginName,
                       ScriptingString** extensionName, Add add)
{
    // The count is fixed before the loop, so a definition appended while add runs is not looked at
    // until a later attach.
    const int32_t count = List_get_Count(definitions);
    for (int32_t i = 0; i < count; ++i)
    {
        VuruzEngine_AudioPluginExtensionDefinition* definition = List_get_Item(definitions, i);
        // With a second name given, a match on either is enough; the source callers pass null and
        // so match one name only.
        if (!Matches(definition, pluginName) && (otherPluginName == nullptr || !Matches(definition, otherPluginName)))
            continue;
        // A type that cannot be found skips this definition and does not end the search, so a
        // later one for the same plug-in can still serve.
        ScriptingObject* type = AudioExtensionTypeName_GetExtensionType(definition->extensionTypeName);
        if (type == nullptr)
            continue;
        Extension* extension = add(type);
        // A failed add moves on to the next definition too. The name is written only on success,
        // so the caller's name stays null when nothing is attached.
        if (!IsLive(extension))
            continue;
        *extensionName = SimpleName(type);
        return extension;
    }
    return nullptr;
}

// The remembered name is the first one seen for the host kind; later extensions share it.
VuruzEngine_PropertyName RememberedName(VuruzEngine_PropertyName* remembered, ScriptingString* extensionName)
{
    // Once set, the stored name wins over the argument: if the first extension is called A and a
    // later one B, the later call still returns A.
    if (PropertyName_op_Equality(*remembered, VuruzEngine_PropertyName{0}))
        *remembered = PropertyName_op_Implicit(extensionName);
    return *remembered;
}
// The properties scripts stored on a host (source or listener) before its extension existed.
template <typename Host, typename Extension>
struct PendingProperties
{
    // Plain function pointers let one loop serve both host kinds. The tables below fill them by
    // position, and extensionName and propertyName have the same type, so the compiler would not
    // notice those two being swapped.
    int32_t (*count)(Host*);
    VuruzEngine_PropertyName (*extensionName)(Host*, int32_t);
    VuruzEngine_PropertyName (*propertyName)(Host*, int32_t);
    float (*value)(Host*, int32_t);
    void (*clear)(Host*, VuruzEngine_PropertyName);
    void (*write)(Extension*, VuruzEngine_PropertyName, float);

    // Those stored under the name go to the extension; then the host lets go of them.
    void HandOver(Host* host, Extension* extension, VuruzEngine_PropertyName name) const
    {
        // The count is read again each time: the extension's write may change what the host holds.
        for (int32_t i = 0; i < count(host); ++i)
        {
            // Entries stored for a different extension are passed over and stay on the host.
            if (!PropertyName_op_Equality(extensionName(host, i), name))
                continue;
            // Name and value are both read at this index before write runs, since write may change
            // what the host holds.
            const VuruzEngine_PropertyName property = propertyName(host, i);
            write(extension, property, value(host, i));
        }
        // Clearing waits for the end of the loop because it drops the entries by name; done
        // earlier, it would lose values not yet handed over.
        clear(host, name);
    }
};
} // namespace

VuruzEngine_AudioExtensionManager_StaticFields* AudioExtensionManager_Statics()
{
    // Initialising the class first makes sure its constructor has created the lists. Code outside
    // the constructor should come through this accessor for that reason.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_AudioExtensionManager));
    return VO2ROD_STATICS(VuruzEngine_AudioExtensionManager);
}

VuruzEngine_SourceAudioExtension* AudioExtensionManager_AttachSourceSpatializer(VuruzEngine_AudioSource* source)
{
    // The flag is tested before the stored extension, so a source with the flag off gives null
    // even if it still has a live extension.
    if (!AudioSource_get_spatializeInternal(source))
        return nullptr;
    // Repeated calls return the same extension; one that has been destroyed falls through and is
    // replaced.
    if (IsLive(source->spatializerExtension))
        return source->spatializerExtension;
    AudioExtensionManager_EnsureBuiltinDefinitions();
    ScriptingString* name = nullptr;
    VuruzEngine_SourceAudioExtension* extension = AttachFirst<VuruzEngine_SourceAudioExtension>(
        AudioExtensionManager_Statics()->m_SourceSpatializerExtensionDefinitions, AudioSettings_GetSpatializerPluginName(),
        nullptr, &name, [source](ScriptingObject* type) { return AudioSource_AddSpatializerExtension(source, type); });
    if (extension == nullptr)
        return nullptr;
    // The back link must be set before the hand-over below, which finds its host through it.
    extension->m_audioSource = source;
    source->spatializerExtension = extension;
    AudioExtensionManager_CopyPendingProperties(extension, name);
    return extension;
}

VuruzEngine_SourceAudioExtension* AudioExtensionManager_AttachSourceAmbisonicDecoder(VuruzEngine_AudioSource* source)
{
    // No flag is tested here, unlike for the spatializer; a matching definition is enough.
    if (IsLive(source->ambisonicExtension))
        return source->ambisonicExtension;
    AudioExtensionManager_EnsureBuiltinDefinitions();
    ScriptingString* name = nullptr;
    VuruzEngine_SourceAudioExtension* extension = AttachFirst<VuruzEngine_SourceAudioExtension>(
        AudioExtensionManager_Statics()->m_SourceAmbisonicDecoderExtensionDefinitions,
        AudioSettings_GetAmbisonicDecoderPluginName(), nullptr, &name,
        [source](ScriptingObject* type) { return AudioSource_AddAmbisonicExtension(source, type); });
    if (extension == nullptr)
        return nullptr;
    // A decoder gets no stored properties, so linking the two objects is the last step.
    extension->m_audioSource = source;
    source->ambisonicExtension = extension;
    return extension;
}

VuruzEngine_ListenerAudioExtension* AudioExtensionManager_AttachListenerSpatializer(VuruzEngine_AudioListener* listener)
{
    if (IsLive(listener->spatializerExtension))
        return listener->spatializerExtension;
    AudioExtensionManager_EnsureBuiltinDefinitions();
    ScriptingString* name = nullptr;
    // One listener extension serves both plug-in kinds.
    VuruzEngine_ListenerAudioExtension* extension = AttachFirst<VuruzEngine_ListenerAudioExtension>(
        AudioExtensionManager_Statics()->m_ListenerSpatializerExtensionDefinitions,
        AudioSettings_GetSpatializerPluginName(), AudioSettings_GetAmbisonicDecoderPluginName(), &name,
        [listener](ScriptingObject* type) { return AudioListener_AddExtension(listener, type); });
    if (extension == nullptr)
        return nullptr;
    // As with sources, the hand-over reads the host from this link, so it has to be set first.
    extension->m_audioListener = listener;
    listener->spatializerExtension = extension;
    AudioExtensionManager_CopyPendingProperties(extension, name);
    return extension;
}

void AudioExtensionManager_CopyPendingProperties(VuruzEngine_SourceAudioExtension* extension,
                                                 ScriptingString* extensionName)
{
    static const PendingProperties<VuruzEngine_AudioSource, VuruzEngine_SourceAudioExtension> source = {
        &AudioSource_GetNumExtensionProperties, &AudioSource_ReadExtensionName,
        &AudioSource_ReadExtensionPropertyName,  &AudioSource_ReadExtensionPropertyValue,
        &AudioSource_ClearExtensionProperties,   &SourceAudioExtension_CallWriteExtensionProperty};
    source.HandOver(extension->m_audioSource, extension,
                    RememberedName(&AudioExtensionManager_Statics()->m_SpatializerExtensionName, extensionName));
}

void AudioExtensionManager_CopyPendingProperties(VuruzEngine_ListenerAudioExtension* extension,
                                                 ScriptingString* extensionName)
{
    static const PendingProperties<VuruzEngine_AudioListener, VuruzEngine_ListenerAudioExtension> listener = {
        &AudioListener_GetNumExtensionProperties, &AudioListener_ReadExtensionName,
        &AudioListener_ReadExtensionPropertyName,  &AudioListener_ReadExtensionPropertyValue,
        &AudioListener_ClearExtensionProperties,   &ListenerAudioExtension_CallWriteExtensionProperty};
    // The listener keeps its own remembered name, so the first source extension does not decide
    // which listener properties are handed over.
    listener.HandOver(extension->m_audioListener, extension,
                      RememberedName(&AudioExtensionManager_Statics()->m_ListenerSpatializerExtensionName, extensionName));
}

void AudioExtensionManager_EnsureBuiltinDefinitions()
{
    VuruzEngine_AudioExtensionManager_StaticFields* statics = AudioExtensionManager_Statics();
    if (statics->m_BuiltinDefinitionsRegistered)
        return;
    // The names pick the built-in definitions; this build has none to add for either.
    AudioSettings_GetSpatializerPluginName();
    AudioSettings_GetAmbisonicDecoderPluginName();
    // From now on the early return above is taken, which keeps this cheap enough to call on each
    // update.
    statics->m_BuiltinDefinitionsRegistered = true;
}

void AudioExtensionManager_StartExtension(VuruzEngine_SourceAudioExtension* extension)
{
    // Null is accepted and ignored, so the result of an attach call can be passed in without a
    // test.
    if (!IsLive(extension))
        return;
    // Play comes before tracking, so the extension has been started by the time the update loop
    // reaches it.
    SourceAudioExtension_CallPlay(extension);
    AudioExtensionManager_TrackExtension(extension);
}

void AudioExtensionManager_TrackExtension(VuruzEngine_SourceAudioExtension* extension)
{
    AudioExtensionManager_EnsureBuiltinDefinitions();
    // An index of -1 means not tracked, so starting an extension twice adds it once. A new
    // extension must begin at -1; with 0 it would look tracked and never be added.
    if (extension->m_ExtensionManagerUpdateIndex != -1)
        return;
    ExtensionList* list = AudioExtensionManager_Statics()->m_SourceExtensionsToUpdate;
    List_Add(list, extension);
    // Keeps the rule that the extension at list position i stores i, which untracking relies on to
    // find its slot without a search.
    extension->m_ExtensionManagerUpdateIndex = List_get_Count(list) - 1;
}

void AudioExtensionManager_UntrackExtension(VuruzEngine_SourceAudioExtension* extension)
{
    ExtensionList* list = AudioExtensionManager_Statics()->m_SourceExtensionsToUpdate;
    const int32_t index = extension->m_ExtensionManagerUpdateIndex;
    const int32_t count = List_get_Count(list);
    // With five tracked and index 1, the element at 4 is copied to slot 1, told its new index, and
    // slot 4 is removed. The order of the list is therefore not kept. An index out of range skips
    // all this.
    if (index >= 0 && index < count)
    {
        VuruzEngine_SourceAudioExtension* moved = List_get_Item(list, count - 1);
        List_set_Item(list, index, moved);
        moved->m_ExtensionManagerUpdateIndex = index;
        // Removing at the end shifts nothing, so the indices stored in the other extensions remain
        // right.
        List_RemoveAt(list, count - 1);
    }
    // This has to come last: when the extension is itself the final element, it is also the moved
    // one and has just had its index written again.
    extension->m_ExtensionManagerUpdateIndex = -1;
}

void AudioExtensionManager_UpdateExtensions()
{
    VuruzEngine_AudioExtensionManager_StaticFields* statics = AudioExtensionManager_Statics();
    AudioExtensionManager_EnsureBuiltinDefinitions();
    ScriptingObject* active = Binding::AudioExtensionManager_GetAudioListener::Call();
    // The order matters: null is ruled out before the class is read, and the class is checked
    // before the cast to a listener.
    if (active != nullptr &&
        scripting_class_is_assignable_from(VO2ROD_CLASS(VuruzEngine_AudioListener), scripting_object_get_class(active)) &&
        IsLive(active))
    {
        // Called on each update; a live extension comes straight back, and without one the
        // definitions are searched again.
        VuruzEngine_ListenerAudioExtension* extension =
            AudioExtensionManager_AttachListenerSpatializer(reinterpret_cast<VuruzEngine_AudioListener*>(active));
        if (extension != nullptr)
            ListenerAudioExtension_CallExtensionUpdate(extension);
    }

    ExtensionList* list = statics->m_SourceExtensionsToUpdate;
    // The count is read on each pass because an extension's update may add to or remove from the
    // list.
    for (int32_t i = 0; i < List_get_Count(list); ++i)
        SourceAudioExtension_CallExtensionUpdate(List_get_Item(list, i));

    // The cursor survives from the previous update, and the list may have shrunk since then.
    if (statics->m_NextStopIndex >= List_get_Count(list))
        statics->m_NextStopIndex = 0;
    const int32_t count = List_get_Count(list);
    if (count == 0)
        return;
    // With 20 tracked this is 20 / 8 + 1 = 3 checks, so a full round takes 7 updates; with 3
    // tracked it is 1 check and 3 updates.
    const int32_t checks = count / kStopCheckDivisor + 1;
    // The list can run empty before the checks are used up, and there would then be no item to
    // read.
    for (int32_t k = 0; k < checks && List_get_Count(list) > 0; ++k)
    {
        VuruzEngine_SourceAudioExtension* extension = List_get_Item(list, statics->m_NextStopIndex);
        VuruzEngine_AudioSource* source = extension->m_audioSource;
        // Liveness is tested first because the other two calls need a source that still exists. A
        // destroyed, disabled or silent source leads to the stop below.
        if (IsLive(source) && Behaviour_get_enabled(&source->base) && AudioSource_get_isPlaying(source))
        {
            // The remainder wraps the cursor: with three tracked it goes 0, 1, 2 and back to 0.
            statics->m_NextStopIndex = (statics->m_NextStopIndex + 1) % List_get_Count(list);
            continue;
        }
        SourceAudioExtension_CallStop(extension);
        // If Stop has already untracked the extension, its index is -1 and this changes nothing.
        // The cursor does not advance: with A, B, C, D and cursor 1, dropping B leaves A, D, C,
        // and D is checked next.
        AudioExtensionManager_UntrackExtension(extension);
        // The slot now holds the element moved into it, or lies past the end.
        if (statics->m_NextStopIndex >= List_get_Count(list))
            statics->m_NextStopIndex = 0;
    }
}

#define DEFINITIONS "System.Collections.Generic.List`1<VuruzEngine.AudioPluginExtensionDefinition>"

// Abstract and sealed together are how metadata expresses a static class, one that can be neither
// created nor derived from.
VO2ROD_CLASS_BEGIN(VuruzEngine_AudioExtensionManager, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine", "AudioExtensionManager",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    typedef VuruzEngine_AudioExtensionManager_StaticFields Statics;
    const uint32_t statics = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, m_ListenerSpatializerExtensionDefinitions, DEFINITIONS, statics);
    VO2ROD_STATIC_FIELD(Statics, m_SourceSpatializerExtensionDefinitions, DEFINITIONS, statics);
    VO2ROD_STATIC_FIELD(Statics, m_SourceAmbisonicDecoderExtensionDefinitions, DEFINITIONS, statics);
    VO2ROD_STATIC_FIELD(Statics, m_SourceExtensionsToUpdate,
                        "System.Collections.Generic.List`1<VuruzEngine.SourceAudioExtension>", statics);
    VO2ROD_STATIC_FIELD(Statics, m_NextStopIndex, "System.Int32", statics);
    VO2ROD_STATIC_FIELD(Statics, m_BuiltinDefinitionsRegistered, "System.Boolean", statics);
    VO2ROD_STATIC_FIELD(Statics, m_SpatializerExtensionName, "VuruzEngine.PropertyName", statics);
    VO2ROD_STATIC_FIELD(Statics, m_ListenerSpatializerExtensionName, "VuruzEngine.PropertyName", statics);
    // Only the methods listed here are visible to managed code; the statics accessor and the
    // property hand-over stay native.
    const uint32_t helper = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("AttachSourceSpatializer", AudioExtensionManager_AttachSourceSpatializer,
                  "VuruzEngine.SourceAudioExtension", "VuruzEngine.AudioSource", helper);
    VO2ROD_METHOD("AttachSourceAmbisonicDecoder", AudioExtensionManager_AttachSourceAmbisonicDecoder,
                  "VuruzEngine.SourceAudioExtension", "VuruzEngine.AudioSource", helper);
    VO2ROD_METHOD("AttachListenerSpatializer", AudioExtensionManager_AttachListenerSpatializer,
                  "VuruzEngine.ListenerAudioExtension", "VuruzEngine.AudioListener", helper);
    VO2ROD_METHOD("EnsureBuiltinDefinitions", AudioExtensionManager_EnsureBuiltinDefinitions, "System.Void", "", helper);
    VO2ROD_METHOD("StartExtension", AudioExtensionManager_StartExtension, "System.Void",
                  "VuruzEngine.SourceAudioExtension", helper);
    VO2ROD_METHOD("TrackExtension", AudioExtensionManager_TrackExtension, "System.Void",
                  "VuruzEngine.SourceAudioExtension", helper);
    VO2ROD_METHOD("UntrackExtension", AudioExtensionManager_UntrackExtension, "System.Void",
                  "VuruzEngine.SourceAudioExtension", helper);
    VO2ROD_METHOD("UpdateExtensions", AudioExtensionManager_UpdateExtensions, "System.Void", "", helper);
    // Class initialisation in the statics accessor depends on this registration to create the
    // lists.
    builder.ClassConstructor(&AudioExtensionManager_cctor);
VO2ROD_CLASS_END()
