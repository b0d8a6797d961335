#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

class GLESContextRegistry;
struct GLESRegisteredContext;

enum
{
    // Set on a setup to apply it even when it equals the one asked for last.
    kRenderTargetsForceApply = 0x10,
    kGLESPendingDepthIndex = 8,
    kGLESPendingActionCount = 9,
};

// What identifies one GL framebuffer: the storage of every attachment and the level, slice and face drawn to.
struct RenderTargetKeyGLES
{
    uint32_t colorCount = 0;
    uint32_t colorTextures[RenderTargetsDesc::kMaxColors] = {};
    uint32_t colorBuffers[RenderTargetsDesc::kMaxColors] = {};
    uint32_t depthTexture = 0;
    uint32_t depthBuffer = 0;
    uint32_t stencilBuffer = 0;
    uint32_t mipLevel = 0;
    int32_t depthSlice = 0;
    int32_t cubemapFace = 0;
    uint8_t hasDepth = 0;

    bool operator<(const RenderTargetKeyGLES& other) const;
    bool operator==(const RenderTargetKeyGLES& other) const { return !(*this < other) && !(other < *this); }
    bool UsesTexture(uint32_t texture) const;
    bool UsesBuffer(uint32_t buffer) const;
};
RenderTargetKeyGLES MakeRenderTargetKeyGLES(const RenderTargetsDesc& setup);

// The render targets of one GL context: framebuffer objects made per distinct setup and bound lazily,
// just before the next draw, clear or read-back, with don't-care loads and stores turned into
// invalidations.
class FramebufferGLES
{
public:
    FramebufferGLES(ApiGLES& api, GLESRegisteredContext* record);
    ~FramebufferGLES();
    FramebufferGLES(const FramebufferGLES&) = delete;
    FramebufferGLES& operator=(const FramebufferGLES&) = delete;

    GLESObjectPair GetOrCreate(const RenderTargetsDesc& setup);
    void RegisterFramebuffer(const RenderTargetsDesc& setup, GLESObjectPair framebuffer);

    void SetRenderTargets(const RenderTargetsDesc& setup);
    void PrepareForDraw(bool skipLoad);
    // Binds the requested setup for a read: what the targets hold is kept whatever the next draw's load
    // actions say, so a frame read back after a new frame began is still the drawn one.
    void PrepareForRead();
    void ActivateSetup(bool requested);
    void SetViewport(const GLESRect& rect);
    void SetScissor(const GLESRect& rect);
    // Flags: 1 colour, 2 depth, 4 stencil. The masks are opened for the clear and stay open.
    void Clear(uint32_t flags, const float color[4], float depth, int stencil);
    void DiscardContents(RenderSurfaceBase* surface);
    void Invalidate(const bool colors[RenderTargetsDesc::kMaxColors], bool depth);
    void BeginFrame();
    void EndFrame();

    // The default target is a framebuffer the shell (or the device itself) made for the context.
    void SetupBackbuffer(GLESObjectPair framebuffer);
    void SetupBackbufferFromShell(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth,
                                  GLESObjectPair framebuffer);
    // On context activation: the default target again, with GL's bindings read back.
    void ResetBackbuffer();
    // After the wrapper's state was reset: nothing is known to be bound.
    void ResetPendingState();

    void OnSurfaceDestroyed(RenderSurfaceBase* surface, GLESContextRegistry& registry);
    void OnSurfaceDestroyedElsewhere(RenderSurfaceBase* surface);
    void ProcessPendingDeletions();
    // The context is gone: drops every framebuffer without GL calls.
    void ForgetAll();
    // The device goes away while this context is current: deletes every framebuffer it made.
    void DeleteAll();

    // Multisampled colour into a single-sampled surface of the same size.
    void ResolveColor(RenderSurfaceBase* destination, RenderSurfaceBase* source);
    // The bound target's depth into the surface's depth texture (also a multisample resolve).
    void ResolveDepth(RenderSurfaceBase* depthSurface);
    bool NeedsResolve(const RenderSurfaceBase* source);
    // A region of the bound colour 0 into the destination's texture at 0,0.
    void GrabInto(RenderSurfaceBase* destination, int x, int y, int width, int height);
    // RGBA8 pixels of the bound target's region into destination (rows bottom-up).
    bool ReadPixels(int x, int y, int width, int height, uint8_t* destination, GLenum type = GL_UNSIGNED_BYTE);
    // The graphics format of the bound colour 0 (8-bit RGBA when unknown).
    GraphicsFormat GetActiveColorFormat() const;

    const RenderTargetsDesc& GetRequestedSetup() const { return m_RequestedSetup; }
    const RenderTargetsDesc& GetActiveSetup() const { return m_ActiveSetup; }
    const RenderTargetsDesc& GetDefaultSetup() const { return m_DefaultSetup; }
    bool IsPending() const { return m_Pending; }
    GLESObjectPair GetDefaultFramebuffer() const { return m_DefaultFramebuffer; }
    GLESObjectPair GetCurrentFramebuffer() const { return m_CurrentFramebuffer; }
    RenderSurfaceGLES& GetBackBufferColor() { return m_BackBufferColor; }
    RenderSurfaceGLES& GetBackBufferDepth() { return m_BackBufferDepth; }
    size_t GetCachedFramebufferCount() const { return m_Cache.size(); }

private:
    void ResetDefaultSetup();
    // A single-sampled copy of the bound colour 0 in a framebuffer of its own; the caller deletes both.
    GLESObjectPair MakeResolvedCopy(RenderSurfaceBase* source, GLuint& color);
    void ResetBackBufferSurfaces();
    void AttachColor(const RenderTargetsDesc& setup, int index, GLenum target);
    void AttachDepth(const RenderTargetsDesc& setup, GLenum target);
    void AttachTexture(const RenderTargetsDesc& setup, const RenderSurfaceGLES& surface, GLuint texture, GLenum target,
                       GLenum attachment);
    void InvalidateOnSwitch();
    void DeleteFramebuffersWhere(bool (*uses)(const RenderTargetKeyGLES&, const void*), const void* context);
    void RestoreTargets();
    GLESObjectPair ReadDrawBinding() const { return m_Api.GetFramebuffer(0); }

    ApiGLES& m_Api;
    [[maybe_unused]] GLESRegisteredContext* m_Record;
    std::map<RenderTargetKeyGLES, GLESObjectPair> m_Cache;
    RenderTargetsDesc m_DefaultSetup;
    RenderTargetsDesc m_ActiveSetup;
    GLESObjectPair m_CurrentFramebuffer;
    GLESRect m_AppliedViewport = {0, 0, 0, 0};
    GLESRect m_AppliedScissor = {0, 0, 0, 0};
    bool m_ActiveSetupValid = false;
    RenderTargetsDesc m_RequestedSetup;
    GLESObjectPair m_RequestedFramebuffer;
    GLESRect m_Viewport = {0, 0, 0, 0};
    GLESRect m_Scissor = {0, 0, 0, 0};
    bool m_RequestedSetupValid = false;
    uint32_t m_PendingLoadActions[kGLESPendingActionCount] = {};
    uint32_t m_PendingStoreActions[kGLESPendingActionCount] = {};
    bool m_Pending = true;
    GLESObjectPair m_DefaultFramebuffer;
    RenderSurfaceGLES m_BackBufferColor;
    RenderSurfaceGLES m_BackBufferDepth;
    std::vector<uint32_t> m_PendingDeletedTextures;
    std::vector<GLuint> m_PendingDeletedBuffers;
};

// Releases the GL storage of a destroyed surface (its texture and renderbuffers).
void ReleaseRenderSurfaceGLES(ApiGLES& api, RenderSurfaceGLES& surface);
