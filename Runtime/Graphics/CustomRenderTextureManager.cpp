#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
CustomRenderTextureManager* s_Manager = nullptr;
} // namespace

void CustomRenderTextureManager::Create()
{
    if (s_Manager == nullptr)
        s_Manager = new CustomRenderTextureManager();
}

void CustomRenderTextureManager::Destroy()
{
    delete s_Manager;
    s_Manager = nullptr;
}

void CustomRenderTextureManager::Update(bool force)
{
    const TimeManager* time = GetTimeManagerPtr();
    const int32_t frame = time != nullptr ? time->GetRenderFrameCount() : 0;
    if (frame == m_LastUpdateFrame && !force)
        return;
    m_LastUpdateFrame = frame;
    // Initialisation and updates walk these lists; without a custom render texture class they
    // never fill, and the frame's work ends with emptying them.
    m_InitializeRequested.clear();
    m_UpdateRequested.clear();
}

void CustomRenderTextureManager::InitializeAll()
{
    for (RenderTexture* texture : m_Textures)
    {
        m_InitializeRequested.push_back(texture);
        m_UpdateRequested.push_back(texture);
    }
}

CustomRenderTextureManager* GetCustomRenderTextureManager()
{
    return s_Manager;
}
