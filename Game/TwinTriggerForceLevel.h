#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/Physics2DModule/Rigidbody2D.h"

// TwinTriggerForceLevel: two triggers held together break the object; its halves fly apart. The
// second trigger without the first disarms both.
struct Game_TwinTriggerForceLevel
{
    Game_LevelSceneController base;
    ScriptingArray* behaviours; // Behaviour[], enabled again on a disarm
    VuruzEngine_GameObject* intact;
    VuruzEngine_Rigidbody2D* halfOne;
    VuruzEngine_Rigidbody2D* halfTwo;
    VuruzEngine_Vector2 forceOne;
    VuruzEngine_Vector2 forceTwo;
    Tweens_TweenAnimation* tweenDriver;
    bool first;
    bool second;
};
VO2ROD_DECLARE_CLASS(Game_TwinTriggerForceLevel);
VO2ROD_MANAGED_TYPE(Game_TwinTriggerForceLevel*, "TwinTriggerForceLevel", Game_TwinTriggerForceLevel);

void TwinTriggerForceLevel_ArmFirst(Game_TwinTriggerForceLevel* self);
void TwinTriggerForceLevel_ArmSecond(Game_TwinTriggerForceLevel* self);
void TwinTriggerForceLevel_Disarm(Game_TwinTriggerForceLevel* self);
