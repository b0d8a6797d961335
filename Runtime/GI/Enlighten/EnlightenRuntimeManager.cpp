/*
 * Keeps the GI kit's systems and probe sets matched to the loaded scenes and runs the kit from the
 * player loop. For a load, HoldUpdates stops the frames, PreloadSceneData fills the data store in
 * time slices and lifts the hold once all is in, and UpdateSystems registers the data with the
 * kit. Update then runs albedo, environment, lights, the kit's own frame and the atlas upload in
 * that order. Light, environment and albedo work goes through the function table s_Steps, while
 * settings arrive as a fresh EnlightenFrameInputs on each call. Separate mutexes guard the store,
 * the running frame and the requests posted by the loading thread.
 */
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include <algorithm>
#include <chrono>
#include <cstring>
#include "Platform/GIKit/BaseProbeSet.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Jobs/ProcessorCount.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenLightAndEnvironmentSteps.h"
#include "Runtime/GI/Enlighten/GIHashValue.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/SystemAtlasTextures.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Read as int32_t this is -1, so a caller testing for "> 0" treats running out of time like having
// nothing left.
constexpr uint32_t kOutOfTime = 0xFFFFFFFFu;
// The kit's ceiling on frames of work the update may take in synchronous mode before giving up.
constexpr int32_t kSynchronousFrameLimit = 64;

// Zero-initialised, so each step is null until SetEnlightenRuntimeSteps runs; the callers test an
// entry before calling it.
EnlightenRuntimeSteps s_Steps = {};
EnlightenEngineQueries s_Queries = {};
// Indexed by output kind: 0 irradiance, 1 directionality, 2 rgb. Only entry 0 ever changes.
int32_t s_OutputFormats[3] = {22, 4, 4};
// The albedo queue's length at the previous frame and the frames it has fallen behind: process-wide.
size_t s_PreviousRefreshQueueLength = 0;
// Counts frames whose albedo step left work behind; it returns to 0 only when Update lets such a
// frame through.
int32_t s_FramesBehind = 0;

// Without loaded settings the defaults stay, and realtimeGIEnabled is then false, which makes
// Update return at once. The mapping is a pointer into the settings, not a copy, so use the result
// within the call and don't store it.
EnlightenFrameInputs ReadEngineInputs()
{
    EnlightenFrameInputs inputs;
    if (LightmapSettings* settings = GetLightmapSettingsPtr())
    {
        const GISettings& gi = settings->GetSharedData().m_GISettings;
        inputs.realtimeGIEnabled = IsRealtimeGIEnabled(gi);
        inputs.lightmapsMode = settings->GetLightmapsMode();
        inputs.updateBudgetMs = gi.realtimeUpdateBudget;
        inputs.bounceScale = gi.m_BounceScale;
        inputs.indirectOutputScale = gi.m_IndirectOutputScale;
        inputs.mapping = &settings->GetSceneMapping();
        inputs.lightProbes = GetCurrentLightProbes();
    }
    if (GraphicsSettings* graphics = GetGraphicsSettingsPtr())
        inputs.realtimeGICPUUsage = graphics->GetTierSettings(GetGraphicsCaps().graphicsTier).realtimeGICPUUsage;
    return inputs;
}

core::string SceneGIFolder(int32_t sceneHandle)
{
    return s_Queries.sceneGIFolder != nullptr ? s_Queries.sceneGIFolder(sceneHandle) : core::string();
}

// Whole milliseconds, rounded down: 7.9 ms counts as 7. The steady clock keeps a change of system
// time from stretching or cutting a budget.
uint32_t ElapsedMs(std::chrono::steady_clock::time_point start)
{
    return uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// Adds to the two sets without clearing them; a null mapping leaves them as they were.
void WantedOf(const EnlightenSceneMapping* mapping, Hash128SortedSet& systems, Hash128SortedSet& probeSets)
{
    if (mapping == nullptr)
        return;
    for (const EnlightenSystemInformation& system : mapping->m_Systems)
        systems.Push(ToHash128(system.radiositySystemHash));
    for (const Hash128Value& probeSet : mapping->m_Probesets)
        probeSets.Push(ToHash128(probeSet));
}

// Null before CreateEnlightenRuntimeManager and after DestroyEnlightenRuntimeManager, so users of
// the getter must expect null.
EnlightenRuntimeManager* s_Manager = nullptr;
} // namespace

void SetEnlightenRuntimeSteps(const EnlightenRuntimeSteps& steps)
{
    s_Steps = steps;
}

const EnlightenRuntimeSteps& GetEnlightenRuntimeSteps()
{
    return s_Steps;
}

void SetEnlightenEngineQueries(const EnlightenEngineQueries& queries)
{
    s_Queries = queries;
}

EnlightenFrameInputs GetEnlightenFrameInputs()
{
    return s_Queries.frameInputs != nullptr ? s_Queries.frameInputs() : ReadEngineInputs();
}

// The index is not checked: kind must be 0, 1 or 2.
int32_t GetGIOutputTextureFormat(int32_t kind)
{
    return s_OutputFormats[kind];
}

void SetGIIrradianceFormatSupported(bool rgb9e5)
{
    s_OutputFormats[0] = rgb9e5 ? 22 : 4;
}

EnlightenRuntimeManager* GetEnlightenRuntimeManager()
{
    return s_Manager;
}

void CreateEnlightenRuntimeManager()
{
    InstallEnlightenLightAndEnvironmentSteps();
    if (s_Manager == nullptr)
    {
        s_Manager = VZ_NEW(EnlightenRuntimeManager, kMemGI)(GetProcessorCount());
        // Lights loaded from now on take the manager's table.
        SetGIFalloffTableOwner(&s_Manager->GetFalloffTableOwner());
    }
}

void DestroyEnlightenRuntimeManager()
{
    // The global owner is withdrawn before the delete, or it would point into a destroyed manager.
    // An owner set by someone else is left alone.
    if (s_Manager != nullptr && GetGIFalloffTableOwner() == &s_Manager->GetFalloffTableOwner())
        SetGIFalloffTableOwner(nullptr);
    VZ_DELETE(s_Manager, kMemGI);
    s_Manager = nullptr;
}

EnlightenRuntimeManager::EnlightenRuntimeManager(int32_t processorCount) : m_ProcessorCount(processorCount)
{
    m_EnvironmentGuid.words[1] = 8;
}

EnlightenRuntimeManager::~EnlightenRuntimeManager()
{
    // The light probes must give the buffer back first, because m_ProbeOutput is destroyed with
    // this object. Clear still needs the update manager and calls the clearLights step, so the kit
    // is released and the steps' state freed only after it.
    WithdrawProbeOutput();
    Clear();
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Release();
    m_UpdateManager = nullptr;
    if (s_Steps.releaseState != nullptr)
        s_Steps.releaseState(*this);
    // Lights that still hold the table keep it alive through their own references.
    ReleaseGIFalloffTable(m_FalloffTable);
}

// Returns false both when no step is installed and when the step itself reports false.
bool EnlightenRuntimeManager::UpdateRendererEmission(Renderer& renderer, const ColorRGBAf& colour)
{
    return s_Steps.updateRendererEmission != nullptr && s_Steps.updateRendererEmission(*this, renderer, colour);
}

bool EnlightenRuntimeManager::RequestRendererAlbedoUpdate(int32_t rendererInstanceID)
{
    return s_Steps.requestRendererAlbedoUpdate != nullptr &&
           s_Steps.requestRendererAlbedoUpdate(*this, rendererInstanceID);
}

void EnlightenRuntimeManager::OnSceneLoaded(int32_t sceneHandle, int32_t loadMode)
{
    const core::string folder = SceneGIFolder(sceneHandle);
    // Load modes 1, 5 and 6 add to what is loaded; with another value UpdateSystems also unloads
    // data the current mapping does not name.
    UpdateSystems(sceneHandle, loadMode == 1 || loadMode == 5 || loadMode == 6, folder.c_str());
}

void EnlightenRuntimeManager::HoldUpdates()
{
    // The flag must be set before the lock is taken. Update reads it while holding m_UpdateLock,
    // so in the reverse order a frame could start after the lock was released and still see false.
    m_HoldUpdates.store(true);
    // A frame that began before the hold finishes first; later ones see it.
    std::lock_guard<std::mutex> waitForTheFrame(m_UpdateLock);
}

void EnlightenRuntimeManager::RequestAllAlbedoUpdates()
{
    // The loading thread asks too: the main thread takes the request up in its next Update.
    std::lock_guard<std::mutex> lock(m_PostedLock);
    m_PostedAlbedoRefreshAll = true;
}

void EnlightenRuntimeManager::InvalidateEnvironment()
{
    std::lock_guard<std::mutex> lock(m_PostedLock);
    m_PostedEnvironmentInvalidation = true;
}

// Update calls this after its hold check and before its busy check: requests outlive held frames
// but don't wait for the kit. Several requests of one kind merge into one.
void EnlightenRuntimeManager::RunPostedLoadingWork()
{
    bool refreshAll = false;
    bool invalidate = false;
    {
        // The flags are only swapped out under the lock, so the loading thread never waits for the
        // queue to be rebuilt.
        std::lock_guard<std::mutex> lock(m_PostedLock);
        std::swap(refreshAll, m_PostedAlbedoRefreshAll);
        std::swap(invalidate, m_PostedEnvironmentInvalidation);
    }
    if (invalidate)
        m_EnvironmentHash = Hash128(~0ull, ~0ull);
    if (refreshAll)
    {
        // Emptied first so that each registered system is queued once; a system already waiting
        // would otherwise appear twice.
        m_AlbedoRefreshQueue.clear();
        for (const auto& entry : m_SystemsByGuid)
            m_AlbedoRefreshQueue.push_back(entry.first);
    }
}

bool EnlightenRuntimeManager::SetEnvironmentData(const float* values, size_t count)
{
    return s_Steps.setEnvironmentData != nullptr && s_Steps.setEnvironmentData(*this, values, count);
}

void EnlightenRuntimeManager::UpdateLights(const VisibleLightSet& visibleLights)
{
    if (s_Steps.updateLights != nullptr)
        s_Steps.updateLights(*this, visibleLights);
}

// Works through the hashes in sorted order and skips those already in the store, so a later call
// with the same set resumes where the budget ended.
uint32_t EnlightenRuntimeManager::LoadSystemData(const core::string& folder, Hash128SortedSet& hashes,
                                                 uint32_t budgetMs)
{
    const auto start = std::chrono::steady_clock::now();
    for (const Hash128& hash : hashes.GetSorted())
    {
        if (m_DataStore.FindRadiosityData(hash) != nullptr)
            continue;
        // All four parts are tried even if one fails, and a failure is logged without stopping the
        // remaining hashes.
        const bool workspace = m_DataStore.LoadSystemInputWorkspace(folder, hash);
        const bool visibility = m_DataStore.LoadSystemVisibility(folder, hash);
        const bool core = m_DataStore.LoadSystemCoreData(folder, hash);
        const bool albedo = m_DataStore.LoadSystemAlbedoWorkspace(folder, hash);
        // The budget is tested after a system is loaded, so a call makes progress however small
        // the budget is. With 5 ms and a first system that takes 7, that system is loaded and the
        // call reports out of time.
        if (ElapsedMs(start) >= budgetMs)
            return kOutOfTime;
        if (!workspace || !visibility || !core || !albedo)
            ErrorString(FormatString("Failed loading Enlighten system data for hash: 0x%s",
                                     Hash128ToString(hash).c_str())
                            .c_str());
    }
    return budgetMs - ElapsedMs(start);
}

// Unlike LoadSystemData, this tests the budget after each hash, including those already loaded,
// and does not report a failed load here.
uint32_t EnlightenRuntimeManager::LoadProbeSetsData(const core::string& folder, Hash128SortedSet& hashes,
                                                    uint32_t budgetMs)
{
    const auto start = std::chrono::steady_clock::now();
    for (const Hash128& hash : hashes.GetSorted())
    {
        if (m_DataStore.FindProbeSetData(hash) == nullptr)
            m_DataStore.LoadProbeSetData(folder, hash);
        if (ElapsedMs(start) >= budgetMs)
            return kOutOfTime;
    }
    return budgetMs - ElapsedMs(start);
}

bool EnlightenRuntimeManager::PreloadSceneData(uint32_t budgetMs, int32_t sceneHandle, LightmapSettings& settings,
                                               int32_t)
{
    return PreloadSceneData(budgetMs, SceneGIFolder(sceneHandle), settings.GetSceneMapping());
}

bool EnlightenRuntimeManager::PreloadSceneData(uint32_t budgetMs, const core::string& folder,
                                               EnlightenSceneMapping& mapping)
{
    // The main thread keeps off the store (and skips its frames) while this fills it.
    std::lock_guard<std::mutex> lock(m_DataStoreLock);
    Hash128SortedSet systems;
    Hash128SortedSet probeSets;
    WantedOf(&mapping, systems, probeSets);
    // Probe sets get only what the systems leave: of 10 ms, systems taking 4 leave 6.
    const uint32_t left = LoadSystemData(folder, systems, budgetMs);
    if (int32_t(left) > 0 && int32_t(LoadProbeSetsData(folder, probeSets, left)) > 0)
    {
        m_HoldUpdates.store(false);
        return true;
    }
    // The hold stays in force, so frames keep being skipped until a later call finishes the load.
    return false;
}

void EnlightenRuntimeManager::UpdateSystems(int32_t sceneHandle, bool additive, const char* sceneGIFolder)
{
    std::lock_guard<std::mutex> lock(m_DataStoreLock);
    // Kit work already under way is finished before the store and the registrations change beneath
    // it.
    if (m_UpdateManager != nullptr)
        m_UpdateManager->Flush();
    const EnlightenFrameInputs inputs = GetEnlightenFrameInputs();
    const core::string folder = sceneGIFolder != nullptr ? sceneGIFolder : "";
    Hash128SortedSet systems;
    Hash128SortedSet probeSets;
    if (additive)
    {
        WantedOf(nullptr, systems, probeSets);
        if (inputs.mapping != nullptr)
        {
            // Systems are divided by scene, probe sets are not, so the loop below takes every
            // probe set of the mapping. A scene without a range (negative result) adds no systems.
            // With firstA 4 and countA 3 the systems are 4, 5 and 6; if the mapping holds only
            // six, index 6 is skipped.
            const int32_t range = FindSceneDataRange(inputs.mapping->m_SceneRanges, sceneHandle);
            if (range >= 0)
            {
                const SceneDataRange& scene = inputs.mapping->m_SceneRanges[range];
                for (int32_t i = scene.firstA; i < scene.firstA + scene.countA; ++i)
                    if (i >= 0 && size_t(i) < inputs.mapping->m_Systems.size())
                        systems.Push(ToHash128(inputs.mapping->m_Systems[i].radiositySystemHash));
            }
            for (const Hash128Value& probeSet : inputs.mapping->m_Probesets)
                probeSets.Push(ToHash128(probeSet));
        }
    }
    else
        WantedOf(inputs.mapping, systems, probeSets);

    // As a budget this is about 24 days, so both loads run to the end here. Whatever the preload
    // already brought in is skipped.
    LoadSystemData(folder, systems, 0x7FFFFFFF);
    LoadProbeSetsData(folder, probeSets, 0x7FFFFFFF);
    // Scenes without realtime GI never start the kit's threads.
    if (m_UpdateManager == nullptr && systems.Size() == 0 && probeSets.Size() == 0 &&
        m_DataStore.GetLoadedSystems().Size() == 0 && m_DataStore.GetLoadedProbeSets().Size() == 0)
        return;
    // Must precede the probe-set syncs, which place each set by the offsets taken here.
    RebuildProbeLayout(inputs.lightProbes);
    EnsureUpdateManager();
    if (additive)
    {
        dynamic_array<Hash128> added(kMemGI);
        dynamic_array<RegisteredGISet::Entry> removed(kMemGI);
        m_RegisteredSystems.Diff(systems, added, removed);
        // Relative to one scene's set, the systems of other loaded scenes look removed; dropping
        // that list keeps them registered.
        removed.clear();
        AddRemoveSystems(added, removed, inputs.mapping, true);
    }
    else
        SyncSystems(systems, true);
    SyncProbeSets(probeSets, !additive);
    m_DataStore.CommitLoadedItems();
    if (!additive)
    {
        // Data is unloaded only after the syncs above have taken the unwanted systems and probe
        // sets out of the kit.
        m_DataStore.UnloadSystemsNotIn(systems);
        m_DataStore.UnloadProbeSetsNotIn(probeSets);
    }
    EnsureUpdateManager();
    // The second pass syncs against what the store holds rather than what was asked for, so after
    // an additive load it covers earlier scenes too.
    SyncSystems(m_DataStore.GetLoadedSystems(), true);
    SyncProbeSets(m_DataStore.GetLoadedProbeSets(), true);
    HandProbeOutputTo(inputs.lightProbes);
    if (inputs.mapping != nullptr)
        PublishOutputTextures(GetLightmapSettingsPtr(), *inputs.mapping);
}

void EnlightenRuntimeManager::Clear()
{
    // Data without a registered owner goes first; the syncs below release the rest as they
    // deregister it. The lambdas capture nothing, so the manager travels through the void pointer.
    m_DataStore.UnloadUnregisteredSystems(
        [](const Hash128& hash, void* self) { return static_cast<EnlightenRuntimeManager*>(self)->HasSystem(hash); },
        this);
    m_DataStore.UnloadUnregisteredProbeSets(
        [](const Hash128& hash, void* self) {
            return static_cast<EnlightenRuntimeManager*>(self)->HasProbeSet(hash);
        },
        this);
    // Syncing to an empty set makes everything registered count as removed.
    Hash128SortedSet none;
    SyncSystems(none, true);
    SyncProbeSets(none, true);
    if (m_UpdateManager != nullptr)
    {
        m_UpdateManager->FrameUpdate();
        // The kit destroys removed systems on its worker; their atlases are free only after that.
        m_UpdateManager->Flush();
    }
    // The refresh queue names systems by GUID, and those systems have just been removed.
    m_AlbedoRefreshQueue.clear();
    m_AlbedoApplyQueue.clear();
    for (auto& entry : m_AtlasesByHash)
    {
        entry.second->Release();
        VZ_DELETE(entry.second, kMemGI);
    }
    m_AtlasesByHash.clear();
    if (s_Steps.clearLights != nullptr)
        s_Steps.clearLights(*this);
    m_EnvironmentHash = Hash128();
}

// True when nothing is registered. Systems without an atlas and texture slots with id 0 don't
// count, nor does directionality (k 1) when the manager was created with lightmaps mode 0.
bool EnlightenRuntimeManager::IsRuntimeDataReady()
{
    for (const auto& entry : m_SystemsByGuid)
    {
        const SystemAtlasTextures* atlas = entry.second->m_Atlas;
        if (atlas == nullptr)
            continue;
        for (int32_t k = 0; k < SystemAtlasTextures::kTextureCount; ++k)
        {
            if (atlas->textures[k] == 0 || (k == 1 && m_LightmapsModeAtCreation == 0))
                continue;
            // An output still marked as changed has not been uploaded yet, and one such output
            // makes the whole answer false.
            if (atlas->changed[k].load() != 0 || atlas->ready[k].load() == 0)
                return false;
        }
    }
    return true;
}

void EnlightenRuntimeManager::Update()
{
    const EnlightenFrameInputs inputs = GetEnlightenFrameInputs();
    if (!inputs.realtimeGIEnabled || m_UpdateManager == nullptr)
        return;
    // While the loading thread fills the store nothing here may read it, a re-creation included.
    std::lock_guard<std::mutex> updating(m_UpdateLock);
    const bool held = m_HoldUpdates.load();
    if (!held && UpdateManagerNeedsRecreation(inputs))
        RecreateUpdateManager(inputs);
    // Taken before this frame's upload, so it describes what earlier frames delivered. It is
    // refreshed even while updates are held.
    m_RuntimeDataReady = IsRuntimeDataReady();
    if (held)
        return;
    RunPostedLoadingWork();
    // A busy kit costs this frame its turn, except in synchronous mode, which waits for the kit
    // further down.
    if (m_UpdateManager->IsBusy() && !m_SynchronousMode)
        return;

    const int32_t budget = inputs.updateBudgetMs;
    // Measured before the albedo step, so the comparison is between the starts of two frames and
    // includes requests added in between.
    const size_t queued = m_AlbedoRefreshQueue.size();
    const size_t previous = s_PreviousRefreshQueueLength;
    s_PreviousRefreshQueueLength = queued;
    if (s_Steps.processAlbedoRefreshQueue != nullptr && !s_Steps.processAlbedoRefreshQueue(*this, budget))
    {
        // Falling behind still lets every fifth frame through.
        ++s_FramesBehind;
        // With the queue stuck at 12, four frames stop here and the fifth goes on. A shrinking
        // queue, say 12 then 9, stops here whatever the count, since the backlog is clearing by
        // itself.
        if (queued < previous || s_FramesBehind < 5)
            return;
        s_FramesBehind = 0;
    }
    if (s_Steps.updateEnvironment != nullptr)
        s_Steps.updateEnvironment(*this);
    if (s_Steps.syncLights != nullptr)
        s_Steps.syncLights(*this);
    UpdateWorkerProperties(false);
    if (!m_AlbedoApplyQueue.empty() && s_Steps.issueAlbedoUpdates != nullptr)
        s_Steps.issueAlbedoUpdates(*this, budget);

    if (m_SynchronousMode)
    {
        // Finishes earlier work, then repeats frame and flush until no pending count is above
        // zero: {0, 2} goes round again, {0, 0} ends. Without systems one pass is enough.
        // m_UpdateCount rises with each pass, so one call can add up to 64.
        m_UpdateManager->Flush();
        m_UpdateManager->SetPendingUpdates(1);
        std::vector<int32_t> pending;
        for (int32_t frame = 0; frame < kSynchronousFrameLimit; ++frame)
        {
            m_UpdateManager->FrameUpdate();
            ++m_UpdateCount;
            m_UpdateManager->Flush();
            m_UpdateManager->GetPendingUpdates(pending);
            if (m_SystemsByGuid.empty() || std::none_of(pending.begin(), pending.end(), [](int32_t n) { return n > 0; }))
                break;
        }
    }
    else
    {
        m_UpdateManager->FrameUpdate();
        ++m_UpdateCount;
    }

    const bool uploaded = UploadChangedAtlases();
    ReleaseUnusedAtlases();
    const bool probesChanged = NoteProbeOutputChanges();
    if (uploaded)
        ++m_OutputUpdateCounter;
    // The callbacks run while m_UpdateLock is still held, and that mutex is not recursive, so a
    // listener must not call Update or HoldUpdates.
    if (probesChanged)
        GetGlobalCallbacks().lightProbesChanged.Invoke();
}

// Visits every set instead of stopping at the first change, so all stored versions catch up at
// once. If 3 and 5 are stored and the kit reports 4 and 6, this call returns true and the next
// false; an early exit would announce the second change a frame late. Needs an update manager,
// which Update has checked.
bool EnlightenRuntimeManager::NoteProbeOutputChanges()
{
    bool changed = false;
    for (auto& entry : m_ProbeSetsByGuid)
    {
        const int32_t version = m_UpdateManager->GetProbeSetOutputVersion(Geo::GeoGuid::FromBytes(entry.first.u64));
        if (version != entry.second.second)
        {
            entry.second.second = version;
            changed = true;
        }
    }
    return changed;
}
