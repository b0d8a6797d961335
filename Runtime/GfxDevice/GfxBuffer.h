#pragma once
#include <cstdint>

// What a buffer is created for.
struct GfxBufferDesc
{
    uint32_t size = 0;
    uint32_t stride = 0;
    uint32_t target = 0;
    uint32_t usage = 0;
};

// A device buffer. Back ends derive their own buffer objects from it; the base keeps the
// description it was created with, which the base bodies of the device read.
class GfxBuffer
{
public:
    explicit GfxBuffer(const GfxBufferDesc& desc) : m_Desc(desc) {}
    virtual ~GfxBuffer() {}
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    const GfxBufferDesc& GetDesc() const { return m_Desc; }

protected:
    GfxBufferDesc m_Desc;
};
