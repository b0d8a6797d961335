#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemMinMaxGradient.h"

struct VuruzEngine_ParticleSystem;

// ParticleSystem/MainModule: a view of its system's main settings; the engine holds the values.
struct VuruzEngine_ParticleSystem_MainModule
{
    VuruzEngine_ParticleSystem* m_ParticleSystem;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ParticleSystem_MainModule);

void MainModule_set_startColor(VuruzEngine_ParticleSystem_MainModule* self,
                               VuruzEngine_ParticleSystem_MinMaxGradient value);
