#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/GLESIncludes.h"

// Flag bits of a render surface that the OpenGL ES back end reads beyond the common ones.
enum RenderSurfaceFlagsGLES : uint32_t
{
    kSurfaceGLESAutoMipsA = 0x2,
    kSurfaceGLESAutoMipsB = 0x80,
    kSurfaceGLESNoStorage = 0x40,
    kSurfaceGLESMultiview = 0x200,
    kSurfaceGLESTextureOwned = 0x400,
    kSurfaceGLESMultisampleTexture = 0x4000,
};

// Surface dimensions as the device layer numbers them.
enum RenderSurfaceDimensionGLES : int32_t
{
    kSurfaceDim2D = 2,
    kSurfaceDim3D = 3,
    kSurfaceDimCube = 4,
    kSurfaceDim2DArray = 5,
    kSurfaceDimCubeArray = 6,
};

// The device's render-surface record: the common head, then the GL storage that is not a texture.
struct RenderSurfaceGLES : RenderSurfaceBase
{
    // The multisampled colour buffer of a colour surface, or the depth buffer of a depth surface.
    GLuint m_Buffer;
    // The storage's graphics format; 0 until known.
    uint32_t m_Format;
    GLuint m_StencilBuffer;
    // How many surfaces use this GL storage (null until counted); the last one releases it.
    std::atomic<uint32_t>* m_SharedStorage;
};

inline RenderSurfaceGLES* AsGLES(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES*>(surface);
}
inline const RenderSurfaceGLES* AsGLES(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderSurfaceGLES*>(surface);
}
inline bool HasNoStorage(const RenderSurfaceBase* surface)
{
    return surface != nullptr && (surface->flags & kSurfaceGLESNoStorage) != 0;
}
