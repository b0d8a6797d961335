#include "Runtime/GfxDevice/GfxDeviceHelpers.h"
#include <algorithm>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Threads/Thread.h"

namespace
{
bool Contains(uint32_t bits, uint32_t mask)
{
    return (bits & mask) == mask;
}

bool HasBit(uint32_t bits, int bit)
{
    return (bits & (1u << bit)) != 0;
}

// Surfaces with this flag are stored bottom-up like the back buffer.
const uint32_t kSurfaceFlagFlipped = 0x8000;
} // namespace

int32_t AtomicIncrementUseCount(GfxUseCountedResource& resource)
{
    if (CurrentThreadIsMainThread() && resource.pendingFence != 0)
    {
        GetGfxDevice().WaitOnCPUFence(resource.pendingFence);
        resource.pendingFence = 0;
    }
    return resource.useCount.fetch_add(1);
}

GraphicsFormat GetSupportedFallbackFormat(int32_t depthKind)
{
    static const uint32_t kCandidates[3][3] = {{0, 0, 0}, {90, 92, 94}, {92, 94, 94}};
    if (depthKind < 0 || depthKind > 2)
        depthKind = 0;
    const uint32_t* candidates = kCandidates[depthKind];
    const GraphicsCaps& caps = GetGraphicsCaps();
    for (int i = 0; i < 2; ++i)
    {
        const GraphicsFormat format = static_cast<GraphicsFormat>(candidates[i]);
        if (caps.IsFormatSupported(format, GraphicsCaps::kFormatUsageRender, false))
            return format;
    }
    // The last candidate is the answer even when it is not supported either.
    return static_cast<GraphicsFormat>(candidates[2]);
}

int32_t GetShaderTierFromRequirements(uint32_t a)
{
    int32_t tier = !HasBit(a, 0) ? -1 : (Contains(a, 0x21) ? 1 : 0);
    if (Contains(a, 0xE3))
        tier = 2;
    if (Contains(a, 0xEEB))
        tier = 3;
    if (Contains(a, 0x1EEB))
        tier = 4;
    if (Contains(a, 0x13DEEB))
        tier = 7;
    if (Contains(a, 0x10CEEB) && tier < 4)
        tier = 5;
    if (tier <= 6 && Contains(a, 0x131EEB))
        tier = 6;
    if (tier <= 6)
    {
        if (Contains(a, 0x24000))
            tier = 7;
        else
        {
            if (tier < 2 && HasBit(a, 3))
                tier = 2;
            if (tier < 3 && (a & 0xC00) != 0)
                tier = 3;
            if (tier < 4 && HasBit(a, 12))
                tier = 4;
            if (tier < 5 && (HasBit(a, 14) || HasBit(a, 20)))
                tier = 5;
            if (tier < 6 && HasBit(a, 17))
                tier = 6;
            if (tier <= 6 && HasBit(a, 18))
                tier = 7;
        }
    }
    return tier == -1 ? 2 : tier;
}

int32_t GetShaderModelFromRequirements(uint32_t requirements)
{
    static const int32_t kModels[8] = {20, 25, 30, 35, 40, 45, 46, 50};
    const int32_t tier = GetShaderTierFromRequirements(requirements);
    return kModels[std::min(std::max(tier, 0), 7)];
}

int32_t CalculateMipsToSkip(int32_t skip, int32_t mipCount, int32_t width, int32_t height, bool skipOneLess)
{
    if (skip < 0)
        skip = 0;
    // Shifts past the width of an int are undefined; no texture has that many levels.
    skip = std::min(skip, 30);
    while (skip > 0 && ((width >> skip) <= 7 || (height >> skip) <= 7))
        --skip;
    int32_t levelWidth = std::max(width >> skip, 1);
    int32_t levelHeight = std::max(height >> skip, 1);
    if (skip > 0 && skipOneLess)
        --skip;
    if (mipCount < 1)
        return 0;
    const int32_t maxSize = GetGraphicsCaps().maxTextureSize;
    int32_t i = std::min(skip, mipCount - 1);
    while (i < mipCount - 1 && (levelWidth > maxSize || levelHeight > maxSize))
    {
        ++i;
        levelWidth = std::max(levelWidth / 2, 1);
        levelHeight = std::max(levelHeight / 2, 1);
    }
    return i;
}

bool SkipTextureMipsForUpload(int32_t mipCount, GraphicsFormat format, int32_t skip, uint64_t& dataOffset,
                              int32_t& width, int32_t& height, int32_t& skipped, bool skipOneLess)
{
    const int32_t count = CalculateMipsToSkip(skip, mipCount, width, height, skipOneLess);
    for (int32_t level = 0; level < count; ++level)
    {
        dataOffset += ComputeGraphicsFormatMipSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    skipped = count;
    const int32_t maxSize = GetGraphicsCaps().maxTextureSize;
    return width <= maxSize && height <= maxSize;
}

bool ComputeMipReduction(int32_t reduction, TextureFormat format, int32_t mipCount, uint64_t& offset, int32_t& width,
                         int32_t& height, int32_t& dropped, bool oneLess)
{
    dropped = ComputeMipsToDrop(reduction, mipCount, width, height, oneLess);
    for (int32_t level = 0; level < dropped; ++level)
    {
        offset += static_cast<uint64_t>(CalculateMipLevelSize(width, height, format, 0));
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    const int32_t maxSize = GetGraphicsCaps().maxTextureSize;
    return width <= maxSize && height <= maxSize;
}

GfxRectInt FitRectPreservingAspect(int32_t a, int32_t b, int32_t c, int32_t d)
{
    GfxRectInt rect;
    if (a == 0 || b == 0)
        return rect;
    // In 64 bits: the products of two texture-sized values overflow 32.
    const int64_t ad = static_cast<int64_t>(a) * d;
    const int64_t bc = static_cast<int64_t>(b) * c;
    if (ad < bc)
    {
        rect.width = static_cast<int32_t>(ad / b);
        rect.height = d;
    }
    else
    {
        rect.width = c;
        rect.height = static_cast<int32_t>(bc / a);
    }
    rect.x = (c - rect.width) / 2;
    rect.y = (d - rect.height) / 2;
    return rect;
}

void FlipRectForSurface(const RenderSurfaceBase* surface, GfxRectInt& rect)
{
    if (surface == nullptr || (!surface->backBuffer && (surface->flags & kSurfaceFlagFlipped) == 0))
        return;
    const int32_t surfaceHeight = surface->height;
    const int32_t bottom = surfaceHeight - rect.y - rect.height;
    const int32_t top = surfaceHeight - rect.y;
    const int32_t y = std::max(0, std::min(bottom, top));
    const int32_t h = std::max(0, std::max(bottom, top) - y);
    rect.y = y;
    rect.height = h;
}

void ApplyWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix, transformType);
}
