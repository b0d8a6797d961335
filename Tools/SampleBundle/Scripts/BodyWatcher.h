#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/Physics2DModule/Collision2D.h"

// PlayerSample.BodyWatcher: sits on a body. Each update logs the time since the level loaded and the
// body's y; each OnCollisionEnter2D logs the name of the collision's collider (the other one). It
// quits the application once that time reaches quitAfterSeconds (0: never); the player's clock is
// the real one, so a bounded run is bounded in time.
struct PlayerSample_BodyWatcher
{
    VuruzEngine_MonoBehaviour base;
    float quitAfterSeconds;
    int32_t quitting;
};
VO2ROD_DECLARE_CLASS(PlayerSample_BodyWatcher);

void BodyWatcher_Update(PlayerSample_BodyWatcher* self);
void BodyWatcher_OnCollisionEnter2D(PlayerSample_BodyWatcher* self, VuruzEngine_Collision2D* collision);
