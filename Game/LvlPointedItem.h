#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibList.h"

// LvlPointedItem: two pointers show one of five items at a time, in a random order; a wrong tap
// brings every collected item back and starts a fresh order.
struct Game_LvlPointedItem
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* successObject;
    ScriptingArray* itemAngles;  // Vector3[], the pointers' Euler angles per item
    ScriptingArray* itemTweens;  // Tweens.TweenAnimation[]
    ScriptingArray* itemButtons; // Behaviour[]
    VuruzEngine_Transform* pointerA;
    VuruzEngine_Transform* pointerB;
    ManagedList<int32_t>* remaining;
    int32_t current;
};
VO2ROD_DECLARE_CLASS(Game_LvlPointedItem);
VO2ROD_MANAGED_TYPE(Game_LvlPointedItem*, "LvlPointedItem", Game_LvlPointedItem);

constexpr int32_t kPointedItemCount = 5;
constexpr float kPointedItemClearSeconds = 1.5f;

void LvlPointedItem_Start(Game_LvlPointedItem* self);
void LvlPointedItem_PointAt(Game_LvlPointedItem* self, int32_t item);
void LvlPointedItem_OnItemTapped(Game_LvlPointedItem* self, int32_t item);
