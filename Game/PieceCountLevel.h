#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PieceCountLevel: the sprite pieces report each placing; the seventh starts the finish, which shows
// the finish object and clears the level after its delay.
struct Game_PieceCountLevel
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* finishObject;
    float finishDelay;
    int32_t placed;
};
VO2ROD_DECLARE_CLASS(Game_PieceCountLevel);
VO2ROD_MANAGED_TYPE(Game_PieceCountLevel*, "PieceCountLevel", Game_PieceCountLevel);

void PieceCountLevel_PiecePlaced(Game_PieceCountLevel* self);
