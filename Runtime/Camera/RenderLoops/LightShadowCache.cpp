/*
 * Keeps shadow data by light key and owns the stored textures until they are replaced or cleared,
 * when they go to a replaceable release function. The free functions at the end forward to the
 * class.
 */
#include "Runtime/Camera/RenderLoops/LightShadowCache.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/RenderBufferManager.h"

namespace
{
void ReleaseToPool(RenderTexture* texture)
{
    GetRenderBufferManager().ReleaseTempBuffer(texture);
}

// Read at release time, so a newly installed function also receives textures stored before it.
ReleaseShadowTextureFunction s_Release = &ReleaseToPool;

void ReleaseTexture(RenderTexture* texture)
{
    if (texture != nullptr && s_Release != nullptr)
        s_Release(texture);
}
} // namespace

void SetReleaseShadowTextureFunction(ReleaseShadowTextureFunction function)
{
    // Null restores the pool release, so s_Release is never null.
    s_Release = function != nullptr ? function : &ReleaseToPool;
}

const LightShadowData* LightShadowCache::Find(int32_t key) const
{
    const std::map<int32_t, LightShadowData>::const_iterator found = m_Entries.find(key);
    // Points into the map: other keys' stores leave it valid, a store to the same key changes the
    // data behind it, and Clear ends its life.
    return found != m_Entries.end() ? &found->second : nullptr;
}

void LightShadowCache::Store(int32_t key, const LightShadowData& data)
{
    std::map<int32_t, LightShadowData>::iterator found = m_Entries.find(key);
    if (found != m_Entries.end())
    {
        // Storing the same texture again must not release it, as the entry goes on using it.
        if (found->second.shadowTexture != data.shadowTexture)
            ReleaseTexture(found->second.shadowTexture);
        found->second = data;
    }
    else
        found = m_Entries.emplace(key, data).first;
    // The map key wins over whatever key the caller left in data.
    found->second.key = key;
}

void LightShadowCache::Clear()
{
    // Textures are released first, because the entries hold the pointers needed to do so.
    for (std::pair<const int32_t, LightShadowData>& entry : m_Entries)
        ReleaseTexture(entry.second.shadowTexture);
    m_Entries.clear();
}

LightShadowCache* CreateLightShadowCache()
{
    return VZ_NEW(LightShadowCache, kMemRenderer)();
}

void DestroyLightShadowCache(LightShadowCache* cache)
{
    if (cache != nullptr)
        VZ_DELETE(cache, kMemRenderer);
}

void ClearLightShadowCache(LightShadowCache& cache)
{
    cache.Clear();
}

const LightShadowData* FindLightShadowData(const LightShadowCache& cache, int32_t key)
{
    return cache.Find(key);
}

void StoreLightShadowData(LightShadowCache& cache, int32_t key, const LightShadowData& data)
{
    cache.Store(key, data);
}
