#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

struct VuruzEngine_Animator;

// LvlSlotFit4: four named pieces dragged onto their slots. A release tests the piece last pressed
// (not necessarily the one let go) against its own slot; the level clears when all four are placed.
struct Game_LvlSlotFit4
{
    Game_LevelSceneController base;
    ScriptingArray* pieces; // Transform[], each with a PressToFront
    ScriptingArray* slots;  // Transform[], same order
    float snapDistance;     // exclusive
    VuruzEngine_GameObject* successObject;
    VuruzEngine_Animator* animator;
    VuruzEngine_Transform* currentPiece;
    int32_t sortCounter;
    float depth;
};
VO2ROD_DECLARE_CLASS(Game_LvlSlotFit4);
VO2ROD_MANAGED_TYPE(Game_LvlSlotFit4*, "LvlSlotFit4", Game_LvlSlotFit4);

constexpr float kSlotFit4ClearSeconds = 3.0f;

void LvlSlotFit4_BringToFront(Game_LvlSlotFit4* self, VuruzEngine_SpriteRenderer* renderer,
                              VuruzEngine_Transform* transform);
void LvlSlotFit4_OnPieceReleased(Game_LvlSlotFit4* self);
void LvlSlotFit4_CountPlaced(Game_LvlSlotFit4* self);
void LvlSlotFit4_Complete(Game_LvlSlotFit4* self);
