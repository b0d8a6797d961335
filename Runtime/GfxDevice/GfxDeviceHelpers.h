#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Format/TextureFormat.h"

class Matrix4x4f;
struct RenderSurfaceBase;

// Device-independent helpers of the device layer.

// A GPU resource shared by several users: the use count and the CPU fence (0: none) that must pass
// before the resource is used again.
struct GfxUseCountedResource
{
    std::atomic<int32_t> useCount{0};
    GfxCPUFence pendingFence = 0;
};

// On the main thread first waits for and clears the pending fence (through the current device);
// then adds one use. Returns the count before the increment.
int32_t AtomicIncrementUseCount(GfxUseCountedResource& resource);

// The graphics format for a depth kind (0 none, 1 and 2 depth with stencil variants): the first of
// its three candidates that the capabilities support as a render target, else the third.
GraphicsFormat GetSupportedFallbackFormat(int32_t depthKind);

// Shader tier (0 to 7) from a set of requirement bits, and the shader model (times 10) of that tier.
int32_t GetShaderTierFromRequirements(uint32_t requirements);
int32_t GetShaderModelFromRequirements(uint32_t requirements);

// How many top mip levels to skip: fewer when a skipped-to level would be 7 texels or less, and
// more while the level is above the capabilities' largest texture size.
int32_t CalculateMipsToSkip(int32_t skip, int32_t mipCount, int32_t width, int32_t height, bool skipOneLess);
// The texture upload's name for the same count.
inline int32_t ComputeMipsToDrop(int32_t reduction, int32_t mipCount, int32_t width, int32_t height, bool oneLess)
{
    return CalculateMipsToSkip(reduction, mipCount, width, height, oneLess);
}
// SkipTextureMipsForUpload for texture formats: the dropped levels' bytes added to offset, width and
// height halved per dropped level (at least 1), their count in dropped. False when the new size is still
// above the largest texture size.
bool ComputeMipReduction(int32_t reduction, TextureFormat format, int32_t mipCount, uint64_t& offset, int32_t& width,
                         int32_t& height, int32_t& dropped, bool oneLess);
// Advances dataOffset, width and height past the skipped levels and stores their count in skipped.
// False when the first uploaded level is still above the largest texture size.
bool SkipTextureMipsForUpload(int32_t mipCount, GraphicsFormat format, int32_t skip, uint64_t& dataOffset,
                              int32_t& width, int32_t& height, int32_t& skipped, bool skipOneLess);

// The largest rectangle of the source's aspect centred in the destination; all zero for an empty source.
GfxRectInt FitRectPreservingAspect(int32_t sourceWidth, int32_t sourceHeight, int32_t destinationWidth,
                                   int32_t destinationHeight);
// Turns a rectangle upside down for surfaces stored bottom-up (the back buffer and flagged surfaces).
void FlipRectForSurface(const RenderSurfaceBase* surface, GfxRectInt& rect);

// The current device's world matrix and its transform type (bit 2: mirrored winding).
void ApplyWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType);
