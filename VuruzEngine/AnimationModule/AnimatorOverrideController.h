#pragma once
#include "VuruzEngine/AnimationModule/RuntimeAnimatorController.h"

// AnimatorOverrideController/OnOverrideControllerDirtyCallback: no arguments.
struct VuruzEngine_AnimatorOverrideController_OnOverrideControllerDirtyCallback
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AnimatorOverrideController_OnOverrideControllerDirtyCallback);

// VuruzEngine.AnimatorOverrideController: a controller whose clips replace another's.
struct VuruzEngine_AnimatorOverrideController
{
    VuruzEngine_RuntimeAnimatorController base;
    VuruzEngine_AnimatorOverrideController_OnOverrideControllerDirtyCallback* OnOverrideControllerDirty;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AnimatorOverrideController);

// The engine's call when the overrides change: the owner's dirty callback, when set. A null
// controller raises NullReferenceException.
void AnimatorOverrideController_OnInvalidateOverrideController(VuruzEngine_AnimatorOverrideController* controller);
