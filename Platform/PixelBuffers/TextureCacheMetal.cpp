/*
 * Makes a Metal texture of the buffer's size and turns its level 0 memory into the buffer's
 * storage, so no later upload is needed. The buffer and the returned wrapper each hold a reference
 * to the texture, so either may go first.
 */
#include "Platform/PixelBuffers/TextureCacheMetal.h"
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/PixelBuffers/PixelBuffer.h"

int32_t TextureCacheMetal::Create(MTLDevice* device, TextureCacheMetal** out)
{
    *out = nullptr;
    if (device == nullptr)
        return kCVReturnInvalidArgument;
    *out = new TextureCacheMetal(device);
    return kCVReturnSuccess;
}

int32_t TextureCacheMetal::CreateTextureFromImage(PixelBuffer* image, MTLPixelFormat format, int32_t width,
                                                  int32_t height, uint32_t planeIndex, TextureCacheTextureMetal** out)
{
    *out = nullptr;
    if (image == nullptr || planeIndex != 0 || width != int32_t(image->GetWidth()) ||
        height != int32_t(image->GetHeight()))
        return kCVReturnInvalidArgument;
    MTLTextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = uint32_t(width);
    descriptor.height = uint32_t(height);
    descriptor.usage = MTLTextureUsageShaderRead | MTLTextureUsageRenderTarget;
    std::shared_ptr<MTLTexture> texture = m_Device->newTextureWithDescriptor(descriptor);
    // ShareStorage copies all rows as one block, so the strides must be equal: a buffer 64 pixels
    // wide needs exactly 256 bytes per row.
    if (texture == nullptr || texture->RowBytes(0) != image->GetBytesPerRow())
        return kCVReturnInvalidPixelFormat;
    // Has to precede the std::move below, which leaves texture null.
    image->ShareStorage(texture->LevelMemory(0, 0), texture);
    *out = new TextureCacheTextureMetal(std::move(texture));
    return kCVReturnSuccess;
}

void TextureCacheMetal::Flush(uint64_t)
{
}
