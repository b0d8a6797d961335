/*
 * Creates zero-filled pixel buffers and moves their pixels from the buffer's own vector into
 * memory shared with a texture.
 */
#include "Platform/PixelBuffers/PixelBuffer.h"
#include <cstring>
#include <new>

PixelBuffer::PixelBuffer(uint32_t width, uint32_t height, const Attributes& attributes)
    : m_Width(width), m_Height(height), m_Attributes(attributes), m_Pixels(size_t(width) * height * 4, 0)
{
}

int32_t PixelBuffer::Create(uint32_t width, uint32_t height, uint32_t pixelFormat, const Attributes& attributes,
                            PixelBuffer** out)
{
    *out = nullptr;
    if (pixelFormat != kPixelFormat32BGRA)
        return kCVReturnInvalidPixelFormat;
    if (width == 0 || height == 0)
        return kCVReturnInvalidArgument;
    PixelBuffer* buffer = new (std::nothrow) PixelBuffer(width, height, attributes);
    if (buffer == nullptr)
        return kCVReturnAllocationFailed;
    *out = buffer;
    return kCVReturnSuccess;
}

void PixelBuffer::ShareStorage(uint8_t* memory, std::shared_ptr<void> owner)
{
    if (memory == nullptr || memory == m_Shared)
        return;
    // The copy comes first: GetBaseAddress still gives the old storage here, and replacing
    // m_SharedOwner may free it. Swapping with an empty vector then returns the memory, which
    // clear() would keep.
    std::memcpy(memory, GetBaseAddress(), GetBytesPerRow() * m_Height);
    m_Shared = memory;
    m_SharedOwner = std::move(owner);
    std::vector<uint8_t>().swap(m_Pixels);
}
