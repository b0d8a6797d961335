#pragma once
#include "Game/LevelSceneController.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// QueueFinale: the closing scene of the queue level. Its finale sets its trigger, turns its
// component on and, after its own wait, asks the level's script for the clear.
struct Game_QueueFinale
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* animator;
    VuruzEngine_Behaviour* component;
    float clearAfter;
};
VO2ROD_DECLARE_CLASS(Game_QueueFinale);
VO2ROD_MANAGED_TYPE(Game_QueueFinale*, "QueueFinale", Game_QueueFinale);

void QueueFinale_Finale(Game_QueueFinale* self);
