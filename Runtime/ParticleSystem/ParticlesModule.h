#pragma once
#include "Runtime/BaseClasses/IParticleSystem.h"

// The particle system module's published interface; one exists while the module is loaded.
class ParticlesModule : public IParticleSystem
{
public:
    void SyncAll() override;
};

// Hands the module's bindings, load and unload callbacks to the module list. Loading twice makes
// one object; unloading frees it and publishes none.
void InstallParticleSystemModuleCallbacks();
void LoadParticleSystemModule();
void UnloadParticleSystemModule();
