#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/BaseClasses/IEnlighten.h"
#include "Runtime/Camera/LightFalloffTable.h"
#include "Runtime/GI/Enlighten/RadiosityDataStore.h"
#include "Runtime/GI/Enlighten/RegisteredGISet.h"

class AtlasedSystem;
class EnlightenSceneMapping;
class HLRTManager;
class LightProbes;
class Texture2D;
struct EnlightenSystemInformation;
struct SystemAtlasTextures;
namespace Enlighten
{
class BaseProbeSet;
class IGpuTextureUpdater;
} // namespace Enlighten

class EnlightenRuntimeManager;

// The frame's work that lives beside the manager (lights, environment, albedo and emission, debug
// views). A null entry is skipped.
struct EnlightenRuntimeSteps
{
    // Renders queued albedo within the budget; false when work is left.
    bool (*processAlbedoRefreshQueue)(EnlightenRuntimeManager& manager, int32_t budgetMs);
    void (*issueAlbedoUpdates)(EnlightenRuntimeManager& manager, int32_t budgetMs);
    void (*updateEnvironment)(EnlightenRuntimeManager& manager);
    void (*syncLights)(EnlightenRuntimeManager& manager);
    // The manager's light sets are emptied (new update manager, Clear, destruction).
    void (*clearLights)(EnlightenRuntimeManager& manager);
    void (*updateLights)(EnlightenRuntimeManager& manager, const VisibleLightSet& visibleLights);
    bool (*setEnvironmentData)(EnlightenRuntimeManager& manager, const float* values, size_t count);
    bool (*updateRendererEmission)(EnlightenRuntimeManager& manager, Renderer& renderer, const ColorRGBAf& colour);
    bool (*requestRendererAlbedoUpdate)(EnlightenRuntimeManager& manager, int32_t rendererInstanceID);
    // A live texture of the atlas size and GI texture type (3 irradiance, 4 directionality); its id.
    int32_t (*buildSystemTexture)(int32_t width, int32_t height, int32_t textureType);
    // The writer of one system output (0 irradiance, 1 directionality) into atlas memory at address;
    // the system owns it.
    Enlighten::IGpuTextureUpdater* (*createOutputUpdater)(int32_t formatCode, uint32_t rowPitch, int32_t width,
                                                          int32_t height, uint8_t* address, int32_t output);
    // Frees what the steps keep in the manager's light and environment slots.
    void (*releaseState)(EnlightenRuntimeManager& manager);
};
void SetEnlightenRuntimeSteps(const EnlightenRuntimeSteps& steps);
const EnlightenRuntimeSteps& GetEnlightenRuntimeSteps();

// What a frame reads of the engine; taken from the loaded settings and device, or given by a test.
struct EnlightenFrameInputs
{
    bool realtimeGIEnabled = false;
    int32_t realtimeGICPUUsage = 0;
    int32_t lightmapsMode = 0;
    int32_t updateBudgetMs = 8;
    float bounceScale = 1.0f;
    float indirectOutputScale = 1.0f;
    float thirdScale = 1.0f;
    EnlightenSceneMapping* mapping = nullptr;
    LightProbes* lightProbes = nullptr;
};
// Where the manager reads the engine: the frame's inputs and a scene's GI folder by handle ("" for
// none). Null entries restore the engine's own.
struct EnlightenEngineQueries
{
    EnlightenFrameInputs (*frameInputs)();
    core::string (*sceneGIFolder)(int32_t sceneHandle);
};
void SetEnlightenEngineQueries(const EnlightenEngineQueries& queries);
EnlightenFrameInputs GetEnlightenFrameInputs();

// The engine side of realtime GI: keeps the kit's systems, probe sets, lights and environment in
// step with the loaded scenes, runs the kit once a frame and hands its atlases to the renderers.
class EnlightenRuntimeManager : public IEnlighten
{
public:
    explicit EnlightenRuntimeManager(int32_t processorCount);
    virtual ~EnlightenRuntimeManager();
    EnlightenRuntimeManager(const EnlightenRuntimeManager&) = delete;
    EnlightenRuntimeManager& operator=(const EnlightenRuntimeManager&) = delete;

    // --- IEnlighten ---
    bool UpdateRendererEmission(Renderer& renderer, const ColorRGBAf& colour) override;
    bool RequestRendererAlbedoUpdate(int32_t rendererInstanceID) override;
    void OnSceneLoaded(int32_t sceneHandle, int32_t loadMode) override;
    void UpdateSystems(int32_t sceneHandle, bool additive, const char* sceneGIFolder) override;
    bool PreloadSceneData(uint32_t budgetMs, int32_t sceneHandle, LightmapSettings& settings,
                          int32_t loadMode) override;
    void RequestAllAlbedoUpdates() override;
    void InvalidateEnvironment() override;
    // Returns once no Update is under way, so the loading thread may fill the store after it.
    void HoldUpdates() override;
    bool IsRuntimeDataReady() override;
    bool GetSynchronousMode() const override { return m_SynchronousMode; }
    void SetSynchronousMode(bool synchronous) override { m_SynchronousMode = synchronous; }
    int32_t GetEnvironmentResolution() const override { return m_EnvironmentResolution; }
    bool SetEnvironmentData(const float* values, size_t count) override;
    size_t GetPendingAlbedoRefreshCount() const override { return m_AlbedoRefreshQueue.size(); }
    void UpdateLights(const VisibleLightSet& visibleLights) override;

    // The loading thread's preload with the folder and mapping resolved.
    bool PreloadSceneData(uint32_t budgetMs, const core::string& folder, EnlightenSceneMapping& mapping);
    // The player-loop step.
    void Update();
    void Clear();
    void EnsureUpdateManager();
    bool UpdateManagerNeedsRecreation(const EnlightenFrameInputs& inputs) const;
    void RecreateUpdateManager(const EnlightenFrameInputs& inputs);
    void UpdateWorkerProperties(bool force);

    // Remaining milliseconds, or 0xFFFFFFFF when the budget ran out.
    uint32_t LoadSystemData(const core::string& folder, Hash128SortedSet& hashes, uint32_t budgetMs);
    uint32_t LoadProbeSetsData(const core::string& folder, Hash128SortedSet& hashes, uint32_t budgetMs);

    // --- Registration ---
    void SyncSystems(Hash128SortedSet& wanted, bool releaseData);
    void SyncProbeSets(Hash128SortedSet& wanted, bool releaseData);
    void AddRemoveSystems(const dynamic_array<Hash128>& added, const dynamic_array<RegisteredGISet::Entry>& removed,
                          EnlightenSceneMapping* mapping, bool skipRemoval);
    void AddRemoveProbeSets(const dynamic_array<Hash128>& added,
                            const dynamic_array<RegisteredGISet::Entry>& removed);
    bool HasSystem(const Hash128& dataHash) const;
    bool HasProbeSet(const Hash128& dataHash) const;
    // (0, 0) when the GUID is not registered.
    Hash128 GetDataHash(const Hash128& guid) const;
    const Enlighten::InputWorkspace* GetInputWorkspace(const Hash128& dataHash);
    void ResizeProbeOutput(size_t probeCount);
    // Lays the probe output out for the scene's light probes (none: empty) and takes their probe-set
    // offsets; probe sets are added afterwards by SyncProbeSets.
    void RebuildProbeLayout(const LightProbes* probes);
    // The probe output becomes the light probes' realtime coefficients when it fits them; light
    // probes that held it before give it back.
    void HandProbeOutputTo(LightProbes* probes);

    // --- Atlases ---
    // The address of the system's first texel in the atlas texture of that output; null when the
    // system or its atlas is not in the mapping.
    uint8_t* PlaceSystemInAtlas(const Hash128& guid, AtlasedSystem& system, int32_t output,
                                const EnlightenSceneMapping& mapping);
    uint32_t GetOutputRowPitch(const Hash128& guid, int32_t output, const EnlightenSceneMapping& mapping) const;
    Texture2D* GetOutputTexture(const Hash128& dataHash, int32_t index);
    // Uploads changed atlas textures and frees atlases no system uses; true when one was uploaded.
    bool UploadChangedAtlases();
    void ReleaseUnusedAtlases();
    // Hands one (irradiance, directionality, rgb) triple per atlas of the mapping to the settings.
    void PublishOutputTextures(LightmapSettings* settings, const EnlightenSceneMapping& mapping);

    // --- Debug views ---
    // Moves with the GUID, the type and the update counter the type's content follows.
    Hash128 GetDebugTextureHash(const Hash128& guid, int32_t type) const;
    // The system's GI texture of that type (the whole atlas for a chunked terrain), uploaded; null
    // when it cannot be made.
    Texture2D* CreateDebugTexture(const Hash128& guid, int32_t type);

    // --- State the frame steps share ---
    HLRTManager* GetUpdateManager() const { return m_UpdateManager; }
    // The lights' falloff table, made on the first request and kept for the manager's lifetime.
    GIFalloffTableOwner& GetFalloffTableOwner() { return m_FalloffTable; }
    RadiosityDataStore& GetDataStore() { return m_DataStore; }
    std::vector<Hash128>& GetAlbedoRefreshQueue() { return m_AlbedoRefreshQueue; }
    std::vector<Hash128>& GetAlbedoApplyQueue() { return m_AlbedoApplyQueue; }
    const std::map<Hash128, AtlasedSystem*, Hash128Order>& GetSystemsByGuid() const { return m_SystemsByGuid; }
    const std::map<Hash128, SystemAtlasTextures*, Hash128Order>& GetAtlasesByHash() const { return m_AtlasesByHash; }
    RegisteredGISet& GetRegisteredSystems() { return m_RegisteredSystems; }
    Hash128& GetEnvironmentHash() { return m_EnvironmentHash; }
    const Geo::GeoGuid& GetEnvironmentGuid() const { return m_EnvironmentGuid; }
    int32_t GetWorkerCount() const { return m_WorkerCount; }
    uint64_t GetUpdateCount() const { return m_UpdateCount; }
    bool GetRuntimeDataReadyAtLastUpdate() const { return m_RuntimeDataReady; }
    bool IsHoldingUpdates() const { return m_HoldUpdates.load(); }
    const Enlighten::UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }
    std::vector<float>& GetProbeOutput() { return m_ProbeOutput; }
    int32_t& AlbedoUpdateCounter() { return m_AlbedoUpdateCounter; }
    // Where the light and environment steps keep their state; theirs to make and free.
    void*& LightState() { return m_LightState; }
    void*& EnvironmentData() { return m_EnvironmentData; }
    int32_t GetLightmapsModeAtCreation() const { return m_LightmapsModeAtCreation; }

private:
    // Takes the probe output back from the light probes it was handed to, before it moves or goes.
    void WithdrawProbeOutput();
    void RunPostedLoadingWork();
    void SetUpdateCountersToEveryFrame();
    bool AddProbeSet(const Hash128& dataHash, ProbeSetData& data);
    void RemoveAllFromKit();
    void RegisterFromStore();
    bool NoteProbeOutputChanges();

    bool m_SynchronousMode = false;
    std::vector<Hash128> m_AlbedoRefreshQueue;
    std::vector<Hash128> m_AlbedoApplyQueue;
    int32_t m_AlbedoUpdateCounter = 0;
    int32_t m_OutputUpdateCounter = 0;
    RadiosityDataStore m_DataStore;
    int32_t m_WorkerCount = 1;
    HLRTManager* m_UpdateManager = nullptr;
    Enlighten::UpdateManagerWorkerProperties m_WorkerProperties;
    std::map<Hash128, Hash128, Hash128Order> m_DataHashByGuid;
    std::map<Hash128, AtlasedSystem*, Hash128Order> m_SystemsByGuid;
    std::map<Hash128, SystemAtlasTextures*, Hash128Order> m_AtlasesByHash;
    void* m_LightState = nullptr;
    std::map<Hash128, std::pair<Enlighten::BaseProbeSet*, int32_t>, Hash128Order> m_ProbeSetsByGuid;
    // 27 floats per probe.
    std::vector<float> m_ProbeOutput;
    // The light probes holding m_ProbeOutput (by instance ID: they may be destroyed first) and the
    // address they were given.
    int32_t m_ProbeOutputHolder = 0;
    const void* m_HandedProbeOutput = nullptr;
    // Probe sets are placed by their first probe index; a hash not listed is left out.
    std::map<Hash128, int32_t, Hash128Order> m_ProbeSetOffsets;
    RegisteredGISet m_RegisteredSystems;
    RegisteredGISet m_RegisteredProbeSets;
    Hash128 m_EnvironmentHash;
    int32_t m_EnvironmentResolution = 8;
    void* m_EnvironmentData = nullptr;
    Geo::GeoGuid m_EnvironmentGuid;
    bool m_ApplyOutputTextures = true;
    // Set and cleared by the loading thread, read by Update.
    std::atomic<bool> m_HoldUpdates{false};
    bool m_RuntimeDataReady = false;
    uint64_t m_UpdateCount = 0;
    int32_t m_ProcessorCount;
    GIFalloffTableOwner m_FalloffTable;
    int32_t m_IrradianceFormatAtCreation = 22;
    int32_t m_LightmapsModeAtCreation = 0;
    // Held by the loading thread while it fills the data store and by UpdateSystems while it reads
    // it. Update never holds it: its albedo pass takes the file lock the loading thread holds here.
    std::mutex m_DataStoreLock;
    // Held by Update throughout; HoldUpdates waits on it so that no frame still reads the store.
    std::mutex m_UpdateLock;
    // Requests the loading thread makes after its preload; the main thread runs them in Update.
    std::mutex m_PostedLock;
    bool m_PostedAlbedoRefreshAll = false;
    bool m_PostedEnvironmentInvalidation = false;
};

EnlightenRuntimeManager* GetEnlightenRuntimeManager();
// The output format of GI texture k (0 irradiance, 1 directionality, 2 rgb): (22, 4, 4) until the
// device reports no RGB9e5 sampling, then irradiance is 4.
int32_t GetGIOutputTextureFormat(int32_t kind);
void SetGIIrradianceFormatSupported(bool rgb9e5);
// Start-up: creates the manager, publishes it and installs "PostLateUpdate/EnlightenRuntimeUpdate".
void CreateEnlightenRuntimeManager();
void DestroyEnlightenRuntimeManager();
