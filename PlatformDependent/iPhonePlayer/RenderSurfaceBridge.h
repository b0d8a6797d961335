#pragma once
#include <cstdint>
#include <memory>

class MTLTexture;
class Screen;
struct RenderSurfaceBase;

// The engine side of the display surfaces: the shell's native buffers as engine render surfaces, the
// player's graphics settings the surfaces follow, and the copy of an offscreen colour surface to the
// screen. Main thread; these act on the real device, never through a render thread.

// How the shell describes a buffer with every create or update.
struct ShellRenderBufferDesc
{
    uint32_t width;
    uint32_t height;
    int32_t depth;
    int32_t samples;
    int32_t flag;
};

// --- Settings the surfaces follow ---

// The current quality level's anti-aliasing, else the default; clamped to 1..4.
int32_t iPhonePlayerDesiredMSAASampleCount(int32_t defaultSampleCount);
int32_t iPhonePlayerSRGBRequested();
// The first gamut of the player's list the device supports is Display P3 (3).
int32_t iPhonePlayerWideColorRequested();
bool IsColorGamutSupported(int32_t gamut);
bool iPhonePlayerWideColorSupported();
int32_t iPhonePlayerMetalFramebufferOnly();
int32_t iPhonePlayerMetalMemorylessDepth();
int32_t iPhonePlayerDisableDepthAndStencil();

// --- Surfaces ---

// An engine surface over the shell's GL texture (made a tracked texture id when new) or renderbuffer;
// allocated when surface is null.
RenderSurfaceBase* iPhonePlayerCreateExternalSurfaceGLES(RenderSurfaceBase* surface, bool color, uint32_t texture,
                                                         uint32_t renderbuffer, uint32_t glFormat,
                                                         const ShellRenderBufferDesc& desc);
// Engine surfaces over the shell's Metal textures (the texture made a tracked texture id when new);
// allocated when surface is null, null without a Metal device. A resolve texture is what sampling
// the colour surface reads; a display link makes that display's drawable the texture on first use.
RenderSurfaceBase* iPhonePlayerCreateExternalSurfaceMTL(RenderSurfaceBase* surface, bool color,
                                                        const std::shared_ptr<MTLTexture>& texture,
                                                        const ShellRenderBufferDesc& desc);
RenderSurfaceBase* iPhonePlayerCreateExternalColorSurfaceMTL(RenderSurfaceBase* surface,
                                                             const std::shared_ptr<MTLTexture>& texture,
                                                             const std::shared_ptr<MTLTexture>& resolveTexture,
                                                             const ShellRenderBufferDesc& desc, void* displayLink);
RenderSurfaceBase* iPhonePlayerCreateExternalDepthSurfaceMTL(RenderSurfaceBase* surface,
                                                             const std::shared_ptr<MTLTexture>& depthTexture,
                                                             const std::shared_ptr<MTLTexture>& stencilTexture,
                                                             const ShellRenderBufferDesc& desc);
// A surface without storage of its own: allocated from the desc when null, else its texture deleted
// and its sizes taken from the desc.
RenderSurfaceBase* iPhonePlayerCreateEmptyRenderSurface(RenderSurfaceBase* surface, bool color,
                                                        const ShellRenderBufferDesc& desc);
void iPhonePlayerDestroyRenderSurface(RenderSurfaceBase* surface);
void iPhonePlayerSetRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The pair becomes the engine's framebuffer of that GL name, so binding the pair binds it.
void iPhonePlayerRegisterFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
// The main display's pair over its framebuffer becomes the device's back buffer, which the engine's
// frames render into and whose finished frames reach the shell's present.
void iPhonePlayerSetBackbufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
// Framebuffer binding through the engine, so that its cached bindings stay right (target as GL's);
// false without an OpenGL ES device, when the caller binds on its own.
bool iPhonePlayerBindFramebufferGLES(uint32_t target, uint32_t framebuffer);
// False without an OpenGL ES device.
bool iPhonePlayerHasGLExtension(const char* name);
void iPhonePlayerGLESTextureDeleted(uint32_t texture);
// Every live camera rendering into either buffer goes back to the back buffer.
void iPhonePlayerDetachCamerasFromDisplay(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Draws the source colour surface over the destination with the full-screen blit program; on Metal
// the source's resolved texture over the destination's (the display's drawable when it is linked to one).
void iPhonePlayerBlitToBackbuffer(RenderSurfaceBase* source, RenderSurfaceBase* destinationColor,
                                  RenderSurfaceBase* destinationDepth);
// Tests and shutdown: the blit program is released with the device's context.
void ReleaseBackbufferBlitProgram();
