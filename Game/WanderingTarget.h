#pragma once
#include "Game/SmoothFollow.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/Physics2DModule/Collider2D.h"

// WanderingTarget: a creature of the catch game that wanders after its follower's target and must be
// tapped while inside its zone. Mode 2 creatures drop in from above and fly off a second later. The
// follower's speed is its smoothing time.
struct Game_WanderingTarget
{
    VuruzEngine_MonoBehaviour base;
    int32_t mode;
    bool inside;
    VuruzEngine_Vector2 home;
    ScriptingString* zoneName;
    VuruzEngine_Transform* followTarget;
    SmoothFollow* follow;
    ScriptingString* lastZone;
    float baseSpeed;
    float speedA;
    float speedB;
    float flySpeed;
};
VO2ROD_DECLARE_CLASS(Game_WanderingTarget);
VO2ROD_MANAGED_TYPE(Game_WanderingTarget*, "WanderingTarget", Game_WanderingTarget);

// The names of the triggers that send a creature home or change its pace.
extern const char* const kWanderWallA;
extern const char* const kWanderWallB;
extern const char* const kWanderPaceZone;
// The object whose collider the fly-off turns off.
extern const char* const kWanderFlyBlocker;

void WanderingTarget_Start(Game_WanderingTarget* self);
void WanderingTarget_Show(Game_WanderingTarget* self);
void WanderingTarget_Hide(Game_WanderingTarget* self);
void WanderingTarget_OnTriggerEnter2D(Game_WanderingTarget* self, VuruzEngine_Collider2D* other);
void WanderingTarget_OnTriggerExit2D(Game_WanderingTarget* self, VuruzEngine_Collider2D* other);
void WanderingTarget_Update(Game_WanderingTarget* self);
void WanderingTarget_DelayFollow(Game_WanderingTarget* self);
void WanderingTarget_FlyOff(Game_WanderingTarget* self);
