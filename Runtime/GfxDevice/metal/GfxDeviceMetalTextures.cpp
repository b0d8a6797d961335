/*
 * Connects the device's texture calls to the texture map, which is keyed by texture ID, and
 * records texture and sampler bindings for shader stages. The full uploads translate the graphics
 * format and end in the same creation call, differing in dimension, depth and face size. Deleting
 * a texture and unregistering a native one both come down to removing the map entry.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetalBase.h"

#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"

// The bindings are recorded first and then applied at once only if a render encoder is open and
// the stage is vertex or fragment. In other cases they are just kept in m_TextureBindings.
void GfxDeviceMetalBase::SetTextures(ShaderType stage, int32_t count, const GfxTextureBinding* bindings)
{
    if (bindings == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
        m_TextureBindings.SetTexture(stage, bindings[i].textureUnit, bindings[i].samplerUnit, -1, bindings[i].textureID);
    if (m_Context.IsRenderEncoderOpen() && (stage == kShaderVertex || stage == kShaderFragment))
        m_TextureBindings.Bind(stage, stage, m_Context.GetRenderEncoder(), false);
}

void GfxDeviceMetalBase::SetTextureParams(TextureID texture, const GfxSamplerSettings& settings)
{
    MetalTextureMap::SetSamplerParams(texture.m_ID, settings);
}

// A zero width or height returns before the map is touched, so an entry already held under this ID
// stays as it was. Whether the format is sRGB travels as a separate 1 or 0 beside the translated
// format.
void GfxDeviceMetalBase::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, uint32_t dataSize,
                                         int32_t width, int32_t height, GraphicsFormat format, int32_t mipCount, uint32_t)
{
    if (width == 0 || height == 0)
        return;
    MetalTextureMap::CreateTexture(texture.m_ID, dimension, GetGraphicsFormatTextureFormat(format), data, dataSize, 0, width,
                                   height, 1, mipCount, IsSRGBGraphicsFormat(format) ? 1 : 0);
}

void GfxDeviceMetalBase::UploadTextureSubData2D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t,
                                                int32_t x, int32_t y, int32_t width, int32_t height, GraphicsFormat format)
{
    MetalTextureMap::UploadSubRect(texture.m_ID, data, dataSize, x, y, width, height, GetGraphicsFormatTextureFormat(format));
}

// The data holds six faces one after another, so faces of 1024 bytes make 6144 bytes in total. The
// size of one face is passed as well, where the 2D and 3D uploads pass 0. Faces are square, hence
// the single size used for both width and height.
void GfxDeviceMetalBase::UploadTextureCube(TextureID texture, const uint8_t* data, uint32_t faceDataSize, int32_t size,
                                           GraphicsFormat format, int32_t mipCount, uint32_t)
{
    MetalTextureMap::CreateTexture(texture.m_ID, 4, GetGraphicsFormatTextureFormat(format), data, faceDataSize * 6u,
                                   faceDataSize, size, size, 1, mipCount, IsSRGBGraphicsFormat(format) ? 1 : 0);
}

void GfxDeviceMetalBase::UploadTexture3D(TextureID texture, const uint8_t* data, uint32_t dataSize, int32_t width,
                                         int32_t height, int32_t depth, GraphicsFormat format, int32_t mipCount, uint32_t)
{
    MetalTextureMap::CreateTexture(texture.m_ID, 3, GetGraphicsFormatTextureFormat(format), data, dataSize, 0, width, height,
                                   depth, mipCount, 0);
}

void GfxDeviceMetalBase::DeleteTexture(TextureID texture)
{
    MetalTextureMap::Unregister(texture.m_ID);
}

// The integer carries the address of an MTLTexture. What goes into the map is a shared reference
// obtained from that object, not the bare pointer. A zero handle registers a null texture under
// the ID instead of being rejected.
void GfxDeviceMetalBase::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture, int32_t)
{
    MTLTexture* native = reinterpret_cast<MTLTexture*>(nativeTexture);
    MetalTextureMap::Register(texture.m_ID, native != nullptr ? native->SharedAs<MTLTexture>() : nullptr);
}

void GfxDeviceMetalBase::UnregisterNativeTexture(TextureID texture)
{
    MetalTextureMap::Unregister(texture.m_ID);
}

void* GfxDeviceMetalBase::GetNativeTexturePointer(TextureID texture)
{
    // The entry holds the reference; the pointer lives as long as the texture stays registered.
    return MetalTextureMap::GetNativeTexture(texture.m_ID).get();
}
