/*
 * Fills two tables of function pointers, the camera services and the camera-stack services, with
 * small adapters that answer from render textures, the graphics device, the screen and the
 * temporary-buffer pool. Installing and removing both copy the current table, change the entries
 * handled here and write the table back, so entries set elsewhere survive. The adapters keep no
 * state and look their managers up again at each call. They take plain Object pointers, and what
 * happens with an object that is no render texture differs: a neutral answer, the back buffer, or
 * nothing done.
 */
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include <cmath>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderBufferScaleManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScreenManager.h"

namespace
{
// Null and objects of another class both come back as null, so the adapters need a single test.
RenderTexture* AsRenderTexture(Object* object)
{
    return object != nullptr && object->Is<RenderTexture>() ? static_cast<RenderTexture*>(object) : nullptr;
}

// On false the outputs are left untouched, so the caller must not read them then.
bool TextureSize(Object* object, bool applyDynamicScale, int32_t& width, int32_t& height)
{
    const RenderTexture* texture = AsRenderTexture(object);
    if (texture == nullptr)
        return false;
    width = texture->GetDataWidth();
    height = texture->GetDataHeight();
    // The texture has to ask for scaling and the device has to support it; otherwise the full data
    // size is reported.
    const bool scaled = (texture->GetDesc().flags & kRTCreationDynamicallyScalable) != 0 &&
                        GetGraphicsCaps().hasDynamicResolution;
    if (applyDynamicScale && scaled)
    {
        // Rounds up to keep a partly covered last pixel: 1001 at a scale of 0.5 gives 500.5,
        // stored as 501. The viewport set in RenderTexture.cpp rounds the same way, and the two
        // have to agree.
        const RenderBufferScaleManager& scale = GetRenderBufferScaleManager();
        width = static_cast<int32_t>(std::ceil(width * scale.GetWidthScale()));
        height = static_cast<int32_t>(std::ceil(height * scale.GetHeightScale()));
    }
    return true;
}

void TextureSurfaces(Object* object, RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    // GetCreated builds missing surfaces, so merely asking for them may allocate GPU memory. Null
    // stands for no object, another class or a failed creation, and all three fall through to the
    // back buffer.
    RenderTexture* texture = RenderTexture::GetCreated(AsRenderTexture(object));
    if (texture != nullptr)
    {
        color = texture->GetColorSurface();
        depth = texture->GetDepthSurface();
        return;
    }
    // Without a device both outputs become null instead of keeping old values.
    GfxDevice* device = GetUncheckedGfxDevice();
    color = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    depth = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
}

// Gives up the GPU surfaces but keeps the object, which can be created again on the next use.
void ReleaseTextureSurfaces(Object* object)
{
    if (RenderTexture* texture = AsRenderTexture(object))
        texture->Release();
}

bool ScreenSize(int32_t& width, int32_t& height)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return false;
    width = screen->GetWidth();
    height = screen->GetHeight();
    return true;
}

// Passes on the size of the camera's viewport rectangle and drops its position. Without a current
// camera it returns false and sets nothing.
bool CurrentCameraPixelSize(int32_t& width, int32_t& height)
{
    const RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    const RectInt rect = camera->GetScreenViewportRectInt(true);
    width = rect.width;
    height = rect.height;
    return true;
}
bool DeviceSupportsMultisampling()
{
    return GetGraphicsCaps().hasMultiSample;
}

bool DeviceSupportsDynamicResolution()
{
    return GetGraphicsCaps().hasDynamicResolution;
}

// The fallback 0 is itself a valid format number, so it does not tell the caller that the object
// was no render texture.
int32_t TextureColorFormat(Object* object)
{
    const RenderTexture* texture = AsRenderTexture(object);
    return texture != nullptr ? texture->GetDesc().colorFormat : 0;
}

// This is the requested count from the description; creation may settle for fewer samples.
// Anything but a render texture counts as single-sampled.
int32_t TextureSampleCount(Object* object)
{
    const RenderTexture* texture = AsRenderTexture(object);
    return texture != nullptr ? texture->GetDesc().antiAliasing : 1;
}

// Formats 1 and 3 are the depth and the shadow-map format. RenderTexture.cpp has the same test, so
// change both together.
bool IsDepthFormat(int32_t colorFormat)
{
    return colorFormat == 1 || colorFormat == 3;
}

bool IsTextureDynamicallyScaled(Object* object)
{
    const RenderTexture* texture = AsRenderTexture(object);
    return texture != nullptr && (texture->GetDesc().flags & kRTCreationDynamicallyScalable) != 0 &&
           GetGraphicsCaps().hasDynamicResolution;
}

bool IsSurfaceDynamicallyScaled(RenderSurfaceBase* surface)
{
    return surface != nullptr && IsRenderSurfaceScalable(*surface);
}

// Null for a surface that no render texture has registered.
Object* SurfaceOwner(RenderSurfaceBase* surface)
{
    return RenderTexture::FindBySurface(surface);
}

RenderSurfaceBase* BackBufferColorSurface()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    return device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
}

// With no color surface bound in slot 0, GetActive looks at the bound depth surface, so a
// depth-only target is found as well.
Object* ActiveColorTarget()
{
    return RenderTexture::GetActive(0);
}

// Builds a local description, because the pool takes it by non-const reference and the request
// must stay as it is. The texture is borrowed and goes back through ReleaseTemporary.
Object* GetTemporary(const CameraStackTextureDesc& request)
{
    RenderTextureDesc desc;
    desc.width = request.width;
    desc.height = request.height;
    desc.antiAliasing = request.antiAliasing;
    desc.volumeDepth = request.volumeDepth;
    desc.colorFormat = request.colorFormat;
    desc.depthBufferFormat = request.depthFormat;
    desc.dimension = request.dimension;
    desc.shadowSamplingMode = request.shadowSamplingMode;
    desc.surfaceUsage = request.vrUsage;
    desc.flags = request.flags;
    // Linear read-write (1) asks for no sRGB conversion.
    if (request.readWrite == 1)
        desc.flags &= ~kRTCreationSRGB;
    // No memoryless bit is set, so neither color nor depth is requested as a memoryless surface.
    desc.memorylessMode = 0;
    return GetRenderBufferManager().GetTempBufferFromDesc(desc);
}

void ReleaseTemporary(Object* object)
{
    if (RenderTexture* texture = AsRenderTexture(object))
        GetRenderBufferManager().ReleaseTempBuffer(texture);
}
} // namespace

void InstallRenderTargetCameraHooks()
{
    CameraServices services = GetCameraServices();
    services.getTextureSize = &TextureSize;
    services.getTextureSurfaces = &TextureSurfaces;
    services.releaseTextureSurfaces = &ReleaseTextureSurfaces;
    services.getScreenSize = &ScreenSize;
    SetCameraServices(services);
    // The pool's camera query is a separate static pointer outside both tables, so it needs its
    // own call here and on removal.
    RenderBufferManager::SetCameraPixelSizeFunction(&CurrentCameraPixelSize);

    CameraStackServices stack = GetCameraStackServices();
    stack.deviceSupportsMultisampling = &DeviceSupportsMultisampling;
    stack.deviceSupportsDynamicResolution = &DeviceSupportsDynamicResolution;
    stack.getTextureColorFormat = &TextureColorFormat;
    stack.getTextureSampleCount = &TextureSampleCount;
    stack.isDepthFormat = &IsDepthFormat;
    stack.isTextureDynamicallyScaled = &IsTextureDynamicallyScaled;
    stack.isSurfaceDynamicallyScaled = &IsSurfaceDynamicallyScaled;
    stack.getSurfaceOwner = &SurfaceOwner;
    stack.getBackBufferColorSurface = &BackBufferColorSurface;
    stack.getActiveColorTarget = &ActiveColorTarget;
    stack.getTemporary = &GetTemporary;
    stack.releaseTemporary = &ReleaseTemporary;
    SetCameraStackServices(stack);
}

// Mirrors the installer entry by entry: a service added there needs its null here too, or the
// table keeps pointing at an adapter after removal.
void RemoveRenderTargetCameraHooks()
{
    CameraServices services = GetCameraServices();
    services.getTextureSize = nullptr;
    services.getTextureSurfaces = nullptr;
    services.releaseTextureSurfaces = nullptr;
    services.getScreenSize = nullptr;
    SetCameraServices(services);
    RenderBufferManager::SetCameraPixelSizeFunction(nullptr);

    CameraStackServices stack = GetCameraStackServices();
    stack.deviceSupportsMultisampling = nullptr;
    stack.deviceSupportsDynamicResolution = nullptr;
    stack.getTextureColorFormat = nullptr;
    stack.getTextureSampleCount = nullptr;
    stack.isDepthFormat = nullptr;
    stack.isTextureDynamicallyScaled = nullptr;
    stack.isSurfaceDynamicallyScaled = nullptr;
    stack.getSurfaceOwner = nullptr;
    stack.getBackBufferColorSurface = nullptr;
    stack.getActiveColorTarget = nullptr;
    stack.getTemporary = nullptr;
    stack.releaseTemporary = nullptr;
    SetCameraStackServices(stack);
}
