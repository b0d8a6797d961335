#pragma once
#include <cstdint>
#include <memory>
#include "Platform/Metal/MetalTypes.h"
#include "Platform/PixelBuffers/CVObject.h"

class MTLDevice;
class MTLTexture;
class PixelBuffer;

class TextureCacheTextureMetal : public CVObject
{
public:
    const std::shared_ptr<MTLTexture>& GetTexture() const { return m_Texture; }

private:
    friend class TextureCacheMetal;
    explicit TextureCacheTextureMetal(std::shared_ptr<MTLTexture> texture) : m_Texture(std::move(texture)) {}
    ~TextureCacheTextureMetal() override = default;

    std::shared_ptr<MTLTexture> m_Texture;
};

// Turns pixel buffers into Metal textures of a device that share the buffer's memory: the texture last
// made of a buffer becomes its storage, so CPU writes show in the texture and GPU writes in the buffer.
// Main thread.
class TextureCacheMetal : public CVObject
{
public:
    // Fails without a device.
    static int32_t Create(MTLDevice* device, TextureCacheMetal** out);
    // A 4-byte-per-pixel format; width and height as the buffer's.
    int32_t CreateTextureFromImage(PixelBuffer* image, MTLPixelFormat format, int32_t width, int32_t height,
                                   uint32_t planeIndex, TextureCacheTextureMetal** out);
    void Flush(uint64_t options);

private:
    explicit TextureCacheMetal(MTLDevice* device) : m_Device(device) {}
    ~TextureCacheMetal() override = default;

    MTLDevice* m_Device;
};
