#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/Physics2DModule/Rigidbody2D.h"

// DropAndLand: a carried piece that, let go over the landing place, lands there for good; let go
// low it goes back to being held; anywhere else it falls to a floor the main script picks.
struct Game_DropAndLand
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* main;
    ScriptingArray* showOnLand; // Behaviour[]
    VuruzEngine_Behaviour* holdBehaviour;
    VuruzEngine_Rigidbody2D* body;
    float floorY;
    bool falling;
    bool landed;
};
VO2ROD_DECLARE_CLASS(Game_DropAndLand);
VO2ROD_MANAGED_TYPE(Game_DropAndLand*, "DropAndLand", Game_DropAndLand);

// The main script's operations: the landing count, and the floor height (float) for a transform.
extern const char* const kPieceLandedOperation;
extern const char* const kFloorHeightOperation;
// The landing place, in the piece's local coordinates, and the height below which it is held again.
constexpr float kLandAboveY = 1.622f;
constexpr float kLandLeftX = 5.0f;
constexpr float kLandRightX = 7.7f;
constexpr float kHoldBelowY = -2.5f;
constexpr int32_t kLandedSortingOrder = 3;

void DropAndLand_Start(Game_DropAndLand* self);
void DropAndLand_Hold(Game_DropAndLand* self);
// Decides by where the piece was let go (its local position).
void DropAndLand_Release(Game_DropAndLand* self);
void DropAndLand_Update(Game_DropAndLand* self);
void DropAndLand_Land(Game_DropAndLand* self);
