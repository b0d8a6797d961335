/*
 * Maps combinations of render surfaces to cached GL framebuffers and delays switching between
 * them. SetRenderTargets records a request; the next draw, clear or read goes through
 * PrepareForDraw, which binds the target and carries out its load actions. Store actions of the
 * old target are carried out at the start of the next SetRenderTargets, while it is still active.
 * Cache keys hold texture ids and buffer names, so entries must be dropped when a surface dies,
 * before those numbers can be used again. The default framebuffer is cached like the others but is
 * spared by every deletion here.
 */
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include <algorithm>
#include <cstring>
#include <tuple>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GLESContextRegistry.h"
#include "Runtime/GfxDevice/opengles/GLESTexture.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
// Held as default, current and requested framebuffer until a backbuffer is set up.
const GLESObjectPair kNoFramebuffer = {0, kAnyGLContext};

// Zero means either no surface or a surface without a texture.
uint32_t TextureOf(const RenderSurfaceBase* surface)
{
    return surface != nullptr ? surface->textureID.m_ID : 0;
}

// The texture record behind a surface's id; ids out of the map's range count as no texture.
const GLESTexture* FindTexture(uint32_t id)
{
    if (id == 0)
        return nullptr;
    // Reported and treated as missing, so a colour or depth attachment falls back to the surface's
    // renderbuffer.
    if (id > uint32_t(TextureIdMap::kMaxID))
    {
        char message[128];
        std::snprintf(message, sizeof(message), "Resource ID out of range in %s: %u (max is %u)", "GetResource", id,
                      uint32_t(TextureIdMap::kMaxID));
        ErrorString(message);
        return nullptr;
    }
    return static_cast<const GLESTexture*>(GetTextureIdMap().QueryResource(TextureID(id)));
}

// A format of 0 counts as having no stencil. Clear tests the backBuffer flag as well, so a
// backbuffer depth counts as having stencil whatever its format.
bool HasStencil(const RenderSurfaceGLES& depth)
{
    return depth.m_Format != 0 && IsStencilGraphicsFormat(GraphicsFormat(depth.m_Format));
}

// Compares surface pointers, not storage: another surface sharing the same texture does not match.
bool SetupUsesSurface(const RenderTargetsDesc& setup, const RenderSurfaceBase* surface)
{
    for (uint32_t i = 0; i < setup.colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
        if (setup.color[i] == surface)
            return true;
    return setup.depth == surface;
}

// The names by which a dying surface is found in the cache keys; zero in a field means there is
// nothing to look for.
struct SurfaceStorage
{
    uint32_t texture;
    GLuint buffer;
    GLuint stencil;
};

// Predicate for DeleteFramebuffersWhere, whose context must be a SurfaceStorage. Zero fields are
// skipped because keys use zero for empty slots: a texture id of 0 would otherwise match every
// target built on renderbuffers.
bool KeyUsesStorage(const RenderTargetKeyGLES& key, const void* context)
{
    const SurfaceStorage& storage = *static_cast<const SurfaceStorage*>(context);
    for (uint32_t i = 0; i < key.colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
        if ((storage.texture != 0 && key.colorTextures[i] == storage.texture) ||
            (storage.buffer != 0 && key.colorBuffers[i] == storage.buffer))
            return true;
    if (!key.hasDepth)
        return false;
    return (storage.texture != 0 && key.depthTexture == storage.texture) ||
           (storage.buffer != 0 && key.depthBuffer == storage.buffer) ||
           (storage.stencil != 0 && key.stencilBuffer == storage.stencil);
}

struct PendingLists
{
    const std::vector<uint32_t>* textures;
    const std::vector<GLuint>* buffers;
};

// The same test against the queued names. The queue is filled without filtering, so zeros and
// GLuint(-1) are sorted out here.
bool KeyUsesPending(const RenderTargetKeyGLES& key, const void* context)
{
    const PendingLists& lists = *static_cast<const PendingLists*>(context);
    for (uint32_t texture : *lists.textures)
        if (texture != 0 && (key.UsesTexture(texture)))
            return true;
    for (GLuint buffer : *lists.buffers)
        if (buffer != 0 && buffer != GLuint(-1) && key.UsesBuffer(buffer))
            return true;
    return false;
}

bool SameRect(const GLESRect& a, const GLESRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

// Strict ordering for the cache map. Counts are compared before slots, so the loop covers the same
// slots in both keys. Depth and stencil names are ignored when neither key has depth, which makes
// keys equal even if such leftover names differ.
bool RenderTargetKeyGLES::operator<(const RenderTargetKeyGLES& other) const
{
    if (colorCount != other.colorCount)
        return colorCount < other.colorCount;
    for (uint32_t i = 0; i < colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
    {
        if (colorTextures[i] != other.colorTextures[i])
            return colorTextures[i] < other.colorTextures[i];
        if (colorBuffers[i] != other.colorBuffers[i])
            return colorBuffers[i] < other.colorBuffers[i];
    }
    if (hasDepth != other.hasDepth)
        return hasDepth < other.hasDepth;
    if (hasDepth)
    {
        if (depthBuffer != other.depthBuffer)
            return depthBuffer < other.depthBuffer;
        if (depthTexture != other.depthTexture)
            return depthTexture < other.depthTexture;
        if (stencilBuffer != other.stencilBuffer)
            return stencilBuffer < other.stencilBuffer;
    }
    return std::tie(mipLevel, depthSlice, cubemapFace) < std::tie(other.mipLevel, other.depthSlice, other.cubemapFace);
}

// The caller has to filter out zero, since an empty colour slot also holds 0.
bool RenderTargetKeyGLES::UsesTexture(uint32_t texture) const
{
    for (uint32_t i = 0; i < colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
        if (colorTextures[i] == texture)
            return true;
    return hasDepth && depthTexture == texture;
}

bool RenderTargetKeyGLES::UsesBuffer(uint32_t buffer) const
{
    for (uint32_t i = 0; i < colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
        if (colorBuffers[i] == buffer)
            return true;
    return hasDepth && (depthBuffer == buffer || stencilBuffer == buffer);
}

RenderTargetKeyGLES MakeRenderTargetKeyGLES(const RenderTargetsDesc& setup)
{
    RenderTargetKeyGLES key;
    const uint32_t count = std::min<uint32_t>(setup.colorCount, RenderTargetsDesc::kMaxColors);
    // A lone colour surface without storage counts as no colour at all, so the key describes a
    // depth-only target. Its names are still filled in below, but comparisons stop at colorCount
    // and never see them.
    key.colorCount = (count == 1 && HasNoStorage(setup.color[0])) ? 0 : count;
    for (uint32_t i = 0; i < count; ++i)
        if (setup.color[i] != nullptr)
        {
            key.colorTextures[i] = TextureOf(setup.color[i]);
            key.colorBuffers[i] = AsGLES(setup.color[i])->m_Buffer;
        }
    if (setup.depth != nullptr)
    {
        key.depthTexture = TextureOf(setup.depth);
        key.depthBuffer = AsGLES(setup.depth)->m_Buffer;
        key.stencilBuffer = AsGLES(setup.depth)->m_StencilBuffer;
    }
    // Level, slice and face are part of the key, so two mip levels of one texture get two
    // framebuffers.
    key.mipLevel = uint32_t(setup.mipLevel);
    key.depthSlice = setup.depthSlice;
    key.cubemapFace = setup.cubemapFace;
    // Depth names may already be copied when this is false; the comparisons and lookups check
    // hasDepth before they use them.
    key.hasDepth = setup.depth != nullptr && !HasNoStorage(setup.depth);
    return key;
}

FramebufferGLES::FramebufferGLES(ApiGLES& api, GLESRegisteredContext* record) : m_Api(api), m_Record(record)
{
    m_BackBufferColor = RenderSurfaceGLES();
    m_BackBufferDepth = RenderSurfaceGLES();
    ResetBackBufferSurfaces();
    ResetDefaultSetup();
    m_DefaultFramebuffer = kNoFramebuffer;
    m_CurrentFramebuffer = kNoFramebuffer;
    m_RequestedFramebuffer = kNoFramebuffer;
}

FramebufferGLES::~FramebufferGLES() {}

// Gives both surfaces a neutral state: no texture, size 0, one sample. The sample count is only a
// placeholder, as NeedsResolve asks GL about a backbuffer.
void FramebufferGLES::ResetBackBufferSurfaces()
{
    for (RenderSurfaceGLES* surface : {&m_BackBufferColor, &m_BackBufferDepth})
    {
        surface->textureID = TextureID(0);
        surface->width = surface->height = surface->scaledWidth = surface->scaledHeight = 0;
        surface->samples = 1;
        surface->mipCount = 1;
        surface->dimension = kSurfaceDim2D;
        surface->backBuffer = true;
    }
    m_BackBufferColor.colorSurface = true;
    m_BackBufferDepth.colorSurface = false;
}

// The setup points at this object's own surface members. Requested and active setups copied from
// it hold the same pointers, so later changes to the backbuffer surfaces show through all of them.
void FramebufferGLES::ResetDefaultSetup()
{
    m_DefaultSetup = RenderTargetsDesc();
    m_DefaultSetup.color[0] = &m_BackBufferColor;
    m_DefaultSetup.depth = &m_BackBufferDepth;
    m_DefaultSetup.colorCount = 1;
    m_DefaultSetup.cubemapFace = -1;
}

// Chooses the GL attach call from the surface's dimension, after reducing the mip level to one
// that exists. Works on whatever framebuffer is bound to target.
void FramebufferGLES::AttachTexture(const RenderTargetsDesc& setup, const RenderSurfaceGLES& surface, GLuint texture,
                                    GLenum target, GLenum attachment)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    int level = setup.mipLevel;
    if (level != 0 && !caps.canRenderToMipLevels)
    {
        WarningString("Warning: Rendering to mipmap levels other than zero is not supported on this device");
        level = 0;
    }
    // A surface made without mips (the depth of a mip-mapped target among them) has level 0 only.
    const int levels = std::max<int>(surface.mipCount, 1);
    // Level 3 requested on a depth surface with mipCount 1 attaches level 0.
    if (level >= levels)
        level = levels - 1;

    // Slice -1 asks for all layers at once. Without glFramebufferTexture it falls through to a
    // single layer, where the clamp turns -1 into layer 0.
    const bool layered = setup.depthSlice == -1 && m_Api.gl.glFramebufferTexture != nullptr;
    switch (surface.dimension)
    {
    case kSurfaceDimCube:
        if (layered)
            m_Api.gl.glFramebufferTexture(target, attachment, texture, level);
        else
        {
            // Faces past the last clamp to it.
            const int face = std::min(std::max(setup.cubemapFace, 0), 5);
            m_Api.gl.glFramebufferTexture2D(target, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, texture, level);
        }
        break;
    case kSurfaceDim3D:
    case kSurfaceDim2DArray:
    case kSurfaceDimCubeArray:
        if (layered)
            m_Api.gl.glFramebufferTexture(target, attachment, texture, level);
        else
            m_Api.gl.glFramebufferTextureLayer(target, attachment, texture, level, std::max(setup.depthSlice, 0));
        break;
    default:
        // Multisample textures have no mip chain, so the level is fixed at 0.
        if ((surface.flags & kSurfaceGLESMultisampleTexture) != 0)
            m_Api.gl.glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D_MULTISAMPLE, texture, 0);
        else if (surface.samples > 1 && caps.hasMultisampledRenderToTexture &&
                 m_Api.gl.glFramebufferTexture2DMultisample != nullptr)
            m_Api.gl.glFramebufferTexture2DMultisample(target, attachment, GL_TEXTURE_2D, texture, level,
                                                       surface.samples);
        else
            m_Api.gl.glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, texture, level);
        break;
    }
}

// Uses the texture if the id resolves to a live GL name and the surface has a format; everything
// else is attached as a renderbuffer.
void FramebufferGLES::AttachColor(const RenderTargetsDesc& setup, int index, GLenum target)
{
    const RenderSurfaceGLES& surface = *AsGLES(setup.color[index]);
    const GLenum attachment = GL_COLOR_ATTACHMENT0 + GLenum(index);
    const GLESTexture* texture = FindTexture(TextureOf(&surface));
    if (texture != nullptr && texture->name != 0 && surface.m_Format != 0)
        AttachTexture(setup, surface, texture->name, target, attachment);
    else
        m_Api.gl.glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, surface.m_Buffer);
}

// Fills the depth and the stencil attachment on every path. Stencil can come from a separate
// renderbuffer, from the same packed texture or buffer as depth, or be left empty.
void FramebufferGLES::AttachDepth(const RenderTargetsDesc& setup, GLenum target)
{
    const RenderSurfaceGLES& depth = *AsGLES(setup.depth);
    const bool stencil = HasStencil(depth);
    const GLESTexture* texture = FindTexture(TextureOf(&depth));
    if (texture != nullptr && texture->name != 0)
    {
        AttachTexture(setup, depth, texture->name, target, GL_DEPTH_ATTACHMENT);
        if (!stencil || GetGraphicsCaps().gles.buggyAdrenoES2Framebuffer)
            m_Api.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        else if (depth.m_StencilBuffer != 0)
            m_Api.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.m_StencilBuffer);
        else
            AttachTexture(setup, depth, texture->name, target, GL_STENCIL_ATTACHMENT);
        return;
    }
    m_Api.gl.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.m_Buffer);
    // With m_Buffer 7, no separate stencil buffer and a format that has stencil, 7 goes to both
    // attachments; with a depth-only format the stencil attachment gets 0.
    const GLuint stencilBuffer = depth.m_StencilBuffer != 0 ? depth.m_StencilBuffer : (stencil ? depth.m_Buffer : 0);
    m_Api.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilBuffer);
}

// Returns the cached framebuffer for the setup, or builds one. Building needs the object bound, so
// the previous draw binding is put back afterwards and callers see no change of target.
GLESObjectPair FramebufferGLES::GetOrCreate(const RenderTargetsDesc& setup)
{
    const RenderTargetKeyGLES key = MakeRenderTargetKeyGLES(setup);
    const auto found = m_Cache.find(key);
    if (found != m_Cache.end())
        return found->second;

    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const GLESObjectPair framebuffer = m_Api.GenFramebuffer();
    const GLESObjectPair previous = m_Api.GetFramebuffer(0);
    m_Api.BindFramebuffer(0, framebuffer);
    const GLenum target = caps.drawFramebufferTarget != 0 ? GLenum(caps.drawFramebufferTarget) : GL_FRAMEBUFFER;

    const uint32_t count = std::min<uint32_t>(setup.colorCount, RenderTargetsDesc::kMaxColors);
    for (uint32_t i = 0; i < count; ++i)
        if (setup.color[i] != nullptr && !HasNoStorage(setup.color[i]))
            AttachColor(setup, int(i), target);
    if (setup.depth != nullptr && !HasNoStorage(setup.depth))
        AttachDepth(setup, target);

    // Desktop GL treats a framebuffer as incomplete when its draw buffer names an empty
    // attachment, so a depth-only target has to select none.
    if (key.colorCount == 0)
    {
        if (caps.desktopWithoutES2Compatibility)
        {
            const GLenum none = GL_NONE;
            m_Api.SetDrawBuffers(1, &none);
        }
    }
    else if (caps.hasDrawBuffers)
    {
        // The draw buffer list belongs to the framebuffer object, so setting it once here is
        // enough. Three colours whose middle one has no storage give attachment 0, none,
        // attachment 2, which keeps shader output 2 on attachment 2.
        GLenum buffers[RenderTargetsDesc::kMaxColors];
        for (uint32_t i = 0; i < count; ++i)
            buffers[i] = HasNoStorage(setup.color[i]) ? GL_NONE : GL_COLOR_ATTACHMENT0 + GLenum(i);
        m_Api.SetDrawBuffers(int(count), buffers);
    }

    m_Api.BindFramebuffer(0, previous);
    m_Cache[key] = framebuffer;
    return framebuffer;
}

// Puts a framebuffer made elsewhere under the setup's key. Without this GetOrCreate would build a
// new object for the backbuffer surfaces instead of returning the one to present.
void FramebufferGLES::RegisterFramebuffer(const RenderTargetsDesc& setup, GLESObjectPair framebuffer)
{
    m_Cache[MakeRenderTargetKeyGLES(setup)] = framebuffer;
}

// Drops the contents of attachments whose store action is don't-care. It works on the active
// setup, so it must run before another framebuffer is bound.
void FramebufferGLES::InvalidateOnSwitch()
{
    bool colors[RenderTargetsDesc::kMaxColors] = {};
    bool any = false;
    for (uint32_t i = 0; i < m_ActiveSetup.colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
        if (m_PendingStoreActions[i] == kSurfaceStoreDontCare)
            colors[i] = any = true;
    const bool depth = m_PendingStoreActions[kGLESPendingDepthIndex] == kSurfaceStoreDontCare;
    if (any || depth)
        Invalidate(colors, depth);
}

// Records the new target and makes sure its framebuffer exists, but leaves the old one bound. The
// load actions wait in m_PendingLoadActions until PrepareForDraw.
void FramebufferGLES::SetRenderTargets(const RenderTargetsDesc& setup)
{
    if (m_ActiveSetupValid)
        InvalidateOnSwitch();
    m_RequestedSetup = setup;
    m_RequestedSetupValid = true;
    m_Pending = true;
    // Size comes from colour 0, else from depth, else it is 0. A depth-only 1024 by 1024 target
    // therefore gets a viewport and scissor of 0, 0, 1024, 1024. Both rectangles are reset on
    // every switch, so custom ones must be set after this call.
    const RenderSurfaceBase* color = setup.color[0];
    const int width = color != nullptr ? color->width : (setup.depth != nullptr ? setup.depth->width : 0);
    const int height = color != nullptr ? color->height : (setup.depth != nullptr ? setup.depth->height : 0);
    m_Viewport = m_Scissor = GLESRect{0, 0, width, height};
    m_RequestedFramebuffer = GetOrCreate(m_RequestedSetup);
    // All slots are reset first, so a don't-care left by a target with more colours cannot carry
    // over to this one.
    for (uint32_t& action : m_PendingLoadActions)
        action = 0;
    for (uint32_t i = 0; i < setup.colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
        m_PendingLoadActions[i] = setup.colorLoadAction[i];
    m_PendingLoadActions[kGLESPendingDepthIndex] = setup.depthLoadAction;
}

// Binds the requested or the default setup and makes it the active one. GL keeps a single viewport
// and scissor for all framebuffers, so they are sent only when they differ from the last ones
// applied. m_Pending is left alone: load actions have not been handled yet.
void FramebufferGLES::ActivateSetup(bool requested)
{
    m_ActiveSetup = requested ? m_RequestedSetup : m_DefaultSetup;
    m_CurrentFramebuffer = requested ? m_RequestedFramebuffer : m_DefaultFramebuffer;
    m_ActiveSetupValid = true;
    m_Api.BindFramebuffer(0, m_CurrentFramebuffer);
    if (!SameRect(m_Viewport, m_AppliedViewport))
    {
        m_Api.gl.glViewport(m_Viewport.x, m_Viewport.y, m_Viewport.width, m_Viewport.height);
        m_AppliedViewport = m_Viewport;
    }
    if (!SameRect(m_Scissor, m_AppliedScissor))
    {
        m_Api.gl.glScissor(m_Scissor.x, m_Scissor.y, m_Scissor.width, m_Scissor.height);
        m_AppliedScissor = m_Scissor;
    }
}

// While a switch is pending the rectangle is only stored, and ActivateSetup sends it together with
// the new target.
void FramebufferGLES::SetViewport(const GLESRect& rect)
{
    m_Viewport = rect;
    if (!m_Pending && !SameRect(m_Viewport, m_AppliedViewport))
    {
        m_Api.gl.glViewport(rect.x, rect.y, rect.width, rect.height);
        m_AppliedViewport = rect;
    }
}

// Deferred in the same way. m_AppliedScissor has to follow what GL was really given, because Clear
// uses it to decide whether a stencil clear reached the whole surface.
void FramebufferGLES::SetScissor(const GLESRect& rect)
{
    m_Scissor = rect;
    if (!m_Pending && !SameRect(m_Scissor, m_AppliedScissor))
    {
        m_Api.gl.glScissor(rect.x, rect.y, rect.width, rect.height);
        m_AppliedScissor = rect;
    }
}

// A read needs the existing pixels, so don't-care load actions become plain loads before the
// target is bound; otherwise they could be invalidated just before being read.
void FramebufferGLES::PrepareForRead()
{
    for (uint32_t& action : m_PendingLoadActions)
        if (action == kSurfaceLoadDontCare)
            action = kSurfaceLoad;
    PrepareForDraw(true);
}

// Applies a pending switch: binds the target, takes over its store actions for the next switch,
// then handles don't-care loads. skipLoad suppresses the substitute clear and invalidation on
// devices that avoid framebuffer invalidation, for callers about to overwrite or read the target.
void FramebufferGLES::PrepareForDraw(bool skipLoad)
{
    if (!m_Pending)
    {
        // The shell binds its own framebuffers through the same binder (resolve, capture and discard
        // while presenting); the applied target is bound again with its contents.
        m_Api.BindFramebuffer(0, m_CurrentFramebuffer);
        return;
    }
    bool colors[RenderTargetsDesc::kMaxColors] = {};
    uint32_t marked = 0;
    const uint32_t count = std::min<uint32_t>(m_RequestedSetup.colorCount, RenderTargetsDesc::kMaxColors);
    for (uint32_t i = 0; i < count; ++i)
        if (m_PendingLoadActions[i] == kSurfaceLoadDontCare)
        {
            colors[i] = true;
            ++marked;
        }
    const bool depthDontCare = m_PendingLoadActions[kGLESPendingDepthIndex] == kSurfaceLoadDontCare;

    ActivateSetup(true);
    // Slots past the colour count are set to 0, so nothing stale from the previous target is
    // invalidated at the next switch.
    for (uint32_t i = 0; i < RenderTargetsDesc::kMaxColors; ++i)
        m_PendingStoreActions[i] = i < count ? m_ActiveSetup.colorStoreAction[i] : 0;
    m_PendingStoreActions[kGLESPendingDepthIndex] = m_ActiveSetup.depthStoreAction;

    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (caps.useFramebufferInvalidate)
        Invalidate(colors, depthDontCare);
    else if (caps.avoidFramebufferInvalidate && !skipLoad)
    {
        // A clear touches every colour attachment, so it can replace invalidation only when all of
        // them are don't-care. With two colours and only one marked, clearing would wipe the one
        // to be loaded, and that single attachment is invalidated instead.
        if (count > 0 && marked == count)
        {
            GLbitfield mask = colors[0] ? GL_COLOR_BUFFER_BIT : 0;
            if (depthDontCare)
                mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
            const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            // glClear obeys the write masks, so masks left by the last draw must be opened first.
            m_Api.SetColorMask(0xF);
            m_Api.gl.glDepthMask(GL_TRUE);
            m_Api.Clear(mask, black, false, 0, 1.0f);
        }
        else if (marked > 0)
            Invalidate(colors, depthDontCare);
    }
    m_Pending = false;
}

// Tells GL that the chosen attachments need not be kept. The names are built from m_ActiveSetup
// and m_CurrentFramebuffer while GL acts on the bound framebuffer, so all three must describe the
// same target. Does nothing where invalidation is unsupported.
void FramebufferGLES::Invalidate(const bool colors[RenderTargetsDesc::kMaxColors], bool depth)
{
    if (!GetGraphicsCaps().gles.hasFramebufferInvalidate || m_Api.gl.glInvalidateFramebuffer == nullptr)
        return;
    // The window's own framebuffer, name 0, takes GL_COLOR, GL_DEPTH and GL_STENCIL; framebuffer
    // objects take attachment points.
    const bool windowSystem = m_CurrentFramebuffer.name == 0;
    GLenum attachments[RenderTargetsDesc::kMaxColors + 2];
    int count = 0;
    for (uint32_t i = 0; i < m_ActiveSetup.colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
        if (colors[i])
            attachments[count++] = windowSystem ? GL_COLOR : GL_COLOR_ATTACHMENT0 + GLenum(i);
    const RenderSurfaceGLES* activeDepth = AsGLES(m_ActiveSetup.depth);
    const bool depthHasFormat = activeDepth != nullptr && activeDepth->m_Format != 0 &&
                                IsDepthGraphicsFormat(GraphicsFormat(activeDepth->m_Format));
    // On framebuffer 0 depth is listed only when the depth surface has a known depth format.
    if (depth && (!windowSystem || depthHasFormat))
    {
        attachments[count++] = windowSystem ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        attachments[count++] = windowSystem ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
    }
    if (count > 0)
    {
        // The remembered stencil value no longer holds once contents may be discarded.
        m_Api.ForgetStencilContents();
        m_Api.gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
    }
}

// Clears the requested target; flag 1 is colour, 2 depth and 4 stencil. Planes without storage are
// left out of the GL mask, and a clear that covers the whole target spares PrepareForDraw its own
// load clear.
void FramebufferGLES::Clear(uint32_t flags, const float color[4], float depth, int stencil)
{
    const RenderSurfaceBase* color0 = m_RequestedSetup.color[0];
    const RenderSurfaceGLES* depthSurface = AsGLES(m_RequestedSetup.depth);
    const bool depthHasStencil = depthSurface != nullptr && (depthSurface->backBuffer || HasStencil(*depthSurface));
    bool wholeTarget = false;
    // Decided before PrepareForDraw, which resets m_Pending.
    if (GetGraphicsCaps().gles.avoidFramebufferInvalidate && m_Pending)
    {
        const bool covers = color0 != nullptr && m_Viewport.x == 0 && m_Viewport.y == 0 &&
                            m_Viewport.width == color0->width && m_Viewport.height == color0->height;
        // A plane without storage counts as done. Flags 3 on a depth surface with stencil do not
        // cover the target, since the stencil plane would keep its old contents, so the load
        // actions still run.
        const bool colorDone = (flags & 1) != 0 || HasNoStorage(color0);
        const bool depthDone = depthSurface == nullptr || HasNoStorage(depthSurface) ||
                               ((flags & 2) != 0 && (!depthHasStencil || (flags & 4) != 0));
        wholeTarget = covers && colorDone && depthDone;
    }
    PrepareForDraw(wholeTarget);

    const bool depthStorage = depthSurface != nullptr && !HasNoStorage(depthSurface);
    GLbitfield mask = 0;
    if ((flags & 1) != 0 && color0 != nullptr && !HasNoStorage(color0))
    {
        mask |= GL_COLOR_BUFFER_BIT;
        if (GetGraphicsCaps().gles.hasNVCoverageSample)
            mask |= 0x8000;
        // Write masks are opened only for the planes being cleared, since glClear would otherwise
        // skip masked channels.
        m_Api.SetColorMask(0xF);
    }
    if ((flags & 2) != 0 && depthStorage)
    {
        mask |= GL_DEPTH_BUFFER_BIT;
        m_Api.gl.glDepthMask(GL_TRUE);
    }
    if ((flags & 4) != 0 && depthStorage && depthHasStencil)
    {
        mask |= GL_STENCIL_BUFFER_BIT;
        m_Api.gl.glStencilMask(255);
    }
    // The screen overlay clears stencil right after the camera's own clear: on a software rasteriser a
    // stencil-only clear reads and writes every depth sample.
    if (mask == GL_STENCIL_BUFFER_BIT && m_Api.IsStencilKnownToBe(stencil))
        return;
    m_Api.Clear(mask, color, false, stencil, depth);
    if ((mask & GL_STENCIL_BUFFER_BIT) == 0)
        return;
    const bool scissored = m_Api.IsCapabilityEnabled(kGLESCapScissorTest);
    const GLESRect& s = m_AppliedScissor;
    // The value is remembered only if every stencil pixel received it. A scissor of 0, 0, 512, 512
    // on a 1024 by 1024 surface leaves the rest unknown, so the record is dropped. depthSurface
    // cannot be null here, because the stencil bit requires depth storage.
    if (!scissored || (s.x <= 0 && s.y <= 0 && s.x + s.width >= depthSurface->width &&
                       s.y + s.height >= depthSurface->height))
        m_Api.NoteStencilCleared(stencil);
    else
        m_Api.ForgetStencilContents();
}

// Invalidates nothing at once. If the surface is in the applied target its store action becomes
// don't-care, which InvalidateOnSwitch acts on later. The surface must not be null.
void FramebufferGLES::DiscardContents(RenderSurfaceBase* surface)
{
    if (!m_Pending)
    {
        for (uint32_t i = 0; i < m_ActiveSetup.colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
            if (m_ActiveSetup.color[i] == surface)
                m_PendingStoreActions[i] = kSurfaceStoreDontCare;
        if (m_RequestedSetup.depth == surface)
            m_PendingStoreActions[kGLESPendingDepthIndex] = kSurfaceStoreDontCare;
    }
    surface->loadAction = kSurfaceLoadDontCare;
}

void FramebufferGLES::BeginFrame()
{
    // SetRenderTargets copies load actions from the setup, so the don't-care values have to be
    // written after it. The frame thus starts without reloading last frame's backbuffer.
    SetRenderTargets(m_DefaultSetup);
    for (uint32_t i = 0; i < RenderTargetsDesc::kMaxColors; ++i)
        m_PendingLoadActions[i] = kSurfaceLoadDontCare;
    m_PendingLoadActions[kGLESPendingDepthIndex] = kSurfaceLoadDontCare;
}

// Drops depth and stencil of the default framebuffer at the end of the frame and keeps colour,
// which is still to be presented. Skipped when another framebuffer is bound.
void FramebufferGLES::EndFrame()
{
    if (!GetGraphicsCaps().gles.hasFramebufferInvalidate)
        return;
    const GLESObjectPair bound = m_Api.GetFramebuffer(0);
    // Name 0 on both sides counts as the same framebuffer even if the pairs' context parts differ.
    if (bound == m_DefaultFramebuffer || (bound.name == 0 && m_DefaultFramebuffer.name == 0))
    {
        const bool noColors[RenderTargetsDesc::kMaxColors] = {};
        Invalidate(noColors, true);
    }
}

// The surfaces and the default setup are reset before registering, because the cache key is
// computed from them.
void FramebufferGLES::SetupBackbuffer(GLESObjectPair framebuffer)
{
    ResetBackBufferSurfaces();
    ResetDefaultSetup();
    RegisterFramebuffer(m_DefaultSetup, framebuffer);
    m_DefaultFramebuffer = framebuffer;
}

// Takes copies of the given surfaces, so later changes to the originals are not seen here. The
// backBuffer flag is forced on because Clear, NeedsResolve and GrabInto branch on it.
void FramebufferGLES::SetupBackbufferFromShell(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth,
                                               GLESObjectPair framebuffer)
{
    m_BackBufferColor = color;
    m_BackBufferDepth = depth;
    m_BackBufferColor.backBuffer = m_BackBufferDepth.backBuffer = true;
    ResetDefaultSetup();
    RegisterFramebuffer(m_DefaultSetup, framebuffer);
    m_DefaultFramebuffer = framebuffer;
}

// For when GL state may have changed behind this object. The binding is read back from GL, and the
// applied rectangles become empty, so the next viewport, say 1280 by 720, differs and is sent
// again. Load actions are zeroed so that no old don't-care discards existing contents.
void FramebufferGLES::ResetPendingState()
{
    m_Pending = true;
    for (uint32_t& action : m_PendingLoadActions)
        action = 0;
    m_CurrentFramebuffer = ReadDrawBinding();
    m_AppliedViewport = m_AppliedScissor = GLESRect{0, 0, 0, 0};
}

void FramebufferGLES::ResetBackbuffer()
{
    // The shell's surfaces stay as they were handed over; only the registration is renewed.
    ResetDefaultSetup();
    RegisterFramebuffer(m_DefaultSetup, m_DefaultFramebuffer);
    ResetPendingState();
    // Only setups marked invalid are replaced here; valid ones keep their target and are bound
    // again by the next PrepareForDraw.
    RestoreTargets();
    ProcessPendingDeletions();
}

// Does nothing while both setups are valid. If only the active one is lost, the requested one is
// bound at once. If only the requested one is lost, the default is requested in its place. If both
// are lost, the default is bound and also requested, so there is always a target to draw into.
void FramebufferGLES::RestoreTargets()
{
    if (!m_ActiveSetupValid)
    {
        if (m_RequestedSetupValid)
            ActivateSetup(true);
        else
        {
            ActivateSetup(false);
            SetRenderTargets(m_DefaultSetup);
        }
    }
    else if (!m_RequestedSetupValid)
        SetRenderTargets(m_DefaultSetup);
}

// Deletes each cached framebuffer whose key satisfies the predicate. The default framebuffer is
// kept even when it matches. Every victim is bound and has its attachments removed before
// deletion.
void FramebufferGLES::DeleteFramebuffersWhere(bool (*uses)(const RenderTargetKeyGLES&, const void*),
                                              const void* context)
{
    const GLESObjectPair before = m_Api.GetFramebuffer(0);
    bool beforeDeleted = false;
    for (auto it = m_Cache.begin(); it != m_Cache.end();)
    {
        if (!uses(it->first, context) || it->second == m_DefaultFramebuffer)
        {
            ++it;
            continue;
        }
        GLESObjectPair framebuffer = it->second;
        m_Api.BindFramebuffer(0, framebuffer);
        const GLenum target = GL_DRAW_FRAMEBUFFER;
        for (uint32_t i = 0; i < it->first.colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
            m_Api.gl.glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0 + GLenum(i), GL_TEXTURE_2D, 0, 0);
        if (it->first.hasDepth)
        {
            // Attaching renderbuffer 0 detaches whatever is there, a texture as well as a
            // renderbuffer.
            m_Api.gl.glFramebufferRenderbuffer(target, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            m_Api.gl.glFramebufferRenderbuffer(target, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        beforeDeleted = beforeDeleted || framebuffer == before;
        m_Api.DeleteFramebuffer(framebuffer, m_DefaultFramebuffer);
        it = m_Cache.erase(it);
    }
    // The earlier binding is restored unless it was itself deleted, in which case the default
    // takes its place.
    m_Api.BindFramebuffer(0, beforeDeleted ? m_DefaultFramebuffer : before);
}

// Must run while the surface still carries its texture id and buffer names, since these select the
// cache entries to drop. The setups are marked invalid after the framebuffers are gone, and
// RestoreTargets then picks a replacement.
void FramebufferGLES::OnSurfaceDestroyed(RenderSurfaceBase* surface, GLESContextRegistry& registry)
{
    registry.NotifySurfaceDestroyed(surface);
    const RenderSurfaceGLES& gles = *AsGLES(surface);
    // GLuint(-1) is not a real buffer name and becomes 0, which KeyUsesStorage ignores.
    const SurfaceStorage storage = {TextureOf(surface), gles.m_Buffer == GLuint(-1) ? 0 : gles.m_Buffer,
                                    gles.m_StencilBuffer == GLuint(-1) ? 0 : gles.m_StencilBuffer};
    DeleteFramebuffersWhere(&KeyUsesStorage, &storage);
    // The deletion may have moved the binding to the default framebuffer, so the record is read
    // back from GL.
    m_CurrentFramebuffer = ReadDrawBinding();

    const bool requestedUsed = m_RequestedSetupValid && SetupUsesSurface(m_RequestedSetup, surface);
    if (requestedUsed)
        m_RequestedSetupValid = false;
    if (m_ActiveSetupValid && SetupUsesSurface(m_ActiveSetup, surface))
        m_ActiveSetupValid = false;
    if (requestedUsed)
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
    RestoreTargets();
}

// Makes no GL calls. It takes the surface out of both setups, so that no pointer to it remains,
// and queues its names; ProcessPendingDeletions removes the matching framebuffers later.
void FramebufferGLES::OnSurfaceDestroyedElsewhere(RenderSurfaceBase* surface)
{
    for (RenderTargetsDesc* setup : {&m_RequestedSetup, &m_ActiveSetup})
    {
        bool removed = false;
        uint32_t kept = 0;
        // Closes the gap left by the surface: colours A, B, C without B become A, C with a count
        // of 2, and the third slot is nulled below.
        for (uint32_t i = 0; i < setup->colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
        {
            if (setup->color[i] == surface)
            {
                removed = true;
                continue;
            }
            setup->color[kept++] = setup->color[i];
        }
        for (uint32_t i = kept; i < setup->colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
            setup->color[i] = nullptr;
        setup->colorCount = kept;
        if (setup->depth == surface)
        {
            setup->depth = nullptr;
            removed = true;
        }
        // A setup that lost a surface is no longer valid, so the next RestoreTargets replaces it.
        if (removed)
            (setup == &m_RequestedSetup ? m_RequestedSetupValid : m_ActiveSetupValid) = false;
    }
    const RenderSurfaceGLES& gles = *AsGLES(surface);
    m_PendingDeletedTextures.push_back(TextureOf(surface));
    m_PendingDeletedBuffers.push_back(gles.m_Buffer);
    m_PendingDeletedBuffers.push_back(gles.m_StencilBuffer);
}

void FramebufferGLES::ProcessPendingDeletions()
{
    // With nothing queued the return avoids the needless rebinding done by the deletion pass.
    if (m_PendingDeletedTextures.empty() && m_PendingDeletedBuffers.empty())
        return;
    const PendingLists lists = {&m_PendingDeletedTextures, &m_PendingDeletedBuffers};
    DeleteFramebuffersWhere(&KeyUsesPending, &lists);
    m_PendingDeletedTextures.clear();
    m_PendingDeletedBuffers.clear();
}

// Empties the cache without deleting anything in GL, unlike DeleteAll. The default framebuffer's
// registration goes too, so it must be registered again before the default setup is requested.
// With the active setup invalid, the next switch does not invalidate a target that has been
// forgotten.
void FramebufferGLES::ForgetAll()
{
    m_Cache.clear();
    m_ActiveSetupValid = false;
    m_Pending = true;
}

void FramebufferGLES::DeleteAll()
{
    for (auto& entry : m_Cache)
        if (entry.second != m_DefaultFramebuffer && entry.second.name != 0)
            m_Api.DeleteFramebuffer(entry.second, GLESObjectPair());
    m_Cache.clear();
}

// Describes the applied target, not a pending request. A missing surface or a format of 0 is
// reported as RGBA8.
GraphicsFormat FramebufferGLES::GetActiveColorFormat() const
{
    const RenderSurfaceBase* source = m_ActiveSetup.color[0];
    const uint32_t format = source != nullptr ? AsGLES(source)->m_Format : 0;
    return GraphicsFormat(format != 0 ? format : kFormatRGBA8_UNorm);
}

// Reads from the applied target, so PrepareForRead has to come first if a switch is pending.
// destination must hold four components per pixel: 64 by 32 pixels of GL_UNSIGNED_BYTE take 8192
// bytes.
bool FramebufferGLES::ReadPixels(int x, int y, int width, int height, uint8_t* destination, GLenum type)
{
    const GLESObjectPair previousRead = m_Api.GetFramebuffer(1);
    GLESObjectPair from = m_CurrentFramebuffer;
    GLuint resolvedColor = 0;
    GLESObjectPair resolved;
    RenderSurfaceBase* source = m_ActiveSetup.color[0];
    // glReadPixels cannot read a multisampled framebuffer, so the read goes through a temporary
    // single-sampled copy.
    if (NeedsResolve(source))
        from = resolved = MakeResolvedCopy(source, resolvedColor);
    m_Api.BindFramebuffer(1, from);
    m_Api.gl.glReadPixels(x, y, width, height, GL_RGBA, type, destination);
    m_Api.BindFramebuffer(1, previousRead);
    // The name is nonzero only if a copy was made; the framebuffer and its renderbuffer are both
    // temporary and deleted here.
    if (resolved.name != 0)
    {
        m_Api.DeleteFramebuffer(resolved, GLESObjectPair());
        m_Api.DeleteGLRenderbuffer(resolvedColor);
    }
    return true;
}

// Resolves the first colour of the current framebuffer into a new renderbuffer of the same size,
// so pixel coordinates stay valid in the copy. The caller must delete both the returned
// framebuffer and the renderbuffer in color.
GLESObjectPair FramebufferGLES::MakeResolvedCopy(RenderSurfaceBase* source, GLuint& color)
{
    const uint32_t format = AsGLES(source)->m_Format;
    color = m_Api.CreateGLRenderbuffer(1, GraphicsFormat(format != 0 ? format : kFormatRGBA8_UNorm), source->width,
                                       source->height);
    const GLESObjectPair resolved = m_Api.GenFramebuffer();
    const GLESObjectPair previousDraw = m_Api.GetFramebuffer(0);
    m_Api.BindFramebuffer(0, resolved);
    m_Api.gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    m_Api.BindFramebuffer(0, previousDraw);
    m_Api.BlitFramebufferSameSize(m_CurrentFramebuffer, 3, resolved, source->width, source->height, 0);
    return resolved;
}

// Frees a surface's GL storage, or only its share when other surfaces use the same storage.
// Framebuffers that refer to it should already have been dropped through OnSurfaceDestroyed.
void ReleaseRenderSurfaceGLES(ApiGLES& api, RenderSurfaceGLES& surface)
{
    if (surface.m_SharedStorage != nullptr)
    {
        // fetch_sub returns the count before subtracting, so 1 means this was the last holder, and
        // the code goes on to delete the storage.
        const uint32_t holders = surface.m_SharedStorage->fetch_sub(1);
        if (holders > 1)
        {
            // Others still use the GL storage: only this surface's copy of the record goes.
            if (surface.textureID.m_ID != 0)
                if (GLESTexture* copy = static_cast<GLESTexture*>(GetTextureIdMap().QueryResource(surface.textureID)))
                {
                    GetTextureIdMap().UpdateResource(surface.textureID, nullptr);
                    VZ_DELETE(copy, kMemGfxDevice);
                }
            // An alias's count includes the surface it aliases, which never gives that share back:
            // the last alias frees the count.
            if (holders == 2)
                VZ_DELETE(surface.m_SharedStorage, kMemGfxDevice);
            surface.m_SharedStorage = nullptr;
            return;
        }
        VZ_DELETE(surface.m_SharedStorage, kMemGfxDevice);
        surface.m_SharedStorage = nullptr;
    }
    if (surface.textureID.m_ID != 0)
    {
        GLESTexture* texture = static_cast<GLESTexture*>(GetTextureIdMap().QueryResource(surface.textureID));
        if (texture != nullptr)
        {
            // Unbound first, so that no unit still records a name that GL may give to a new
            // texture.
            api.UnbindGLTextureEverywhere(texture->name);
            api.DeleteGLTexture(texture->name);
            GetTextureIdMap().UpdateResource(surface.textureID, nullptr);
            VZ_DELETE(texture, kMemGfxDevice);
        }
    }
    api.DeleteGLRenderbuffer(surface.m_Buffer);
    api.DeleteGLRenderbuffer(surface.m_StencilBuffer);
}

namespace
{
// Surfaces are the same if they share a renderbuffer or, without one, a texture id. Two surfaces
// with neither do not match unless they are the same object.
bool SameSurfaceStorage(const RenderSurfaceBase* a, const RenderSurfaceBase* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    const RenderSurfaceGLES& x = *AsGLES(a);
    const RenderSurfaceGLES& y = *AsGLES(b);
    return x.m_Buffer != 0 ? x.m_Buffer == y.m_Buffer : (x.textureID.m_ID != 0 && x.textureID == y.textureID);
}
} // namespace

// True when the source holds several samples per pixel that must be merged before copying. With
// multisampled render-to-texture the driver merges them itself, so nothing is needed.
bool FramebufferGLES::NeedsResolve(const RenderSurfaceBase* source)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (source == nullptr || !caps.hasMultisample || caps.hasMultisampledRenderToTexture)
        return false;
    // GL_SAMPLES describes the bound draw framebuffer, so the answer is right only while the
    // backbuffer is bound.
    if (source->backBuffer)
    {
        GLint samples = 0;
        m_Api.gl.glGetIntegerv(GL_SAMPLES, &samples);
        return samples > 0;
    }
    return source->samples > 1;
}

// Blits the source colour into the destination, which GL resolves to one sample on the way. The
// temporary setups go through GetOrCreate, so their framebuffers stay cached for the next resolve.
void FramebufferGLES::ResolveColor(RenderSurfaceBase* destination, RenderSurfaceBase* source)
{
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (!caps.hasMultisample || caps.hasMultisampledRenderToTexture)
        return;
    if (m_PendingStoreActions[kGLESPendingDepthIndex] == 3)
    {
        const bool colors[RenderTargetsDesc::kMaxColors] = {};
        Invalidate(colors, true);
    }
    // Read from the bound target when the source is one of its colours, else from a target of its own.
    GLESObjectPair from = m_CurrentFramebuffer;
    int index = -1;
    // Compared by storage, so another surface sharing the source's texture is found too. A match
    // in slot 2 is read through index 3 + 2 = 5.
    for (uint32_t i = 0; i < m_ActiveSetup.colorCount && i < RenderTargetsDesc::kMaxColors; ++i)
        if (SameSurfaceStorage(m_ActiveSetup.color[i], source))
        {
            index = int(i);
            break;
        }
    if (index < 0)
    {
        RenderTargetsDesc alone;
        alone.color[0] = source;
        alone.colorCount = 1;
        from = GetOrCreate(alone);
        index = 0;
    }
    RenderTargetsDesc into;
    into.color[0] = destination;
    into.colorCount = 1;
    const GLESObjectPair to = GetOrCreate(into);
    // Read buffer table: index 3 is GL_COLOR_ATTACHMENT0.
    m_Api.BlitFramebufferSameSize(from, 3 + index, to, destination->width, destination->height, 0);
}

// Copies the current framebuffer's depth into a depth-only target. GL accepts a depth blit only
// between equal depth formats, so depthSurface must have the format of the active depth.
void FramebufferGLES::ResolveDepth(RenderSurfaceBase* depthSurface)
{
    if (!GetGraphicsCaps().gles.hasBlitFramebuffer || depthSurface == nullptr)
        return;
    RenderTargetsDesc alone;
    alone.depth = depthSurface;
    alone.colorCount = 0;
    const GLESObjectPair to = GetOrCreate(alone);
    // Blit mask 1 is the depth bit; read buffer 3 is GL_COLOR_ATTACHMENT0.
    m_Api.BlitFramebufferSameSize(m_CurrentFramebuffer, 3, to, depthSurface->width, depthSurface->height, 1);
}

// Copies a rectangle of the first active colour to the origin of the destination's mip 0. A 256 by
// 256 grab at x 100, y 50 fills texels 0 to 255 in both directions. Empty rectangles, backbuffers
// and destinations without a GL texture are ignored.
void FramebufferGLES::GrabInto(RenderSurfaceBase* destination, int x, int y, int width, int height)
{
    if (destination == nullptr || destination->backBuffer || width <= 0 || height <= 0)
        return;
    RenderSurfaceBase* source = m_ActiveSetup.color[0];
    const GLESTexture* texture = FindTexture(TextureOf(destination));
    if (source == nullptr || texture == nullptr || texture->name == 0)
        return;
    const GLESObjectPair previousRead = m_Api.GetFramebuffer(1);
    GLESObjectPair from = m_CurrentFramebuffer;
    GLESObjectPair resolved;
    GLuint resolvedColor = 0;
    if (NeedsResolve(source))
    {
        const uint32_t sourceFormat = AsGLES(source)->m_Format;
        // Resolving straight into the destination works only for the full source in the same
        // format, since a multisample blit can neither change format nor move the rectangle.
        if (x == 0 && y == 0 && width == source->width && height == source->height &&
            sourceFormat == AsGLES(destination)->m_Format)
        {
            ResolveColor(destination, source);
            return;
        }
        // Multisampled pixels cannot be copied into a texture; resolve the whole source first.
        from = resolved = MakeResolvedCopy(source, resolvedColor);
    }
    m_Api.BindFramebuffer(1, from);
    // Bound through the wrapper, so its record of unit 0 stays correct; glCopyTexSubImage2D writes
    // to the bound texture and reads from the read framebuffer set above.
    m_Api.BindTextureToUnit(0, texture->name, texture->target);
    m_Api.gl.glCopyTexSubImage2D(texture->target, 0, 0, 0, x, y, width, height);
    m_Api.BindFramebuffer(1, previousRead);
    if (resolved.name != 0)
    {
        m_Api.DeleteFramebuffer(resolved, GLESObjectPair());
        m_Api.DeleteGLRenderbuffer(resolvedColor);
    }
}
