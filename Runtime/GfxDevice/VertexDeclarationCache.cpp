/*
 * Finds the declaration for a layout and has the back end create it on the first request, in
 * whichever of the two caches the constructor chose.
 */
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include <cstring>

bool VertexDeclarationCache::LayoutLess::operator()(const VertexChannelsInfo& a, const VertexChannelsInfo& b) const
{
    // The 56-byte key is exactly seven words; copying them avoids reading byte-aligned data as
    // 64-bit values.
    uint64_t wordsA[7], wordsB[7];
    std::memcpy(wordsA, &a, sizeof(wordsA));
    std::memcpy(wordsB, &b, sizeof(wordsB));
    for (int i = 6; i >= 0; --i)
        if (wordsA[i] != wordsB[i])
            return wordsA[i] < wordsB[i];
    return false;
}

VertexDeclarationCache::VertexDeclarationCache(int32_t threadingMode)
    : m_UseConcurrentCache(threadingMode >= 2 && threadingMode <= 5)
{
}

VertexDeclarationCache::~VertexDeclarationCache() {}

VertexDeclaration* VertexDeclarationCache::GetVertexDeclaration(const VertexChannelsInfo& layout)
{
    if (m_UseConcurrentCache)
        return m_ConcurrentCache.Get(
            layout, [this](const VertexChannelsInfo& key) { return CreateVertexDeclaration(key); });

    auto it = m_Map.find(layout);
    if (it != m_Map.end())
        return it->second;
    // The answer is stored even if it is null, so creation is not tried again for that layout
    // until Clear.
    VertexDeclaration* declaration = CreateVertexDeclaration(layout);
    m_Map.emplace(layout, declaration);
    return declaration;
}

void VertexDeclarationCache::Clear()
{
    if (m_UseConcurrentCache)
        m_ConcurrentCache.Clear();
    m_Map.clear();
}
