#include "Runtime/GfxDevice/TextureIDAllocator.h"

TextureID TextureIDAllocator::Create()
{
    SimpleLock::AutoLock lock(m_Lock);
    return TextureID(m_Allocator.AllocateID() + kBase);
}

void TextureIDAllocator::Free(TextureID id)
{
    if (id.m_ID < kBase)
        return;
    const uint32_t index = id.m_ID - kBase;
    SimpleLock::AutoLock lock(m_Lock);
    m_Allocator.FreeID(index);
}

TextureIDAllocator& GetTextureIDAllocator()
{
    static TextureIDAllocator allocator;
    return allocator;
}
