/*
 * Creates the native clip behind a managed AnimationClip and answers a few read-only queries on
 * clips and controllers. Creation starts from a managed object that has no native side yet, while
 * the getters need one and resolve it with GetRequiredEngineObject.
 */
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace
{
const char kAnimationModuleImage[] = "VuruzEngine.AnimationModule.dll";
} // namespace

void InternalCalls::AnimationClip_Internal_CreateAnimationClip(ScriptingObjectPtr self)
{
    const Vuruz::Type* type = AnimationClip::GetStaticType();
    Object* clip = Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault);
    // When no object could be produced the call returns quietly and leaves the managed object
    // unbound.
    if (clip == nullptr)
        return;
    // The order is reset, bind, awake: when AwakeFromLoad runs, the fields have been reset and a
    // non-null wrapper is already attached.
    clip->ResetFields();
    // The constructor always passes itself; binding a null wrapper would write through null.
    if (self != nullptr)
        BindScriptingWrapper(self, clip);
    clip->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
}

float InternalCalls::AnimationClip_get_length(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<AnimationClip>(self).GetLength();
}

float InternalCalls::AnimationClip_get_frameRate(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<AnimationClip>(self).GetSampleRate();
}

ScriptingArrayPtr InternalCalls::RuntimeAnimatorController_get_animationClips(ScriptingObjectPtr self)
{
    RuntimeAnimatorController& controller = GetRequiredEngineObject<RuntimeAnimatorController>(self);
    ScriptingClassPtr clipClass = GetRequiredElementClass(kAnimationModuleImage, "VuruzEngine", "AnimationClip");
    const dynamic_array<AnimationClip*>& clips = controller.GetAnimationClips();
    // The cast adjusts no pointers, so it relies on Object being the base at offset zero of
    // AnimationClip.
    return CreateScriptingArrayOfWrappers(reinterpret_cast<Object* const*>(clips.data()), clips.size(), clipClass);
}
