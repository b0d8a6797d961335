/*
 * Gives scripts a native animation curve to create, compare, evaluate and read keys from. Creation
 * returns the curve's address as an integer, and destruction takes such an address back; the other
 * calls find their curve through the managed object. A failed key lookup travels outwards as an
 * exception object and is raised only at the entry point.
 */
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace AnimationCurveBindings
{
intptr_t Internal_Create(ScriptingArrayPtr keys)
{
    // Managed and native keys share one layout, so the elements are read where they are.
    const size_t count = keys != nullptr ? static_cast<size_t>(scripting_array_length(keys)) : 0;
    // A null array and an empty one both end up as a null pointer with count 0, since an empty
    // array has no element 0 to take the address of.
    const Keyframe* first = count != 0 ? &ScriptingArrayElement<Keyframe>(keys, 0) : nullptr;
    return reinterpret_cast<intptr_t>(CreateAnimationCurve(first, static_cast<int>(count)));
}

void Internal_Destroy(AnimationCurve* curve)
{
    DestroyAnimationCurve(curve);
}

bool Internal_Equals(const AnimationCurve& self, const AnimationCurve* other)
{
    return self.Equals(other);
}

Keyframe GetKey(const AnimationCurve& self, int index, ScriptingExceptionPtr* exception)
{
    // Stays null for a valid index; GetKey sets it to the message text otherwise. A key is
    // returned either way, so the caller must look at the exception slot before using it.
    const char* outOfRange = nullptr;
    const Keyframe key = self.GetKey(index, &outOfRange);
    if (outOfRange != nullptr)
        *exception = CreateIndexOutOfRangeException("%s", outOfRange);
    return key;
}
} // namespace AnimationCurveBindings

intptr_t InternalCalls::AnimationCurve_Internal_Create(ScriptingArrayPtr keys)
{
    return AnimationCurveBindings::Internal_Create(keys);
}

void InternalCalls::AnimationCurve_Internal_Destroy(intptr_t curve)
{
    AnimationCurveBindings::Internal_Destroy(reinterpret_cast<AnimationCurve*>(curve));
}

// The other curve arrives as a bare address, so 0 reaches Equals as a null pointer.
ScriptingBool InternalCalls::AnimationCurve_Internal_Equals(ScriptingObjectPtr self, intptr_t other)
{
    return AnimationCurveBindings::Internal_Equals(GetRequiredNativePointer<AnimationCurve>(self),
                                                   reinterpret_cast<const AnimationCurve*>(other))
               ? 1
               : 0;
}

float InternalCalls::AnimationCurve_Evaluate(ScriptingObjectPtr self, float time)
{
    return GetRequiredNativePointer<AnimationCurve>(self).EvaluateWithoutCache(time);
}

int32_t InternalCalls::AnimationCurve_get_length(ScriptingObjectPtr self)
{
    return GetRequiredNativePointer<AnimationCurve>(self).GetKeyCount();
}

void InternalCalls::AnimationCurve_GetKey_Injected(ScriptingObjectPtr self, int32_t index, void* result)
{
    const AnimationCurve& curve = GetRequiredNativePointer<AnimationCurve>(self);
    ScriptingExceptionPtr exception = nullptr;
    // For a bad index the raise comes before the store, so the result memory keeps what the caller
    // had in it.
    const Keyframe key = AnimationCurveBindings::GetKey(curve, index, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    *static_cast<Keyframe*>(result) = key;
}
