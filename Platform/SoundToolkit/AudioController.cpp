/*
 * Plays and stops sounds by string ID through the one controller registered in the scene. Both
 * ways of playing meet in Start, which either records the request or looks up controller, listener
 * and item, in that order, then sets up a new game object with an audio source. Stopping by ID
 * goes through the playing instances, while music is followed through a single remembered ID.
 * AudioController_SetItem fills the item table that Start searches.
 */
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/SoundToolkit/SoundRecording.h"
#include "Platform/SoundToolkit/SoundToolkitImage.h"
#include "VuruzEngine/AudioModule/AudioListener.h"
#include "VuruzEngine/AudioModule/AudioSource.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/GameObjectGeneric.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/ObjectGeneric.h"
#include "VuruzEngine/CoreModule/Transform.h"


namespace
{
// Instance IDs are kept instead of pointers, so a destroyed object is found to be gone through
// Alive and not followed as a stale address. 0 means none.
int32_t s_ControllerID = 0;
int32_t s_MusicID = 0;

int32_t IdOf(void* object)
{
    return EngineObject_GetInstanceID(static_cast<VuruzEngine_Object*>(object));
}

// Gives null for ID 0, for an unknown ID and for an object whose native side is destroyed. The
// cast is not checked: the ID must have come from a T.
template <typename T>
T* Alive(int32_t id)
{
    if (id == 0)
        return nullptr;
    VuruzEngine_Object* object = EngineObject_FindObjectFromInstanceID(id);
    return object != nullptr && EngineObject_IsNativeObjectAlive(object) ? reinterpret_cast<T*>(object) : nullptr;
}

void Warn(const std::string& text)
{
    Debug_LogWarning(reinterpret_cast<ScriptingObject*>(scripting_string_new(text.c_str())));
}

VuruzEngine_Transform* TransformOf(void* component)
{
    return reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(static_cast<VuruzEngine_Component*>(component)));
}

int64_t ItemCount(SoundToolkit_AudioController* controller)
{
    return controller->items != nullptr ? scripting_array_length(controller->items) : 0;
}

// Returns the slot itself, so callers can assign to it. The items array must exist and the index
// must be within ItemCount.
SoundToolkit_AudioItem*& ItemAt(SoundToolkit_AudioController* controller, int64_t index)
{
    return *static_cast<SoundToolkit_AudioItem**>(scripting_array_element_address(
        controller->items, sizeof(SoundToolkit_AudioItem*), static_cast<uintptr_t>(index)));
}

// The first match wins. Empty slots and items without an ID are skipped, as the array is a public
// field that others can fill.
SoundToolkit_AudioItem* Find(SoundToolkit_AudioController* controller, const std::string& id)
{
    for (int64_t i = 0, n = ItemCount(controller); i < n; ++i)
    {
        SoundToolkit_AudioItem* item = ItemAt(controller, i);
        if (item != nullptr && item->id != nullptr && scripting_string_to_utf8(item->id) == id)
            return item;
    }
    return nullptr;
}

// Makes a game object of its own for each sound, so the ID "click" gives one named "AudioObject
// click". The source is left to the caller.
SoundToolkit_AudioObject* NewInstance(const std::string& id, VuruzEngine_Vector3 position, float volume)
{
    auto* holder = reinterpret_cast<VuruzEngine_GameObject*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject)));
    GameObject_ctor(holder, scripting_string_new(("AudioObject " + id).c_str()));
    Transform_set_position(reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(holder)), position);
    auto* instance = GameObject_AddComponent<SoundToolkit_AudioObject>(holder);
    instance->audioID = scripting_string_new(id.c_str());
    instance->volume = volume;
    AudioObject_Register(instance);
    return instance;
}

SoundToolkit_AudioObject* Start(SoundRecord::Kind kind, const std::string& id, float volume, float delay,
                                float startTime)
{
    // Recording comes before the lookups, so it needs no controller, listener or known ID. The
    // instance it returns gets no source here, and its volume is the requested one, without the
    // item's factor.
    if (SoundRecording_IsEnabled())
    {
        // The last value is the fade time in stop records; starts put -1 there.
        SoundRecording_Add(SoundRecord{kind, id, volume, delay, startTime, -1.0f});
        return NewInstance(id, VuruzEngine_Vector3{0, 0, 0}, volume);
    }
    auto* controller = Alive<SoundToolkit_AudioController>(s_ControllerID);
    if (controller == nullptr)
    {
        Warn("No AudioController in the scene: cannot play audio ID \"" + id + "\"");
        return nullptr;
    }
    auto* listener = EngineObject_FindObjectOfType<VuruzEngine_AudioListener>();
    if (listener == nullptr)
    {
        Warn("No AudioListener found in the scene: audio ID \"" + id + "\" not played");
        return nullptr;
    }
    SoundToolkit_AudioItem* item = Find(controller, id);
    // An item without a clip is treated like an unknown ID.
    if (item == nullptr || item->clip == nullptr)
    {
        Warn("Audio ID \"" + id + "\" not found");
        return nullptr;
    }
    // One forward vector ahead of the listener: at (0, 2, 0) facing (0, 0, 1), the sound is placed
    // at (0, 2, 1). This is worked out once, at the start.
    VuruzEngine_Transform* ear = TransformOf(listener);
    const VuruzEngine_Vector3 position = Vector3_op_Addition(Transform_get_position(ear), Transform_get_forward(ear));
    // The two volumes multiply: an item at 0.5 played at 0.8 gives 0.4.
    SoundToolkit_AudioObject* instance = NewInstance(id, position, item->volume * volume);
    auto* source = GameObject_AddComponent<VuruzEngine_AudioSource>(
        reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(instance))));
    // Assigned before the null check, so without a source the caller still gets an instance, only
    // a silent one.
    instance->source = source;
    if (source == nullptr)
        return instance;
    // The clip goes in before the time, which is a position within it.
    AudioSource_set_clip(source, item->clip);
    AudioSource_set_volume(source, instance->volume);
    if (startTime > 0.0f)
        AudioSource_set_time(source, startTime);
    if (delay > 0.0f)
        AudioSource_PlayDelayed(source, delay);
    else
        AudioSource_Play(source);
    return instance;
}
} // namespace

void AudioController_Awake(SoundToolkit_AudioController* self)
{
    // The first live controller keeps the role; a later one takes it only if that one is gone.
    if (Alive<SoundToolkit_AudioController>(s_ControllerID) == nullptr)
        s_ControllerID = IdOf(self);
}

void AudioController_OnDestroy(SoundToolkit_AudioController* self)
{
    // Destroying a second controller must not unregister the first. Once the registered one goes,
    // no other takes over until an Awake runs.
    if (IdOf(self) == s_ControllerID)
        s_ControllerID = 0;
}

// An existing item keeps its slot and is overwritten; a new one costs a copy of the whole array.
// Sounds already started keep the clip and volume they were given.
void AudioController_SetItem(SoundToolkit_AudioController* self, const std::string& id, VuruzEngine_AudioClip* clip,
                             float volume)
{
    SoundToolkit_AudioItem* item = Find(self, id);
    if (item == nullptr)
    {
        // Read before the arrays are swapped, as ItemCount would then include the new slot.
        const int64_t count = ItemCount(self);
        ScriptingArray* grown = scripting_array_new(VO2ROD_CLASS(SoundToolkit_AudioItem), sizeof(SoundToolkit_AudioItem*),
                                                    static_cast<uintptr_t>(count + 1));
        ScriptingArray* old = self->items;
        // Swapped before the copy because ItemAt writes through self->items, while the old slots
        // are read through old. With three items, the new array has four slots: 0 to 2 are copied
        // and the new item goes into 3. A null old array gives a count of 0 and is never read.
        self->items = grown;
        for (int64_t i = 0; i < count; ++i)
            ItemAt(self, i) = *static_cast<SoundToolkit_AudioItem**>(
                scripting_array_element_address(old, sizeof(SoundToolkit_AudioItem*), static_cast<uintptr_t>(i)));
        item = reinterpret_cast<SoundToolkit_AudioItem*>(scripting_object_new(VO2ROD_CLASS(SoundToolkit_AudioItem)));
        item->id = scripting_string_new(id.c_str());
        ItemAt(self, count) = item;
    }
    item->clip = clip;
    item->volume = volume;
}

SoundToolkit_AudioObject* AudioController_Play(const std::string& audioID)
{
    // A factor of 1 leaves the item's own volume as it is.
    return Start(SoundRecord::kPlay, audioID, 1.0f, 0.0f, 0.0f);
}

SoundToolkit_AudioObject* AudioController_Play(const std::string& audioID, float volume, float delay,
                                               float startTime)
{
    return Start(SoundRecord::kPlay, audioID, volume, delay, startTime);
}

void AudioController_Stop(const std::string& audioID)
{
    AudioController_Stop(audioID, 0.0f);
}

void AudioController_Stop(const std::string& audioID, float fadeOut)
{
    SoundRecording_Add(SoundRecord{SoundRecord::kStop, audioID, 0.0f, 0.0f, 0.0f, fadeOut});
    // Runs while recording too, since recorded starts also make instances. Every playing instance
    // with this ID is stopped, not just the newest.
    for (SoundToolkit_AudioObject* instance : AudioObject_Playing())
        if (instance->audioID != nullptr && scripting_string_to_utf8(instance->audioID) == audioID)
            AudioObject_Stop(instance, fadeOut);
}

SoundToolkit_AudioObject* AudioController_PlayMusic(const std::string& audioID, float volume, float delay,
                                                    float startTime)
{
    // The old music is cut without a fade before the new start is tried, so a failed start leaves
    // no music. This goes straight to AudioObject_Stop, and no stop record is added here.
    if (auto* music = Alive<SoundToolkit_AudioObject>(s_MusicID))
        AudioObject_Stop(music, 0.0f);
    SoundToolkit_AudioObject* music = Start(SoundRecord::kPlayMusic, audioID, volume, delay, startTime);
    // A failed start clears the ID, so the stopped music is no longer remembered.
    s_MusicID = music != nullptr ? IdOf(music) : 0;
    return music;
}

void AudioController_StopMusic(float fadeOut)
{
    SoundRecording_Add(SoundRecord{SoundRecord::kStopMusic, std::string(), 0.0f, 0.0f, 0.0f, fadeOut});
    // The ID is kept after the stop; AudioController_GetCurrentMusic filters out music that no
    // longer plays.
    if (auto* music = Alive<SoundToolkit_AudioObject>(s_MusicID))
        AudioObject_Stop(music, fadeOut);
}

SoundToolkit_AudioObject* AudioController_GetCurrentMusic()
{
    auto* music = Alive<SoundToolkit_AudioObject>(s_MusicID);
    // Being alive is not enough: a stopped instance can still exist.
    return music != nullptr && AudioObject_IsPlaying(music) ? music : nullptr;
}

namespace
{
// Without this, an item whose volume nobody sets could multiply every request by 0 in Start and
// play silently.
void AudioItem_ctor(SoundToolkit_AudioItem* self)
{
    self->volume = 1.0f;
}
} // namespace

VO2ROD_CLASS_BEGIN(SoundToolkit_AudioItem, VUZ_SOUND_TOOLKIT_IMAGE, "SoundToolkit", "AudioItem", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(id, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(clip, "VuruzEngine.AudioClip", kFieldAttrPublic);
    VO2ROD_FIELD(volume, "System.Single", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", AudioItem_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SoundToolkit_AudioController, VUZ_SOUND_TOOLKIT_IMAGE, "SoundToolkit", "AudioController",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(items, "SoundToolkit.AudioItem[]", kFieldAttrPublic);
    // Only Awake and OnDestroy are entered for the controller; playing and stopping are plain
    // functions that find it through s_ControllerID.
    VO2ROD_METHOD("Awake", AudioController_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", AudioController_OnDestroy, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
