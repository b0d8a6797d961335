/*
 * Creates, publishes and frees the single module object, and hands those steps to the static
 * module list as callbacks. They share s_Module: load fills it, unload clears it, and each returns
 * early when its work is already done.
 */
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

namespace
{
ParticlesModule* s_Module = nullptr;

// Fills the bindings place among the callbacks; there is nothing to bind.
void ParticleSystemModuleBindings() {}
} // namespace

void ParticlesModule::SyncAll()
{
    ParticleSystem::SyncAllJobs();
}

void LoadParticleSystemModule()
{
    if (s_Module != nullptr)
        return;
    s_Module = VZ_NEW(ParticlesModule, kMemParticles)();
    SetIParticleSystem(s_Module);
}

void UnloadParticleSystemModule()
{
    if (s_Module == nullptr)
        return;
    VZ_DELETE(s_Module, kMemParticles);
    s_Module = nullptr;
    SetIParticleSystem(nullptr);
}

void InstallParticleSystemModuleCallbacks()
{
    // Scenes reach the component only through their stored data: this keeps its class linked.
    (void)ParticleSystem::GetStaticType();
    SetStaticModuleCallbacks(
        kStaticModule_RegisterModule_ParticleSystem,
        StaticModuleCallbacks{&ParticleSystemModuleBindings, &LoadParticleSystemModule, &UnloadParticleSystemModule});
}
