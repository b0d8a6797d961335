/*
 * Runs the OpenGL and OpenGL ES graphics device: it creates the context, keeps the cached GL state
 * in step with it, and passes drawing targets, clears and read-backs to the framebuffer object of
 * the current context. A factory registered at static initialisation picks a context level and
 * calls Init, which must succeed before frame or surface calls are made. Each registered context
 * has its own framebuffers and cached state, and switching or losing a context resets what the
 * device believes about GL. Render target changes are held as a request and reach GL when a draw,
 * read or plug-in call prepares the framebuffer. The back buffer is either an off-screen pair of
 * renderbuffers or a copy of the surfaces handed over by the shell, and only the latter is
 * presented.
 */
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include <cinttypes>
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/FrameTimingManager.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsPluginInterface.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLESBufferPool.h"
#include "Runtime/GfxDevice/opengles/GLESContextRegistry.h"
#include "Runtime/GfxDevice/opengles/GLESContextServices.h"
#include "Runtime/GfxDevice/opengles/GLESErrors.h"
#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include "Runtime/GfxDevice/opengles/GLESTexture.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceBridgeGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
// Written by Init, first with the level asked for and again with the one in effect, because
// context creation and the name lookup can happen in between.
int s_ContextLevel = 0;
// Not owned: it points into the live device, whose destructor clears it.
DeviceStateGLES* s_CurrentDeviceState = nullptr;

// Indexed by context level, 0 to 12, in the same order as the clamped names below; a new level
// needs an entry in both tables and a wider range check in GetGLESContextLevelName.
const char* const kLevelNames[13] = {
    " <OpenGL>",     " <OpenGL ES 2.0>", " <OpenGL ES 3.0>", " <OpenGL ES 3.1>", " <OpenGL ES 3.1 AEP>",
    " <OpenGL 3.2>", " <OpenGL 3.3>",    " <OpenGL 4.0>",    " <OpenGL 4.1>",    " <OpenGL 4.2>",
    " <OpenGL 4.3>", " <OpenGL 4.4>",    " <OpenGL 4.5>",
};
const char* const kClampedLevelNames[13] = {
    " <OpenGL>",
    " <OpenGL ES 2.0 (no extensions)>",
    " <OpenGL ES 3.0 (no extensions)>",
    " <OpenGL ES 3.1 (no extensions)>",
    " <OpenGL ES 3.1 AEP (no extensions)>",
    " <OpenGL 3.2 (no extensions)>",
    " <OpenGL 3.3 (no extensions)>",
    " <OpenGL 4.0 (no extensions)>",
    " <OpenGL 4.1 (no extensions)>",
    " <OpenGL 4.2 (no extensions)>",
    " <OpenGL 4.3 (no extensions)>",
    " <OpenGL 4.4 (no extensions)>",
    " <OpenGL 4.5 (no extensions)>",
};

// Levels 1 to 4 are OpenGL ES and levels from 5 up are desktop profiles. Level 0 names no
// particular version, so the renderer already set is kept.
GfxDeviceRenderer RendererForLevel(int level, GfxDeviceRenderer current)
{
    if (level == 1)
        return kGfxRendererOpenGLES20;
    if (level >= 2 && level <= 4)
        return kGfxRendererOpenGLES3x;
    if (level >= 5)
        return kGfxRendererOpenGLESOther;
    return current;
}

// Any program that links the device gets it from the factory; the OpenGL ES renderers run direct (mode 0).
struct GLESFactoryRegistration
{
    GLESFactoryRegistration() { RegisterGfxDeviceGLES(); }
};
// Its constructor runs during static initialisation, so the factory is in place before the program
// asks for a device.
GLESFactoryRegistration s_GLESFactoryRegistration;
} // namespace

const char* GetGLESContextLevelName(int level)
{
    // Both tables have 13 entries; the check keeps an unknown level from reading outside them.
    if (level < 0 || level > 12)
        return "";
    return HasCommandLineArgument("force-clamped") ? kClampedLevelNames[level] : kLevelNames[level];
}

int GetGLESContextLevel()
{
    return s_ContextLevel;
}

DeviceStateGLES* GetCurrentDeviceStateGLES()
{
    return s_CurrentDeviceState;
}

void SetCurrentDeviceStateGLES(DeviceStateGLES* state)
{
    s_CurrentDeviceState = state;
}

// Makes no GL call, as no context exists yet; Init does that part. The state gets its pointer to
// the API object here, which stays valid because both are members of the device.
GfxDeviceGLES::GfxDeviceGLES()
    : GfxDeviceDefaults(kMemGfxDevice), m_ProgramLink(*this), m_StereoLink(*this),
      m_FrameTiming(new FrameTimingManager())
{
    m_StateGLES.api = &m_Api;
    SetDynamicVBOFactory(&DynamicVBO::Create);
}

namespace
{
// A texture record the device still holds at its end (a texture never destroyed, a render target
// never released); its GL names go while the context is current.
void ReleaseTextureRecord(void* resource, void* api)
{
    // A null api means that no context was ever set up, so there are no GL names to delete and
    // just the record's memory is freed.
    GLESTexture* record = static_cast<GLESTexture*>(resource);
    if (api != nullptr)
    {
        ApiGLES& gl = *static_cast<ApiGLES*>(api);
        gl.DeleteGLTexture(record->name);
        // A record can own a second GL name for a view of the texture, which has to be deleted as
        // well.
        if (record->viewName != 0)
            gl.DeleteGLTexture(record->viewName);
    }
    VZ_DELETE(record, kMemGfxDevice);
}
} // namespace

// Tears down in dependency order: GL objects go while the context is current, the context registry
// follows, and the global pointers are cleared near the end. It must also cope with a device whose
// Init failed, which a null m_Contexts reveals.
GfxDeviceGLES::~GfxDeviceGLES()
{
    // GL deletes act on the current context, so the main one has to be current on this thread
    // first.
    MakeMainGLESContextCurrent();
    // Plug-ins hear of the shutdown only if Init got far enough to announce the device to them.
    if (m_Contexts != nullptr)
        SendGfxDeviceEventToPlugins(GetRenderer(), kGfxDeviceEventShutdown);
    m_StateGLES.activeProgram = nullptr;
    // The shared buffers are GL buffers: free them while the context and the buffer pool still exist.
    DeleteSharedBuffers();
    m_StateGLES.uniformBuffers.Clear();
    // The pool goes after the shared and uniform buffers have been let go.
    DestroyGLESBufferPool();
    m_VertexDeclarationCache.DestroyAll();
    if (m_Contexts != nullptr)
    {
        m_Api.DeleteGLBuffer(m_CounterBuffer);
        ReleaseTransformFeedbackPrograms(m_Api);
        for (auto& constantBuffer : m_ComputeConstantBuffers)
            m_Api.DeleteGLBuffer(constantBuffer.second);
        m_ComputeConstantBuffers.clear();
        DestroyOffscreenBackBuffer();
        if (GLESRegisteredContext* current = m_Contexts->GetCurrent())
        {
            current->framebuffers.DeleteAll();
            // Vertex arrays are an extension in OpenGL ES 2.0, so the entry point can be null.
            if (current->state.vertexArray.name != 0 && m_Api.gl.glDeleteVertexArrays != nullptr)
                m_Api.gl.glDeleteVertexArrays(1, &current->state.vertexArray.name);
        }
    }
    // Every record in the map is this device's, made by its texture and render-target calls.
    GetTextureIdMap().Clear(&ReleaseTextureRecord, m_Contexts != nullptr ? &m_Api : nullptr);
    // Released only now, because the steps above use the registry both to reach the current
    // context and to tell whether GL objects exist.
    m_Contexts.reset();
    // Each global is cleared only while it still refers to this device, so a device created in the
    // meantime keeps its own registration.
    if (GetGpuProgramDeviceGLES() == &m_ProgramLink)
        SetGpuProgramDeviceGLES(nullptr);
    if (GetCurrentApiGLES() == &m_Api)
        SetCurrentApiGLES(nullptr);
    if (GetCurrentDeviceStateGLES() == &m_StateGLES)
        SetCurrentDeviceStateGLES(nullptr);
    ReleaseGLESBlitProgram();
}

// Returns false only when the main context cannot be created. The registry does not exist at that
// point, so the destructor skips the GL clean-up.
bool GfxDeviceGLES::Init(int level)
{
    s_ContextLevel = level;
    if (!InitMainGLESContext())
        return false;
    SetCurrentDeviceStateGLES(&m_StateGLES);
    // A provisional choice from the requested level; it is made again after the API set-up, when
    // the final level is known.
    SetRenderer(RendererForLevel(level, GetRenderer()));
    m_Contexts.reset(new GLESContextRegistry());

    GLESContextRecord unused;
    m_Api.Init(unused, level);
    // The capability set-up may have settled on a lower level than asked for.
    m_Level = level;
    s_ContextLevel = level;
    SetRenderer(RendererForLevel(level, GetRenderer()));
    m_StateGLES.api = &m_Api;
    // The global pointers and the program factory are set before the first context is activated,
    // since code reached from there may look them up.
    SetCurrentApiGLES(&m_Api);
    SetGpuProgramDeviceGLES(&m_ProgramLink);
    RegisterGpuProgramFactoryGLES();

    InitDeviceStateGLES();
    // Needs the registry and a loaded API object. It makes the main context's record current,
    // which GetFramebuffer and InvalidateState depend on.
    SetActiveContext(kMainGLContextHandle);

    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    // The handle is pointer-sized; print all of it.
    PrintfConsole("OPENGL LOG: Creating OpenGL%s%d.%d graphics device ; Context level %s ; Context handle %" PRIu64
                  "\n",
                  (level >= 1 && level <= 4) ? " ES " : " ", caps.majorVersion, caps.minorVersion,
                  GetGLESContextLevelName(level), uint64_t(m_Api.GetCurrentContext()));

    // Drops cached values, so that the first draw sends its state to GL without comparing it with
    // defaults that were never applied.
    InvalidateState();
    m_State.depthBias = 0.0f;
    m_State.slopeDepthBias = 0.0f;
    m_State.userBackface = false;
    SetStateDirty(true);
    BindSinglePassStereo(&m_StereoLink);
    // Sent last, when a plug-in that calls back finds a working device.
    SendGfxDeviceEventToPlugins(GetRenderer(), kGfxDeviceEventInitialize);
    return true;
}

// Framebuffer objects are not shared between GL contexts, so each context has its own set. A
// context must be current, and the reference should not be kept across SetActiveContext.
FramebufferGLES& GfxDeviceGLES::GetFramebuffer()
{
    return m_Contexts->GetCurrent()->framebuffers;
}

// Switches to another context and forgets what was cached for the previous one: vertex array,
// program binding, base vertex and state objects describe the old context and would wrongly
// suppress calls in the new one.
void GfxDeviceGLES::SetActiveContext(GLESContextHandle handle)
{
    GLESRegisteredContext& record = m_Contexts->Activate(m_Api, handle);
    // Copied before ResetState, which receives this record and with it the framebuffer that counts
    // as the default one.
    record.state.defaultFramebuffer = record.framebuffers.GetDefaultFramebuffer();
    m_Contexts->ForgetVerifiedVertexArray();
    m_Api.ResetState(record.state);
    m_StateGLES.transformDirty = true;
    m_StateGLES.scissorEnabled = false;
    // The program object itself survives the switch, but it has to be bound again in this context.
    if (m_StateGLES.activeProgram != nullptr)
        m_StateGLES.activeProgram->RequestRebind();
    // -1 stands for no known base vertex, so a match with the last draw is not assumed.
    m_LastBaseVertex = -1;
    ResetStateObjects();
    record.framebuffers.ResetBackbuffer();
    // The base class must point at the records of the context now current, not at those of the one
    // left behind.
    GfxDevice::SetBackBufferColorDepthSurface(&record.framebuffers.GetBackBufferColor(),
                                              &record.framebuffers.GetBackBufferDepth());
}

// Builds a back buffer from two renderbuffers, one for colour and one for packed depth and
// stencil. On an incomplete framebuffer it frees everything and returns false. Any earlier
// off-screen buffer is destroyed first, so a resize is simply another call.
bool GfxDeviceGLES::CreateOffscreenBackBuffer(int width, int height)
{
    DestroyOffscreenBackBuffer();
    m_PresentsShellSurface = false;
    m_OffscreenColor = m_Api.CreateGLRenderbuffer(1, kFormatRGBA8_UNorm, width, height);
    m_OffscreenDepth = m_Api.CreateGLRenderbuffer(1, kFormatD24_UNorm_S8_UInt, width, height);
    m_OffscreenFramebuffer = m_Api.GenFramebuffer();
    // The draw binding is saved and put back whatever the completeness check says, so the API's
    // record of it stays right.
    const GLESObjectPair previous = m_Api.GetFramebuffer(0);
    m_Api.BindFramebuffer(0, m_OffscreenFramebuffer);
    m_Api.gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_OffscreenColor);
    // The depth format includes stencil, so one renderbuffer serves both through the combined
    // attachment.
    m_Api.gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                       m_OffscreenDepth);
    const bool complete = m_Api.gl.glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    m_Api.BindFramebuffer(0, previous);
    if (!complete)
    {
        DestroyOffscreenBackBuffer();
        return false;
    }

    ShellSurfaceDescGLES desc;
    // The description holds 16-bit sizes, so width and height must not exceed 65535.
    desc.width = uint16_t(width);
    desc.height = uint16_t(height);
    desc.backBuffer = true;
    // The two GL formats must match those the renderbuffers were created with above.
    InstallBackBuffer(m_OffscreenFramebuffer, m_OffscreenColor, GL_RGBA8, m_OffscreenDepth, GL_DEPTH24_STENCIL8, desc);
    return true;
}

// Wraps raw GL names in surface records. The empty texture ids say that these are renderbuffers
// which no shader can sample.
void GfxDeviceGLES::InstallBackBuffer(GLESObjectPair framebuffer, GLuint colorBuffer, GLenum colorFormat,
                                      GLuint depthBuffer, GLenum depthFormat, const ShellSurfaceDescGLES& desc)
{
    RenderSurfaceGLES color = {};
    RenderSurfaceGLES depth = {};
    CreateOrUpdateRenderSurfaceGLES(m_Api, &color, true, kSurfaceDim2D, TextureID(), colorBuffer, colorFormat, 0, desc);
    CreateOrUpdateRenderSurfaceGLES(m_Api, &depth, false, kSurfaceDim2D, TextureID(), depthBuffer, depthFormat, 0, desc);
    // The back buffer records are never released; they need no storage count.
    for (RenderSurfaceGLES* surface : {&color, &depth})
    {
        VZ_DELETE(surface->m_SharedStorage, kMemGfxDevice);
        surface->m_SharedStorage = nullptr;
        surface->mipCount = 1;
    }
    InstallBackBufferRecords(framebuffer, color, depth);
}

// Common end of both ways to get a back buffer. The records and the framebuffer are stored first,
// then made the default, then selected as the render targets, since the default setup is built
// from them.
void GfxDeviceGLES::InstallBackBufferRecords(GLESObjectPair framebuffer, const RenderSurfaceGLES& color,
                                             const RenderSurfaceGLES& depth)
{
    GLESRegisteredContext& record = *m_Contexts->GetCurrent();
    FramebufferGLES& framebuffers = record.framebuffers;
    framebuffers.SetupBackbufferFromShell(color, depth, framebuffer);
    record.state.defaultFramebuffer = framebuffer;
    framebuffers.ResetBackbuffer();
    framebuffers.SetRenderTargets(framebuffers.GetDefaultSetup());
    GfxDevice::SetBackBufferColorDepthSurface(&framebuffers.GetBackBufferColor(), &framebuffers.GetBackBufferDepth());
}

void GfxDeviceGLES::AdoptShellBackBuffer(const RenderSurfaceBase& color, const RenderSurfaceBase& depth,
                                         GLuint framebuffer)
{
    // The off-screen buffers are no longer needed once the shell's surfaces take over.
    DestroyOffscreenBackBuffer();
    // Copies: the display keeps its own surfaces and their storage counts.
    RenderSurfaceGLES colorRecord = *AsGLES(&color);
    RenderSurfaceGLES depthRecord = *AsGLES(&depth);
    // The copies must not hold a pointer to a count that the display owns and may free.
    colorRecord.m_SharedStorage = depthRecord.m_SharedStorage = nullptr;
    GLESObjectPair pair;
    pair.name = framebuffer;
    // A framebuffer name means something only in the context that made it, so the pair records
    // both.
    pair.context = m_Api.GetCurrentContext();
    InstallBackBufferRecords(pair, colorRecord, depthRecord);
    // Makes PresentFrame hand frames to the shell; CreateOffscreenBackBuffer clears it again.
    m_PresentsShellSurface = true;
}

// May be called when nothing was created. The names are zeroed afterwards so that a second call
// cannot delete names GL has since given to other objects.
void GfxDeviceGLES::DestroyOffscreenBackBuffer()
{
    if (m_OffscreenFramebuffer.name != 0)
        m_Api.DeleteFramebuffer(m_OffscreenFramebuffer, GLESObjectPair());
    m_OffscreenFramebuffer = GLESObjectPair();
    m_Api.DeleteGLRenderbuffer(m_OffscreenColor);
    m_Api.DeleteGLRenderbuffer(m_OffscreenDepth);
    m_OffscreenColor = m_OffscreenDepth = 0;
}

// Paired with EndFrame. The state is marked dirty on both sides, so nothing is assumed to carry
// over a frame boundary.
void GfxDeviceGLES::BeginFrame()
{
    SetInsideFrame(true);
    SetStateDirty(true);
    GetFramebuffer().BeginFrame();
}

void GfxDeviceGLES::EndFrame()
{
    GetFramebuffer().EndFrame();
    // Moves the buffer pool on one frame after the framebuffer has finished its own end-of-frame
    // work.
    GetGLESBufferPool().AdvanceFrame();
    SetInsideFrame(false);
    SetStateDirty(true);
}

// The shell's layer shows the frame; the device's own back buffer keeps it for read-back.
void GfxDeviceGLES::PresentFrame()
{
    // The shell resolves and discards the screen's buffers with GL calls of its own.
    m_Api.ForgetStencilContents();
    if (m_PresentsShellSurface)
        PresentFrameToShell(GetFrameStats());
}

bool GfxDeviceGLES::IsValidState()
{
    return IsGLESContextValid();
}

// Returns false if the context could not be made usable. A context that was merely recovered needs
// its cached state dropped; a recreated one has lost its objects too, so their names must be
// forgotten and not deleted, as the new context may reuse the same numbers.
bool GfxDeviceGLES::HandleInvalidState()
{
    bool recreated = false;
    if (!HandleInvalidGLESContext(&recreated))
        return false;
    if (recreated)
    {
        // The old context took its GL objects with it.
        GetGLESBufferPool().ForgetAll();
        m_Contexts->ReleaseAllContextObjects();
        ForgetTransformFeedbackPrograms();
        InvalidateState();
    }
    InvalidateState();
    return true;
}

// Blocks until GL has completed the commands issued so far.
void GfxDeviceGLES::FinishRendering()
{
    m_Api.gl.glFinish();
}

// A GL context can be current on one thread at a time, so the previous owner has to call
// ReleaseThreadOwnership first.
void GfxDeviceGLES::AcquireThreadOwnership()
{
    MakeMainGLESContextCurrent();
}

void GfxDeviceGLES::ReleaseThreadOwnership()
{
    // Sends queued commands on their way before the context leaves this thread; a lost context has
    // nothing worth flushing.
    if (IsValidState())
        m_Api.gl.glFlush();
    ClearCurrentGLESContext();
}

// Drops cached GL state after something outside the device may have changed it. Later calls then
// send their values again even if they look unchanged.
void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_StateGLES.transformDirty = true;
    // Can be null before Init has activated a context; the base class part is still done in that
    // case.
    GLESRegisteredContext* record = m_Contexts != nullptr ? m_Contexts->GetCurrent() : nullptr;
    if (record == nullptr)
        return;
    record->state.defaultFramebuffer = record->framebuffers.GetDefaultFramebuffer();
    m_Contexts->ForgetVerifiedVertexArray();
    m_Api.ResetState(record->state);
    m_StateGLES.scissorEnabled = false;
    if (m_StateGLES.activeProgram != nullptr)
        m_StateGLES.activeProgram->RequestRebind();
    // Together with the state objects below, this stops the next draw from skipping a call because
    // the value equals one set before the reset.
    m_LastBaseVertex = -1;
    ResetStateObjects();
    ApplyFrontFace();
    // The framebuffer keeps pending state of its own, which is as outdated as the rest.
    record->framebuffers.ResetPendingState();
}

// Render target changes are deferred, so the requested targets are bound here; otherwise the
// plug-in would draw into the previous ones.
void GfxDeviceGLES::BeforePluginRender()
{
    GetFramebuffer().PrepareForDraw(false);
    // Checked on both sides of the plug-in's work, which helps to tell errors raised earlier from
    // those it causes.
    CheckGLError(m_Api, "OPENGL NATIVE PLUG-IN ERROR", "Runtime/GfxDevice/opengles/GfxDeviceGLES", 0);
}

void GfxDeviceGLES::AfterPluginRender()
{
    CheckGLError(m_Api, "OPENGL NATIVE PLUG-IN ERROR", "Runtime/GfxDevice/opengles/GfxDeviceGLES", 0);
    // A plug-in can change any GL state without the device noticing, so none of the cached values
    // can be relied on.
    InvalidateState();
}

void GfxDeviceGLES::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    const float values[4] = {color.r, color.g, color.b, color.a};
    GetFramebuffer().Clear(clearFlags, values, depth, stencil);
    // GL clears obey the write masks, so the masks belonging to the cleared buffers are brought
    // back to what the draw state expects.
    RestoreWriteMasks(clearFlags);
}

// Stores the request and leaves the binding to the next draw or read. With
// kRenderTargetsForceApply the comparison is skipped and the targets are bound at once.
void GfxDeviceGLES::SetRenderTargets(const GfxRenderTargetSetup& setup)
{
    FramebufferGLES& framebuffers = GetFramebuffer();
    const bool force = (setup.flags & kRenderTargetsForceApply) != 0;
    // Compared with the requested setup, not the bound one, because a pending change may not have
    // reached GL yet.
    if (!force && MakeRenderTargetKeyGLES(setup) == MakeRenderTargetKeyGLES(framebuffers.GetRequestedSetup()))
        return;
    framebuffers.SetRenderTargets(setup);
    if (force)
        framebuffers.PrepareForDraw(false);
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        GetFramebuffer().DiscardContents(surface);
}

// Answers from the requested setup, so a target set a moment ago is reported even before it is
// bound. An index out of range gives null.
RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderColorSurface(int32_t index)
{
    if (index < 0 || index >= int32_t(RenderTargetsDesc::kMaxColors))
        return nullptr;
    return GetFramebuffer().GetRequestedSetup().color[index];
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderDepthSurface()
{
    return GetFramebuffer().GetRequestedSetup().depth;
}

int32_t GfxDeviceGLES::GetActiveRenderTargetCount()
{
    return int32_t(GetFramebuffer().GetRequestedSetup().colorCount);
}

uint32_t GfxDeviceGLES::RenderSurfaceStructSize(bool)
{
    return sizeof(RenderSurfaceGLES);
}

// A texture id asks for a texture that shaders can sample. A surface without one, or with more
// than one sample, gets a renderbuffer, so a 4-sample surface with a texture id has both.
void GfxDeviceGLES::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, GraphicsFormat format)
{
    RenderSurfaceGLES& gles = *AsGLES(surface);
    gles.m_Format = format;
    if (surface->dimension != kSurfaceDim2D)
    {
        // Only 2D targets so far.
        surface->flags |= kSurfaceCreateFailed;
        return;
    }
    if (surface->textureID.m_ID != 0)
    {
        GLESTexture* texture = VZ_NEW(GLESTexture, kMemGfxDevice)();
        // A mip count of zero or less is taken as one level, here and in the record below.
        texture->name = m_Api.CreateGLTexture(format, GL_TEXTURE_2D, surface->mipCount > 0 ? surface->mipCount : 1, 1,
                                              surface->width, surface->height, 1);
        texture->format = format;
        texture->width = surface->width;
        texture->height = surface->height;
        texture->mipCount = surface->mipCount > 0 ? surface->mipCount : 1;
        texture->internalFormat = m_Api.GetTables().GetFormatDesc(format).internalFormat;
        // The id is how later calls find the GL name. A record still in the map when the device
        // ends is freed by the destructor.
        GetTextureIdMap().UpdateResource(surface->textureID, texture);
    }
    if (surface->textureID.m_ID == 0 || surface->samples > 1)
        gles.m_Buffer = m_Api.CreateGLRenderbuffer(surface->samples, format, surface->width, surface->height);
}

void GfxDeviceGLES::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat)
{
    RenderSurfaceGLES& gles = *AsGLES(surface);
    if (depthFormat == 0)
    {
        // A colour-only target: the depth surface stands in without storage.
        surface->flags |= kSurfaceGLESNoStorage;
        return;
    }
    // Whatever non-zero depth format was asked for, the storage is 24-bit depth with 8-bit
    // stencil.
    gles.m_Format = kFormatD24_UNorm_S8_UInt;
    // A single-sampled 2D depth surface with a texture id is a depth texture that shaders sample and
    // resolves write into; every other one is a renderbuffer.
    if (surface->textureID.m_ID != 0 && surface->samples <= 1 && surface->dimension == kSurfaceDim2D)
    {
        const GLuint name = m_Api.CreateGLTexture(kFormatD24_UNorm_S8_UInt, GL_TEXTURE_2D, 1, 1, surface->width,
                                                  surface->height, 1);
        // If GL gives no texture, control falls through to the renderbuffer below, so the surface
        // can still be used for depth testing.
        if (name != 0)
        {
            GLESTexture* texture = VZ_NEW(GLESTexture, kMemGfxDevice)();
            texture->name = name;
            texture->format = kFormatD24_UNorm_S8_UInt;
            texture->width = surface->width;
            texture->height = surface->height;
            texture->mipCount = 1;
            texture->internalFormat = m_Api.GetTables().GetFormatDesc(kFormatD24_UNorm_S8_UInt).internalFormat;
            GetTextureIdMap().UpdateResource(surface->textureID, texture);
            return;
        }
    }
    gles.m_Buffer =
        m_Api.CreateGLRenderbuffer(surface->samples, kFormatD24_UNorm_S8_UInt, surface->width, surface->height);
}

void GfxDeviceGLES::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // Done before the release and with all registered contexts at hand, because framebuffers may
    // still have the surface attached and would be left referring to deleted names.
    GetFramebuffer().OnSurfaceDestroyed(surface, *m_Contexts);
    ReleaseRenderSurfaceGLES(m_Api, *AsGLES(surface));
}

// Reads RGBA8 pixels of the current target, so the destination needs width * height * 4 bytes.
// Returns false for a null destination or an empty rectangle.
bool GfxDeviceGLES::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* destination)
{
    if (destination == nullptr || width <= 0 || height <= 0)
        return false;
    FramebufferGLES& framebuffers = GetFramebuffer();
    // Pending target changes are applied first, so that the active setup inspected below is the
    // one that gets read.
    framebuffers.PrepareForRead();
    // Shader writes into the target's texture must land before GL reads the framebuffer.
    if (RenderSurfaceBase* color = framebuffers.GetActiveSetup().color[0])
        if (color->textureID.m_ID != 0 && color->textureID.m_ID <= TextureIdMap::kMaxID)
            if (const GLESTexture* texture = static_cast<const GLESTexture*>(GetTextureIdMap().QueryResource(color->textureID)))
                IssueBarrierNow(texture->lastShaderWrite, kBarrierFramebuffer);
    return framebuffers.ReadPixels(left, bottom, width, height, destination);
}

// Copies a rectangle of the current target into an image at the given position. Float targets are
// read as floats, others through CaptureScreenshot, and the CPU converts where the formats differ.
// Returns false if the image is invalid, the rectangle does not fit or its format is not
// supported.
bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                                  int32_t destinationX, int32_t destinationY)
{
    if (!image.IsValid() || width <= 0 || height <= 0 || destinationX < 0 || destinationY < 0 ||
        destinationX + width > image.GetWidth() || destinationY + height > image.GetHeight())
        return false;
    const TextureFormat format = image.GetFormat();
    // Accepts RGBA32, which is copied directly, and formats that have an image format index or are
    // floating point, which go through the blitter.
    if (format != kTexFormatRGBA32 && GetImageFormatIndex(format) < 0 && !IsFloatingPointTextureFormat(format))
        return false;
    FramebufferGLES& framebuffers = GetFramebuffer();
    // Binds the requested targets, so the format asked for next is that of the target to be read.
    framebuffers.PrepareForDraw(false);
    if (IsFloatGraphicsFormat(framebuffers.GetActiveColorFormat()))
    {
        // Float targets read back as 32-bit floats, so values outside 0..1 survive; the blitter converts.
        std::vector<float> floats(size_t(width) * height * 4);
        // This path does not go through CaptureScreenshot, so it has to issue the same barrier for
        // shader writes itself.
        if (RenderSurfaceBase* color = framebuffers.GetActiveSetup().color[0])
            if (color->textureID.m_ID != 0 && color->textureID.m_ID <= TextureIdMap::kMaxID)
                if (const GLESTexture* texture =
                        static_cast<const GLESTexture*>(GetTextureIdMap().QueryResource(color->textureID)))
                    IssueBarrierNow(texture->lastShaderWrite, kBarrierFramebuffer);
        if (!framebuffers.ReadPixels(left, bottom, width, height, reinterpret_cast<uint8_t*>(floats.data()), GL_FLOAT))
            return false;
        // Four channels of four bytes make 16 bytes a pixel: a row 64 pixels wide is 1024 bytes.
        const ImageReference read(width, height, width * 16, kTexFormatRGBAFloat, floats.data());
        BlitImageAtOffset(read, image, destinationX, destinationY);
        return true;
    }
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    if (!CaptureScreenshot(left, bottom, width, height, pixels.data()))
        return false;
    if (format != kTexFormatRGBA32)
    {
        // GL hands back RGBA8; the CPU blitter turns it into the image's format.
        const ImageReference read(width, height, width * 4, kTexFormatRGBA32, pixels.data());
        BlitImageAtOffset(read, image, destinationX, destinationY);
        return true;
    }
    // The image's row pitch may differ from the tight rows GL hands back.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(image.GetRowPtr(destinationY + row) + size_t(destinationX) * 4, &pixels[size_t(row) * width * 4],
                    size_t(width) * 4);
    return true;
}

// Turns a renderer into the context level Init expects. For the ES 3.x renderer a selected API of
// 2 to 5 maps to level 1 to 4, so 3 gives level 2, OpenGL ES 3.0; other values keep 4, the highest
// ES level. The desktop renderer asks for 12, the top of the range, which Init may lower.
GfxDevice* CreateGfxDeviceGLESBackend(GfxDeviceRenderer renderer)
{
    int level = 0;
    if (renderer == kGfxRendererOpenGLES20)
        level = 1;
    else if (renderer == kGfxRendererOpenGLES3x)
    {
        level = 4;
        const int32_t api = GetSelectedRenderingAPI();
        if (api >= 2 && api <= 5)
            level = api - 1;
    }
    else if (renderer == kGfxRendererOpenGLESOther)
        level = 12;

    GfxDeviceGLES* device = VZ_NEW_ALIGNED(GfxDeviceGLES, kMemGfxDevice, 64)();
    if (!device->Init(level))
    {
        // The destructor handles a device without a context, so a failed one can be deleted in the
        // usual way. The null result tells the caller that no device was made.
        VZ_DELETE(device, kMemGfxDevice);
        return nullptr;
    }
    return device;
}

void RegisterGfxDeviceGLES()
{
    // Stores just the function; no device or context is created until the factory is called.
    RegisterGfxDeviceGLESFactory(&CreateGfxDeviceGLESBackend);
}
