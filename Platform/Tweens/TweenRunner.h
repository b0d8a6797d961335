#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Tweens.TweenRunner: ticks the tween manager from its LateUpdate, so tweens move after every
// script's Update of the frame, by the frame's scaled delta time. One runner ticks: the first that
// woke while none was alive; TweenRunner_Ensure makes one on a kept object when there is none.
struct Tweens_TweenRunner
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(Tweens_TweenRunner);
VO2ROD_MANAGED_TYPE(Tweens_TweenRunner*, "Tweens.TweenRunner", Tweens_TweenRunner);

void TweenRunner_Awake(Tweens_TweenRunner* self);
void TweenRunner_LateUpdate(Tweens_TweenRunner* self);
void TweenRunner_OnDestroy(Tweens_TweenRunner* self);
void TweenRunner_Ensure();
