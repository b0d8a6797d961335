#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Threads/SimpleLock.h"
#include "Runtime/Utilities/RecyclingIDAllocator.h"

// Texture identifiers, allocated by the engine rather than the back end. Identifiers below the
// base are never handed out (0 names no texture). A freed identifier comes back only after
// kReuseDelay others were freed, so commands still queued for the old texture never meet a new one.
// Any thread may create and free identifiers.
class TextureIDAllocator
{
public:
    enum
    {
        kBase = 11,
        kReuseDelay = 1024,
    };

    TextureIDAllocator() : m_Allocator(kReuseDelay) {}
    TextureIDAllocator(const TextureIDAllocator&) = delete;
    TextureIDAllocator& operator=(const TextureIDAllocator&) = delete;

    TextureID Create();
    // 0 and identifiers below the base are ignored; the allocator reports one that is not handed out.
    void Free(TextureID id);
    // With no identifier handed out, frees the allocator's storage; identifiers start again from the base.
    void ReleaseStorageIfUnused();

private:
    SimpleLock m_Lock;
    RecyclingIDAllocator m_Allocator;
};

// The process-wide allocator behind GfxDevice::CreateTextureID and FreeTextureID. It outlives the memory
// manager, so the engine's static clean-up releases its storage once no texture holds an identifier.
TextureIDAllocator& GetTextureIDAllocator();
