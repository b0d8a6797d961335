/*
 * Ties GL textures and renderbuffers to engine render surfaces. A surface carries only a texture
 * id; the GL name, target, format and size sit in a GLESTexture record that the global texture id
 * map holds under that id. Creating or updating a surface fills its fields first and then fetches
 * the record, because the lookup picks its target from those fields. Surfaces set up here also get
 * a shared storage count, which starts at one and rises with each alias. A record the map cannot
 * hold is deleted before the function that asked for it returns.
 */
#include "Runtime/GfxDevice/opengles/RenderSurfaceBridgeGLES.h"
#include <algorithm>
#include <atomic>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiConstantsGLES.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESTables.h"
#include "Runtime/GfxDevice/opengles/GLESTexture.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

namespace
{
// The count starts at 1 for the surface itself, so a first alias brings it to 2. An existing count
// is kept, which lets setup run again on a surface that is already shared.
void EnsureSharedCount(RenderSurfaceGLES& surface)
{
    if (surface.m_SharedStorage == nullptr)
        surface.m_SharedStorage = VZ_NEW(std::atomic<uint32_t>, kMemGfxDevice)(1u);
}

uint32_t FullMipChain(int width, int height, int depth)
{
    // Halves the largest side until it reaches 1: 256 x 64 x 1 gives 9 levels, and a size of 0 or
    // 1 gives 1.
    uint32_t levels = 1;
    for (int size = std::max({width, height, depth}); size > 1; size >>= 1)
        ++levels;
    return levels;
}

// The id's record, registered when the id is in range; an id out of range gets a record nobody keeps.
GLESTexture* RecordFor(TextureID id, bool& registered)
{
    registered = false;
    GLESTexture* record = static_cast<GLESTexture*>(GetTextureIdMap().GetResource(id));
    if (record != nullptr)
    {
        registered = true;
        return record;
    }
    // When registered comes back false the caller owns this record and must delete it.
    record = VZ_NEW(GLESTexture, kMemGfxDevice)();
    if (id.m_ID <= TextureIdMap::kMaxID)
    {
        GetTextureIdMap().UpdateResource(id, record);
        registered = true;
    }
    return record;
}
} // namespace

RenderSurfaceBase* AllocRenderSurfaceGLESForShell(bool color, const ShellSurfaceDescGLES& desc)
{
    RenderSurfaceBase* surface = GetRealGfxDevice().AllocRenderSurface(color);
    InitShellRenderSurface(surface, desc);
    return surface;
}

void InitShellRenderSurface(RenderSurfaceBase* surface, const ShellSurfaceDescGLES& desc)
{
    if (surface == nullptr)
        return;
    surface->width = surface->scaledWidth = desc.width;
    surface->height = surface->scaledHeight = desc.height;
    surface->backBuffer = desc.backBuffer;
    // Assigns rather than adds, so flags set earlier on the surface are dropped.
    surface->flags = kShellSurfacePlaceholder;
    EnsureSharedCount(*AsGLES(surface));
}

TextureID GetOrCreateTextureIDForGLTexture(RenderSurfaceBase* surface, GLuint name)
{
    TextureID id = surface != nullptr ? surface->textureID : TextureID();
    // A new id is made only for a real GL name. With name 0 and no id the function returns below
    // without touching the surface, while name 0 with an existing id clears the name in its
    // record.
    if (name != 0 && id.m_ID == 0)
        id = GetRealGfxDevice().CreateTrackedTextureID();
    if (id.m_ID == 0)
        return id;
    bool registered = false;
    GLESTexture* record = RecordFor(id, registered);
    record->name = name;
    record->target = GL_TEXTURE_2D;
    record->format = surface != nullptr && AsGLES(surface)->m_Format != 0 ? AsGLES(surface)->m_Format : 8u;
    record->width = surface != nullptr ? surface->width : 1u;
    record->height = surface != nullptr ? surface->height : 1u;
    record->depth = record->mipCount = 1;
    if (!registered)
        VZ_DELETE(record, kMemGfxDevice);
    // The surface takes the id even when it was out of range and its record has just been deleted.
    if (surface != nullptr)
        surface->textureID = id;
    return id;
}

RenderSurfaceBase* CreateOrUpdateRenderSurfaceGLES(ApiGLES& api, RenderSurfaceBase* surface, bool color,
                                                   int dimension, TextureID id, GLuint renderbuffer,
                                                   GLenum internalFormat, uint32_t flags,
                                                   const ShellSurfaceDescGLES& desc)
{
    const GraphicsFormat format = GetGraphicsFormatFromGL(internalFormat);
    const bool allocated = surface == nullptr;
    if (allocated)
        surface = GetRealGfxDevice().AllocRenderSurface(color);
    // A placeholder takes only its sizes and flags from the description; the id, renderbuffer and
    // format passed in are not applied.
    if ((flags & kShellSurfacePlaceholder) != 0)
    {
        InitShellRenderSurface(surface, desc);
        return surface;
    }
    RenderSurfaceGLES& gles = *AsGLES(surface);
    surface->textureID = id;
    surface->width = surface->scaledWidth = desc.width;
    surface->height = surface->scaledHeight = desc.height;
    surface->depth = desc.depth;
    surface->samples = desc.samples;
    surface->flags = flags;
    surface->dimension = dimension;
    surface->colorSurface = color;
    surface->backBuffer = desc.backBuffer;
    if ((flags & kShellSurfaceMemoryless) != 0)
    {
        surface->loadAction = kSurfaceLoadDontCare;
        surface->storeAction = kSurfaceStoreDontCare;
    }
    // Depth lengthens the chain only for 3D surfaces; array layers do not shrink from level to
    // level.
    if ((flags & kShellSurfaceMipChain) != 0)
        surface->mipCount = uint8_t(FullMipChain(desc.width, desc.height, dimension == kSurfaceDim3D ? desc.depth : 1));
    EnsureSharedCount(gles);
    // Clamps to between 1 and the device limit: 8 samples on a limit of 4 become 4, and 0 becomes
    // 1. The inner max keeps the upper bound at 1 or more when the reported limit is 0.
    surface->samples = uint8_t(std::min<int>(std::max<int>(surface->samples, 1), std::max(GetGraphicsCaps().gles.maxSamples, 1)));
    gles.m_Buffer = renderbuffer;
    gles.m_Format = format;
    gles.m_StencilBuffer = 0;
    // Must follow the assignments above: the call reads the id, flags, dimension, clamped sample
    // count and m_Buffer.
    if (GLESTexture* record = GetOrCreateSurfaceTextureRecord(api, surface))
    {
        record->format = format;
        record->width = allocated ? 1u : surface->width;
        record->height = allocated ? 1u : surface->height;
        record->depth = record->mipCount = 1;
    }
    return surface;
}

GLESTexture* GetOrCreateSurfaceTextureRecord(ApiGLES& api, RenderSurfaceBase* surface)
{
    if (surface == nullptr || surface->textureID.m_ID == 0)
        return nullptr;
    const TextureID id = surface->textureID;
    // With a renderbuffer present no GL texture name is generated; the caller gets whatever the
    // map already has for the id.
    if (AsGLES(surface)->m_Buffer != 0)
        return static_cast<GLESTexture*>(GetTextureIdMap().GetResource(id));
    GLenum target;
    const bool msTexture = (surface->flags & kShellSurfaceMultisampleTexture) != 0;
    if (surface->dimension == kSurfaceDim2D && msTexture)
        target = GL_TEXTURE_2D_MULTISAMPLE;
    else if (surface->dimension == kSurfaceDim2DArray &&
             (msTexture || (surface->samples >= 2 && !GetGraphicsCaps().gles.hasMultiviewMultisampledRenderToTexture)))
        target = GL_TEXTURE_2D_MULTISAMPLE_ARRAY;
    else
        target = surface->dimension >= 2 && surface->dimension <= 7 ? gles::kTextureTarget[surface->dimension]
                                                                     : GLenum(GL_TEXTURE_2D);
    bool registered = false;
    GLESTexture* record = RecordFor(id, registered);
    if (!registered)
    {
        // Out of range: nothing keeps it.
        VZ_DELETE(record, kMemGfxDevice);
        return nullptr;
    }
    // The target is set only together with a fresh name, since a GL texture keeps the target it
    // was first bound to. A record that already has a name keeps its own.
    if (record->name == 0)
    {
        record->name = api.GenGLTexture();
        record->target = target;
    }
    return record;
}

RenderSurfaceBase* AliasRenderSurfaceGLES(RenderSurfaceBase* surface, TextureID other)
{
    if (surface == nullptr)
        return surface;
    RenderSurfaceGLES& gles = *AsGLES(surface);
    EnsureSharedCount(gles);
    // Raised before the id checks, so the early returns below also leave the surface counted once
    // more.
    gles.m_SharedStorage->fetch_add(1);
    if (other.m_ID == 0)
        return surface;
    const GLESTexture* source = static_cast<const GLESTexture*>(GetTextureIdMap().GetResource(other));
    if (source == nullptr || surface->textureID.m_ID == 0 || surface->textureID.m_ID > TextureIdMap::kMaxID)
        return surface;
    // Copied before the old record is deleted, because both ids may be the same and source would
    // then point at freed memory.
    GLESTexture* copy = VZ_NEW(GLESTexture, kMemGfxDevice)(*source);
    if (GLESTexture* previous = static_cast<GLESTexture*>(GetTextureIdMap().QueryResource(surface->textureID)))
        VZ_DELETE(previous, kMemGfxDevice);
    GetTextureIdMap().UpdateResource(surface->textureID, copy);
    return surface;
}
