/*
 * Builds and tears down the OpenGL ES buffers behind a display and moves a finished frame to its
 * layer. The steps build on each other in order: system surface, rendering surface, depth buffer,
 * then the engine's wrappers around them. Rendering goes to a multisampled framebuffer, a texture
 * of the rendering size or the system framebuffer itself, and PreparePresentGLES resolves and
 * copies as far as that choice needs before PresentGLES shows the result. InitRenderingGLES must
 * have set the feature flags first. The surface steps switch contexts in a scope, so the caller's
 * context is current again afterwards.
 */
#include "Classes/Vuruz/GlesHelper.h"
#include <cstring>
#include "Classes/ShellAssert.h"
#include "Classes/Vuruz/CVTextureCache.h"
#include "Classes/Vuruz/DisplayConnection.h"
#include "Platform/EAGL/EAGLContext.h"
#include "Platform/EAGL/GLFunctions.h"
#include "Platform/FrameSink/FrameSink.h"
#include "Platform/UIKit/Screen.h"
#include "PlatformDependent/iPhonePlayer/GLESContext.h"
#include "PlatformDependent/iPhonePlayer/RenderSurfaceBridge.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"

namespace
{
typedef GLFunctions::GLenum GLenum;

// Standard GL token values. Where separate read and draw bindings exist, binding kFramebuffer sets
// both, while the next two set one each.
const GLenum kFramebuffer = 0x8D40;
const GLenum kReadFramebuffer = 0x8CA8;
const GLenum kDrawFramebuffer = 0x8CA9;
const GLenum kRenderbuffer = 0x8D41;
const GLenum kColorAttachment0 = 0x8CE0;
const GLenum kDepthAttachment = 0x8D00;
const GLenum kStencilAttachment = 0x8D20;
const GLenum kTexture2D = 0x0DE1;
const GLenum kTextureBinding2D = 0x8069;
const GLenum kTextureMagFilter = 0x2800;
const GLenum kTextureMinFilter = 0x2801;
const GLenum kTextureWrapS = 0x2802;
const GLenum kTextureWrapT = 0x2803;
const GLenum kLinear = 0x2601;
const GLenum kClampToEdge = 0x812F;
const GLenum kRGBA = 0x1908;
const GLenum kUnsignedByte = 0x1401;
const GLenum kColorBufferBit = 0x4000;
const GLenum kNearest = 0x2600;
const uint32_t kRGBA8 = 0x8058;
const uint32_t kDepth24Stencil8 = 0x88F0;
const uint32_t kDepthComponent24 = 0x81A6;

// Feature flags shared by all surfaces and set by InitRenderingGLES. Until that runs they are
// false, so surfaces would be built single-sampled and with a depth-only format.
bool s_Multisampling = false;
bool s_Discard = false;
bool s_PackedDepthStencil = false;
// When set, this table replaces the platform's, and the calls that need a real drawable or the
// engine's framebuffer binding are skipped as well.
const GLFunctions* s_TestFunctions = nullptr;

// Dereferences the platform table without a test, so callers check HaveGL first.
const GLFunctions& GL()
{
    return s_TestFunctions != nullptr ? *s_TestFunctions : *GetPlatformGLFunctions();
}

bool HaveGL()
{
    return s_TestFunctions != nullptr || GetPlatformGLFunctions() != nullptr;
}

// The engine gets the first chance to bind; GL is called directly only when it returns false or a
// test table is in use.
void BindFramebuffer(GLenum target, uint32_t framebuffer)
{
    if (s_TestFunctions != nullptr || !iPhonePlayerBindFramebufferGLES(target, framebuffer))
        GL().bindFramebuffer(target, framebuffer);
}

// The surface's context API, or 3 when the stand-in has none (decision tests).
bool APIAbove2(const VuruzDisplaySurfaceGLES* surface)
{
    return surface->context == nullptr || surface->context->GetAPI() > EAGLContext::kEAGLRenderingAPIOpenGLES2;
}

// The name is taken by reference and zeroed because 0 means "not made" throughout: it makes a
// second destroy harmless and steers the choice in EngineFramebuffer.
void DeleteFramebuffer(uint32_t& name)
{
    if (name != 0)
        GL().deleteFramebuffers(1, &name);
    name = 0;
}

void DeleteRenderbuffer(uint32_t& name)
{
    if (name != 0)
        GL().deleteRenderbuffers(1, &name);
    name = 0;
}

// Multisampled storage of the target size for the renderbuffer bound now.
void MultisampleStorage(const VuruzDisplaySurfaceGLES* surface, uint32_t format)
{
    // Multisampled storage is part of ES 3 itself; ES 2 has it through the Apple extension that
    // s_Multisampling stands for there.
    if (APIAbove2(surface))
        GL().renderbufferStorageMultisample(kRenderbuffer, surface->sampleCount, format, surface->targetWidth,
                                            surface->targetHeight);
    else
        GL().renderbufferStorageMultisampleAPPLE(kRenderbuffer, surface->sampleCount, format, surface->targetWidth,
                                                 surface->targetHeight);
}

// Discarding only tells GL that contents need not be kept, so on ES 2 without the extension it is
// left out and the picture stays the same.
void Discard(const VuruzDisplaySurfaceGLES* surface, GLenum target, int count, const GLenum* attachments)
{
    if (APIAbove2(surface))
        GL().invalidateFramebuffer(target, count, attachments);
    else if (s_Discard)
        GL().discardFramebufferEXT(target, count, attachments);
}

ShellRenderBufferDesc TargetDesc(const VuruzDisplaySurfaceBase* surface)
{
    return ShellRenderBufferDesc{surface->targetWidth, surface->targetHeight, 1, surface->sampleCount, 1};
}

// The system buffer is single-sampled, so a fixed 1 stands where TargetDesc passes sampleCount.
ShellRenderBufferDesc SystemDesc(const VuruzDisplaySurfaceBase* surface)
{
    return ShellRenderBufferDesc{surface->systemWidth, surface->systemHeight, 1, 1, 1};
}

VuruzDisplaySurfaceGLES* AsGLES(VuruzDisplaySurfaceBase* surface)
{
    return static_cast<VuruzDisplaySurfaceGLES*>(surface);
}

// The framebuffer the engine renders into: the multisampled one, else the rendering-size one, else the
// system framebuffer.
uint32_t EngineFramebuffer(const VuruzDisplaySurfaceGLES* surface)
{
    // With multisampling supported, 4 samples and a 1280x720 target on a 1920x1080 system surface,
    // both offscreen framebuffers exist and the multisampled one wins. With 1 sample the target
    // framebuffer is used; with equal sizes too, and no texture cache, the system one.
    return surface->msaaFramebuffer != 0     ? surface->msaaFramebuffer
           : surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                             : surface->systemFramebuffer;
}

// Holds no state of its own, so one instance can serve both ES versions; what differs between
// displays sits in the surface record.
class DisplaySurfaceBackendGLES : public DisplaySurfaceBackend
{
public:
    VuruzDisplaySurfaceBase* InitRendering(DisplayConnection& display) override
    {
        // The record starts zeroed, which the destroy steps rely on: they run at the start of each
        // create step and take a nonzero name for a live GL object.
        VuruzDisplaySurfaceGLES* surface = new VuruzDisplaySurfaceGLES();
        surface->layer = new EAGLDrawable();
        // Without a window system the main display renders through the engine's own context; others
        // get one sharing its objects.
        EAGLContext* main = ShellMainDisplayGLESContext();
        surface->api = VuruzSelectedRenderingAPI();
        surface->context = display.screen() == &Screen::GetMain() ? main : CreateEAGLContext(main, surface->api);
        return surface;
    }
    void FreeSurface(VuruzDisplaySurfaceBase* surface) override
    {
        // The main display's context belongs to the engine and must survive; any other was made in
        // InitRendering for this surface. GL objects are not deleted here, and their destroy steps
        // need the context, so those steps have to run earlier.
        if (AsGLES(surface)->context != ShellMainDisplayGLESContext())
            delete AsGLES(surface)->context;
        delete AsGLES(surface)->layer;
        delete AsGLES(surface);
    }
    bool MultisamplingSupported() const override { return s_Multisampling; }
    bool HasSystemSurface(const VuruzDisplaySurfaceBase* surface) const override
    {
        return static_cast<const VuruzDisplaySurfaceGLES*>(surface)->systemFramebuffer != 0;
    }
    void CreateSystemSurface(VuruzDisplaySurfaceBase* surface) override { CreateSystemRenderingSurfaceGLES(AsGLES(surface)); }
    void DestroySystemSurface(VuruzDisplaySurfaceBase* surface) override { DestroySystemRenderingSurfaceGLES(AsGLES(surface)); }
    void CreateRenderingSurface(VuruzDisplaySurfaceBase* surface) override { CreateRenderingSurfaceGLES(AsGLES(surface)); }
    void DestroyRenderingSurface(VuruzDisplaySurfaceBase* surface) override { DestroyRenderingSurfaceGLES(AsGLES(surface)); }
    void CreateSharedDepthbuffer(VuruzDisplaySurfaceBase* surface) override { CreateSharedDepthbufferGLES(AsGLES(surface)); }
    void DestroySharedDepthbuffer(VuruzDisplaySurfaceBase* surface) override { DestroySharedDepthbufferGLES(AsGLES(surface)); }
    void CreateVuruzRenderBuffers(VuruzDisplaySurfaceBase* surface) override { CreateVuruzRenderBuffersGLES(AsGLES(surface)); }
    void DestroyVuruzRenderBuffers(VuruzDisplaySurfaceBase* surface) override { DestroyVuruzRenderBuffersGLES(AsGLES(surface)); }
    void PreparePresent(VuruzDisplaySurfaceBase* surface) override { PreparePresentGLES(AsGLES(surface)); }
    void Present(VuruzDisplaySurfaceBase* surface) override { PresentGLES(AsGLES(surface)); }
    void AfterEnsureSurface(VuruzDisplaySurfaceBase*) override { GLESContext_MakeMainCurrent(); }
    void MainDisplayBuffersRebuilt(VuruzDisplaySurfaceBase* surface) override
    {
        VuruzDisplaySurfaceGLES* gles = AsGLES(surface);
        // The framebuffer passed on must be the one CreateVuruzRenderBuffersGLES registered with
        // these two buffers; both follow the same order of preference.
        EAGLContextSetCurrentAutoRestore scope(gles->context);
        iPhonePlayerSetBackbufferGLES(gles->engineColorBuffer, gles->engineDepthBuffer, EngineFramebuffer(gles));
    }
};
} // namespace

void InitRenderingGLES(int32_t api)
{
    // The lookup is passed in as a function, so the other overload can be run with a made-up
    // extension list and no live context.
    InitRenderingGLES(api, [](const char* name) { return iPhonePlayerHasGLExtension(name); });
}

void InitRenderingGLES(int32_t api, const std::function<bool(const char*)>& hasExtension)
{
    if (api != apiOpenGLES2 && api != apiOpenGLES3)
        SHELL_ASSERT_FAILURE("api == apiOpenGLES2 || api == apiOpenGLES3", "Classes/Vuruz/GlesHelper.mm", __LINE__);
    if (api == apiOpenGLES3)
    {
        // These features are part of ES 3 itself, so no extension is looked up.
        s_Discard = s_Multisampling = s_PackedDepthStencil = true;
        return;
    }
    s_Discard = hasExtension("GL_EXT_discard_framebuffer");
    s_Multisampling = hasExtension("GL_APPLE_framebuffer_multisample");
    s_PackedDepthStencil = hasExtension("GL_OES_packed_depth_stencil");
}

bool GLESMultisamplingSupported()
{
    return s_Multisampling;
}

bool GLESDiscardSupported()
{
    return s_Discard;
}

bool GLESPackedDepthStencilSupported()
{
    return s_PackedDepthStencil;
}

// With a context to share from, the new one takes over its API and the api argument is not used,
// because contexts that share objects must be of the same API version.
EAGLContext* CreateEAGLContext(EAGLContext* context, int32_t api)
{
    if (context != nullptr)
        return EAGLContext::Create(context->GetAPI(), context);
    return EAGLContext::Create(EAGLContext::RenderingAPI(api));
}

// A null context, or one that is already current, leaves the current context alone. Scopes can
// therefore nest: going from A to B, an inner scope for B does nothing at either end, and the
// outer one returns to A.
EAGLContextSetCurrentAutoRestore::EAGLContextSetCurrentAutoRestore(EAGLContext* context)
    : m_Old(EAGLContext::CurrentContext()), m_New(context)
{
    if (m_New != nullptr && m_New != m_Old)
        EAGLContext::SetCurrentContext(m_New);
}

// For a null or Metal surface the scope does nothing. The api test has to come before the cast, as
// only OpenGL ES records have a context field to read.
EAGLContextSetCurrentAutoRestore::EAGLContextSetCurrentAutoRestore(const VuruzDisplaySurfaceBase* surface)
    : EAGLContextSetCurrentAutoRestore(surface != nullptr && surface->api != apiMetal
                                           ? static_cast<const VuruzDisplaySurfaceGLES*>(surface)->context
                                           : nullptr)
{
}

EAGLContextSetCurrentAutoRestore::~EAGLContextSetCurrentAutoRestore()
{
    // The same test as in the constructor, so a restore happens only where a switch did. m_Old may
    // be null, and then no context is current afterwards, as before.
    if (m_New != nullptr && m_New != m_Old)
        EAGLContext::SetCurrentContext(m_Old);
}

void CreateSystemRenderingSurfaceGLES(VuruzDisplaySurfaceGLES* surface)
{
    if (!HaveGL())
        return;
    EAGLContextSetCurrentAutoRestore scope(surface->context);
    // Destroying first lets this be called again without leaking names. When there are no
    // offscreen framebuffers this also removes the depth renderbuffer, so
    // CreateSharedDepthbufferGLES has to follow.
    DestroySystemRenderingSurfaceGLES(surface);
    const GLFunctions& gl = GL();
    surface->layer->opaque = true;
    surface->layer->width = int(surface->systemWidth);
    surface->layer->height = int(surface->systemHeight);
    surface->layer->sink = surface->frameSink;
    // CreateRenderingSurfaceGLES uses this format for the multisampled storage and
    // CreateVuruzRenderBuffersGLES for the wrappers, which is why the system surface comes first.
    surface->colorFormat = kRGBA8;
    gl.genRenderbuffers(1, &surface->systemColorRenderbuffer);
    gl.bindRenderbuffer(kRenderbuffer, surface->systemColorRenderbuffer);
    // Storage goes to whichever renderbuffer is bound, hence the bind above. The layer supplies it
    // in normal use; without a context or under a test table, ordinary storage of the same size
    // takes its place.
    if (surface->context != nullptr && s_TestFunctions == nullptr)
        surface->context->RenderbufferStorageFromDrawable(kRenderbuffer, surface->layer);
    else
        gl.renderbufferStorage(kRenderbuffer, kRGBA8, surface->layer->width, surface->layer->height);
    gl.genFramebuffers(1, &surface->systemFramebuffer);
    BindFramebuffer(kFramebuffer, surface->systemFramebuffer);
    gl.framebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, surface->systemColorRenderbuffer);
}

void DestroySystemRenderingSurfaceGLES(VuruzDisplaySurfaceGLES* surface)
{
    if (!HaveGL())
        return;
    EAGLContextSetCurrentAutoRestore scope(surface->context);
    const GLFunctions& gl = GL();
    gl.bindRenderbuffer(kRenderbuffer, 0);
    BindFramebuffer(kFramebuffer, 0);
    if (surface->systemColorRenderbuffer != 0)
    {
        gl.bindRenderbuffer(kRenderbuffer, surface->systemColorRenderbuffer);
        // A null drawable detaches the layer's storage from the renderbuffer. It acts on the bound
        // renderbuffer, so it has to happen before the unbind and delete below.
        if (surface->context != nullptr && s_TestFunctions == nullptr)
            surface->context->RenderbufferStorageFromDrawable(kRenderbuffer, nullptr);
        gl.bindRenderbuffer(kRenderbuffer, 0);
        DeleteRenderbuffer(surface->systemColorRenderbuffer);
    }
    // Without offscreen framebuffers the depth renderbuffer hangs on the system framebuffer.
    if (surface->targetFramebuffer == 0 && surface->msaaFramebuffer == 0)
        DeleteRenderbuffer(surface->depthRenderbuffer);
    DeleteFramebuffer(surface->systemFramebuffer);
}

void CreateRenderingSurfaceGLES(VuruzDisplaySurfaceGLES* surface)
{
    if (!HaveGL())
        return;
    EAGLContextSetCurrentAutoRestore scope(surface->context);
    DestroyRenderingSurfaceGLES(surface);
    const GLFunctions& gl = GL();
    // A texture is needed when the rendering size differs from the system size, say 1280x720
    // against 1920x1080, or when the caller wants the frame in a texture cache. Otherwise the
    // engine can draw straight into the system framebuffer, or resolve into it.
    const bool sizesDiffer =
        surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight;
    if (sizesDiffer || surface->useCVTextureCache)
    {
        if (surface->useCVTextureCache)
            surface->cvTextureCache = NewCVTextureCache();
        // Tests the cache itself, not the request: if none could be made, an ordinary texture is
        // used instead.
        if (surface->cvTextureCache != nullptr)
        {
            surface->cvTextureCacheTexture = CreatePixelBufferTextureFromCVTextureCache(
                surface->cvTextureCache, surface->targetWidth, surface->targetHeight, &surface->cvPixelBuffer);
            surface->targetColorTexture = uint32_t(GetGLTextureFromCVTextureCache(surface->cvTextureCacheTexture));
        }
        else
        {
            gl.genTextures(1, &surface->targetColorTexture);
        }
        GLFunctions::GLint previous = 0;
        // The texture binding is saved here and put back below, so that code which had a texture
        // bound in this context does not end up working on this one.
        gl.getIntegerv(kTextureBinding2D, &previous);
        gl.bindTexture(kTexture2D, surface->targetColorTexture);
        // The default minifying filter expects mipmaps, which this texture lacks, and ES 2 samples
        // textures whose sides are not powers of two only with edge clamping. Without these
        // settings the copy to the screen could read black.
        gl.texParameteri(kTexture2D, kTextureMagFilter, kLinear);
        gl.texParameteri(kTexture2D, kTextureMinFilter, kLinear);
        gl.texParameteri(kTexture2D, kTextureWrapS, kClampToEdge);
        gl.texParameteri(kTexture2D, kTextureWrapT, kClampToEdge);
        // Null pixels reserve storage without filling it. A texture from the cache already has its
        // storage in the pixel buffer.
        if (surface->cvTextureCache == nullptr)
            gl.texImage2D(kTexture2D, 0, kRGBA, surface->targetWidth, surface->targetHeight, 0, kRGBA, kUnsignedByte,
                          nullptr);
        gl.genFramebuffers(1, &surface->targetFramebuffer);
        BindFramebuffer(kFramebuffer, surface->targetFramebuffer);
        gl.framebufferTexture2D(kFramebuffer, kColorAttachment0, kTexture2D, surface->targetColorTexture, 0);
        gl.bindTexture(kTexture2D, GLFunctions::GLuint(previous));
    }
    // Independent of the texture above: with both present, the multisampled framebuffer is drawn
    // into and resolved into the texture.
    if (s_Multisampling && surface->sampleCount > 1)
    {
        gl.genRenderbuffers(1, &surface->msaaColorRenderbuffer);
        // Must stay bound until MultisampleStorage below, which acts on the current renderbuffer.
        gl.bindRenderbuffer(kRenderbuffer, surface->msaaColorRenderbuffer);
        gl.genFramebuffers(1, &surface->msaaFramebuffer);
        BindFramebuffer(kFramebuffer, surface->msaaFramebuffer);
        // Storage follows the multisampling flag alone: without it the framebuffer is incomplete.
        MultisampleStorage(surface, surface->colorFormat);
        gl.framebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, surface->msaaColorRenderbuffer);
    }
}

void DestroyRenderingSurfaceGLES(VuruzDisplaySurfaceGLES* surface)
{
    if (!HaveGL())
        return;
    EAGLContextSetCurrentAutoRestore scope(surface->context);
    const GLFunctions& gl = GL();
    // Only a texture made with genTextures is deleted by name; one from the cache goes with its
    // cache objects. The test needs cvTextureCache, so it comes before the releases below.
    if (surface->targetColorTexture != 0 && surface->cvTextureCache == nullptr)
    {
        gl.deleteTextures(1, &surface->targetColorTexture);
        // GL may hand the same name out again, so the engine is told that this one is gone.
        iPhonePlayerGLESTextureDeleted(surface->targetColorTexture);
    }
    surface->targetColorTexture = 0;
    BindFramebuffer(kDrawFramebuffer, 0);
    BindFramebuffer(kReadFramebuffer, 0);
    // The texture and pixel buffer that came from the cache are released before the cache itself.
    ReleaseCVObject(surface->cvTextureCacheTexture);
    ReleaseCVObject(surface->cvPixelBuffer);
    ReleaseCVObject(surface->cvTextureCache);
    surface->cvTextureCacheTexture = surface->cvPixelBuffer = surface->cvTextureCache = nullptr;
    DeleteFramebuffer(surface->targetFramebuffer);
    DeleteRenderbuffer(surface->msaaColorRenderbuffer);
    DeleteFramebuffer(surface->msaaFramebuffer);
}

void CreateSharedDepthbufferGLES(VuruzDisplaySurfaceGLES* surface)
{
    if (!HaveGL())
        return;
    EAGLContextSetCurrentAutoRestore scope(surface->context);
    DestroySharedDepthbufferGLES(surface);
    // Returning after the destroy leaves depthRenderbuffer at 0, which makes
    // CreateVuruzRenderBuffersGLES give the engine an empty depth surface.
    if (surface->noDepthStencil)
        return;
    const GLFunctions& gl = GL();
    // Without packed support there is depth only and no stencil, so the stencil attachment below
    // is skipped under the same flag.
    surface->depthFormat = s_PackedDepthStencil ? kDepth24Stencil8 : kDepthComponent24;
    gl.genRenderbuffers(1, &surface->depthRenderbuffer);
    gl.bindRenderbuffer(kRenderbuffer, surface->depthRenderbuffer);
    // The depth storage must have the same sample count as the colour attachment, or the
    // framebuffer is incomplete. The condition is the exact opposite of the one that creates the
    // multisampled framebuffer.
    if (!s_Multisampling || surface->sampleCount <= 1)
        gl.renderbufferStorage(kRenderbuffer, surface->depthFormat, surface->targetWidth, surface->targetHeight);
    else
        MultisampleStorage(surface, surface->depthFormat);
    // Attaches to the framebuffer the engine will draw into, so the system and rendering surfaces
    // must exist by now. When that is the system framebuffer, target and system sizes are equal
    // and the depth size fits.
    BindFramebuffer(kFramebuffer, EngineFramebuffer(surface));
    gl.framebufferRenderbuffer(kFramebuffer, kDepthAttachment, kRenderbuffer, surface->depthRenderbuffer);
    if (s_PackedDepthStencil)
        gl.framebufferRenderbuffer(kFramebuffer, kStencilAttachment, kRenderbuffer, surface->depthRenderbuffer);
}

void DestroySharedDepthbufferGLES(VuruzDisplaySurfaceGLES* surface)
{
    if (!HaveGL())
        return;
    EAGLContextSetCurrentAutoRestore scope(surface->context);
    DeleteRenderbuffer(surface->depthRenderbuffer);
}

// Wraps the GL names in render surfaces for the engine. Existing wrappers are passed in and
// replaced by what comes back, but wrappers the current layout does not need are left untouched;
// after a change of layout, DestroyVuruzRenderBuffersGLES must therefore run first.
void CreateVuruzRenderBuffersGLES(VuruzDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore scope(surface->context);
    uint32_t framebuffer, texture = 0, renderbuffer = 0;
    // Same preference as EngineFramebuffer. The colour buffer is either a texture or a
    // renderbuffer, and the one not used stays 0.
    if (surface->msaaFramebuffer != 0)
    {
        framebuffer = surface->msaaFramebuffer;
        renderbuffer = surface->msaaColorRenderbuffer;
    }
    else if (surface->targetFramebuffer != 0)
    {
        framebuffer = surface->targetFramebuffer;
        texture = surface->targetColorTexture;
    }
    else
    {
        framebuffer = surface->systemFramebuffer;
        renderbuffer = surface->systemColorRenderbuffer;
    }
    const ShellRenderBufferDesc target = TargetDesc(surface);
    surface->engineColorBuffer = iPhonePlayerCreateExternalSurfaceGLES(surface->engineColorBuffer, true, texture,
                                                                       renderbuffer, surface->colorFormat, target);
    // The engine gets a depth surface in either case, an empty one when there is no depth storage.
    if (surface->depthRenderbuffer != 0)
        surface->engineDepthBuffer = iPhonePlayerCreateExternalSurfaceGLES(
            surface->engineDepthBuffer, false, 0, surface->depthRenderbuffer, surface->depthFormat, target);
    else
        surface->engineDepthBuffer = iPhonePlayerCreateEmptyRenderSurface(surface->engineDepthBuffer, false, target);
    iPhonePlayerRegisterFramebufferGLES(surface->engineColorBuffer, surface->engineDepthBuffer, framebuffer);

    // When the engine draws offscreen, the system framebuffer needs wrappers of its own as the
    // goal of the final copy. Otherwise the engine buffers above already stand for it.
    if (surface->msaaFramebuffer != 0 || surface->targetFramebuffer != 0)
    {
        const ShellRenderBufferDesc system = SystemDesc(surface);
        surface->systemColorBuffer = iPhonePlayerCreateExternalSurfaceGLES(
            surface->systemColorBuffer, true, 0, surface->systemColorRenderbuffer, surface->colorFormat, system);
        surface->systemDepthBuffer = iPhonePlayerCreateEmptyRenderSurface(surface->systemDepthBuffer, false, system);
        iPhonePlayerRegisterFramebufferGLES(surface->systemColorBuffer, surface->systemDepthBuffer,
                                            surface->systemFramebuffer);
        // With both framebuffers the engine's colour buffer is the multisampled one, so the
        // texture holding the resolved picture needs a separate wrapper for the copy to read from.
        if (surface->msaaFramebuffer != 0 && surface->targetFramebuffer != 0)
            surface->resolvedColorBuffer = iPhonePlayerCreateExternalSurfaceGLES(
                surface->resolvedColorBuffer, true, surface->targetColorTexture, 0, surface->colorFormat, target);
    }
}

void DestroyVuruzRenderBuffersGLES(VuruzDisplaySurfaceGLES* surface)
{
    EAGLContextSetCurrentAutoRestore scope(surface->context);
    for (RenderSurfaceBase** buffer : {&surface->engineColorBuffer, &surface->engineDepthBuffer,
                                       &surface->systemColorBuffer, &surface->systemDepthBuffer,
                                       &surface->resolvedColorBuffer})
    {
        // Nulling matters beyond avoiding a second destroy: PreparePresentGLES prefers
        // resolvedColorBuffer whenever it is set, so a leftover would be copied in place of the
        // engine's buffer.
        iPhonePlayerDestroyRenderSurface(*buffer);
        *buffer = nullptr;
    }
}

void PreparePresentGLES(VuruzDisplaySurfaceGLES* surface)
{
    if (!HaveGL())
        return;
    const GLFunctions& gl = GL();
    // A screen always shows the frame; a sink may not look at it, and then the resolve and the copy to
    // the screen, full-size passes each, are done only for a screenshot.
    const bool shown = surface->frameSink == nullptr || surface->frameSink->WantsFrame();
    // A pending screenshot is taken only from surfaces that allow it, and it forces the resolve
    // even when the sink does not want the frame.
    const bool screenshot = surface->allowScreenshot && iPhonePlayerScreenshotPending();
    {
        EAGLContextSetCurrentAutoRestore scope(surface->context);
        if (s_Multisampling && surface->sampleCount > 1 && (shown || screenshot))
        {
            BindFramebuffer(kReadFramebuffer, surface->msaaFramebuffer);
            // The resolve goes into the texture's framebuffer if there is one, else directly into
            // the system framebuffer, and then no further copy is needed.
            BindFramebuffer(kDrawFramebuffer,
                            surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer);
            const GLenum depthStencil[] = {kDepthAttachment, kStencilAttachment};
            // Only colour is resolved, so the multisampled depth and stencil can be dropped before
            // the blit.
            Discard(surface, kReadFramebuffer, 2, depthStencil);
            // ES 3 requires equal source and destination rectangles when resolving, so scaling to
            // the system size is left to the later copy. The Apple call takes no rectangles and
            // works on the bound read and draw framebuffers.
            if (APIAbove2(surface))
                gl.blitFramebuffer(0, 0, int(surface->targetWidth), int(surface->targetHeight), 0, 0,
                                   int(surface->targetWidth), int(surface->targetHeight), kColorBufferBit, kNearest);
            else
                gl.resolveMultisampleFramebufferAPPLE();
        }
        if (screenshot)
        {
            // Pixels cannot be read back from a multisampled framebuffer, so the capture reads the
            // resolved one.
            BindFramebuffer(kReadFramebuffer,
                            surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer);
            iPhonePlayerCaptureScreenshot();
        }
        // Runs while the surface's context is still current, and also for frames that are not
        // shown.
        NotifyDisplayFrameResolved();
    }
    // Without a target texture the picture is already in the system framebuffer and nothing is
    // left to copy.
    if (surface->targetColorTexture != 0 && shown)
    {
        EAGLContextSetCurrentAutoRestore scope(ShellMainDisplayGLESContext());
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr)
            SHELL_ASSERT_FAILURE("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0",
                                 "Classes/Vuruz/GlesHelper.mm", __LINE__);
        // With 4 samples and a scaled target the source is the resolved texture; with 1 sample
        // resolvedColorBuffer is null and the engine's colour buffer already wraps that texture.
        iPhonePlayerBlitToBackbuffer(
            surface->resolvedColorBuffer != nullptr ? surface->resolvedColorBuffer : surface->engineColorBuffer,
            surface->systemColorBuffer, surface->systemDepthBuffer);
    }
    // Comes after the copy, because until then the offscreen colour is still needed.
    if (s_Discard)
    {
        EAGLContextSetCurrentAutoRestore scope(surface->context);
        const GLenum all[] = {kColorAttachment0, kDepthAttachment, kStencilAttachment};
        // The blit to the screen may have moved the read binding off the multisampled framebuffer.
        if (surface->msaaFramebuffer != 0)
        {
            BindFramebuffer(kReadFramebuffer, surface->msaaFramebuffer);
            Discard(surface, kReadFramebuffer, 3, all);
        }
        if (surface->targetFramebuffer != 0)
        {
            BindFramebuffer(kFramebuffer, surface->targetFramebuffer);
            Discard(surface, kFramebuffer, 3, all);
        }
        BindFramebuffer(kFramebuffer, surface->systemFramebuffer);
        // Starting at all + 1 with a count of 2 names depth and stencil only. The system colour
        // has to survive, since PresentGLES has yet to show it.
        Discard(surface, kFramebuffer, 2, all + 1);
    }
}

void PresentGLES(VuruzDisplaySurfaceGLES* surface)
{
    if (surface->context == nullptr || surface->systemColorRenderbuffer == 0 || !HaveGL())
        return;
    EAGLContextSetCurrentAutoRestore scope(surface->context);
    // Presenting shows the renderbuffer bound at that moment, and the steps before may have left
    // another one bound.
    GL().bindRenderbuffer(kRenderbuffer, surface->systemColorRenderbuffer);
    if (s_TestFunctions == nullptr)
        surface->context->PresentRenderbuffer(kRenderbuffer);
}

// The static instance is made on the first call and stays until the program ends, so the plain
// pointers in the registry remain valid. Both API codes share it.
void RegisterDisplaySurfaceBackendGLES()
{
    static DisplaySurfaceBackendGLES backend;
    RegisterDisplaySurfaceBackend(apiOpenGLES2, &backend);
    RegisterDisplaySurfaceBackend(apiOpenGLES3, &backend);
}

// The table is not copied, so it must outlive its use; passing null goes back to the platform's
// functions.
void SetGlesHelperGLFunctions(const GLFunctions* functions)
{
    s_TestFunctions = functions;
}
