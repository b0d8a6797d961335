/*
 * Bridges script-side Animator calls to the native Animator. A call on an Animator resolves the
 * managed object first and then converts its arguments: names to hashes, managed bools to C++
 * bools, signed ids to unsigned ones. Results go back as plain values, as wrappers or, for the
 * state info, as bytes copied into the caller's struct. Animator_StringToHash and the name-taking
 * calls share NameHash, so both yield the same id for a name.
 */
#include <cstring>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Export/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace
{
// Failed parameter accesses have no visible effect: the code is dropped without a log entry.
uint32_t NameHash(ScriptingStringPtr name)
{
    // Tested before the conversion, so a null string is never converted; it yields id 0.
    if (name == nullptr)
        return 0;
    // The hash covers the UTF-8 form of the name. The converted string is a temporary that lives
    // until the end of this statement, which is long enough for the pointer from c_str().
    return static_cast<uint32_t>(AnimatorStringToHash(scripting_string_to_utf8(name).c_str()));
}
} // namespace

int32_t InternalCalls::Animator_StringToHash(ScriptingStringPtr name)
{
    // Only the type changes, not the bits: 0x80000001 is seen by scripts as -2147483647.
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
    // Normalises the managed integer bool, so 1 and 255 both set true.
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
    // The fallback answer: whatever GetInteger leaves unwritten comes back as 0.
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
    // Takes the number Animator_StringToHash returned and undoes its cast, so no string is touched
    // on this path.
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
    // A null destination or a failed query leaves the managed struct unchanged. The byte copy
    // needs both sides to agree on size and field order.
    if (info != nullptr && animator.GetAnimatorStateInfo(layer, which, state))
        std::memcpy(info, &state, sizeof(state));
}

int32_t InternalCalls::Animator_GetAnimatorClipInfoCount(ScriptingObjectPtr self, int32_t layer, ScriptingBool current)
{
    return GetRequiredEngineObject<Animator>(self).GetAnimatorClipInfoCount(layer, current != 0);
}

void InternalCalls::Animator_set_speed(ScriptingObjectPtr self, float speed)
{
    GetRequiredEngineObject<Animator>(self).SetSpeed(speed);
}

void InternalCalls::Animator_Play(ScriptingObjectPtr self, int32_t stateHash, int32_t layer, float normalizedTime)
{
    // A negative stateHash is valid input, being the signed form of a hash with its top bit set.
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
    // An unresolved id and an object of another type give scripts the same null, so they cannot
    // tell the two apart.
    if (object == nullptr || !object->IsDerivedFrom(AnimationClip::GetStaticType()))
        return nullptr;
    return GetOrCreateScriptingWrapper(object);
}
