#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class RenderTexture;

// One light's rendered shadow data, kept for the later lighting passes of the same camera.
struct LightShadowData
{
    int32_t key;
    RenderTexture* shadowTexture;
    Matrix4x4f matrices[4];
    float values[5];
    Vector4f vectors[4];
    int32_t intValue;
};

// A camera's shadow data by light key. Clearing hands every stored texture back to the temporary
// render-texture pool.
class LightShadowCache
{
public:
    LightShadowCache() = default;
    ~LightShadowCache() { Clear(); }
    LightShadowCache(const LightShadowCache&) = delete;
    LightShadowCache& operator=(const LightShadowCache&) = delete;

    // Null when the key has nothing stored.
    const LightShadowData* Find(int32_t key) const;
    // Replaces what the key held; a replaced texture goes back to the pool unless it is the same.
    void Store(int32_t key, const LightShadowData& data);
    void Clear();
    size_t GetCount() const { return m_Entries.size(); }

private:
    std::map<int32_t, LightShadowData> m_Entries;
};

LightShadowCache* CreateLightShadowCache();
void DestroyLightShadowCache(LightShadowCache* cache);
void ClearLightShadowCache(LightShadowCache& cache);
const LightShadowData* FindLightShadowData(const LightShadowCache& cache, int32_t key);
void StoreLightShadowData(LightShadowCache& cache, int32_t key, const LightShadowData& data);

// Where cleared textures go (the render-texture layer's pool by default); tests count them.
typedef void (*ReleaseShadowTextureFunction)(RenderTexture* texture);
void SetReleaseShadowTextureFunction(ReleaseShadowTextureFunction function);
