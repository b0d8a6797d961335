#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// TimedReparent: after a second its piece stops its animation, joins its new parent and reports a
// landing. Nothing stops it after that: the report repeats every frame while the piece is active.
struct Game_TimedReparent
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_Transform* newParent;
    Tweens_TweenAnimation* anim;     // own, at start
    VuruzEngine_Behaviour* collider; // own, at start
    float timer;
};
VO2ROD_DECLARE_CLASS(Game_TimedReparent);

void TimedReparent_Start(Game_TimedReparent* self);
void TimedReparent_Update(Game_TimedReparent* self);
