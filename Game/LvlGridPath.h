#pragma once
#include <cstdint>
#include "Game/GridSlot.h"
#include "Game/GridTile.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"

// LvlGridPath: a piece moved cell to cell on a four-wide grid through four stages; a stage is done
// when each of its target cells holds a child. The grid's tiles and slots report their selection and
// taps here; the finale object is a behaviour the finale switches on.
struct Game_LvlGridPath
{
    Game_LevelSceneController base;
    VuruzEngine_Behaviour* finaleObject;
    Tweens_TweenAnimation* stageTweens;
    ScriptingArray* targetCells1; // Transform[] of each stage
    ScriptingArray* targetCells2;
    ScriptingArray* targetCells3;
    ScriptingArray* targetCells4;
    ScriptingArray* demoPath; // Transform[]
    VuruzEngine_Transform* demoPiece;
    VuruzEngine_GameObject* stageDoneObject;
    int32_t stage;
    Game_GridTile* selected;
    int32_t demoNext;
};
VO2ROD_DECLARE_CLASS(Game_LvlGridPath);

#define LVL_GRID_PATH_LITERALS(X)                                                                                 \
    X(kGridStageError, "error of a stage outside 1 to 4", "LvlGridPath: no target cells for this stage")         \
    X(kGridStageOneTween, "stage 1 tween", "grid_stage_1")                                                       \
    X(kGridStageTwoTween, "stage 2 tween", "grid_stage_2")                                                       \
    X(kGridStageThreeTween, "stage 3 tween", "grid_stage_3")                                                     \
    X(kGridStageFourTween, "stage 4 tween", "grid_stage_4")                                                      \
    X(kGridMoveSound, "move sound", "grid_move")                                                                 \
    X(kGridStageSound, "stage sound", "grid_stage")                                                              \
    X(kGridFinaleSound, "finale sound", "grid_finale")
enum LvlGridPathLiteral
{
    LVL_GRID_PATH_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlGridPathLiterals;

constexpr int32_t kGridFinaleStage = 5;
constexpr float kGridClearDelay = 2.0f;
constexpr float kGridDemoDelay = 1.0f;
constexpr float kGridDemoStepSeconds = 0.3f;

void LvlGridPath_ctor(Game_LvlGridPath* self);
void LvlGridPath_Select(Game_LvlGridPath* self, Game_GridTile* piece);
void LvlGridPath_OnCellTapped(Game_LvlGridPath* self, Game_GridSlot* cell);
void LvlGridPath_Deselect(Game_LvlGridPath* self);
void LvlGridPath_CheckStage(Game_LvlGridPath* self);
void LvlGridPath_StageDone(Game_LvlGridPath* self);
void LvlGridPath_Finale(Game_LvlGridPath* self);
void LvlGridPath_Demo(Game_LvlGridPath* self);
void LvlGridPath_DemoStep(Game_LvlGridPath* self);
