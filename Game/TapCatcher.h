#pragma once
#include "Game/LevelSceneController.h"
#include "Game/WanderingTarget.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

// TapCatcher: the tap zone around a creature. A tap while the creature is inside catches it; a miss
// while any creature is caught frees them all (through the level).
struct Game_TapCatcher
{
    VuruzEngine_MonoBehaviour base;
    Game_WanderingTarget* target;
    VuruzEngine_GameObject* caughtObject;
    Game_LevelSceneController* level;
    VuruzEngine_Collider2D* collider;
    VuruzEngine_Animator* animator;
};
VO2ROD_DECLARE_CLASS(Game_TapCatcher);

void TapCatcher_Start(Game_TapCatcher* self);
void TapCatcher_Tap(Game_TapCatcher* self);
void TapCatcher_Catch(Game_TapCatcher* self);
void TapCatcher_Uncatch(Game_TapCatcher* self);
void TapCatcher_Nudge(Game_TapCatcher* self);
