#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include <algorithm>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/CustomRenderTexture.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Runtime/Input/TimeManager.h"

namespace
{
CustomRenderTextureManager* s_Manager = nullptr;

void RemoveAll(std::vector<CustomRenderTexture*>& list, CustomRenderTexture* texture)
{
    list.erase(std::remove(list.begin(), list.end(), texture), list.end());
}

void SetListed(std::vector<CustomRenderTexture*>& list, CustomRenderTexture* texture, bool listed)
{
    const bool present = std::find(list.begin(), list.end(), texture) != list.end();
    if (listed && !present)
        list.push_back(texture);
    else if (!listed && present)
        RemoveAll(list, texture);
}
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

void CustomRenderTextureManager::AddTexture(CustomRenderTexture& texture)
{
    if (std::find(m_Textures.begin(), m_Textures.end(), &texture) == m_Textures.end())
        m_Textures.push_back(&texture);
    RefreshRealtimeLists(texture);
}

void CustomRenderTextureManager::RemoveTexture(CustomRenderTexture& texture)
{
    for (std::vector<CustomRenderTexture*>* list :
         {&m_Textures, &m_InitializeRequested, &m_RealtimeInitialize, &m_RealtimeUpdate, &m_UpdateRequested})
        RemoveAll(*list, &texture);
}

void CustomRenderTextureManager::AddInitializeRequest(CustomRenderTexture& texture)
{
    SetListed(m_InitializeRequested, &texture, true);
}

void CustomRenderTextureManager::AddUpdateRequest(CustomRenderTexture& texture)
{
    m_UpdateRequested.push_back(&texture);
}

void CustomRenderTextureManager::RefreshRealtimeLists(CustomRenderTexture& texture)
{
    SetListed(m_RealtimeInitialize, &texture, texture.GetInitMode() == CustomRenderTexture::kModeRealtime);
    SetListed(m_RealtimeUpdate, &texture, texture.GetUpdateMode() == CustomRenderTexture::kModeRealtime);
}

void CustomRenderTextureManager::Update(bool force)
{
    const TimeManager* time = GetTimeManagerPtr();
    UpdateFrame(time != nullptr ? time->GetRenderFrameCount() : 0, time != nullptr ? time->GetDeltaTime() : 0.0f,
                force);
}

void CustomRenderTextureManager::UpdateFrame(int32_t frame, float deltaTime, bool force)
{
    if (frame == m_LastUpdateFrame && !force)
        return;
    m_LastUpdateFrame = frame;
    for (CustomRenderTexture* texture : m_Textures)
    {
        texture->AddElapsedTime(deltaTime);
        RenderTexture::GetCreated(texture);
        if (texture->AreZonesChanged())
            texture->RebuildZones();
    }
    for (const std::vector<CustomRenderTexture*>* list : {&m_InitializeRequested, &m_RealtimeInitialize})
        for (CustomRenderTexture* texture : *list)
            InitializeTexture(*texture);
    for (const std::vector<CustomRenderTexture*>* list : {&m_UpdateRequested, &m_RealtimeUpdate})
        for (CustomRenderTexture* texture : *list)
            UpdateTexture(*texture);
    m_InitializeRequested.clear();
    m_UpdateRequested.clear();
}

void CustomRenderTextureManager::InitializeTexture(CustomRenderTexture& texture)
{
    RenderTexture* previous = RenderTexture::GetActive();
    const RenderTextureDesc& desc = texture.GetDesc();
    const int32_t count = desc.dimension == kTexDim2D ? 1 : (desc.dimension == kTexDimCube ? 6 : desc.volumeDepth);
    for (int32_t i = 0; i < count; ++i)
    {
        const bool cube = desc.dimension == kTexDimCube;
        RenderTexture::SetActive(&texture, 0, cube ? i : -1, desc.dimension == kTexDim3D ? i : 0);
        // Drawing an initialisation material or texture needs the blit of the material layer.
        if (!texture.InitializesFromMaterialOrTexture())
            GetGfxDevice().Clear(kGfxClearColor, texture.GetInitializationColor(), 1.0f, 0);
    }
    ++m_InitializeCount;
    RenderTexture::SetActive(previous);
}

void CustomRenderTextureManager::UpdateTexture(CustomRenderTexture& texture)
{
    if (!texture.TakeUpdateTime())
        return;
    RenderTexture* previous = RenderTexture::GetActive();
    const bool cube = texture.GetDesc().dimension == kTexDimCube;
    for (int32_t target : texture.GetUpdateTargets())
        RenderTexture::SetActive(&texture, 0, cube ? target : -1, cube ? 0 : target);
    texture.CountUpdate();
    RenderTexture::SetActive(previous);
}

void CustomRenderTextureManager::InitializeAll()
{
    for (CustomRenderTexture* texture : m_Textures)
    {
        texture->RequestInitialize();
        texture->RequestUpdate(1);
    }
}

CustomRenderTextureManager* GetCustomRenderTextureManager()
{
    return s_Manager;
}
