#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Renderer.h"

// SwapSlotPiece: one of five pieces in a row of slots. Held near a neighbour it asks the board to
// swap the two; in the dark it locks into its final place, in the light it goes back to its slot.
struct Game_SwapSlotPiece
{
    VuruzEngine_MonoBehaviour base;
    int32_t slotIndex;
    Game_LevelSceneController* board;
    VuruzEngine_GameObject* highlight;
    ScriptingArray* neighbours; // Transform[]
    VuruzEngine_Renderer* backRenderer;
    VuruzEngine_Renderer* frontRenderer;
    VuruzEngine_Behaviour* dragger;
    bool held;
};
VO2ROD_DECLARE_CLASS(Game_SwapSlotPiece);
VO2ROD_MANAGED_TYPE(Game_SwapSlotPiece*, "SwapSlotPiece", Game_SwapSlotPiece);

void SwapSlotPiece_PickUp(Game_SwapSlotPiece* self);
void SwapSlotPiece_PutDown(Game_SwapSlotPiece* self);
void SwapSlotPiece_Update(Game_SwapSlotPiece* self);
void SwapSlotPiece_SetSlot(Game_SwapSlotPiece* self, int32_t index, bool move);
void SwapSlotPiece_LockIn(Game_SwapSlotPiece* self);
void SwapSlotPiece_ReturnToSlot(Game_SwapSlotPiece* self);
void SwapSlotPiece_DelayedReturn(Game_SwapSlotPiece* self);
void SwapSlotPiece_OnEnable(Game_SwapSlotPiece* self);
void SwapSlotPiece_OnDisable(Game_SwapSlotPiece* self);
