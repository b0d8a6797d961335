/*
 * Keeps the active lightmap settings and the renderers' lightmap indices in step as scenes are
 * loaded, unloaded and made active. A load in mode 1 or 5 moves the loaded renderers past the
 * lightmaps already present, then appends the scene's own data to the active settings. An unload
 * cuts that scene's ranges out and moves the renderers behind the gap down. Baked and realtime
 * indices are shifted separately, each with its own threshold and delta. The handlers run from the
 * global callbacks once registered, and the file-wide hooks pass the events on to the realtime GI
 * runtime.
 */
#include "Runtime/Camera/LightmapSceneLoad.h"
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/SceneManager/RuntimeScene.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
constexpr int32_t kLightmapSettingsSlot = 22;
// Higher values are markers, not positions in the lightmap list, so a shift has to pass them by.
constexpr uint32_t kLastLightmapIndex = 65533;

// All null until SetLightmapSceneLoadHooks runs, so each entry is tested before it is called.
LightmapSceneLoadHooks s_Hooks = {};

const char* LightmapsModeName(int32_t mode)
{
    return mode == 0 ? "Non-Directional" : "Directional";
}

// With threshold 5 and delta -3, index 6 becomes 3, index 4 stays because it lies before the gap,
// and 65535 stays because it names no lightmap.
uint16_t ShiftIndex(uint16_t index, const LightmapIndexShift& shift)
{
    if (shift.delta == 0 || static_cast<int32_t>(index) < shift.threshold || index > kLastLightmapIndex)
        return index;
    return static_cast<uint16_t>(static_cast<int32_t>(index) + shift.delta);
}

// The loader hands the awake queue under its earlier class name.
AwakeQueue& QueueOf(AwakeFromLoadQueue* loaded)
{
    return *reinterpret_cast<AwakeQueue*>(loaded);
}

// Works by instance ID, so it finds only objects that are already registered. It therefore fits
// the after-awake callback, not the loading thread that FirstLoadedLightmapSettings allows for.
void CollectLoadedRenderers(AwakeQueue& queue, dynamic_array<BaseRenderer*>& renderers)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    for (int32_t q = 0; q < AwakeQueue::kQueueCount; ++q)
    {
        ids.clear();
        queue.GetInstanceIDs(q, ids);
        for (size_t i = 0; i < ids.size(); ++i)
        {
            Object* object = InstanceIDToObject(ids[i]);
            if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::Renderer))
                continue;
            if (BaseRenderer* renderer = dynamic_cast<BaseRenderer*>(object))
                renderers.push_back(renderer);
        }
    }
}

// An unload brings no queue to walk, so this searches the live renderers of whichever scene; the
// shift's threshold then decides which of them move.
void CollectSceneRenderers(dynamic_array<BaseRenderer*>& renderers)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Renderer, objects, false);
    for (size_t i = 0; i < objects.size(); ++i)
    {
        // Persistent renderers are assets: their indices belong to no loaded scene.
        if (objects[i]->IsPersistent())
            continue;
        if (BaseRenderer* renderer = dynamic_cast<BaseRenderer*>(objects[i]))
            renderers.push_back(renderer);
    }
}

// Either list is enough; renderers, atlases or terrain chunks alone don't count as realtime data.
bool HasRealtimeData(const EnlightenSceneMapping& mapping)
{
    return !mapping.m_Systems.empty() || !mapping.m_Probesets.empty();
}
} // namespace

LightmapSettings* FirstLoadedLightmapSettings(AwakeQueue& queue)
{
    // By pointer: on the loading thread the objects are read but not yet registered.
    dynamic_array<Object*> managers(kMemTempAlloc);
    queue.GetObjects(AwakeQueue::kManagerQueue, managers);
    for (size_t i = 0; i < managers.size(); ++i)
        if (LightmapSettings* settings = dynamic_cast<LightmapSettings*>(managers[i]))
            return settings;
    return nullptr;
}

void SetLightmapSceneLoadHooks(const LightmapSceneLoadHooks& hooks)
{
    s_Hooks = hooks;
}

void OffsetRendererLightmapIndices(BaseRenderer* const* renderers, size_t count, const LightmapIndexShift& baked,
                                   const LightmapIndexShift& realtime)
{
    if (baked.delta == 0 && realtime.delta == 0)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        renderers[i]->lightmapIndex = ShiftIndex(renderers[i]->lightmapIndex, baked);
        renderers[i]->realtimeLightmapIndex = ShiftIndex(renderers[i]->realtimeLightmapIndex, realtime);
    }
}

// In modes 0 and 2 the active settings' data is booked to the new scene. In modes 1 and 5 separate
// loaded settings are merged into the active ones. In other modes, or when either settings object
// is missing, only the hook at the end runs.
void LightmapSettings::OnSceneLoaded(int32_t sceneHandle, AwakeFromLoadQueue* loadedObjects, int32_t loadMode)
{
    LightmapSettings* loaded = loadedObjects != nullptr ? FirstLoadedLightmapSettings(QueueOf(loadedObjects)) : nullptr;
    LightmapSettings* active = GetLightmapSettingsPtr();
    if ((loadMode == 0 || loadMode == 2) && active != nullptr)
        active->ResetSceneRanges(sceneHandle);
    else if ((loadMode == 1 || loadMode == 5) && loaded != nullptr && active != nullptr && loaded != active)
    {
        dynamic_array<BaseRenderer*> renderers(kMemTempAlloc);
        CollectLoadedRenderers(QueueOf(loadedObjects), renderers);
        const EnlightenSceneMapping& loadedMapping = loaded->GetSceneMapping();
        const int32_t lightmapCount = static_cast<int32_t>(loaded->GetLightmaps().size());
        if (lightmapCount > 0 || HasRealtimeData(loadedMapping))
        {
            if (active->GetLightmapsMode() != loaded->GetLightmapsMode())
                WarningString(FormatString("The loaded level has a different lightmaps mode than the current one. "
                                           "Current: %s. Loaded: %s. Will use: %s.",
                                           LightmapsModeName(active->GetLightmapsMode()),
                                           LightmapsModeName(loaded->GetLightmapsMode()),
                                           LightmapsModeName(active->GetLightmapsMode()))
                                  .c_str());
            // The limit is checked before any index moves: a refused append must leave the loaded
            // renderers as they were, since no range is recorded for a later unload to undo.
            const bool bakedAccepted = active->CanAppendLightmaps(lightmapCount);
            LightmapIndexShift baked = kNoLightmapIndexShift;
            // Threshold 0 moves every index that names a lightmap: with 4 lightmaps active, a
            // loaded renderer's index 1 becomes 5.
            if (bakedAccepted)
                baked = LightmapIndexShift{0, static_cast<int32_t>(active->GetLightmaps().size())};
            // Realtime indices count system atlases, not systems. The size must be read before
            // AppendScene changes the mapping, or the loaded renderers would move too far.
            const LightmapIndexShift realtime{0,
                                              static_cast<int32_t>(active->GetSceneMapping().m_SystemAtlases.size())};
            OffsetRendererLightmapIndices(renderers.data(), renderers.size(), baked, realtime);
            // Over the limit this logs the error and adds nothing, which matches the zero baked
            // shift above. The realtime data below is still appended, as it has no part in that
            // limit.
            active->AppendLightmaps(sceneHandle, loaded->GetLightmaps().data(), lightmapCount);
            if (HasRealtimeData(loadedMapping))
            {
                active->UnshareData();
                active->GetSceneMapping().AppendScene(sceneHandle, loadedMapping);
            }
        }
        // Probes are replaced, not merged: the loaded set takes over only when it exists and holds
        // at least one probe, so a scene without probes keeps the current ones.
        const LightProbes* probes = dynamic_cast<LightProbes*>(InstanceIDToObject(loaded->GetLightProbesID()));
        if (probes != nullptr && probes->GetProbeCount() > 0)
            active->SetLightProbesID(loaded->GetLightProbesID());
    }
    // Runs for every mode and after the merge, so the receiver finds the active settings already
    // complete.
    if (s_Hooks.sceneLoaded != nullptr)
        s_Hooks.sceneLoaded(sceneHandle, loadMode);
}

// Takes the realtime range out first, then the baked one, and moves the renderers last in a single
// pass with both shifts.
void LightmapSettings::OnSceneUnloaded(int32_t sceneHandle)
{
    LightmapSettings* active = GetLightmapSettingsPtr();
    if (active == nullptr)
        return;
    LightmapIndexShift realtime = kNoLightmapIndexShift;
    EnlightenSceneMapping& mapping = active->GetSceneMapping();
    // Negative when the scene brought no realtime data; the realtime shift then stays at none and
    // no reload is asked for.
    const int32_t range = FindSceneDataRange(mapping.m_SceneRanges, sceneHandle);
    if (range >= 0)
    {
        active->UnshareData();
        realtime = mapping.RemoveSceneRange(range);
        // Called once the range is gone, so that a reload sees just the remaining systems. The
        // renderers' indices have not been moved yet at this point.
        if (s_Hooks.reloadRemainingSystems != nullptr)
            s_Hooks.reloadRemainingSystems(sceneHandle, false, "");
    }
    const LightmapIndexShift baked = active->RemoveLightmapsOfScene(sceneHandle);
    // With nothing to move, the search through all live renderers is skipped.
    if (baked.delta == 0 && realtime.delta == 0)
        return;
    dynamic_array<BaseRenderer*> renderers(kMemTempAlloc);
    CollectSceneRenderers(renderers);
    OffsetRendererLightmapIndices(renderers.data(), renderers.size(), baked, realtime);
}

// The appended lightmaps and their ranges live in the previous scene's settings. They are carried
// over to the next scene's settings because renderers already hold indices into that merged list.
void LightmapSettings::OnActiveSceneChanged(RuntimeScene* previous, RuntimeScene* next)
{
    if (previous == nullptr || next == nullptr)
        return;
    // The cast gives null for an empty slot or one holding another type, and the copy is then
    // skipped.
    LightmapSettings* from = dynamic_cast<LightmapSettings*>(previous->GetLevelManager(kLightmapSettingsSlot));
    LightmapSettings* to = dynamic_cast<LightmapSettings*>(next->GetLevelManager(kLightmapSettingsSlot));
    if (from != nullptr && to != nullptr && from != to)
        to->CopyFrom(*from);
}

void RegisterLightmapSceneLoadCallbacks()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // Players that start twice in one process (tests) register once.
    if (callbacks.afterSceneAwake.IsRegistered(&LightmapSettings::OnSceneLoaded))
        return;
    // The check above looks at this handler alone and lets it stand for all three, so they must be
    // registered and removed together.
    callbacks.afterSceneAwake.Register(&LightmapSettings::OnSceneLoaded);
    callbacks.sceneUnloaded.Register(&LightmapSettings::OnSceneUnloaded);
    callbacks.activeSceneChanged.Register(&LightmapSettings::OnActiveSceneChanged);
}

// Has to mirror the registration: if the scene-loaded handler stayed behind, a later registration
// would return early and leave the other two out.
void UnregisterLightmapSceneLoadCallbacks()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.afterSceneAwake.Unregister(&LightmapSettings::OnSceneLoaded);
    callbacks.sceneUnloaded.Unregister(&LightmapSettings::OnSceneUnloaded);
    callbacks.activeSceneChanged.Unregister(&LightmapSettings::OnActiveSceneChanged);
}
