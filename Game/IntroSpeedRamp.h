#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_Animator;

// IntroSpeedRamp: an intro animator that starts from rest and reaches full speed over the duration.
struct Game_IntroSpeedRamp
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* animator;
    float duration;
};
VO2ROD_DECLARE_CLASS(Game_IntroSpeedRamp);

void IntroSpeedRamp_Start(Game_IntroSpeedRamp* self);
void IntroSpeedRamp_SetSpeed(Game_IntroSpeedRamp* self, float speed);
void IntroSpeedRamp_StopSound(Game_IntroSpeedRamp* self);
