/*
 * Turns the shell's native buffers into engine render surfaces and back out again, on whichever
 * real device is running, Metal or OpenGL ES. A surface is created or updated from a desc, then
 * bound as a target, registered under a GL framebuffer or made the back buffer, and finally
 * destroyed here. The GL entry points get their device from DeviceGLES and do nothing when it
 * answers null. The blit draws an offscreen surface to the screen; on GL it keeps one program in
 * s_Blit between frames, which must be released while its device still exists.
 */
#include "PlatformDependent/iPhonePlayer/RenderSurfaceBridge.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceBridgeMetal.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESExtensions.h"
#include "Runtime/GfxDevice/opengles/GLESTexture.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceBridgeGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
// Only OpenGL ES surfaces go through here on this platform's GL path; the device is the real one.
GfxDeviceGLES* DeviceGLES()
{
    // The device may be missing altogether, so the pointer is tested before its renderer is asked
    // for.
    GfxDevice* device = GetUncheckedRealGfxDevice();
    if (device == nullptr)
        return nullptr;
    // The static_cast below checks nothing at run time, so this test is what keeps a Metal device
    // from being treated as a GLES one. A new GLES renderer value has to be added here, or every
    // GL entry point turns into a no-op.
    const GfxDeviceRenderer renderer = device->GetRenderer();
    if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES3x)
        return nullptr;
    return static_cast<GfxDeviceGLES*>(device);
}

// The GLES desc has narrower fields: sizes and depth must fit 16 bits and samples 8 bits. Depth
// and samples of zero or less become 1, so a desc of 1024x768 with depth 0 and samples 0 gives
// 1024x768x1 with 1 sample. The flag is not carried over.
ShellSurfaceDescGLES ToGLES(const ShellRenderBufferDesc& desc)
{
    ShellSurfaceDescGLES gles;
    gles.width = uint16_t(desc.width);
    gles.height = uint16_t(desc.height);
    gles.depth = uint16_t(desc.depth > 0 ? desc.depth : 1);
    gles.samples = uint8_t(desc.samples > 0 ? desc.samples : 1);
    return gles;
}

// Only the sizes and the sample count travel; unlike ToGLES, a sample count of 0 is handed on as
// it is.
ShellSurfaceDescMetal ToMetal(const ShellRenderBufferDesc& desc)
{
    return ShellSurfaceDescMetal{desc.width, desc.height, desc.samples};
}

// Common path of the three Metal creators. The meaning of second depends on color: the resolve
// texture for a colour surface, the stencil texture for a depth surface. Without a Metal device
// the surface comes back untouched, so a null one stays null.
RenderSurfaceBase* CreateExternalMTL(RenderSurfaceBase* surface, bool color, const std::shared_ptr<MTLTexture>& texture,
                                     const std::shared_ptr<MTLTexture>& second, void* displayLink,
                                     const ShellRenderBufferDesc& desc)
{
    GfxDeviceMetal* device = GetRealGfxDeviceMetal();
    if (device == nullptr)
        return surface;
    return CreateOrUpdateShellSurfaceMetal(*device, surface, color, texture, second, displayLink, ToMetal(desc));
}

// Builds the one-colour target set used for both binding and registering, so the two describe a
// pair the same way. A null colour gives a count of 0, which makes a depth-only set.
RenderTargetsDesc MakeSetup(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    RenderTargetsDesc setup;
    setup.color[0] = color;
    setup.colorCount = color != nullptr ? 1 : 0;
    setup.depth = depth;
    return setup;
}

// The GL blit program together with what it was built for. convertToSRGB is the variant compiled
// in, compared on each blit to detect a stale program. created keeps the result of Create, so a
// failed build is remembered instead of being tried again every frame. programDevice is an owning
// raw pointer, freed in ReleaseBackbufferBlitProgram.
struct BackbufferBlit
{
    GpuProgramDeviceGLES* programDevice = nullptr;
    BlitProgramGLES program;
    bool convertToSRGB = false;
    bool created = false;
};
// Null until the first GL blit and again after a release; that null is what triggers a build.
BackbufferBlit* s_Blit = nullptr;
} // namespace

// Wraps either a texture or a renderbuffer. Without a GLES device the surface is returned
// unchanged.
RenderSurfaceBase* iPhonePlayerCreateExternalSurfaceGLES(RenderSurfaceBase* surface, bool color, uint32_t texture,
                                                         uint32_t renderbuffer, uint32_t glFormat,
                                                         const ShellRenderBufferDesc& desc)
{
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr)
        return surface;
    // GL name 0 means no texture, so it gets an empty id instead of a tracked one, and the
    // renderbuffer is left to supply the storage. The old surface is passed along so that the
    // look-up can take its present id into account.
    const TextureID id = texture != 0 ? GetOrCreateTextureIDForGLTexture(surface, texture) : TextureID();
    return CreateOrUpdateRenderSurfaceGLES(device->GetApi(), surface, color, kSurfaceDim2D, id, renderbuffer, glFormat,
                                           0, ToGLES(desc));
}

// The plain form: no resolve or stencil texture and no display link.
RenderSurfaceBase* iPhonePlayerCreateExternalSurfaceMTL(RenderSurfaceBase* surface, bool color,
                                                        const std::shared_ptr<MTLTexture>& texture,
                                                        const ShellRenderBufferDesc& desc)
{
    return CreateExternalMTL(surface, color, texture, nullptr, nullptr, desc);
}

RenderSurfaceBase* iPhonePlayerCreateExternalColorSurfaceMTL(RenderSurfaceBase* surface,
                                                             const std::shared_ptr<MTLTexture>& texture,
                                                             const std::shared_ptr<MTLTexture>& resolveTexture,
                                                             const ShellRenderBufferDesc& desc, void* displayLink)
{
    return CreateExternalMTL(surface, true, texture, resolveTexture, displayLink, desc);
}

// Passes color as false, which is why the second texture is taken as stencil here and not as a
// resolve target.
RenderSurfaceBase* iPhonePlayerCreateExternalDepthSurfaceMTL(RenderSurfaceBase* surface,
                                                             const std::shared_ptr<MTLTexture>& depthTexture,
                                                             const std::shared_ptr<MTLTexture>& stencilTexture,
                                                             const ShellRenderBufferDesc& desc)
{
    return CreateExternalMTL(surface, false, depthTexture, stencilTexture, nullptr, desc);
}

// Metal is tried first, then GLES. With neither device the answer is null even when a surface was
// passed in, and that surface is left untouched; the external creators hand theirs back instead.
RenderSurfaceBase* iPhonePlayerCreateEmptyRenderSurface(RenderSurfaceBase* surface, bool color,
                                                        const ShellRenderBufferDesc& desc)
{
    if (GfxDeviceMetal* metal = GetRealGfxDeviceMetal())
    {
        if (surface == nullptr)
            return CreateOrUpdateShellSurfaceMetal(*metal, nullptr, color, nullptr, nullptr, nullptr, ToMetal(desc));
        // The texture is deleted while the record still holds its id; only then is the record
        // emptied and given the new sizes.
        if (surface->textureID.m_ID != 0)
            metal->DeleteTexture(surface->textureID);
        EmptyShellSurfaceMetal(surface, ToMetal(desc));
        return surface;
    }
    if (DeviceGLES() == nullptr)
        return nullptr;
    if (surface == nullptr)
        return AllocRenderSurfaceGLESForShell(color, ToGLES(desc));
    if (surface->textureID.m_ID != 0)
        GetRealGfxDevice().DeleteTexture(surface->textureID);
    // Real and scaled sizes are set together, so no scale from an earlier use survives. The
    // placeholder flag marks the record as having no storage, and it stops counting as a back
    // buffer.
    surface->width = surface->scaledWidth = uint16_t(desc.width);
    surface->height = surface->scaledHeight = uint16_t(desc.height);
    surface->backBuffer = false;
    surface->flags = kShellSurfacePlaceholder;
    return surface;
}

// Accepts null. The order matters: texture first, then the framebuffer cache and the storage
// count, and the record itself last, because the earlier steps still read it.
void iPhonePlayerDestroyRenderSurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    GfxDevice& device = GetRealGfxDevice();
    if (surface->textureID.m_ID != 0)
        device.DeleteTexture(surface->textureID);
    if (GfxDeviceGLES* gles = DeviceGLES())
    {
        // Framebuffers are looked up by their surfaces, so the cache has to hear of the loss while
        // the pointer is still valid.
        gles->GetFramebuffer().OnSurfaceDestroyedElsewhere(surface);
        // The GL storage is the shell's; only the record's storage count is the device's to free.
        RenderSurfaceGLES& record = *AsGLES(surface);
        if (record.m_SharedStorage != nullptr)
            VZ_DELETE(record.m_SharedStorage, kMemGfxDevice);
        // Cleared so that DeallocRenderSurface cannot meet a pointer that has just been freed.
        record.m_SharedStorage = nullptr;
    }
    device.DeallocRenderSurface(surface);
}

void iPhonePlayerSetRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GetRealGfxDevice().SetRenderTargets(MakeSetup(color, depth));
}

// Framebuffer names belong to one GL context, so the name is stored with the context current at
// this moment. Call it with the context that created the framebuffer current.
void iPhonePlayerRegisterFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr)
        return;
    GLESObjectPair pair;
    pair.name = framebuffer;
    pair.context = device->GetApi().GetCurrentContext();
    device->GetFramebuffer().RegisterFramebuffer(MakeSetup(color, depth), pair);
}

// Both surfaces are required, since they are passed on by reference; with either one null the back
// buffer stays as it was.
void iPhonePlayerSetBackbufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr || color == nullptr || depth == nullptr)
        return;
    device->AdoptShellBackBuffer(*color, *depth, framebuffer);
}

// GL_FRAMEBUFFER matches both tests below and so sets the draw and the read binding, as in GL
// itself. Any other unknown target binds nothing yet still answers true.
bool iPhonePlayerBindFramebufferGLES(uint32_t target, uint32_t framebuffer)
{
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr)
        return false;
    GLESObjectPair pair;
    pair.name = framebuffer;
    pair.context = device->GetApi().GetCurrentContext();
    // Slot 0 is the draw binding, 1 the read binding.
    if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER)
        device->GetApi().BindFramebuffer(0, pair);
    if (target == GL_FRAMEBUFFER || target == GL_READ_FRAMEBUFFER)
        device->GetApi().BindFramebuffer(1, pair);
    return true;
}

bool iPhonePlayerHasGLExtension(const char* name)
{
    GfxDeviceGLES* device = DeviceGLES();
    return device != nullptr && HasGLExtensionByName(device->GetApi(), name);
}

// GL may hand a deleted name out again for a new texture. A cached binding of the old name would
// then make the engine skip a bind that is needed, so the name is dropped from every unit.
void iPhonePlayerGLESTextureDeleted(uint32_t texture)
{
    if (GfxDeviceGLES* device = DeviceGLES())
        device->GetApi().UnbindGLTextureEverywhere(texture);
}

void iPhonePlayerDetachCamerasFromDisplay(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Waits until the GPU is done with commands already issued before the cameras lose their
    // buffers.
    if (GfxDeviceGLES* device = DeviceGLES())
        device->GetApi().gl.glFinish();
    RenderManager& manager = GetRenderManager();
    // Sized for all cameras first, then cut to the number actually written, so the loop never
    // reads an unfilled entry.
    dynamic_array<Camera*> cameras(manager.GetAllCamerasCount(), kMemTempAlloc);
    cameras.resize_uninitialized(manager.GetAllCameras(cameras.data()));
    for (Camera* camera : cameras)
    {
        // Null arguments match nothing; without those tests a null depth would match cameras that
        // have no depth buffer. The colour count is checked before buffer 0 is read.
        const bool rendersInto = (color != nullptr && camera->GetTargetColorBufferCount() > 0 &&
                                  camera->GetTargetColorBuffer(0) == color) ||
                                 (depth != nullptr && camera->GetTargetDepthBuffer() == depth);
        if (rendersInto)
            camera->SetTargetTexture(nullptr);
    }
}

void iPhonePlayerBlitToBackbuffer(RenderSurfaceBase* source, RenderSurfaceBase* destinationColor,
                                  RenderSurfaceBase* destinationDepth)
{
    // Metal has its own copy path, which takes no depth surface and does not use s_Blit.
    if (GfxDeviceMetal* metal = GetRealGfxDeviceMetal())
        return BlitShellSurfaceMetal(*metal, source, destinationColor);
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr || source == nullptr)
        return;
    // Ids past the map are refused (and reported) by the look-up itself.
    if (GetTextureIdMap().GetResource(source->textureID) == nullptr)
        return;
    // The shader converts only when colour space 1 (linear) is active and the device can read and
    // write sRGB. The choice is compiled into the program, so a change of it releases the old
    // program and builds another below.
    const bool convertToSRGB = GetActiveColorSpace() == 1 && GetGraphicsCaps().hasSRGBReadWrite;
    if (s_Blit != nullptr && s_Blit->convertToSRGB != convertToSRGB)
        ReleaseBackbufferBlitProgram();
    if (s_Blit == nullptr)
    {
        s_Blit = new BackbufferBlit();
        s_Blit->programDevice = new GpuProgramDeviceGLES(device->GetApi());
        s_Blit->convertToSRGB = convertToSRGB;
        s_Blit->created = s_Blit->program.Create(*s_Blit->programDevice, BlitProgramGLES::kAlphaOpaque, convertToSRGB);
    }
    // A failed build leaves before the target is changed, so the bound surfaces stay as they were.
    if (!s_Blit->created)
        return;
    // Setting the target, PrepareForDraw and Clear must keep this order, so that the clear lands
    // in the destination. Only colour is cleared; the depth and stencil values passed are not
    // applied.
    iPhonePlayerSetRenderTarget(destinationColor, destinationDepth);
    FramebufferGLES& framebuffers = device->GetFramebuffer();
    framebuffers.PrepareForDraw(true);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    framebuffers.Clear(kGfxClearColor, black, 1.0f, 0);
    // The viewport covers the whole destination, so the source is stretched to fit. Without a
    // destination colour the source's own size is used.
    const GfxRectInt viewport = {0, 0, int(destinationColor != nullptr ? destinationColor->width : source->width),
                                 int(destinationColor != nullptr ? destinationColor->height : source->height)};
    s_Blit->programDevice->SetViewport(viewport);
    s_Blit->program.Blit(*s_Blit->programDevice, source->textureID);
    // The blit changed program, textures and states behind the device's caches.
    device->InvalidateState();
}

// Safe to call twice, as s_Blit is null after the first time. The GL program needs a live GLES
// device to be released; without one only the C++ objects are freed. Release comes before the
// deletes because the program lives inside s_Blit.
void ReleaseBackbufferBlitProgram()
{
    if (s_Blit == nullptr)
        return;
    if (GfxDeviceGLES* device = DeviceGLES())
        s_Blit->program.Release(device->GetApi());
    delete s_Blit->programDevice;
    delete s_Blit;
    s_Blit = nullptr;
}
