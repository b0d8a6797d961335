#pragma once
#include <cstdint>

// Creation flags of a render texture; the bit values are stored in assets and seen by scripts.
enum RenderTextureCreationFlags : uint32_t
{
    kRTCreationMipMap = 0x1,
    kRTCreationAutoGenerateMips = 0x2,
    kRTCreationSRGB = 0x4,
    kRTCreationNoAnisotropy = 0x8,
    kRTCreationEnableRandomWrite = 0x10,
    kRTCreationCreatedFromScript = 0x20,
    kRTCreationDepthVariant = 0x40,
    kRTCreationAllowVerticalFlip = 0x80,
    kRTCreationNoResolvedColorSurface = 0x100,
    kRTCreationKeepDepthTextureWithMSAA = 0x200,
    kRTCreationDynamicallyScalable = 0x400,
    kRTCreationBindMS = 0x800,
    kRTCreationSampleableDepth = 0x1000,
};

enum RenderTextureMemorylessBits : uint32_t
{
    kRTMemorylessColor = 0x1,
    kRTMemorylessDepth = 0x2,
    kRTMemorylessMSAA = 0x4,
};

// The description of a render texture and the key of the temporary pool, which hashes and compares
// all 44 bytes: no padding, every field counts.
struct RenderTextureDesc
{
    int32_t width = 256;
    int32_t height = 256;
    int32_t antiAliasing = 1;
    int32_t volumeDepth = 1;
    int32_t colorFormat = 0;
    int32_t depthBufferFormat = 2;
    int32_t dimension = 2;
    int32_t shadowSamplingMode = 2;
    int32_t surfaceUsage = 0;
    uint32_t flags = kRTCreationAutoGenerateMips | kRTCreationAllowVerticalFlip;
    uint32_t memorylessMode = 0;
};
static_assert(sizeof(RenderTextureDesc) == 44, "the pool key is the 44 bytes of the description");

bool operator==(const RenderTextureDesc& a, const RenderTextureDesc& b);
inline bool operator!=(const RenderTextureDesc& a, const RenderTextureDesc& b)
{
    return !(a == b);
}

// Render-target abilities of the device that the shared capability record does not carry yet.
struct RenderTargetCaps
{
    bool hasRenderToCubemap = true;
    bool hasRenderToCubemapDepth = true;
    bool hasRenderTo3D = false;
    bool canSampleDepthAndColor = true;
    bool renderTargetsNeedNoFlip = false;
    // Samples the device accepts for render targets (powers of two up to this).
    int32_t maxRenderTargetSamples = 8;
    // -1: chosen from the 16-bit single-channel format support.
    int32_t attenuationFormat = -1;
};
RenderTargetCaps& GetRenderTargetCaps();
void ResetRenderTargetCaps();

// Raises sizes to 1, clamps anti-aliasing to 1..32, drops mips of depth formats, squares cubes.
void SanitizeRenderTextureDesc(RenderTextureDesc& desc);
// Checks the description against the device before creation (may shrink it, adjust the depth buffer
// and the memoryless bits); logs the first failure with the instance id and returns false.
bool ValidateRenderTextureDesc(RenderTextureDesc& desc, int32_t instanceID);
