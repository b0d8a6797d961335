/*
 * Keeps a mutex-guarded list of the Metal vertex declarations made here, so that each is freed
 * once, singly or all together. The lock covers the list alone; allocation and deletion run
 * outside it.
 */
#include "Runtime/GfxDevice/metal/VertexDeclarationCacheMetal.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/metal/VertexDeclarationMetal.h"

#include <algorithm>

VertexDeclarationCacheMetal::~VertexDeclarationCacheMetal()
{
    // Must run here: the list and mutex are gone by the time the base destructor runs.
    DestroyAll();
}

VertexDeclaration* VertexDeclarationCacheMetal::CreateVertexDeclaration(const VertexChannelsInfo& layout)
{
    VertexDeclaration* declaration = VZ_NEW(VertexDeclarationMetal, kMemGfxDevice)(layout);
    Mutex::AutoLock lock(m_Mutex);
    m_Created.push_back(declaration);
    return declaration;
}

void VertexDeclarationCacheMetal::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    if (declaration == nullptr)
        return;
    {
        Mutex::AutoLock lock(m_Mutex);
        // Unlisted before the delete, so that DestroyAll can't free it again.
        m_Created.erase(std::remove(m_Created.begin(), m_Created.end(), declaration), m_Created.end());
    }
    VZ_DELETE(declaration, kMemGfxDevice);
}

void VertexDeclarationCacheMetal::DestroyAll()
{
    // Goes first, so the base cache holds no pointer to a declaration freed below.
    Clear();
    std::vector<VertexDeclaration*> created;
    {
        Mutex::AutoLock lock(m_Mutex);
        created.swap(m_Created);
    }
    for (VertexDeclaration* declaration : created)
        VZ_DELETE(declaration, kMemGfxDevice);
}
