#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Format/TextureFormat.h"

enum TextureFilterMode : int32_t
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};

enum TextureWrapMode : int32_t
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
    kTexWrapMirror = 2,
    kTexWrapMirrorOnce = 3,
};

enum TextureDimension : int32_t
{
    kTexDimNone = 0,
    kTexDimAny = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDim2DArray = 5,
    kTexDimCubeArray = 6,
};

// How a texture asks the device to treat depth comparison when it is sampled.
enum TextureCompareMode : int32_t
{
    kTexCompareLessEqual = 0,
    kTexCompareNone = 1,
    kTexCompareKeepDeviceState = 2,
};

// The sampler settings every texture carries (24 bytes, stored as version 2). The stored values are
// never changed by the device fitting that Apply does.
struct GLTextureSettings
{
    int32_t m_FilterMode;
    int32_t m_Aniso;
    float m_MipBias;
    int32_t m_WrapU;
    int32_t m_WrapV;
    int32_t m_WrapW;

    GLTextureSettings() { Reset(); }

    void Reset();
    // Filter into 0-2 and each wrap into 0-3; aniso and mip bias stay as stored.
    void CheckConsistency();

    static const char* GetTypeString() { return "GLTextureSettings"; }
    // Instantiated for the five transfer kinds.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The record the device gets for these settings on a texture of that kind; logs the mirror-once
    // warning when the device lacks that wrap mode.
    GfxSamplerSettings MakeSamplerSettings(int32_t dimension, bool hasMipMaps, int32_t colorSpace,
                                           int32_t compareMode, bool isNonPowerOfTwo) const;
    // Sends MakeSamplerSettings to the current device for the id.
    void Apply(TextureID texture, int32_t dimension, bool hasMipMaps, int32_t colorSpace, int32_t compareMode,
               bool isNonPowerOfTwo) const;

    // Point filtering when the device cannot filter the format linearly; returns whether it can.
    bool InvalidateFilterForTextureFormat(TextureFormat format);
    bool InvalidateFilterForRenderTextureFormat(RenderTextureFormat format);
};

static_assert(sizeof(GLTextureSettings) == 24, "stored and kept as six 32-bit fields");

// The process-wide anisotropy limits every Apply clamps to (initially 1 and 16). Out-of-range limits
// are reported and stored as given.
void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum);
void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum);
