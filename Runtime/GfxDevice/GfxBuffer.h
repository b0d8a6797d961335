#pragma once
#include <cstdint>

// Bits of GfxBufferDesc::target; every device reads these.
enum : uint32_t
{
    kGfxBufferTargetVertex = 1,
    kGfxBufferTargetIndex = 2,
};

// What a buffer is created for.
struct GfxBufferDesc
{
    uint32_t size = 0;
    uint32_t stride = 0;
    uint32_t target = 0;
    uint32_t usage = 0;
    // The id compute kernels name the buffer by (GfxDevice::CreateBufferID); 0 for none.
    uint32_t bufferID = 0;
};

class GfxBuffer;

// A node of a device's circular list of live buffers; unlinked nodes have both pointers null.
struct GfxBufferLink
{
    GfxBufferLink* next = nullptr;
    GfxBufferLink* previous = nullptr;
    // The buffer of the node; null for a list head.
    GfxBuffer* owner = nullptr;

    bool IsLinked() const { return next != nullptr; }
};

// A device buffer. Back ends derive their own buffer objects from it; the base keeps the
// description it was created with, which the base bodies of the device read.
class GfxBuffer
{
public:
    explicit GfxBuffer(const GfxBufferDesc& desc) : m_Desc(desc) { m_LiveLink.owner = this; }
    virtual ~GfxBuffer() {}
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    const GfxBufferDesc& GetDesc() const { return m_Desc; }

    // The device's live-buffer list (GfxThreadableDevice::RegisterBuffer).
    GfxBufferLink& GetLiveLink() { return m_LiveLink; }
    const GfxBufferLink& GetLiveLink() const { return m_LiveLink; }

protected:
    GfxBufferDesc m_Desc;

private:
    GfxBufferLink m_LiveLink;
};
