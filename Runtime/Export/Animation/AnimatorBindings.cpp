/*
 * Carries managed Animator calls to the native component. Calls that take an Animator resolve it
 * with GetRequiredEngineObject, and those that take a name reduce it to a 32-bit hash through
 * NameHash. Animator_StringToHash hands scripts that same hash, so a name and its precomputed id
 * address the same parameter. State info is copied into the caller's struct, and clip info is
 * written straight into the fields of a managed List.
 */
#include <cstring>
#include "Platform/VO2ROD/CorlibList.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventManaged.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
// Failed parameter accesses have no visible effect: the code is dropped without a log entry.
uint32_t NameHash(ScriptingStringPtr name)
{
    // A null name is no error here: it becomes id 0, and the caller goes on with that id.
    if (name == nullptr)
        return 0;
    // Hashed from the characters through a stack buffer: scripts set parameters every frame, and a
    // converted copy of each name would be a heap string per call.
    return HashScriptingString(scripting_string_chars(name), static_cast<size_t>(scripting_string_length(name)));
}
} // namespace

int32_t InternalCalls::Animator_StringToHash(ScriptingStringPtr name)
{
    // The cast keeps the bits, so a hash of 0x80000000 or more reaches scripts as a negative
    // number, 0xFFFFFFFF as -1. Animator_SetTriggerID casts it back to the same unsigned value.
    return static_cast<int32_t>(NameHash(name));
}

void InternalCalls::Animator_SetFloatString(ScriptingObjectPtr self, ScriptingStringPtr name, float value)
{
    Animator& animator = GetRequiredEngineObject<Animator>(self);
    animator.SetFloat(NameHash(name), value);
}

void InternalCalls::Animator_SetBoolString(ScriptingObjectPtr self, ScriptingStringPtr name, ScriptingBool value)
{
    Animator& animator = GetRequiredEngineObject<Animator>(self);
    // The managed bool arrives as an integer; comparing with 0 makes every non-zero value true.
    animator.SetBool(NameHash(name), value != 0);
}

void InternalCalls::Animator_SetIntegerString(ScriptingObjectPtr self, ScriptingStringPtr name, int32_t value)
{
    Animator& animator = GetRequiredEngineObject<Animator>(self);
    animator.SetInteger(NameHash(name), value);
}

int32_t InternalCalls::Animator_GetIntegerString(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animator& animator = GetRequiredEngineObject<Animator>(self);
    // Starts at 0 so that a read which stores nothing still returns a defined value; scripts
    // cannot tell that case from a parameter that holds 0.
    int32_t value = 0;
    animator.GetInteger(NameHash(name), value);
    return value;
}

void InternalCalls::Animator_SetTriggerString(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animator& animator = GetRequiredEngineObject<Animator>(self);
    animator.SetTrigger(NameHash(name));
}

void InternalCalls::Animator_SetTriggerID(ScriptingObjectPtr self, int32_t id)
{
    GetRequiredEngineObject<Animator>(self).SetTrigger(static_cast<uint32_t>(id));
}

void InternalCalls::Animator_ResetTriggerString(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animator& animator = GetRequiredEngineObject<Animator>(self);
    animator.ResetTrigger(NameHash(name));
}

int32_t InternalCalls::Animator_get_layerCount(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Animator>(self).GetLayerCount();
}

float InternalCalls::Animator_GetLayerWeight(ScriptingObjectPtr self, int32_t layer)
{
    return GetRequiredEngineObject<Animator>(self).GetLayerWeight(layer);
}

void InternalCalls::Animator_GetAnimatorStateInfo(ScriptingObjectPtr self, int32_t layer, int32_t which, void* info)
{
    Animator& animator = GetRequiredEngineObject<Animator>(self);
    AnimatorStateInfo state;
    // The caller's struct keeps its old contents when info is null or the query returns false. The
    // copy takes sizeof(AnimatorStateInfo) bytes, so the managed struct must match that layout and
    // size.
    if (info != nullptr && animator.GetAnimatorStateInfo(layer, which, state))
        std::memcpy(info, &state, sizeof(state));
}

int32_t InternalCalls::Animator_GetAnimatorClipInfoCount(ScriptingObjectPtr self, int32_t layer, ScriptingBool current)
{
    return GetRequiredEngineObject<Animator>(self).GetAnimatorClipInfoCount(layer, current != 0);
}

void InternalCalls::Animator_GetAnimatorClipInfoInternal(ScriptingObjectPtr self, int32_t layer, ScriptingBool current,
                                                         ScriptingObjectPtr listObject)
{
    Animator& animator = GetRequiredEngineObject<Animator>(self);
    // The managed side refuses a null list before calling.
    if (listObject == nullptr)
        return;
    std::vector<AnimatorClipInfo> records;
    animator.GetAnimatorClipInfo(layer, current != 0, records);
    // From here the list is edited through its raw fields, without running any List method, so
    // _items, _size and _version must be kept consistent by hand.
    auto* list = reinterpret_cast<System_Collections_Generic_List<VuruzEngine_AnimatorClipInfo>*>(listObject);
    // With 3 records, an item array of length 4 is reused, while one of length 2 is replaced by a
    // new array of exactly 3. Old items are not carried over, since the loop overwrites every slot
    // below count.
    const size_t count = records.size();
    // A long enough item array is kept, its elements past the records included.
    if (list->_items == nullptr || scripting_array_length(list->_items) < static_cast<int64_t>(count))
        list->_items = scripting_array_new(VO2ROD_CLASS(VuruzEngine_AnimatorClipInfo),
                                          sizeof(VuruzEngine_AnimatorClipInfo), count);
    for (size_t i = 0; i < count; ++i)
    {
        VuruzEngine_AnimatorClipInfo element;
        // A clip destroyed since the state machine saw it is reported as none.
        element.m_ClipInstanceID =
            GetObjectFromInstanceID(records[i].clipInstanceID, false) != nullptr ? records[i].clipInstanceID : 0;
        element.m_Weight = records[i].weight;
        // The slot address is computed from sizeof(element), which must equal the element size the
        // array was created with.
        std::memcpy(scripting_array_element_address(list->_items, sizeof(element), i), &element, sizeof(element));
    }
    // Set after the slots are filled. With no records the list ends up empty but still has an item
    // array.
    list->_size = static_cast<int32_t>(count);
    // A List enumerator compares this number on each step, so one started before the call throws
    // instead of walking replaced items.
    ++list->_version;
}

void InternalCalls::Animator_set_speed(ScriptingObjectPtr self, float speed)
{
    GetRequiredEngineObject<Animator>(self).SetSpeed(speed);
}

void InternalCalls::Animator_Play(ScriptingObjectPtr self, int32_t stateHash, int32_t layer, float normalizedTime)
{
    // The state hash travels as a signed integer like the parameter ids, and the cast restores its
    // unsigned value.
    GetRequiredEngineObject<Animator>(self).Play(static_cast<uint32_t>(stateHash), layer, normalizedTime);
}

ScriptingObjectPtr InternalCalls::Animator_get_runtimeAnimatorController(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(GetRequiredEngineObject<Animator>(self).GetRuntimeAnimatorController());
}

ScriptingBool InternalCalls::Animator_get_hasBoundPlayables(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Animator>(self).HasBoundPlayables() ? 1 : 0;
}

void InternalCalls::Animator_Update(ScriptingObjectPtr self, float deltaTime)
{
    GetRequiredEngineObject<Animator>(self).Update(deltaTime);
}

// Only a clip answers: a record holding the id of any other object must not hand that object to
// scripts as an AnimationClip.
ScriptingObjectPtr InternalCalls::AnimatorClipInfo_InstanceIDToAnimationClipPPtr(int32_t instanceID)
{
    Object* object = PPtr<Object>(instanceID).Dereference();
    // The null test has to come first because the type test calls through the pointer. Id 0, which
    // the clip-info call writes for a destroyed clip, is passed to the lookup like any other.
    if (object == nullptr || !object->IsDerivedFrom(AnimationClip::GetStaticType()))
        return nullptr;
    return GetOrCreateScriptingWrapper(object);
}
