// Texture identifiers, native texture registration and the live-buffer list of GfxDevice.
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/TextureIDAllocator.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

TextureID GfxDevice::CreateTextureID()
{
    return GetTextureIDAllocator().Create();
}

void GfxDevice::FreeTextureID(TextureID texture)
{
    GetTextureIDAllocator().Free(texture);
}

TextureID GfxDevice::CreateTrackedTextureID()
{
    const TextureID id = CreateTextureID();
    m_TrackedTextureIDs.push_back(id.m_ID);
    return id;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, int32_t)
{
    GetTextureIdMap().UpdateResource(texture, reinterpret_cast<void*>(nativeTexture));
}

void GfxDevice::UnregisterNativeTexture(TextureID texture)
{
    GetTextureIdMap().UpdateResource(texture, nullptr);
}

GfxBuffer* GfxDevice::GetFirstLiveBuffer() const
{
    return m_LiveBuffers->next != m_LiveBuffers ? m_LiveBuffers->next->owner : nullptr;
}

GfxBuffer* GfxDevice::GetNextLiveBuffer(const GfxBuffer* buffer) const
{
    const GfxBufferLink* next = buffer->GetLiveLink().next;
    return next != nullptr && next != m_LiveBuffers ? next->owner : nullptr;
}

namespace
{
void Unlink(GfxBufferLink& link)
{
    link.previous->next = link.next;
    link.next->previous = link.previous;
    link.next = nullptr;
    link.previous = nullptr;
}
} // namespace

void GfxThreadableDevice::RegisterBuffer(GfxBuffer* buffer)
{
    RegisterLiveBuffer(buffer);
}

void GfxThreadableDevice::UnregisterBuffer(GfxBuffer* buffer)
{
    UnregisterLiveBuffer(buffer);
}

void GfxDevice::RegisterLiveBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    GfxBufferLink& link = buffer->GetLiveLink();
    if (m_LiveBuffers->next == &link)
        return;
    if (link.IsLinked())
        Unlink(link);
    link.previous = m_LiveBuffers;
    link.next = m_LiveBuffers->next;
    m_LiveBuffers->next->previous = &link;
    m_LiveBuffers->next = &link;
}

void GfxDevice::UnregisterLiveBuffer(GfxBuffer* buffer)
{
    if (buffer != nullptr && buffer->GetLiveLink().IsLinked())
        Unlink(buffer->GetLiveLink());
}

void GfxDevice::InitializeLiveBuffers()
{
    m_LiveBuffers = VZ_NEW(GfxBufferLink, kMemGfxDevice)();
    m_LiveBuffers->next = m_LiveBuffers;
    m_LiveBuffers->previous = m_LiveBuffers;
}

void GfxDevice::ReleaseResourceIDs()
{
    for (uint32_t id : m_TrackedTextureIDs)
        FreeTextureID(TextureID(id));
    m_TrackedTextureIDs.clear();
    if (m_LiveBuffers == nullptr)
        return;
    // Buffers that outlive the device must not point into the freed head when they unregister.
    while (m_LiveBuffers->next != m_LiveBuffers)
        Unlink(*m_LiveBuffers->next);
    VZ_DELETE(m_LiveBuffers, kMemGfxDevice);
    m_LiveBuffers = nullptr;
}
