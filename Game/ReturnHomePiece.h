#pragma once
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// ReturnHomePiece: a dragged switch that springs back home, draggable again once there, and flips
// the level's light one frame after it is asked to.
struct Game_ReturnHomePiece
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_Behaviour* dragger;
    VuruzEngine_Vector3 home;
    bool togglePending;
};
VO2ROD_DECLARE_CLASS(Game_ReturnHomePiece);

void ReturnHomePiece_GoHome(Game_ReturnHomePiece* self);
void ReturnHomePiece_RequestToggle(Game_ReturnHomePiece* self);
void ReturnHomePiece_Update(Game_ReturnHomePiece* self);
void ReturnHomePiece_EnableDrag(Game_ReturnHomePiece* self);
