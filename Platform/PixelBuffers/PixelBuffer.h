#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/PixelBuffers/CVObject.h"

// A CPU image of 32-bit BGRA pixels, rows top first. Texture caches share it (Metal) or upload it
// (OpenGL ES) when they make a texture of it.
class PixelBuffer : public CVObject
{
public:
    enum : uint32_t
    {
        kPixelFormat32BGRA = 0x42475241, // 'BGRA'
    };
    struct Attributes
    {
        bool metalCompatible = false;
        bool openGLESCompatible = false;
        bool ioSurface = false;
    };

    // Only 32BGRA; sizes above 0.
    static int32_t Create(uint32_t width, uint32_t height, uint32_t pixelFormat, const Attributes& attributes,
                          PixelBuffer** out);

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    uint32_t GetPixelFormat() const { return kPixelFormat32BGRA; }
    size_t GetBytesPerRow() const { return size_t(m_Width) * 4; }
    const Attributes& GetAttributes() const { return m_Attributes; }
    uint8_t* GetBaseAddress() { return m_Shared != nullptr ? m_Shared : m_Pixels.data(); }
    const uint8_t* GetBaseAddress() const { return m_Shared != nullptr ? m_Shared : m_Pixels.data(); }
    // From now on the pixels live in memory of the same layout (a texture's), kept alive by owner: what
    // the buffer holds is copied there first.
    void ShareStorage(uint8_t* memory, std::shared_ptr<void> owner);

private:
    PixelBuffer(uint32_t width, uint32_t height, const Attributes& attributes);
    ~PixelBuffer() override = default;

    uint32_t m_Width;
    uint32_t m_Height;
    Attributes m_Attributes;
    std::vector<uint8_t> m_Pixels;
    uint8_t* m_Shared = nullptr;
    std::shared_ptr<void> m_SharedOwner;
};
