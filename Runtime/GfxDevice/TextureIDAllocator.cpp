/*
 * Hands out texture identifiers by shifting a recycling allocator's indices up by kBase under one
 * lock, and gives the storage back at static clean-up if none is in use.
 */
#include "Runtime/GfxDevice/TextureIDAllocator.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
void ReleaseUnusedTextureIDs(void*)
{
    GetTextureIDAllocator().ReleaseStorageIfUnused();
}

StaticInitRegistration s_TextureIDCleanup(nullptr, &ReleaseUnusedTextureIDs);
} // namespace

TextureID TextureIDAllocator::Create()
{
    SimpleLock::AutoLock lock(m_Lock);
    return TextureID(m_Allocator.AllocateID() + kBase);
}

void TextureIDAllocator::Free(TextureID id)
{
    // Without this test the subtraction below would wrap: 0 - 11 gives 4294967285.
    if (id.m_ID < kBase)
        return;
    const uint32_t index = id.m_ID - kBase;
    SimpleLock::AutoLock lock(m_Lock);
    m_Allocator.FreeID(index);
}

void TextureIDAllocator::ReleaseStorageIfUnused()
{
    SimpleLock::AutoLock lock(m_Lock);
    if (m_Allocator.GetAllocatedCount() == 0)
        m_Allocator.ReleaseStorage();
}

TextureIDAllocator& GetTextureIDAllocator()
{
    static TextureIDAllocator allocator;
    return allocator;
}
