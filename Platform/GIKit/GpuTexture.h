#pragma once
#include <cstdint>

namespace Geo
{
// What the kit hands out and takes back: objects free themselves through their own allocator.
class IGeoReleasable
{
public:
    virtual void Release() = 0;
    virtual ~IGeoReleasable() {}
};
} // namespace Geo

namespace Enlighten
{
// Texel formats a solve can write: four bytes of RGBM, four bytes of shared-exponent RGB, or four
// floats.
enum GpuTextureFormat : int32_t
{
    kGpuTextureFormatRGBA32F = 0,
    kGpuTextureFormatRGBM = 3,
    kGpuTextureFormatRGB9E5 = 11,
};

// Where a solve writes one output: straight into the owner's texel memory, row by row.
class IGpuTextureUpdater : public Geo::IGeoReleasable
{
public:
    virtual void* GetTextureData(int32_t faceOrSlice) = 0;
    virtual int32_t GetRowPitch() = 0;
    virtual int32_t GetSlicePitch() = 0;
    virtual int32_t GetLayerCount() = 0;
    virtual void EndUpdate() = 0;
    virtual void Reserved1() = 0;
    virtual void BeginUpdate() = 0;
    virtual void Reserved2() = 0;
    virtual bool IsFormat(int32_t format) = 0;
    // The output's size in texels; the stand-in kit has no system core to read it from.
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
};

class IGpuTexture : public Geo::IGeoReleasable
{
public:
    virtual IGpuTextureUpdater* GetUpdater() = 0;
};
} // namespace Enlighten
