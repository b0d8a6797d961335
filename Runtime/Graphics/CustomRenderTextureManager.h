#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CustomRenderTexture;
class RenderTexture;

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

    int32_t GetLastUpdateFrame() const { return m_LastUpdateFrame; }
    size_t GetTextureCount() const { return m_Textures.size(); }
    const std::vector<CustomRenderTexture*>& GetInitializeRequests() const { return m_InitializeRequested; }
    const std::vector<CustomRenderTexture*>& GetUpdateRequests() const { return m_UpdateRequested; }
    // Initialisations run since the manager was made, for all textures.
    int32_t GetInitializeCount() const { return m_InitializeCount; }

private:
    void InitializeTexture(CustomRenderTexture& texture);
    void UpdateTexture(CustomRenderTexture& texture);

    std::vector<CustomRenderTexture*> m_Textures;
    std::vector<CustomRenderTexture*> m_InitializeRequested;
    std::vector<CustomRenderTexture*> m_RealtimeInitialize;
    std::vector<CustomRenderTexture*> m_RealtimeUpdate;
    std::vector<CustomRenderTexture*> m_UpdateRequested;
    int32_t m_LastUpdateFrame = -1;
    int32_t m_InitializeCount = 0;
};

// Null outside graphics initialisation and clean-up.
CustomRenderTextureManager* GetCustomRenderTextureManager();
