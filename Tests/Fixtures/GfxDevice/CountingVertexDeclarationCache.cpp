/*
 * Builds a plain declaration for each request, counted in an atomic and listed under a mutex, and
 * derives distinct test layouts from an integer.
 */
#include "Tests/Fixtures/GfxDevice/CountingVertexDeclarationCache.h"
#include <cstring>
#include "Runtime/GfxDevice/VertexDeclaration.h"

CountingVertexDeclarationCache::~CountingVertexDeclarationCache()
{
    for (VertexDeclaration* declaration : m_Made)
        delete declaration;
}

VertexDeclaration* CountingVertexDeclarationCache::CreateVertexDeclaration(const VertexChannelsInfo& layout)
{
    created.fetch_add(1);
    VertexDeclaration* declaration = new VertexDeclaration(layout);
    // Taken after the allocation, so the lock covers just the list; the count is atomic and needs
    // none.
    std::lock_guard<std::mutex> lock(m_MadeMutex);
    m_Made.push_back(declaration);
    return declaration;
}

void CountingVertexDeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    delete declaration;
}

VertexChannelsInfo CountingVertexDeclarationCache::Layout(int n)
{
    VertexChannelsInfo layout;
    std::memset(&layout, 0, sizeof(layout));
    layout.channels[0] = ChannelInfo{0, 0, 0, 3};
    // The low byte of n goes here and the next one into channel 13: 300 gives 44 and 1.
    layout.channels[1] = ChannelInfo{1, static_cast<uint8_t>(n & 0xFF), 0, 4};
    layout.channels[13] = ChannelInfo{0, static_cast<uint8_t>(n >> 8), 1, 2};
    return layout;
}
