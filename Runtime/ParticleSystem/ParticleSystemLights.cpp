/*
 * Feeds the lights of particle systems into light culling. Registration hooks GatherParticleLights
 * into the custom-light callbacks; on each call it walks the manager's systems and lets every
 * enabled lights module add its visible lights.
 */
#include "Runtime/ParticleSystem/ParticleSystemLights.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"

// Hands the lights module the render mode of the renderer on the same game object, or 0 when there
// is no game object or renderer.
void ParticleSystem::PrepareLights()
{
    int32_t renderMode = 0;
    if (GameObject* gameObject = GetGameObjectPtr())
        if (Vuruz::Component* renderer = gameObject->QueryComponentByType(&TypeRecords::ParticleSystemRenderer))
            renderMode = static_cast<ParticleSystemRenderer*>(renderer)->GetFields().renderMode;
    m_Modules->lights.AcquireTemplateLight(renderMode);
}

void GatherParticleLights(const LightCullingPlane* plane, const CullResults*, VisibleLightSet* lights,
                          uint32_t* counter, int32_t type)
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (manager == nullptr || plane == nullptr || lights == nullptr || counter == nullptr)
        return;
    for (ParticleSystem* system : manager->systems)
    {
        LightsModule& module = system->GetModules().lights;
        // Checked before the sync, so a system without particle lights causes no wait here.
        if (!module.GetEnabled())
            continue;
        // Culling reads the lights after the frame's update jobs.
        system->SyncJobs(false);
        module.AddVisibleLights(*plane, *lights, *counter, type);
    }
}

void RegisterParticleLightGathering()
{
    CustomLightCallbacks& callbacks = GetCustomLightCallbacks();
    // Repeated registration is harmless: the callback is added only if it is not there yet.
    if (!callbacks.IsRegistered(&GatherParticleLights))
        callbacks.Register(&GatherParticleLights);
}

void UnregisterParticleLightGathering()
{
    GetCustomLightCallbacks().Unregister(&GatherParticleLights);
}
