#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"

// BoardClearLevel: a board's report that it is cleared shows the finish and starts its animation
// again; the scene's animation ends the level.
struct Game_BoardClearLevel
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* finishObject;
    Tweens_TweenAnimation* finishAnimation;
    int32_t cleared;
};
VO2ROD_DECLARE_CLASS(Game_BoardClearLevel);
VO2ROD_MANAGED_TYPE(Game_BoardClearLevel*, "BoardClearLevel", Game_BoardClearLevel);

void BoardClearLevel_BoardCleared(Game_BoardClearLevel* self);
