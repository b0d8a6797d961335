#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

class ApiGLES;
struct GLESTexture;
struct RenderSurfaceBase;

// How the shell describes one of its GL surfaces.
struct ShellSurfaceDescGLES
{
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t depth = 1;
    uint8_t samples = 1;
    bool backBuffer = false;
};

enum ShellSurfaceFlagsGLES : uint32_t
{
    kShellSurfaceMipChain = 0x2,
    kShellSurfacePlaceholder = 0x40,
    kShellSurfaceMemoryless = 0x2000,
    kShellSurfaceMultisampleTexture = 0x4000,
};

// A zeroed surface record from the device, made a placeholder of the description.
RenderSurfaceBase* AllocRenderSurfaceGLESForShell(bool color, const ShellSurfaceDescGLES& desc);
// Sizes and back-buffer flag from the description; no GL storage of its own (flag 0x40).
void InitShellRenderSurface(RenderSurfaceBase* surface, const ShellSurfaceDescGLES& desc);
// The texture id that names the shell's GL texture, made when the surface has none; 0 for none.
TextureID GetOrCreateTextureIDForGLTexture(RenderSurfaceBase* surface, GLuint name);
// An engine surface over the shell's renderbuffer (and texture, through the id); allocated when null.
RenderSurfaceBase* CreateOrUpdateRenderSurfaceGLES(ApiGLES& api, RenderSurfaceBase* surface, bool color,
                                                   int dimension, TextureID id, GLuint renderbuffer,
                                                   GLenum internalFormat, uint32_t flags,
                                                   const ShellSurfaceDescGLES& desc);
// The surface's texture record with a GL name; null without texture id, or when a renderbuffer stands in.
GLESTexture* GetOrCreateSurfaceTextureRecord(ApiGLES& api, RenderSurfaceBase* surface);
// Makes the surface's id name the other id's GL texture, sharing the storage count.
RenderSurfaceBase* AliasRenderSurfaceGLES(RenderSurfaceBase* surface, TextureID other);
