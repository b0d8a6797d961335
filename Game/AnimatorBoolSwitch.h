#pragma once
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// AnimatorBoolSwitch: turns one bool of its own animator on and off from the scene.
struct Game_AnimatorBoolSwitch
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* animator;
};
VO2ROD_DECLARE_CLASS(Game_AnimatorBoolSwitch);

extern const char* const kAnimatorSwitchBool;

void AnimatorBoolSwitch_Start(Game_AnimatorBoolSwitch* self);
void AnimatorBoolSwitch_On(Game_AnimatorBoolSwitch* self);
void AnimatorBoolSwitch_Off(Game_AnimatorBoolSwitch* self);
