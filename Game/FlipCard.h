#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// FlipCard: each flip turns the card half a turn about its vertical axis, the angle kept below 360.
// The level plays the flip sound (only the first time it is asked).
struct Game_FlipCard
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    VuruzEngine_Events_VuruzEvent* flipped;
    VuruzEngine_Vector3 targetEuler;
};
VO2ROD_DECLARE_CLASS(Game_FlipCard);

void FlipCard_ctor(Game_FlipCard* self);
void FlipCard_Flip(Game_FlipCard* self);
// The flip tween's end.
void FlipCard_RaiseFlipped(Game_FlipCard* self);
