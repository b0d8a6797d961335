#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Graphics/TextureStreaming/TextureStreamingTypes.h"
#include "Runtime/Jobs/JobFence.h"

class Material;
class Renderer;
class Texture2D;
class TextureStreamingData;
class TextureStreamingResults;
struct QualitySetting;

// Keeps only the mip levels of 2D textures that the cameras need on the device, within a memory
// budget. Renderers register their bounds and, per streaming texture they use, a texel-density
// factor; each frame one batch of renderers is refreshed, a job picks every texture's level and the
// next frame uploads the textures whose level changed. Main thread only, apart from that job.
class TextureStreamingManager
{
public:
    TextureStreamingManager();
    ~TextureStreamingManager();
    TextureStreamingManager(const TextureStreamingManager&) = delete;
    TextureStreamingManager& operator=(const TextureStreamingManager&) = delete;

    void AddTexture(Texture2D& texture);
    // False when the texture was not registered.
    bool RemoveTexture(Texture2D& texture);
    void AddRenderer(Renderer& renderer);
    bool RemoveRenderer(Renderer& renderer);
    // A texture of a renderer's own material changed: that renderer's texture list is rebuilt in its
    // next batch.
    void OnMaterialChanged(Material& material);

    // The quality level's switches, budget (megabytes) and renderers per frame, and the rest of its
    // streaming settings.
    void ApplyQualitySettings(const QualitySetting& level);
    void SetStreamingActive(bool active);
    void SetMemoryBudget(float megabytes);
    void SetRenderersPerFrame(int32_t count);
    void SetMaxLevelReduction(int32_t levels) { m_MaxLevelReduction = levels; }
    void SetMaxFileIORequests(int32_t requests) { m_MaxFileIORequests = requests; }
    void SetAddAllCameras(bool add) { m_LevelAddsAllCameras = add; }

    bool IsStreamingActive() const;
    // Top mips a streaming texture leaves out when it is first loaded.
    int32_t GetStreamingMipSkip() const;
    // The resident level of a registered streaming texture; 0 for any other.
    int32_t GetLoadedMipLevel(const Texture2D& texture) const;

    // The frame step: finishes the previous job, issues its loads, refreshes one renderer batch and
    // starts the next job.
    void Update();
    // Cameras for this frame only, besides the render manager's.
    void AddCamera(const StreamingCamera& camera) { m_ExtraCameras.push_back(camera); }

    bool IsInitialized() const { return m_Initialized; }
    uint64_t GetMemoryBudget() const { return m_MemoryBudget; }
    int32_t GetRenderersPerFrame() const { return m_RenderersPerFrame; }
    int32_t GetPendingLoads() const { return m_PendingLoads; }
    int32_t GetStreamingTextureCount() const { return m_StreamingTextureCount; }
    uint64_t GetNonStreamingMemory() const { return m_NonStreamingMemory; }
    uint64_t GetTotalMemory() const { return m_TotalMemory; }
    uint64_t GetDesiredMemory() const { return m_DesiredMemory; }
    uint64_t GetTargetMemory() const { return m_TargetMemory; }
    int32_t GetLoadCount() const { return m_LoadCount; }
    const TextureStreamingData& GetData() const { return *m_Data; }
    const TextureStreamingResults& GetResults() const { return *m_Results; }

private:
    TextureStreamingData& UnshareData();
    TextureStreamingResults& UnshareResults();
    bool IsStreamingTexture(const Texture2D& texture) const;
    int32_t GetLimitLevel() const;
    int32_t GetMaxLevel() const;
    void UpdateRendererState(Renderer& renderer, bool force);
    void RebuildRendererTextures(Renderer& renderer, int32_t index);
    void UpdateRendererBatch();
    void FinishPendingLoads();
    void IssueLoadRequests();
    void LoadAll();
    void RecomputeTotals();
    void ResetStatistics();
    bool PrepareJob();
    // Collects every texture once, then every renderer in the scene; without streaming, forgets the
    // results.
    void CheckActivation();
    void SwitchOff();

    std::vector<StreamingCamera> m_ExtraCameras;
    uint64_t m_MemoryBudget;
    TextureStreamingData* m_Data;
    TextureStreamingResults* m_Results;
    std::vector<Texture2D*> m_NonStreamingTextures;
    // What each added to the non-streaming memory, taken away again on removal.
    std::vector<uint64_t> m_NonStreamingSizes;
    uint64_t m_NonStreamingMemory;
    uint64_t m_CurrentMemory;
    uint64_t m_DesiredMemory;
    uint64_t m_TargetMemory;
    uint64_t m_TotalMemory;
    int32_t m_LoadCount;
    bool m_Dirty;
    int32_t m_StreamingTextureCount;
    std::vector<Texture2D*> m_StreamingTextures;
    std::vector<Renderer*> m_Renderers;
    TextureStreamingJobData m_JobData;
    int32_t m_BatchCounter;
    JobFence m_JobFence;
    int32_t m_PendingLoads;
    bool m_LoadAllPending;
    bool m_Active;
    bool m_ForcedOff;
    bool m_AddAllCameras;
    bool m_DiscardUnused;
    bool m_Initialized;
    int32_t m_RenderersPerFrame;
    int32_t m_MaxLevelReduction;
    int32_t m_MaxFileIORequests;
    bool m_LevelAddsAllCameras;
};

// The process-wide manager; null before InstallTextureStreaming and after RemoveTextureStreaming.
TextureStreamingManager* GetTextureStreamingManager();
// Creates the manager and connects it to the textures, renderers, materials, quality settings and
// the frame loop.
void InstallTextureStreaming();
void RemoveTextureStreaming();
