#pragma once
#include <cstdint>

// What the texture constructors share: their fixed values, the format conversion and the
// exception when the engine refuses to make the texture.
constexpr int32_t kManagedTextureFormatRGBA32 = 4;
constexpr int32_t kCreationFlagMipChain = 1;
constexpr int32_t kFormatUsageSample = 0;
constexpr int32_t kFormatUsageRender = 3;

extern const char kTextureCreationFailed[];
extern const char kCubemapArrayCreationFailed[];
extern const char kTexture2DArrayCreationFailed[];

// The graphics format of a texture format in sRGB or linear, from the engine's table.
int32_t GraphicsFormatOf(int32_t textureFormat, bool sRGB);
inline int32_t MipChainFlags(bool mipChain)
{
    return mipChain ? kCreationFlagMipChain : 0;
}
[[noreturn]] void ThrowTextureCreationFailed(const char* message);
