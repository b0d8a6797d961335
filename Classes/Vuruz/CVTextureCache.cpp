/*
 * Hides the choice between the Metal and the OpenGL ES texture cache from its callers. Each
 * function asks for the selected rendering API and casts the opaque pointer to the class of that
 * API, so objects made under one API must not be used under the other. A cache comes first, then
 * textures made from it and a pixel buffer, and ReleaseCVObject ends any of them. Creation
 * failures are printed or returned as null, not thrown.
 */
#include "Classes/Vuruz/CVTextureCache.h"
#include <cstdio>
#include "Classes/ShellAssert.h"
#include "Classes/Vuruz/DisplayConnection.h"
#include "Classes/Vuruz/DisplayManager.h"
#include "Classes/Vuruz/GlesHelper.h"
#include "Platform/Metal/MetalResources.h"
#include "Platform/PixelBuffers/PixelBuffer.h"
#include "Platform/PixelBuffers/TextureCacheGLES.h"
#include "Platform/PixelBuffers/TextureCacheMetal.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"

namespace
{
const uint32_t kTexture2D = 0x0DE1;
const int32_t kRGBA = 0x1908;
const uint32_t kBGRA = 0x80E1;
const uint32_t kUnsignedByte = 0x1401;

// Kept as a plain pointer without a reference. On Metal, SetCVTextureCacheMetalDevice has to run
// before the first cache is made, as NewCVTextureCache passes this on.
MTLDevice* s_MetalDevice = nullptr;
uint32_t s_MetalColorFormat = MTLPixelFormatBGRA8Unorm;

bool OnMetal()
{
    return VuruzSelectedRenderingAPI() == apiMetal;
}

// The main display surface's context; none before the display has a surface.
EAGLContext* MainDisplayContext()
{
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    VuruzDisplaySurfaceBase* surface = main != nullptr ? main->surface() : nullptr;
    // The API is tested before the cast, since only an OpenGL ES surface has the context field.
    return surface != nullptr && surface->api != apiMetal ? static_cast<VuruzDisplaySurfaceGLES*>(surface)->context
                                                          : nullptr;
}

// Opaque pointers are always the CVObject base.
void* Opaque(CVObject* object)
{
    return object;
}

// Goes back through CVObject, the type Opaque stored. A direct cast from void* to T would give a
// wrong address if the base did not lie at the start of T. T itself is not checked.
template <class T> T* As(void* object)
{
    return static_cast<T*>(static_cast<CVObject*>(object));
}
} // namespace

void* NewCVTextureCache()
{
    int32_t status;
    CVObject* cache = nullptr;
    if (OnMetal())
    {
        TextureCacheMetal* metal = nullptr;
        status = TextureCacheMetal::Create(s_MetalDevice, &metal);
        // Assigned through the typed pointer so that the compiler converts to the base class.
        cache = metal;
    }
    else
    {
        TextureCacheGLES* gles = nullptr;
        status = TextureCacheGLES::Create(MainDisplayContext(), &gles);
        cache = gles;
    }
    if (status != kCVReturnSuccess)
    {
        // Named after the OpenGL ES call on either API, without a line feed, as it always was.
        std::printf("Error at CVOpenGLESTextureCacheCreate: %d", int(status));
        // Without a line feed a buffered stdout could hold the message back, so it is flushed
        // here.
        std::fflush(stdout);
        return nullptr;
    }
    return Opaque(cache);
}

void FlushCVTextureCache(void* cache)
{
    if (cache == nullptr)
        return;
    if (OnMetal())
        As<TextureCacheMetal>(cache)->Flush(0);
    else
        As<TextureCacheGLES>(cache)->Flush(0);
}

void* CreateTextureFromCVTextureCache(void* cache, void* image, uint32_t width, uint32_t height)
{
    // A cache that could not be made shows up here as null; its error was printed then, so this
    // stays silent.
    if (cache == nullptr)
        return nullptr;
    int32_t status;
    CVObject* texture = nullptr;
    if (OnMetal())
    {
        TextureCacheTextureMetal* metal = nullptr;
        // Uses the colour format set last, so a change affects textures made afterwards and not
        // existing ones.
        status = As<TextureCacheMetal>(cache)->CreateTextureFromImage(
            As<PixelBuffer>(image), MTLPixelFormat(s_MetalColorFormat), int32_t(width), int32_t(height), 0, &metal);
        texture = metal;
    }
    else
    {
        TextureCacheTextureGLES* gles = nullptr;
        status = As<TextureCacheGLES>(cache)->CreateTextureFromImage(As<PixelBuffer>(image), kTexture2D, kRGBA,
                                                                    int32_t(width), int32_t(height), kBGRA,
                                                                    kUnsignedByte, 0, &gles);
        texture = gles;
    }
    if (status != kCVReturnSuccess)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", int(status));
        return nullptr;
    }
    return Opaque(texture);
}

// Belongs to OpenGL ES alone and asserts on Metal. Null gives 0, the name GL reserves for no
// texture.
uint32_t GetGLTextureFromCVTextureCache(void* texture)
{
    if (OnMetal())
        SHELL_ASSERT_FAILURE("VuruzSelectedRenderingAPI() != apiMetal", "Classes/Vuruz/CVTextureCache.mm", __LINE__);
    return texture != nullptr ? As<TextureCacheTextureGLES>(texture)->GetName() : 0;
}

// The counterpart for Metal. The pointer is borrowed from the cache texture, so the caller must
// keep that one while using it.
void* GetMetalTextureFromCVTextureCache(void* texture)
{
    if (!OnMetal())
        SHELL_ASSERT_FAILURE("VuruzSelectedRenderingAPI() == apiMetal", "Classes/Vuruz/CVTextureCache.mm", __LINE__);
    return texture != nullptr ? As<TextureCacheTextureMetal>(texture)->GetTexture().get() : nullptr;
}

void* GetTextureFromCVTextureCache(void* texture)
{
    if (OnMetal())
        return GetMetalTextureFromCVTextureCache(texture);
    // Name 7 becomes the pointer value 7, which must never be dereferenced. Name 0 becomes null,
    // so callers can test for "no texture" alike on both APIs.
    return reinterpret_cast<void*>(uintptr_t(GetGLTextureFromCVTextureCache(texture)));
}

// The buffer is made for the selected API only, in BGRA, the layout
// CreateTextureFromCVTextureCache describes to OpenGL ES. Null when creation fails; otherwise the
// caller owns it.
void* NewPixelBufferForCVTextureCache(uint32_t width, uint32_t height)
{
    PixelBuffer::Attributes attributes;
    attributes.metalCompatible = OnMetal();
    attributes.openGLESCompatible = !OnMetal();
    attributes.ioSurface = true;
    PixelBuffer* buffer = nullptr;
    PixelBuffer::Create(width, height, PixelBuffer::kPixelFormat32BGRA, attributes, &buffer);
    return buffer != nullptr ? Opaque(buffer) : nullptr;
}

// Hands out two objects, the texture as the result and the buffer through pixelBuffer, and each
// needs its own ReleaseCVObject. The buffer is the caller's even when the texture comes back null.
void* CreatePixelBufferTextureFromCVTextureCache(void* cache, uint32_t width, uint32_t height, void** pixelBuffer)
{
    *pixelBuffer = NewPixelBufferForCVTextureCache(width, height);
    return CreateTextureFromCVTextureCache(cache, *pixelBuffer, width, height);
}

void ReleaseCVObject(void* object)
{
    if (object != nullptr)
        static_cast<CVObject*>(object)->Release();
}

// Only stores the values; a cache that already exists keeps the device it was made with.
void SetCVTextureCacheMetalDevice(MTLDevice* device, uint32_t colorFormat)
{
    s_MetalDevice = device;
    s_MetalColorFormat = colorFormat;
}
