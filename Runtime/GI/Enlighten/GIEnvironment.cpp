/*
 * Keeps the kit's copy of the sky in step with a hash of its source. A caller gets the hash from
 * GetCurrentEnvironmentHash and hands it to Update, which redraws and sends only when it differs
 * from the one the target holds; SetData sends the caller's own texels under the same hash. Both
 * fill one buffer, reused while its size stays the same, and write the hash back last.
 */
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

void* AllocateGIBuffer(size_t bytes)
{
    return MallocWithLabelAndOptions(bytes, 16, kMemGI, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}
} // namespace

GIEnvironment::GIEnvironment(SkyRenderer renderer, BufferAllocator allocate)
    : m_Renderer(renderer != nullptr ? renderer : &RenderSceneSky)
    , m_Allocate(allocate != nullptr ? allocate : &AllocateGIBuffer)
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

bool GIEnvironment::EnsureBuffer(int32_t resolution)
{
    // Six faces of four floats per texel: resolution 16 gives 24 * 16 * 16 = 6144 floats, or 24576
    // bytes.
    const size_t bytes = GetFloatCount(resolution) * sizeof(float);
    if (m_Data != nullptr && m_DataSize == bytes)
        return true;
    FreeBuffer();
    m_Data = static_cast<float*>(m_Allocate(bytes));
    // After a failed allocation the pointer is null and the size stays 0, so the next call tries
    // again.
    if (m_Data != nullptr)
        m_DataSize = bytes;
    return m_Data != nullptr;
}

void GIEnvironment::Send(const GIEnvironmentTarget& target)
{
    // The kit copies the texels into the command, so the buffer may be refilled at once.
    target.manager->UpdateEnvironment(target.guid, target.resolution, m_Data);
    target.manager->RequestFullUpdate();
}

bool GIEnvironment::Update(const GIEnvironmentTarget& target, const Hash128& current)
{
    if (current == *target.sentHash)
        return false;
    // Never draw into a buffer that could not be had.
    const bool sky = current != Hash128() && EnsureBuffer(target.resolution) && m_Renderer(target.resolution, m_Data);
    if (target.manager != nullptr)
    {
        if (sky)
            Send(target);
        else
        {
            // A sky that failed to draw ends here too, and its hash is still recorded below, so it
            // is not tried again until the hashes differ.
            target.manager->RemoveEnvironment(target.guid);
            target.manager->RequestFullUpdate();
        }
    }
    *target.sentHash = current;
    return true;
}

bool GIEnvironment::SetData(const GIEnvironmentTarget& target, const Hash128& current, const float* data,
                            size_t count)
{
    if (count == 0)
    {
        *target.sentHash = Hash128();
        // With (0, 0) recorded, the next Update that brings a real sky hash sees a difference and
        // draws the sky again.
        return true;
    }
    if (count != GetFloatCount(target.resolution) || !EnsureBuffer(target.resolution))
        return false;
    std::memcpy(m_Data, data, count * sizeof(float));
    if (target.manager != nullptr)
        Send(target);
    *target.sentHash = current;
    return true;
}

Hash128 GetCurrentEnvironmentHash()
{
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    const RenderSettings* render = GetRenderSettingsPtr();
    if (lightmaps == nullptr || render == nullptr)
        return Hash128();
    const GISettings& gi = lightmaps->GetGISettings();
    // In lighting mode 0 the sky counts whenever realtime GI is on; in another mode only while
    // baked lightmaps are off.
    const bool active =
        IsRealtimeGIEnabled(gi) && (gi.m_EnvironmentLightingMode == 0 || !gi.m_EnableBakedLightmaps);
    if (!active)
        return Hash128();
    return ComputeEnvironmentHash(*render, GetGISkyboxMaterial(*render), gi.m_AlbedoBoost);
}
