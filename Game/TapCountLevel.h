#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// TapCountLevel: forty taps arm the finish; the scene's finish event then brings the moving object
// home and clears the level. Taps after the fortieth change nothing.
struct Game_TapCountLevel
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* stageOne;
    VuruzEngine_GameObject* stageTwo;
    VuruzEngine_GameObject* stageThree;
    VuruzEngine_Transform* moving;
    VuruzEngine_GameObject* endObject;
    Tweens_TweenAnimation* tweenDriver;
    int32_t taps;
    int32_t stage;
    bool ready;
};
VO2ROD_DECLARE_CLASS(Game_TapCountLevel);
VO2ROD_MANAGED_TYPE(Game_TapCountLevel*, "TapCountLevel", Game_TapCountLevel);

void TapCountLevel_Tap(Game_TapCountLevel* self);
void TapCountLevel_Finish(Game_TapCountLevel* self);
void TapCountLevel_Restart(Game_TapCountLevel* self);
void TapCountLevel_NextStage(Game_TapCountLevel* self);
