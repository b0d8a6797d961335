#pragma once
#include <atomic>
#include <mutex>
#include <vector>
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

// A declaration cache that makes plain declarations, counts them and frees them when it goes; any
// thread may ask it.
class CountingVertexDeclarationCache : public VertexDeclarationCache
{
public:
    explicit CountingVertexDeclarationCache(int32_t threadingMode) : VertexDeclarationCache(threadingMode) {}
    ~CountingVertexDeclarationCache() override;

    VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;

    // A layout of its own for every n below 65536.
    static VertexChannelsInfo Layout(int n);

    std::atomic<int> created{0};

private:
    std::mutex m_MadeMutex;
    std::vector<VertexDeclaration*> m_Made;
};
