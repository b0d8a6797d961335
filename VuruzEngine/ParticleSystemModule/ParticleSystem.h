#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemEmitParams.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemMainModule.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemParticle.h"

// VuruzEngine.ParticleSystem: playing, colouring and emitting. The engine checks the receiver.
struct VuruzEngine_ParticleSystem
{
    VuruzEngine_Component base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_ParticleSystem);

// The seed of every particle emitted from loose values, so such bursts look the same each time.
constexpr uint32_t kParticleSystemLooseEmitSeed = 5;

VuruzEngine_ParticleSystem_MainModule ParticleSystem_get_main(VuruzEngine_ParticleSystem* self);
// The old form of main.startColor: one constant colour.
void ParticleSystem_set_startColor(VuruzEngine_ParticleSystem* self, VuruzEngine_Color value);
void ParticleSystem_Play(VuruzEngine_ParticleSystem* self, bool withChildren);
void ParticleSystem_Play(VuruzEngine_ParticleSystem* self);
void ParticleSystem_Emit(VuruzEngine_ParticleSystem* self, int32_t count);
void ParticleSystem_Emit(VuruzEngine_ParticleSystem* self, VuruzEngine_ParticleSystem_EmitParams emitParams,
                         int32_t count);
void ParticleSystem_Emit(VuruzEngine_ParticleSystem* self, VuruzEngine_ParticleSystem_Particle particle);
// One particle at rest in three-axis rotation mode, with the fixed seed.
void ParticleSystem_Emit(VuruzEngine_ParticleSystem* self, VuruzEngine_Vector3 position, VuruzEngine_Vector3 velocity,
                         float size, float lifetime, VuruzEngine_Color32 color);
