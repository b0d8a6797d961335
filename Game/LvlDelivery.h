#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"

// LvlDelivery: five items carried to their places, two per round in rounds 1 and 2 and one in round 3.
// A drop counts only with the item's key set (the scene sets it when the item is picked up).
struct Game_LvlDelivery
{
    Game_LevelSceneController base;
    ScriptingArray* results; // GameObject[5], by pairing
    ScriptingArray* items;   // GameObject[5], each with a DragToTarget
    ScriptingArray* targets; // Behaviour[5], the places' input
    int32_t deliveredThisRound;
    int32_t round;
    ScriptingString* currentKey;
};
VO2ROD_DECLARE_CLASS(Game_LvlDelivery);
VO2ROD_MANAGED_TYPE(Game_LvlDelivery*, "LvlDelivery", Game_LvlDelivery);

constexpr float kDeliveryClearSeconds = 1.5f;

void LvlDelivery_Start(Game_LvlDelivery* self);
void LvlDelivery_SetKey(Game_LvlDelivery* self, ScriptingString* key);
void LvlDelivery_SetupRound(Game_LvlDelivery* self);
void LvlDelivery_OnDropped(Game_LvlDelivery* self, VuruzEngine_Transform* place);
