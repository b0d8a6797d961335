#include "Runtime/GI/Enlighten/GIEnvironment.h"
#include <cstring>
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GI/Enlighten/GIChangeHashes.h"
#include "Runtime/GI/Enlighten/GISkybox.h"

namespace
{
bool RenderSceneSky(int32_t faceSize, float* out)
{
    return ProcessSkybox(faceSize, out);
}
} // namespace

GIEnvironment::GIEnvironment(int32_t resolution, SkyRenderer renderer)
    : m_Resolution(resolution)
    , m_Renderer(renderer != nullptr ? renderer : &RenderSceneSky)
{
}

GIEnvironment::~GIEnvironment()
{
    FreeBuffer();
}

void GIEnvironment::FreeBuffer()
{
    if (m_Data != nullptr)
        VZ_FREE(kMemGI, m_Data);
    m_Data = nullptr;
    m_DataSize = 0;
}

bool GIEnvironment::EnsureBuffer()
{
    if (m_Data != nullptr && m_DataSize == GetByteCount())
        return true;
    FreeBuffer();
    m_Data = static_cast<float*>(MallocWithLabelAndOptions(GetByteCount(), 16, kMemGI,
                                                           kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (m_Data != nullptr)
        m_DataSize = GetByteCount();
    return m_Data != nullptr;
}

bool GIEnvironment::Update(const Hash128& current, Enlighten::UpdateManager* manager)
{
    if (current == m_Hash)
        return false;
    const bool sky = current != Hash128() && EnsureBuffer() && m_Renderer(m_Resolution, m_Data);
    if (manager != nullptr)
    {
        if (sky)
            manager->SetEnvironment(m_Data, GetFloatCount() / 4);
        else
            manager->RemoveEnvironment();
    }
    m_Hash = current;
    return true;
}

bool GIEnvironment::SetData(const float* data, size_t count, const Hash128& current,
                            Enlighten::UpdateManager* manager, bool& sent)
{
    sent = false;
    if (count == 0)
    {
        m_Hash = Hash128();
        return true;
    }
    if (count != GetFloatCount() || !EnsureBuffer())
        return false;
    std::memcpy(m_Data, data, GetByteCount());
    if (manager != nullptr)
        manager->SetEnvironment(m_Data, GetFloatCount() / 4);
    m_Hash = current;
    sent = true;
    return true;
}

Hash128 GetCurrentEnvironmentHash()
{
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const RenderSettings* render = GetRenderSettingsPtr();
    if (lightmaps == nullptr || render == nullptr)
        return Hash128();
    const GISettings& gi = lightmaps->GetGISettings();
    const bool active =
        IsRealtimeGIEnabled(gi) && (gi.m_EnvironmentLightingMode == 0 || !gi.m_EnableBakedLightmaps);
    if (!active)
        return Hash128();
    return ComputeEnvironmentHash(*render, GetGISkyboxMaterial(*render), gi.m_AlbedoBoost);
}
