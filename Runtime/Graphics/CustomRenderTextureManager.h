#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CustomRenderTexture;
class Material;
class RenderTexture;
struct DeviceDepthState;

// Runs the per-frame initialisation and updates of custom render textures. No custom render texture
// class is registered in this player, so the lists stay empty; the step still runs once per frame.
class CustomRenderTextureManager
{
public:
    static void Create();
    static void Destroy();

    // Once per frame unless forced.
    void Update(bool force);
    // The frame's work with the frame number and the time since the last frame given.
    void UpdateFrame(int32_t frame, float deltaTime, bool force);
    void InitializeAll();

    void AddTexture(CustomRenderTexture& texture);
    void RemoveTexture(CustomRenderTexture& texture);
    void AddInitializeRequest(CustomRenderTexture& texture);
    void AddUpdateRequest(CustomRenderTexture& texture);
    // The texture's realtime initialisation and update modes put it on or take it off those lists.
    void RefreshRealtimeLists(CustomRenderTexture& texture);
    // Its materials' hashes and the textures they read are looked at again in the next frame.
    void AddMaterialRefresh(CustomRenderTexture& texture);
    // Stores the materials' hashes and rebuilds the "reads" and "read by" sets.
    void RefreshDependencies(CustomRenderTexture& texture);
    // Textures that read no other custom render texture first, then each after all it reads.
    void SortByDependencies(std::vector<CustomRenderTexture*>& textures) const;
    CustomRenderTexture* FindTexture(int32_t instanceID) const;

    // Made in the first frame.
    Material* GetBlitMaterial() const { return m_BlitMaterial; }
    DeviceDepthState* GetDepthState() const { return m_DepthState; }

    int32_t GetLastUpdateFrame() const { return m_LastUpdateFrame; }
    size_t GetTextureCount() const { return m_Textures.size(); }
    const std::vector<CustomRenderTexture*>& GetInitializeRequests() const { return m_InitializeRequested; }
    const std::vector<CustomRenderTexture*>& GetUpdateRequests() const { return m_UpdateRequested; }
    const std::vector<CustomRenderTexture*>& GetRealtimeUpdates() const { return m_RealtimeUpdate; }
    // Initialisations run since the manager was made, for all textures.
    int32_t GetInitializeCount() const { return m_InitializeCount; }

private:
    void MakeDrawResources();
    void RefreshChangedMaterials();
    void InitializeTexture(CustomRenderTexture& texture);
    void InitializeTarget(CustomRenderTexture& texture, RenderTexture& target, int32_t index);
    void UpdateTexture(CustomRenderTexture& texture);
    int32_t DependencyDepth(const CustomRenderTexture& texture, std::vector<int32_t>& visiting) const;

    std::vector<CustomRenderTexture*> m_Textures;
    std::vector<CustomRenderTexture*> m_InitializeRequested;
    std::vector<CustomRenderTexture*> m_RealtimeInitialize;
    std::vector<CustomRenderTexture*> m_RealtimeUpdate;
    std::vector<CustomRenderTexture*> m_UpdateRequested;
    bool m_RealtimeUpdateNeedsSort = false;
    // Two lists so that a refresh may queue further refreshes while one is being emptied.
    std::vector<CustomRenderTexture*> m_MaterialRefresh[2];
    int32_t m_MaterialRefreshIndex = 0;
    Material* m_BlitMaterial = nullptr;
    DeviceDepthState* m_DepthState = nullptr;
    int32_t m_LastUpdateFrame = -1;
    int32_t m_InitializeCount = 0;
};

// Null outside graphics initialisation and clean-up.
CustomRenderTextureManager* GetCustomRenderTextureManager();
