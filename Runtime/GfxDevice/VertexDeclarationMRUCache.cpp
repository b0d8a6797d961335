/*
 * Empties the cache; the kEmpty order bytes are what make Get see every entry as free.
 */
#include "Runtime/GfxDevice/VertexDeclarationMRUCache.h"
#include <cstring>

void VertexDeclarationMRUCache::Clear()
{
    std::memset(m_Declarations, 0, sizeof(m_Declarations));
    std::memset(m_Keys, 0, sizeof(m_Keys));
    std::memset(m_Order, kEmpty, sizeof(m_Order));
}
