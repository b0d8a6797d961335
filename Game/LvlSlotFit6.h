#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// LvlSlotFit6: six named pieces onto their slots; the finish is a tween by id, whose end the scene
// wires to the level's clear.
struct Game_LvlSlotFit6
{
    Game_LevelSceneController base;
    ScriptingArray* pieces;       // Transform[]
    ScriptingArray* slots;        // Transform[]
    ScriptingArray* pieceScripts; // PressToFront[], their placed flags read directly
    float snapDistance;           // exclusive
    VuruzEngine_GameObject* shownObject;
    VuruzEngine_GameObject* successObject;
    Tweens_TweenAnimation* finishTween;
    VuruzEngine_Behaviour* inputGate;
    VuruzEngine_Transform* currentPiece;
    int32_t sortCounter;
    float depth;
};
VO2ROD_DECLARE_CLASS(Game_LvlSlotFit6);
VO2ROD_MANAGED_TYPE(Game_LvlSlotFit6*, "LvlSlotFit6", Game_LvlSlotFit6);

void LvlSlotFit6_BringToFront(Game_LvlSlotFit6* self, VuruzEngine_SpriteRenderer* renderer,
                              VuruzEngine_Transform* transform);
void LvlSlotFit6_OnPieceReleased(Game_LvlSlotFit6* self);
void LvlSlotFit6_CountPlaced(Game_LvlSlotFit6* self);
void LvlSlotFit6_ShowObject(Game_LvlSlotFit6* self);
