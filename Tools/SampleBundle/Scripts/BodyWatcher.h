#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/Physics2DModule/Collision2D.h"

// PlayerSample.BodyWatcher: sits on a body. Each update logs the time since the level loaded and the
// body's y; each OnCollisionEnter2D logs the name of the collision's collider (the other one). It
// quits the application once the frame number reaches quitAfterFrames (0: never).
struct PlayerSample_BodyWatcher
{
    VuruzEngine_MonoBehaviour base;
    int32_t quitAfterFrames;
    int32_t frames;
};
VO2ROD_DECLARE_CLASS(PlayerSample_BodyWatcher);

void BodyWatcher_Update(PlayerSample_BodyWatcher* self);
void BodyWatcher_OnCollisionEnter2D(PlayerSample_BodyWatcher* self, VuruzEngine_Collision2D* collision);
