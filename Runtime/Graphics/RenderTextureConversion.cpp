/*
 * Draws a source texture into a pooled render texture, then has the device copy the result into
 * the destination. The request goes through the null checks, the pool, the draw under a scoped
 * sRGB-write state, the mip build and the level copies, in that order. The temporary takes its
 * size and mip setting from the destination, so level n of one is copied to level n of the other.
 * Once the pool has handed out a temporary, both later exits give it back. The install and remove
 * functions plug the entry point into the texture hooks.
 */
#include "Runtime/Graphics/RenderTextureConversion.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/TextureHooks.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace
{
constexpr int32_t kReadWriteLinear = 1;
constexpr int32_t kReadWriteSRGB = 2;
constexpr int32_t kCubeFaceCount = 6;
constexpr uint32_t kConvertBlitFlags = kBlitSetRenderTarget | kBlitSetMainTexture;

// Restores the device's sRGB-write state on every way out.
class ScopedSRGBWrite
{
public:
    // m_Saved is read in the initializer list, before the body changes the state, so the
    // destructor has the caller's value to put back.
    ScopedSRGBWrite(GfxDevice& device, bool enable) : m_Device(device), m_Saved(device.GetSRGBWrite())
    {
        m_Device.SetSRGBWrite(enable);
    }
    ~ScopedSRGBWrite() { m_Device.SetSRGBWrite(m_Saved); }
    ScopedSRGBWrite(const ScopedSRGBWrite&) = delete;
    ScopedSRGBWrite& operator=(const ScopedSRGBWrite&) = delete;

private:
    GfxDevice& m_Device;
    bool m_Saved;
};

void DrawCubeFace(ShaderPassContext& context, Texture& source, RenderTexture& target, Material& material, int32_t face)
{
    // The face number goes two ways: to the shader as _faceIndex and to the blit as the target
    // face. The property has to be set before the blit that uses it.
    static const FastPropertyName faceIndex("_faceIndex");
    context.GetProperties().SetFloat(faceIndex, 0, static_cast<float>(face));
    BlitWithMaterial(context, &source, &target, 0, material, 0, kConvertBlitFlags, face, Vector2f(1.0f, 1.0f),
                     Vector2f(0.0f, 0.0f));
}

// The conversion checks let through only 2D sources and cube faces into cubes or cube arrays.
void Draw(Texture& source, int32_t sourceElement, Texture& destination, RenderTexture& target)
{
    ShaderPassContext& context = GetDefaultPassContext();
    if (source.GetDimension() == kTexDim2D)
    {
        BlitTexture(context, &source, &target, 0, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f), kConvertBlitFlags);
        return;
    }
    if (source.GetDimension() != kTexDimCube)
        return;
    Material* material = GetConvertTextureMaterial();
    if (material == nullptr)
        return;
    // A cube gets its six faces drawn. For a cube array sourceElement is taken as the face, so 3
    // draws face 3, the element the later copy reads.
    if (destination.GetDimension() == kTexDimCube)
        for (int32_t face = 0; face < kCubeFaceCount; ++face)
            DrawCubeFace(context, source, target, *material, face);
    else if (destination.GetDimension() == kTexDimCubeArray)
        DrawCubeFace(context, source, target, *material, sourceElement);
}
} // namespace

bool ConvertTextureThroughRenderTarget(const TextureConversionRequest& request)
{
    if (request.source == nullptr || request.destination == nullptr)
        return false;
    Texture& source = *request.source;
    Texture& destination = *request.destination;
    const bool mipMaps = destination.HasMipMap();
    const bool cube = source.GetDimension() == kTexDimCube &&
                      (destination.GetDimension() == kTexDimCube || destination.GetDimension() == kTexDimCubeArray);
    // Automatic mips are off because the chain is built explicitly after the draw.
    uint32_t flags = kTempRTFromScript | kTempRTNoAutoGenerateMips;
    flags |= mipMaps ? kTempRTMipMap : 0u;
    flags |= cube ? kTempRTCubemap : 0u;

    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* temporary =
        pool.GetTempBuffer(destination.GetDataWidth(), destination.GetDataHeight(), 0, request.renderTextureFormat,
                           request.sRGB ? kReadWriteSRGB : kReadWriteLinear, flags, 1, 0);
    if (temporary == nullptr)
        return false;
    // The copies below need its surfaces even when nothing was drawn.
    if (RenderTexture::GetCreated(temporary) == nullptr)
    {
        pool.ReleaseTempBuffer(temporary);
        return false;
    }

    GfxDevice& device = GetGfxDevice();
    {
        ScopedSRGBWrite sRGBWrite(device, request.sRGB);
        Draw(source, request.sourceElement, destination, *temporary);
    }

    const TextureID temporaryID(temporary->GetTextureID());
    const TextureID destinationID(destination.GetTextureID());
    // A 256 by 256 temporary with mips has 9 levels, so levels 0 to 8 are copied; without mips the
    // loop copies level 0 alone.
    const int32_t levels = mipMaps ? temporary->GetMipmapCount() : 1;
    if (mipMaps)
        temporary->GenerateMips();
    for (int32_t level = 0; level < levels; ++level)
        device.CopyTextureElement(temporaryID, request.sourceElement, level, destinationID, request.destinationElement,
                                  level);
    pool.ReleaseTempBuffer(temporary);
    return true;
}

void InstallRenderTextureConversion()
{
    // Starting from the current hooks keeps the other entries as they are.
    TextureHooks hooks = GetTextureHooks();
    hooks.convertTextureThroughRenderTarget = &ConvertTextureThroughRenderTarget;
    SetTextureHooks(hooks);
}

void RemoveRenderTextureConversion()
{
    TextureHooks hooks = GetTextureHooks();
    if (hooks.convertTextureThroughRenderTarget == &ConvertTextureThroughRenderTarget)
        hooks.convertTextureThroughRenderTarget = nullptr;
    SetTextureHooks(hooks);
}
