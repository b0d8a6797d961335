#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderBufferScaleManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"

namespace
{
constexpr int32_t kTextureDimension3D = 3;
}

void InitRenderSurfaceHead(RenderSurfaceBase& surface, TextureID textureID, int32_t width, int32_t height,
                           int32_t samples, int32_t depth, int32_t dimension, uint32_t flags)
{
    surface.textureID = textureID;
    surface.width = static_cast<uint16_t>(width);
    surface.height = static_cast<uint16_t>(height);
    surface.scaledWidth = surface.width;
    surface.scaledHeight = surface.height;
    surface.depth = static_cast<uint16_t>(depth);
    surface.samples = static_cast<uint8_t>(samples);
    surface.flags = flags;
    surface.dimension = dimension;
    surface.backBuffer = false;
    if ((flags & kSurfaceMemoryless) != 0)
    {
        surface.loadAction = kSurfaceLoadDontCare;
        surface.storeAction = kSurfaceStoreDontCare;
    }
    if ((flags & kSurfaceHasMipMaps) != 0)
        surface.mipCount =
            static_cast<uint8_t>(CalculateMipMapCount3D(width, height, dimension == kTextureDimension3D ? depth : 1));
}

size_t GfxDevice::RenderSurfaceRecordSize(bool color)
{
    const size_t size = RenderSurfaceStructSize(color);
    return size < sizeof(RenderSurfaceBase) ? sizeof(RenderSurfaceBase) : size;
}

RenderSurfaceBase* GfxDevice::CloneRenderSurface(TextureID textureID, const RenderSurfaceBase& src)
{
    RenderSurfaceBase* copy = AllocRenderSurface(src.colorSurface);
    if (copy == nullptr)
        return nullptr;
    CopyRenderSurface(copy, &src);
    const TextureID previousID = src.textureID;
    copy->textureID = textureID;
    SetRenderSurfaceTextureID(copy, previousID);
    if (IsRenderSurfaceScalable(*copy))
        GetRenderBufferScaleManager().RegisterSurface(copy);
    return copy;
}
