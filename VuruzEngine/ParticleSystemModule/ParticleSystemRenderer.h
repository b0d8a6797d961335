#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.ParticleSystemRenderer: only its mesh count is reached from scripts.
struct VuruzEngine_ParticleSystemRenderer
{
    VuruzEngine_Component base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ParticleSystemRenderer);

int32_t ParticleSystemRenderer_get_meshCount(VuruzEngine_ParticleSystemRenderer* self);
