#pragma once
#include <vector>
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

class VertexDeclarationGLES;

// The device's declarations: one per distinct layout, alive until the cache is cleared or destroyed.
class VertexDeclarationCacheGLES : public VertexDeclarationCache
{
public:
    // The device is only driven from the thread that owns its GL context.
    VertexDeclarationCacheGLES() : VertexDeclarationCache(0) {}
    ~VertexDeclarationCacheGLES() override;

    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
    // Destroys every declaration made so far and empties the cache.
    void DestroyAll();

private:
    // The base cache forgets declarations without destroying them, so the ones made are kept here.
    std::vector<VertexDeclaration*> m_Made;
    uint32_t m_LastSerial = 0;
};
