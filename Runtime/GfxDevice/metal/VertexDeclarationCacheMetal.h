#pragma once
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Threads/Mutex.h"

#include <vector>

// The Metal device's declarations: equal layouts share one declaration for the device's lifetime.
class VertexDeclarationCacheMetal : public VertexDeclarationCache
{
public:
    explicit VertexDeclarationCacheMetal(int32_t threadingMode) : VertexDeclarationCache(threadingMode) {}
    ~VertexDeclarationCacheMetal() override;

    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
    // Forgets and destroys every declaration made so far.
    void DestroyAll();

private:
    // The base cache only forgets; the declarations it made are freed from this list.
    Mutex m_Mutex;
    std::vector<VertexDeclaration*> m_Created;
};
