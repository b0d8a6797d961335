/*
 * Connects the runtime manager to the light sync, the environment and the texture code through a
 * table of function pointers. The manager holds the light and environment state in untyped slots;
 * LightsOf and EnvironmentOf fill a slot on first use, the steps work through them, and
 * ReleaseState deletes both objects. Installation must come before the manager places systems, or
 * it finds no step for building textures and updaters.
 */
#include "Runtime/GI/Enlighten/EnlightenLightAndEnvironmentSteps.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIEnvironment.h"
#include "Runtime/GI/Enlighten/GILightSync.h"
#include "Runtime/GI/Enlighten/GISystemTexture.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/VuruzGPUTextureUpdater.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/ColorUtility.h"

namespace
{
GILightSync& LightsOf(EnlightenRuntimeManager& manager)
{
    // A reference to the manager's slot, so the new object is stored there and the next call finds
    // it. The casts here and in ReleaseState must name the same type, since the slot is a plain
    // void pointer.
    void*& slot = manager.LightState();
    if (slot == nullptr)
        slot = VZ_NEW(GILightSync, kMemGI)(kMemGI);
    return *static_cast<GILightSync*>(slot);
}

GIEnvironment& EnvironmentOf(EnlightenRuntimeManager& manager)
{
    void*& slot = manager.EnvironmentData();
    if (slot == nullptr)
        slot = VZ_NEW(GIEnvironment, kMemGI)();
    return *static_cast<GIEnvironment*>(slot);
}

GIEnvironmentTarget TargetOf(EnlightenRuntimeManager& manager)
{
    // Carries the address of the manager's own hash, so a target is made for each call and must
    // not outlive the manager.
    return GIEnvironmentTarget{manager.GetUpdateManager(), manager.GetEnvironmentGuid(),
                               manager.GetEnvironmentResolution(), &manager.GetEnvironmentHash()};
}

void UpdateEnvironment(EnlightenRuntimeManager& manager)
{
    EnvironmentOf(manager).Update(TargetOf(manager), GetCurrentEnvironmentHash());
}

bool SetEnvironmentData(EnlightenRuntimeManager& manager, const float* values, size_t count)
{
    return EnvironmentOf(manager).SetData(TargetOf(manager), GetCurrentEnvironmentHash(), values, count);
}

void SyncLights(EnlightenRuntimeManager& manager)
{
    LightsOf(manager).SyncLights(GetEnlightenFrameInputs().realtimeGIEnabled, manager.GetUpdateManager());
}

void ClearLights(EnlightenRuntimeManager& manager)
{
    LightsOf(manager).Clear();
}

void UpdateLights(EnlightenRuntimeManager& manager, const VisibleLightSet& visibleLights)
{
    dynamic_array<const SharedLightState*> lights(kMemTempAlloc);
    for (const VisibleLightData& record : visibleLights.records)
        lights.push_back(record.light);
    LightsOf(manager).UpdateLights(lights.data(), lights.size());
}

int32_t BuildAtlasTexture(int32_t width, int32_t height, int32_t textureType)
{
    Texture2D* texture = BuildSystemTexture(width, height, textureType);
    // Passes an instance id instead of a pointer; 0 tells EnsureAtlasTexture that nothing was
    // built.
    return texture != nullptr ? texture->GetInstanceID() : 0;
}

Enlighten::IGpuTextureUpdater* CreateOutputUpdater(int32_t formatCode, uint32_t rowPitch, int32_t width,
                                                   int32_t height, uint8_t* address, int32_t output)
{
    return VuruzGPUTextureUpdater::Create(formatCode, int32_t(rowPitch), width, height, address,
                                          GetActiveColorSpace(), output);
}

void ReleaseState(EnlightenRuntimeManager& manager)
{
    GILightSync* lights = static_cast<GILightSync*>(manager.LightState());
    VZ_DELETE(lights, kMemGI);
    // Cleared so that a later LightsOf makes a new object instead of returning the deleted one.
    manager.LightState() = nullptr;
    GIEnvironment* environment = static_cast<GIEnvironment*>(manager.EnvironmentData());
    VZ_DELETE(environment, kMemGI);
    manager.EnvironmentData() = nullptr;
}
} // namespace

void InstallEnlightenLightAndEnvironmentSteps()
{
    // Starts from the current table, since SetEnlightenRuntimeSteps takes a whole one and a fresh
    // struct would drop the other steps.
    EnlightenRuntimeSteps steps = GetEnlightenRuntimeSteps();
    steps.updateEnvironment = &UpdateEnvironment;
    steps.setEnvironmentData = &SetEnvironmentData;
    steps.syncLights = &SyncLights;
    steps.clearLights = &ClearLights;
    steps.updateLights = &UpdateLights;
    steps.buildSystemTexture = &BuildAtlasTexture;
    steps.createOutputUpdater = &CreateOutputUpdater;
    steps.releaseState = &ReleaseState;
    SetEnlightenRuntimeSteps(steps);
}
