#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.RuntimeAnimatorController: the state machines an Animator runs.
struct VuruzEngine_RuntimeAnimatorController
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RuntimeAnimatorController);

void RuntimeAnimatorController_ctor(VuruzEngine_RuntimeAnimatorController* self);
// AnimationClip[]: element i the clip the controller lists at i, or null.
ScriptingArray* RuntimeAnimatorController_get_animationClips(VuruzEngine_RuntimeAnimatorController* self);
