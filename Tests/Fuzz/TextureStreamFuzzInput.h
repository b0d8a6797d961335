#pragma once
// The base bodies of TextureStreamFuzzer, shared by the fuzzer and its seed writer: small data-tool
// textures with mip chains, by class index (2D, cube map, volume, 2D array, cube array). Made once
// the class registry is set up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tools/DataTool/Textures/LayeredTextureWriter.h"
#include "Tools/DataTool/Textures/Texture2DWriter.h"

constexpr int kTextureStreamFuzzClassCount = 5;

// A device that takes every class, any size up to the 2D limit.
inline void SetTextureStreamFuzzCaps()
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.npotSupport = 2;
    caps.maxTextureSize = kMaxTextureSize2D;
    caps.has3DTextures = true;
    caps.maxTextureArraySlices = 256;
    caps.shaderCaps |= kShaderCapsCubeArray;
}

inline std::vector<uint8_t> TextureStreamFuzzPixels(size_t count)
{
    std::vector<uint8_t> pixels(count);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = static_cast<uint8_t>(i * 7);
    return pixels;
}

inline std::vector<uint8_t> TextureStreamFuzzBody(int index)
{
    ObjectBody body;
    std::string error;
    if (index == 0)
    {
        Texture2DDescription d;
        d.width = 8;
        d.height = 4;
        d.mipChain = true;
        d.pixels = TextureStreamFuzzPixels(8 * 4 * 4);
        MakeTexture2DBody(d, body, error);
        return body.bytes;
    }
    const LayeredTextureKind kinds[] = {LayeredTextureKind::kCubemap, LayeredTextureKind::kTexture3D,
                                        LayeredTextureKind::kTexture2DArray, LayeredTextureKind::kCubemapArray};
    const size_t elements[] = {6, 2, 3, 12};
    LayeredTextureDescription d;
    d.kind = kinds[index - 1];
    d.width = d.height = 4;
    d.depth = index == 3 ? 3 : 2;
    d.mipChain = true;
    d.pixels = TextureStreamFuzzPixels(elements[index - 1] * 4 * 4 * 4);
    MakeLayeredTextureBody(d, body, error);
    return body.bytes;
}
