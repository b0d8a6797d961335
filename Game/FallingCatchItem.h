#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

// FallingCatchItem: a fruit released by a tap. Caught by the basket it counts for the level; on the
// floor, or five seconds after its release in any case, it is gone.
struct Game_FallingCatchItem
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(Game_FallingCatchItem);

extern const char* const kCatcherName;
extern const char* const kFloorName;
constexpr float kFallingItemLifetime = 5.0f;

void FallingCatchItem_Drop(Game_FallingCatchItem* self);
void FallingCatchItem_OnTriggerEnter2D(Game_FallingCatchItem* self, VuruzEngine_Collider2D* other);
