#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PlayerSample.ParticleTriggerLogger: sits beside a particle system and logs each OnParticleTrigger
// it gets.
struct PlayerSample_ParticleTriggerLogger
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(PlayerSample_ParticleTriggerLogger);

void ParticleTriggerLogger_OnParticleTrigger(PlayerSample_ParticleTriggerLogger* self);
