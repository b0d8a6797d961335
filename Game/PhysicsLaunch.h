#pragma once
#include "Game/DragToTarget.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/Physics2DModule/Rigidbody2D.h"

// PhysicsLaunch: a held piece that slides back to one edge of its drag until fired; firing hands it
// to the physics with a push and counts a launch with the level's main script.
struct Game_PhysicsLaunch
{
    VuruzEngine_MonoBehaviour base;
    bool useMinX;
    VuruzEngine_Vector2 force;
    VuruzEngine_Rigidbody2D* body;
    Game_DragToTarget* drag;
    bool fired;
};
VO2ROD_DECLARE_CLASS(Game_PhysicsLaunch);
VO2ROD_MANAGED_TYPE(Game_PhysicsLaunch*, "PhysicsLaunch", Game_PhysicsLaunch);

extern const char* const kCountLaunchOperation;
constexpr float kLaunchReturnSeconds = 0.5f;
constexpr float kLaunchLifetime = 5.0f;

void PhysicsLaunch_Start(Game_PhysicsLaunch* self);
void PhysicsLaunch_ReturnX(Game_PhysicsLaunch* self);
void PhysicsLaunch_Fire(Game_PhysicsLaunch* self);
