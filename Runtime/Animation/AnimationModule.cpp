#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/AnimcoreAnimation.h"
#include "Runtime/Animation/RectTransformAnimationBinding.h"
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/ControllerConstant.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Scripting/AnimationScriptingClasses.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
bool s_Loaded = false;
AnimcoreAnimation* s_Animation = nullptr;

// The module registers no classes of its own at this step. The controllers are only ever made from
// stored data, so nothing else in a player names them: naming them here keeps their class hooks in
// every program that installs the module.
void RegisterAnimationBindings()
{
    (void)AnimatorController::GetStaticType();
    (void)AnimatorOverrideController::GetStaticType();
}
} // namespace

void SetAnimationScriptClassFlags(MonoScriptCache* cache)
{
    if (cache == nullptr || cache->GetClass() == nullptr)
        return;
    const AnimationScriptingClasses& classes = GetAnimationScriptingClasses();
    const ScriptingClassPtr klass = cache->GetClass();
    cache->SetStateMachineBehaviour(classes.stateMachineBehaviour != nullptr &&
                                    scripting_class_is_subclass_of(klass, classes.stateMachineBehaviour));
    cache->SetSharedBetweenAnimators(classes.sharedBetweenAnimatorsAttribute != nullptr &&
                                     scripting_class_has_attribute(klass, classes.sharedBetweenAnimatorsAttribute));
}

void AnimationModuleLoad()
{
    if (s_Loaded)
        return;
    s_Loaded = true;
    // The Animator's skinning job entry joins the skinning hook here once the Animator exists.
    s_Animation = VZ_NEW(AnimcoreAnimation, kMemAnimation)();
    SetIAnimation(s_Animation);
    GetGlobalCallbacks().scriptCacheCreated.Register(&SetAnimationScriptClassFlags);
    animcore::RegisterControllerConstantFieldRenames();
    animcore::RegisterAvatarConstantFieldRenames();
    SetRectTransformAnimationBindingHooks(RectTransformAnimationBindingHooks{&RegisterRectTransformAnimationBinding,
                                                                             &UnregisterRectTransformAnimationBinding});
}

void AnimationModuleUnload()
{
    if (!s_Loaded)
        return;
    GetGlobalCallbacks().scriptCacheCreated.Unregister(&SetAnimationScriptClassFlags);
    SetRectTransformAnimationBindingHooks(RectTransformAnimationBindingHooks{});
    VZ_DELETE(s_Animation, kMemAnimation);
    s_Animation = nullptr;
    SetIAnimation(nullptr);
    s_Loaded = false;
}

void InstallAnimationModuleCallbacks()
{
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_Animation,
                             StaticModuleCallbacks{&RegisterAnimationBindings, &AnimationModuleLoad,
                                                   &AnimationModuleUnload});
}
