#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PlayerSample.StopLogger: sits beside a particle system and logs each OnParticleSystemStopped it
// gets; it quits the application once the time since the level loaded reaches quitAfterSeconds
// (0: never).
struct PlayerSample_StopLogger
{
    VuruzEngine_MonoBehaviour base;
    float quitAfterSeconds;
    int32_t quitting;
};
VO2ROD_DECLARE_CLASS(PlayerSample_StopLogger);

void StopLogger_Update(PlayerSample_StopLogger* self);
void StopLogger_OnParticleSystemStopped(PlayerSample_StopLogger* self);
