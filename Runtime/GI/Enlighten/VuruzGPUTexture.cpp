/*
 * Makes and destroys texture wrappers in the kit's allocator, so release runs the destructor by
 * hand before freeing; creation takes over the updater even when it fails.
 */
#include "Runtime/GI/Enlighten/VuruzGPUTexture.h"
#include <new>
#include "Platform/GIKit/GeoAllocator.h"

void VuruzGPUTexture::Release()
{
    if (m_Updater != nullptr)
        m_Updater->Release();
    this->~VuruzGPUTexture();
    Geo::AlignedFree(this, "VuruzGPUTexture this");
}

VuruzGPUTexture* CreateVuruzGPUTexture(Enlighten::IGpuTextureUpdater* updater)
{
    if (updater == nullptr)
        return nullptr;
    void* memory = Geo::AlignedMalloc(sizeof(VuruzGPUTexture), 8, "VuruzGPUTexture");
    if (memory == nullptr)
    {
        updater->Release();
        return nullptr;
    }
    return new (memory) VuruzGPUTexture(updater);
}
