/*
 * Makes the latest video frame available as a texture and holds on to what that texture needs.
 * CMVideoSampling_Setup comes first and creates the cache; each sampling then replaces the image
 * and texture of the one before, and CMVideoSampling_Release gives all of it back. The objects are
 * opaque pointers handled through the functions of CVTextureCache.h, so apart from the texture
 * parameters the code is the same for Metal and OpenGL ES.
 */
#include "Classes/Vuruz/CMVideoSampling.h"
#include <cstdio>
#include "Classes/Vuruz/CVTextureCache.h"
#include "Classes/Vuruz/DisplaySurface.h"
#include "Platform/EAGL/GLFunctions.h"
#include "Platform/Media/MediaAssetReader.h"
#include "Platform/PixelBuffers/PixelBuffer.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"

namespace
{
constexpr uint32_t kTexture2D = 0x0DE1;
constexpr uint32_t kTextureBinding2D = 0x8069;
constexpr uint32_t kTextureMagFilter = 0x2800;
constexpr uint32_t kTextureMinFilter = 0x2801;
constexpr uint32_t kTextureWrapS = 0x2802;
constexpr uint32_t kTextureWrapT = 0x2803;
constexpr int32_t kLinear = 0x2601;
constexpr int32_t kClampToEdge = 0x812F;
} // namespace

// Overwrites the fields without releasing them, so the structure must be new or released. The
// cache stays null if it cannot be made, and each sampling then returns 0.
void CMVideoSampling_Setup(CMVideoSampling* sampling)
{
    sampling->cvTextureCache = nullptr;
    sampling->cvTextureCacheTexture = nullptr;
    sampling->cvImageBuffer = nullptr;
    sampling->cvTextureCache = NewCVTextureCache();
}

// Sets each field to null after its release, so a second call does nothing. The texture goes
// before the cache it came from.
void CMVideoSampling_Release(CMVideoSampling* sampling)
{
    if (sampling->cvImageBuffer != nullptr)
    {
        ReleaseCVObject(sampling->cvImageBuffer);
        sampling->cvImageBuffer = nullptr;
    }
    if (sampling->cvTextureCacheTexture != nullptr)
    {
        ReleaseCVObject(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
    }
    if (sampling->cvTextureCache != nullptr)
    {
        ReleaseCVObject(sampling->cvTextureCache);
        sampling->cvTextureCache = nullptr;
    }
}

// The image must not be null. It is retained until the next sampling or the release, and the size
// is written even when no texture results.
intptr_t CMVideoSampling_SampleBuffer(CMVideoSampling* sampling, void* imageBuffer, size_t* width, size_t* height)
{
    PixelBuffer* image = static_cast<PixelBuffer*>(static_cast<CVObject*>(imageBuffer));
    // The old image is let go before the new one is retained, so when the same buffer comes twice
    // the caller's own reference keeps it alive.
    if (sampling->cvImageBuffer != nullptr)
        ReleaseCVObject(sampling->cvImageBuffer);
    image->Retain();
    sampling->cvImageBuffer = imageBuffer;
    *width = image->GetWidth();
    *height = image->GetHeight();
    // The old texture is released before the flush, so that the cache can drop it, and both happen
    // before the next texture is asked for.
    if (sampling->cvTextureCacheTexture != nullptr)
    {
        ReleaseCVObject(sampling->cvTextureCacheTexture);
        FlushCVTextureCache(sampling->cvTextureCache);
        sampling->cvTextureCacheTexture = nullptr;
    }
    const uint32_t format = image->GetPixelFormat();
    void* texture = nullptr;
    // Only BGRA images become textures. For others the code is printed as four characters,
    // 0x34323076 as '420v', and the result is 0.
    if (format == PixelBuffer::kPixelFormat32BGRA)
        texture = CreateTextureFromCVTextureCache(sampling->cvTextureCache, imageBuffer, uint32_t(*width),
                                                  uint32_t(*height));
    else
        std::printf("CMVideoSampling_SampleBuffer: unexpected pixel format '%c%c%c%c'\n", char(format >> 24),
                    char(format >> 16), char(format >> 8), char(format));
    sampling->cvTextureCacheTexture = texture;
    const intptr_t result = texture != nullptr ? intptr_t(GetTextureFromCVTextureCache(texture)) : 0;
    const int32_t api = VuruzSelectedRenderingAPI();
    if (result != 0 && (api == apiOpenGLES2 || api == apiOpenGLES3))
    {
        // The default minifying filter expects mipmaps, which a video frame lacks, and OpenGL ES 2
        // needs clamping for sizes that are not powers of two. The previous binding is put back so
        // that the engine's GL state is undisturbed.
        const GLFunctions& gl = *GetPlatformGLFunctions();
        int32_t previous = 0;
        gl.getIntegerv(kTextureBinding2D, &previous);
        gl.bindTexture(kTexture2D, uint32_t(result));
        gl.texParameteri(kTexture2D, kTextureMagFilter, kLinear);
        gl.texParameteri(kTexture2D, kTextureMinFilter, kLinear);
        gl.texParameteri(kTexture2D, kTextureWrapS, kClampToEdge);
        gl.texParameteri(kTexture2D, kTextureWrapT, kClampToEdge);
        gl.bindTexture(kTexture2D, uint32_t(previous));
    }
    return result;
}

intptr_t CMVideoSampling_FromSampleBuffer(CMVideoSampling* sampling, MediaSampleBuffer* sample, size_t* width,
                                         size_t* height)
{
    // Cast to the CVObject base first, because SampleBuffer turns the void pointer back into that
    // type.
    return CMVideoSampling_SampleBuffer(sampling, static_cast<CVObject*>(sample->GetImageBuffer()), width, height);
}

// Samples nothing. The result holds until the next sampling or release.
intptr_t CMVideoSampling_LastSampledTexture(const CMVideoSampling* sampling)
{
    return sampling->cvTextureCacheTexture != nullptr
               ? intptr_t(GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture))
               : 0;
}
