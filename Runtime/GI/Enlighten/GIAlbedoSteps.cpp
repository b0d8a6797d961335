/*
 * Connects the runtime manager's step table to the free functions that do the albedo work. Each
 * step builds a new GIAlbedoState from the manager, passes it on and drops it when the call ends.
 * The state holds pointers to the manager's own queues, store and counter, so the work changes the
 * manager directly.
 */
#include "Runtime/GI/Enlighten/GIAlbedoSteps.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIAlbedoUpdates.h"
#include "Runtime/GI/Enlighten/GIMetaPass.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/Graphics/Renderer.h"

namespace
{
// The cast relies on MakeGIAlbedoState, which sets this function and the manager as owner
// together.
Hash128 DataHashOf(const Hash128& guid, void* owner)
{
    return static_cast<EnlightenRuntimeManager*>(owner)->GetDataHash(guid);
}

bool ProcessRefreshQueue(EnlightenRuntimeManager& manager, int32_t budgetMs)
{
    GIAlbedoState state;
    MakeGIAlbedoState(manager, state);
    return ProcessAlbedoRefreshQueue(state, budgetMs);
}

void IssueUpdates(EnlightenRuntimeManager& manager, int32_t budgetMs)
{
    GIAlbedoState state;
    MakeGIAlbedoState(manager, state);
    IssueAlbedoUpdates(state, budgetMs);
}

bool UpdateEmission(EnlightenRuntimeManager& manager, Renderer& renderer, const ColorRGBAf& colour)
{
    GIAlbedoState state;
    MakeGIAlbedoState(manager, state);
    return UpdateRendererEmission(state, renderer.GetInstanceID(), colour);
}

bool RequestUpdate(EnlightenRuntimeManager& manager, int32_t rendererInstanceID)
{
    GIAlbedoState state;
    MakeGIAlbedoState(manager, state);
    return RequestRendererAlbedoUpdate(state, rendererInstanceID);
}
} // namespace

void MakeGIAlbedoState(EnlightenRuntimeManager& manager, GIAlbedoState& state)
{
    state.refreshQueue = &manager.GetAlbedoRefreshQueue();
    state.applyQueue = &manager.GetAlbedoApplyQueue();
    state.store = &manager.GetDataStore();
    state.dataHashOf = &DataHashOf;
    state.owner = &manager;
    // Fetched for each call, because RecreateUpdateManager releases the old kit manager and a kept
    // pointer would dangle.
    state.kit = manager.GetUpdateManager();
    state.albedoUpdateCounter = &manager.AlbedoUpdateCounter();
    LightmapSettings* settings = GetLightmapSettingsPtr();
    // Without lightmap settings there is no mapping and realtime GI counts as off: requests then
    // find no system, and a refresh clears emission where it would otherwise render it.
    state.mapping = settings != nullptr ? &settings->GetSceneMapping() : nullptr;
    state.realtimeGIEnabled = settings != nullptr && IsRealtimeGIEnabled(settings->GetSharedData().m_GISettings);
}

void InstallGIAlbedoSteps()
{
    EnlightenRuntimeSteps steps = GetEnlightenRuntimeSteps();
    steps.processAlbedoRefreshQueue = &ProcessRefreshQueue;
    steps.issueAlbedoUpdates = &IssueUpdates;
    steps.updateRendererEmission = &UpdateEmission;
    steps.requestRendererAlbedoUpdate = &RequestUpdate;
    SetEnlightenRuntimeSteps(steps);
    InstallGIMetaPassCaptures();
}
