/*
 * Allocates, hands over and frees one aligned pixel block, with the byte count kept apart from the
 * pointer so that it can outlast the pixels.
 */
#include "Runtime/Graphics/Texture/TexturePixelBuffer.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
// Row kernels load whole vectors.
constexpr size_t kPixelAlignment = 32;
} // namespace

uint8_t* TexturePixelBuffer::AllocateBlock(uint64_t size, size_t padding)
{
    const uint64_t total = size + padding;
    if (total == 0 || total > SIZE_MAX)
        return nullptr;
    return static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(kMemTexture, static_cast<size_t>(total), kPixelAlignment));
}

void TexturePixelBuffer::Adopt(uint8_t* block, uint64_t size)
{
    Free();
    m_Data = block;
    // Adopting null, as after a failed allocation, leaves the buffer empty with size 0.
    m_Size = block != nullptr ? size : 0;
}

void TexturePixelBuffer::Free()
{
    if (m_Data != nullptr)
        VZ_FREE(kMemTexture, m_Data);
    m_Data = nullptr;
    m_Size = 0;
}

void TexturePixelBuffer::DropPixels()
{
    // Free zeroes m_Size, so the count is saved first.
    const uint64_t size = m_Size;
    Free();
    m_Size = size;
}
