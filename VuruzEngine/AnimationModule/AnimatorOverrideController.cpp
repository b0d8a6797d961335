/*
 * Carries the engine's notice that an override controller has changed to the managed callback
 * stored on it, and registers the controller and its nested delegate type. The callback is
 * optional, and an exception thrown inside it is passed on to whoever made the call.
 */
#include "VuruzEngine/AnimationModule/AnimatorOverrideController.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"

void AnimatorOverrideController_OnInvalidateOverrideController(VuruzEngine_AnimatorOverrideController* controller)
{
    // The method is static and takes the controller as an argument, so null has to be tested here
    // before the field is read.
    if (controller == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "");
    auto* callback = controller->OnOverrideControllerDirty;
    if (callback == nullptr)
        return;
    ScriptingObject* exception = nullptr;
    // Invoke hands back an exception through the out pointer; it must be checked and raised again
    // below, or a failure in the callback would go unnoticed.
    ManagedDelegate::Invoke(&callback->base, nullptr, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

// The namespace is empty because a nested type takes its place from its declaring type, set in the
// body. The field row below names it as outer/nested.
VO2ROD_CLASS_BEGIN(VuruzEngine_AnimatorOverrideController_OnOverrideControllerDirtyCallback,
                   VUZ_ANIMATION_MODULE_IMAGE, "", "OnOverrideControllerDirtyCallback",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_AnimatorOverrideController));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_AnimatorOverrideController, VUZ_ANIMATION_MODULE_IMAGE, "VuruzEngine",
                   "AnimatorOverrideController", VO2ROD_DEF(VuruzEngine_RuntimeAnimatorController), kTypeAttrPublic)
    VO2ROD_FIELD(OnOverrideControllerDirty, "VuruzEngine.AnimatorOverrideController/OnOverrideControllerDirtyCallback",
                 kFieldAttrPrivate);
    VO2ROD_METHOD("OnInvalidateOverrideController", AnimatorOverrideController_OnInvalidateOverrideController,
                  "System.Void", "VuruzEngine.AnimatorOverrideController", kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
