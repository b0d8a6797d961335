#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PlayerSample.SoundPauser: sits next to an AudioSource, which the scene lists before it. Once the
// audio clock (AudioSettings.dspTime) reaches pauseAtDSPTime it pauses the source (0: never), and once
// it reaches quitAtDSPTime it quits the application. Its OnDisable, which the clean-up's unload sends,
// logs whether the source still plays.
struct PlayerSample_SoundPauser
{
    VuruzEngine_MonoBehaviour base;
    double pauseAtDSPTime;
    double quitAtDSPTime;
    int32_t paused;
    int32_t quitting;
};
VO2ROD_DECLARE_CLASS(PlayerSample_SoundPauser);

void SoundPauser_Update(PlayerSample_SoundPauser* self);
void SoundPauser_OnDisable(PlayerSample_SoundPauser* self);
