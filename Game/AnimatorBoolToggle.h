#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// AnimatorBoolToggle: flips one bool of an animator on each call.
struct Game_AnimatorBoolToggle
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* animator;
    bool state;
};
VO2ROD_DECLARE_CLASS(Game_AnimatorBoolToggle);
VO2ROD_MANAGED_TYPE(Game_AnimatorBoolToggle*, "AnimatorBoolToggle", Game_AnimatorBoolToggle);

void AnimatorBoolToggle_Toggle(Game_AnimatorBoolToggle* self);
// The same, for a second wired event.
void AnimatorBoolToggle_Flip(Game_AnimatorBoolToggle* self);
