#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// PressToFront: a dragged piece that the level's main script brings in front of the others when
// pressed; its release goes straight to the main script.
struct Game_PressToFront
{
    VuruzEngine_MonoBehaviour base;
    bool busy;
    Game_LevelSceneController* main;
    VuruzEngine_SpriteRenderer* spriteRenderer;
};
VO2ROD_DECLARE_CLASS(Game_PressToFront);
VO2ROD_MANAGED_TYPE(Game_PressToFront*, "PressToFront", Game_PressToFront);

// The main script's operations: (renderer, transform), and the parameterless release.
extern const char* const kBringToFrontOperation;
extern const char* const kPieceReleasedOperation;

void PressToFront_Start(Game_PressToFront* self);
void PressToFront_OnPressed(Game_PressToFront* self);
