#pragma once
#include "Game/ColorCycleTile.h"
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// StateCheckLevel: tiles step through the level's palette; the picture is right when the neutral
// tiles show the first colour, the full ones the last, and three single tiles the three between.
// The tiles read the palette from this level at their start.
struct Game_StateCheckLevel
{
    Game_LevelSceneController base;
    ScriptingArray* colors; // Color[], five; the tiles find it by this field's name
    VuruzEngine_GameObject* winObject;
    ScriptingArray* neutralItems; // ColorCycleTile[]
    ScriptingArray* fullItems;    // ColorCycleTile[]
    Game_ColorCycleTile* stateOneItem;
    Game_ColorCycleTile* stateTwoItem;
    Game_ColorCycleTile* stateThreeItem;
};
VO2ROD_DECLARE_CLASS(Game_StateCheckLevel);
VO2ROD_MANAGED_TYPE(Game_StateCheckLevel*, "StateCheckLevel", Game_StateCheckLevel);

constexpr int32_t kNeutralState = 0;
constexpr int32_t kFullState = 4;

void StateCheckLevel_Check(Game_StateCheckLevel* self);
