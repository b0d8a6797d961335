#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// RandomPitchAudio: varies the object's sound by up to the percentage either way, once at start.
struct Game_RandomPitchAudio
{
    VuruzEngine_MonoBehaviour base;
    float percent;
};
VO2ROD_DECLARE_CLASS(Game_RandomPitchAudio);

void RandomPitchAudio_Start(Game_RandomPitchAudio* self);
