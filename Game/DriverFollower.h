#pragma once
#include "Game/PointerRotator.h"
#include "Game/PositionEventRelay.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// DriverFollower: a part that moves in step with a driver drawn at random at start, a sliding part
// (its vertical movement) or a turning dial (its turn), along one of six directions.
struct Game_DriverFollower
{
    VuruzEngine_MonoBehaviour base;
    int32_t direction; // 0 left, 1 right, 2 up, 3 down, 4 up-left, 5 down-right
    int32_t source;    // 0, 1 a sliding part; 2, 3 a dial
    float factor;
    Game_PositionEventRelay* relay;
    PointerRotator* rotator;
    VuruzEngine_Transform* rotated;
    float currentX;
    float currentY;
    float baseX;
    float baseY;
};
VO2ROD_DECLARE_CLASS(Game_DriverFollower);
VO2ROD_MANAGED_TYPE(Game_DriverFollower*, "DriverFollower", Game_DriverFollower);

// The drivers' objects, found by name: the sliding parts of sources 0 and 1, the dials of sources 2
// and 3, and the parts those dials turn.
extern const char* const kDriverSlideNames[2];
extern const char* const kDriverDialNames[2];
extern const char* const kDriverTurnedNames[2];

void DriverFollower_Randomize(Game_DriverFollower* self);
void DriverFollower_Start(Game_DriverFollower* self);
void DriverFollower_Follow(Game_DriverFollower* self);
