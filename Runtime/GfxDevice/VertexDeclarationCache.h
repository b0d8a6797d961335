#pragma once
#include <map>
#include "Runtime/GfxDevice/GfxDoubleCache.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"

class VertexDeclaration;

// A back end's declarations by layout, made on demand. With a render thread or graphics jobs
// (threading modes 2 to 5) it is read from several threads and uses the lock-free double cache;
// otherwise a plain map. The choice is fixed at construction.
class VertexDeclarationCache
{
public:
    explicit VertexDeclarationCache(int32_t threadingMode);
    virtual ~VertexDeclarationCache();
    VertexDeclarationCache(const VertexDeclarationCache&) = delete;
    VertexDeclarationCache& operator=(const VertexDeclarationCache&) = delete;

    virtual VertexDeclaration* CreateVertexDeclaration(const VertexChannelsInfo& layout) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

    VertexDeclaration* GetVertexDeclaration(const VertexChannelsInfo& layout);
    // Forgets every declaration without destroying it (a back end that owns them destroys them first).
    void Clear();

    bool UsesConcurrentCache() const { return m_UseConcurrentCache; }
    const GfxDoubleCache<VertexChannelsInfo, VertexDeclaration>& GetConcurrentCache() const
    {
        return m_ConcurrentCache;
    }

private:
    // Ordered by the seven 64-bit words as unsigned numbers, the last word first.
    struct LayoutLess
    {
        bool operator()(const VertexChannelsInfo& a, const VertexChannelsInfo& b) const;
    };

    std::map<VertexChannelsInfo, VertexDeclaration*, LayoutLess> m_Map;
    bool m_UseConcurrentCache;
    GfxDoubleCache<VertexChannelsInfo, VertexDeclaration> m_ConcurrentCache;
};
