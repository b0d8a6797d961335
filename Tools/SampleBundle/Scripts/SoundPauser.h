#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PlayerSample.SoundPauser: sits next to an AudioSource, which the scene lists before it. It counts the
// audio clock (AudioSettings.dspTime) from its first update, when the source already plays: pauseAfter
// seconds later it pauses the source (0: never), and quitAfter seconds later it quits the application,
// after a pause no sooner than quitAfter - pauseAfter from the moment the pause took hold. (The clock
// runs from the audio start-up, and a slow machine comes to the pause late: times from either would
// promise no length of tone or of silence.) Its OnDisable, which the clean-up's unload sends, logs
// whether the source still plays.
struct PlayerSample_SoundPauser
{
    VuruzEngine_MonoBehaviour base;
    double pauseAfter;
    double quitAfter;
    double startedAt;
    double pausedAt;
    int32_t started;
    int32_t paused;
    int32_t quitting;
};
VO2ROD_DECLARE_CLASS(PlayerSample_SoundPauser);

void SoundPauser_Update(PlayerSample_SoundPauser* self);
void SoundPauser_OnDisable(PlayerSample_SoundPauser* self);
