#pragma once
#include <cstddef>
#include <cstdint>

// The plain pixel storage of the texture kinds without a shared pixel block (3D textures, 2D arrays,
// cube arrays): one aligned block under the label Texture and its byte count (padding not counted).
class TexturePixelBuffer
{
public:
    TexturePixelBuffer() = default;
    ~TexturePixelBuffer() { Free(); }
    TexturePixelBuffer(const TexturePixelBuffer&) = delete;
    TexturePixelBuffer& operator=(const TexturePixelBuffer&) = delete;

    // A fresh block of size + padding bytes that nothing owns yet (so a caller can keep its old pixels
    // until every check has passed); null when the memory cannot be had.
    static uint8_t* AllocateBlock(uint64_t size, size_t padding = 0);
    // Takes over a block from AllocateBlock (or null), freeing the one held before.
    void Adopt(uint8_t* block, uint64_t size);
    void Free();
    // Frees the bytes but keeps the count, so that the stored form still gives the layout's size
    // ("m_DataSize") with no image data: for pixels that live in a resource file instead.
    void DropPixels();

    uint8_t* Data() { return m_Data; }
    const uint8_t* Data() const { return m_Data; }
    uint64_t Size() const { return m_Size; }

private:
    uint8_t* m_Data = nullptr;
    uint64_t m_Size = 0;
};
