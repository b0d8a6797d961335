#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// HoldToPlayTween: a scene tween that plays only while a finger holds, once the holds have added up
// to the threshold. The held time is never reset: it counts on from hold to hold.
struct Game_HoldToPlayTween
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_Animator* animator;
    VuruzEngine_GameObject* showObject;
    Tweens_TweenAnimation* anim;
    bool finished;
    float holdThreshold;
    float heldTime;
    bool holding;
};
VO2ROD_DECLARE_CLASS(Game_HoldToPlayTween);

void HoldToPlayTween_ctor(Game_HoldToPlayTween* self);
void HoldToPlayTween_Press(Game_HoldToPlayTween* self);
void HoldToPlayTween_Release(Game_HoldToPlayTween* self);
void HoldToPlayTween_Update(Game_HoldToPlayTween* self);
