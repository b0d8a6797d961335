/*
 * Plugs three renderer steps into the player loop: two as callbacks in the frame services, one in
 * the loop's slot table. Each step looks up its registry or manager when it runs and does nothing
 * if that is null, so installing does not depend on those objects existing yet.
 */
#include "Runtime/Graphics/RendererFrameSteps.h"
#include "Runtime/BaseClasses/IParticleSystem.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/SortingGroupRegistry.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"

namespace
{
void RendererNotifyInvisible()
{
    if (RendererRegistry* registry = GetRendererRegistryPtr())
        registry->NotifyBecameInvisible();
}

void UpdateAllRenderers()
{
    // Particle jobs still move the systems' bounds until they are completed.
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncAll();
    // Has to follow the particle sync, or bounds would be refreshed while jobs are still writing
    // them.
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->ProcessAllTransformChanges(GetRendererRegistryPtr());
}

void SortingGroupsUpdate()
{
    if (SortingGroupRegistry* registry = GetSortingGroupRegistry())
        registry->Update();
}
} // namespace

void InstallRendererFrameSteps()
{
    PlayerFrameServices& services = GetPlayerFrameServices();
    services.rendererNotifyInvisible = &RendererNotifyInvisible;
    services.updateAllRenderers = &UpdateAllRenderers;
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PostLateUpdate_SortingGroupsUpdate] = &SortingGroupsUpdate;
}

void RemoveRendererFrameSteps()
{
    PlayerFrameServices& services = GetPlayerFrameServices();
    // An entry is cleared only while it still points to the function installed here, so a callback
    // that replaced it stays in place.
    if (services.rendererNotifyInvisible == &RendererNotifyInvisible)
        services.rendererNotifyInvisible = nullptr;
    if (services.updateAllRenderers == &UpdateAllRenderers)
        services.updateAllRenderers = nullptr;
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    if (slots[kPlayerLoopSystem_PostLateUpdate_SortingGroupsUpdate] == &SortingGroupsUpdate)
        slots[kPlayerLoopSystem_PostLateUpdate_SortingGroupsUpdate] = nullptr;
}
