#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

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
    void InitializeAll();

    int32_t GetLastUpdateFrame() const { return m_LastUpdateFrame; }
    size_t GetTextureCount() const { return m_Textures.size(); }

private:
    std::vector<RenderTexture*> m_Textures;
    std::vector<RenderTexture*> m_InitializeRequested;
    std::vector<RenderTexture*> m_UpdateRequested;
    int32_t m_LastUpdateFrame = -1;
};

// Null outside graphics initialisation and clean-up.
CustomRenderTextureManager* GetCustomRenderTextureManager();
