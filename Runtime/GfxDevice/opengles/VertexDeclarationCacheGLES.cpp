/*
 * Makes and destroys vertex declarations, recording each new one in m_Made so that DestroyAll,
 * also run by the destructor, can free those not destroyed singly.
 */
#include "Runtime/GfxDevice/opengles/VertexDeclarationCacheGLES.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"

VertexDeclarationCacheGLES::~VertexDeclarationCacheGLES()
{
    DestroyAll();
}

VertexDeclaration* VertexDeclarationCacheGLES::CreateVertexDeclaration(const VertexChannelsInfo& layout)
{
    VertexDeclarationGLES* declaration = VZ_NEW_ALIGNED(VertexDeclarationGLES, kMemGfxDevice, 8)(layout);
    declaration->serial = ++m_LastSerial;
    m_Made.push_back(declaration);
    return declaration;
}

void VertexDeclarationCacheGLES::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    if (declaration == nullptr)
        return;
    // Taken off the list before deletion, otherwise DestroyAll would delete it a second time.
    m_Made.erase(std::remove(m_Made.begin(), m_Made.end(), declaration), m_Made.end());
    VZ_DELETE(declaration, kMemGfxDevice);
}

void VertexDeclarationCacheGLES::DestroyAll()
{
    // The base cache is emptied first so it holds no pointers to deleted declarations.
    Clear();
    std::vector<VertexDeclaration*> made;
    made.swap(m_Made);
    for (VertexDeclaration* declaration : made)
        VZ_DELETE(declaration, kMemGfxDevice);
}
