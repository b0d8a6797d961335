/*
 * Takes the place of the native side of the audio module by binding static functions to its
 * internal call slots for as long as an instance lives. Those functions carry no context, so they
 * reach the instance through s_Engine, which allows one instance at a time. Tests set the public
 * maps and fields as input and read the counters and vectors as output. Names cross the boundary
 * as integer ids, which IdOf hands out and NameText turns back into text.
 */
#pragma once
#include <map>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/AudioModule/AudioSource.h"

// The audio engine as the managed module sees it: sources whose spatialize flag and playing state
// the test sets, the stored extension properties of one host, the plug-in names, no active listener;
// the calls that change something are counted or recorded.
class AudioRecordedEngine
{
public:
    struct StoredProperty
    {
        std::string extension;
        std::string property;
        float value;
    };

    // A second instance would take over s_Engine, and its destructor would leave the first one's
    // functions with a null pointer.
    AudioRecordedEngine() { s_Engine = this; }
    ~AudioRecordedEngine()
    {
        s_Engine = nullptr;
        for (uint32_t handle : m_Handles)
            scripting_gchandle_free(handle);
    }
    // A copy would hold the same handles and free them a second time.
    AudioRecordedEngine(const AudioRecordedEngine&) = delete;
    AudioRecordedEngine& operator=(const AudioRecordedEngine&) = delete;

    // T has to begin with the VuruzEngine_Object part and klass has to match T, since the casts
    // are not checked. No constructor runs, so callers set the fields that must not be zero.
    template <typename T>
    T* NewEngineObject(ScriptingClass* klass)
    {
        auto* object = reinterpret_cast<VuruzEngine_Object*>(scripting_object_new(klass));
        // The object's own address serves as a unique, non-zero value; no native object stands
        // behind it.
        object->m_CachedPtr = reinterpret_cast<intptr_t>(object);
        // The handle keeps the object from being collected until the destructor frees it; the maps
        // below hold only bare pointers.
        m_Handles.push_back(scripting_gchandle_new(&object->header, false));
        return reinterpret_cast<T*>(object);
    }
    VuruzEngine_AudioSource* NewSource() { return NewEngineObject<VuruzEngine_AudioSource>(VO2ROD_CLASS(VuruzEngine_AudioSource)); }

    // A source missing from this map or the next reads as false, because the look-ups use
    // operator[], which adds the entry.
    std::map<ScriptingObject*, bool> spatialize;
    std::map<ScriptingObject*, bool> playing;
    // The position here is the index the bindings are asked for. They ignore the source, so every
    // source sees the same properties.
    std::vector<StoredProperty> stored;
    std::string spatializerPlugin = "TestSpatializerPlugin";
    int spatializeSets = 0;
    int playingQueries = 0;
    std::vector<uint64_t> playDelays;
    std::vector<std::string> cleared;

    // Static, so a test class's recording functions can use it without an instance. 0 is the null
    // name and gives an empty text; an id that was not handed out makes at() throw.
    static std::string NameText(int32_t id) { return id == 0 ? std::string() : s_Engine->m_Names.at(id); }

private:
    // Ids start at 1, which leaves 0 for the null name. Entries are never removed, so the size
    // plus one is always unused: the first text gets 1, the second 2, and the first asked for
    // again gets 1.
    int32_t IdOf(const std::string& text)
    {
        for (const auto& entry : m_Names)
            if (entry.second == text)
                return entry.first;
        const int32_t id = static_cast<int32_t>(m_Names.size()) + 1;
        m_Names[id] = text;
        return id;
    }

    static ScriptingBool GetSpatialize(ScriptingObject* source) { return s_Engine->spatialize[source] ? 1 : 0; }
    static void SetSpatialize(ScriptingObject* source, ScriptingBool value)
    {
        // Counted even when the value stays the same, which is how a test notices a needless call.
        ++s_Engine->spatializeSets;
        s_Engine->spatialize[source] = value != 0;
    }
    static ScriptingBool IsPlaying(ScriptingObject* source)
    {
        ++s_Engine->playingQueries;
        return s_Engine->playing[source] ? 1 : 0;
    }
    static ScriptingBool Enabled(ScriptingObject*) { return 1; }
    static void Play(ScriptingObject*, uint64_t delay) { s_Engine->playDelays.push_back(delay); }
    static ScriptingString* SpatializerName() { return scripting_string_new(s_Engine->spatializerPlugin.c_str()); }
    static ScriptingString* DecoderName() { return scripting_string_new("TestDecoderPlugin"); }
    static ScriptingObject* NoListener() { return nullptr; }
    static int32_t PropertyCount(ScriptingObject*) { return static_cast<int32_t>(s_Engine->stored.size()); }
    // The caller's name structure is filled as a bare 32-bit id, the same form that Clear reads
    // back.
    static void ExtensionName(ScriptingObject*, int32_t index, void* out)
    {
        *static_cast<int32_t*>(out) = s_Engine->IdOf(s_Engine->stored.at(index).extension);
    }
    static void PropertyName(ScriptingObject*, int32_t index, void* out)
    {
        *static_cast<int32_t*>(out) = s_Engine->IdOf(s_Engine->stored.at(index).property);
    }
    static float PropertyValue(ScriptingObject*, int32_t index) { return s_Engine->stored.at(index).value; }
    static void Clear(ScriptingObject*, void* name)
    {
        // Only records the name; the entries in stored remain and can still be read afterwards.
        s_Engine->cleared.push_back(NameText(*static_cast<int32_t*>(name)));
    }
    static void NameFromText(ScriptingString* text, void* out)
    {
        *static_cast<int32_t*>(out) = text == nullptr ? 0 : s_Engine->IdOf(scripting_string_to_utf8(text));
    }
    // What the engine's scriptable-object factory does for the test's extension classes.
    static ScriptingObject* Create(ScriptingObject* type)
    {
        auto* extension = s_Engine->NewEngineObject<VuruzEngine_SourceAudioExtension>(scripting_class_from_type_object(type));
        // Allocation leaves 0 here, which would read as the first slot of the manager's list.
        extension->m_ExtensionManagerUpdateIndex = -1;
        return &extension->base.base.header;
    }

    static inline AudioRecordedEngine* s_Engine = nullptr;
    std::map<int32_t, std::string> m_Names;
    std::vector<uint32_t> m_Handles;

    // The slots come last because members are destroyed in reverse order: the bindings are undone
    // first, while the maps and vectors their functions use still exist.
    ScopedInternalCallSlot<Binding::AudioSource_get_spatializeInternal> m_GetSpatialize{&GetSpatialize};
    ScopedInternalCallSlot<Binding::AudioSource_set_spatializeInternal> m_SetSpatialize{&SetSpatialize};
    ScopedInternalCallSlot<Binding::AudioSource_get_isPlaying> m_IsPlaying{&IsPlaying};
    ScopedInternalCallSlot<Binding::Behaviour_get_enabled> m_Enabled{&Enabled};
    ScopedInternalCallSlot<Binding::AudioSource_Play> m_Play{&Play};
    ScopedInternalCallSlot<Binding::AudioSettings_GetSpatializerPluginName> m_SpatializerName{&SpatializerName};
    ScopedInternalCallSlot<Binding::AudioSettings_GetAmbisonicDecoderPluginName> m_DecoderName{&DecoderName};
    ScopedInternalCallSlot<Binding::AudioExtensionManager_GetAudioListener> m_Listener{&NoListener};
    ScopedInternalCallSlot<Binding::AudioSource_GetNumExtensionProperties> m_PropertyCount{&PropertyCount};
    ScopedInternalCallSlot<Binding::AudioSource_INTERNAL_CALL_ReadExtensionName> m_ExtensionName{&ExtensionName};
    ScopedInternalCallSlot<Binding::AudioSource_INTERNAL_CALL_ReadExtensionPropertyName> m_PropertyName{&PropertyName};
    ScopedInternalCallSlot<Binding::AudioSource_ReadExtensionPropertyValue> m_PropertyValue{&PropertyValue};
    ScopedInternalCallSlot<Binding::AudioSource_INTERNAL_CALL_ClearExtensionProperties> m_Clear{&Clear};
    ScopedInternalCallSlot<Binding::ScriptableObject_CreateScriptableObjectInstanceFromType> m_Create{&Create};
    ScopedInternalCallSlot<Binding::PropertyNameUtils_PropertyNameFromString_Injected> m_NameFromText{&NameFromText};
};
