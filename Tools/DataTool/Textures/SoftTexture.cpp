/*
 * Computes the soft disc pixel by pixel as a Texture2DDescription, and adds it to a file under its
 * fixed local ID through the ordinary 2D texture path.
 */
#include "Tools/DataTool/Textures/SoftTexture.h"
#include <algorithm>
#include <cmath>

Texture2DDescription MakeSoftTexture()
{
    constexpr int32_t kSize = 64;
    Texture2DDescription texture;
    texture.name = "Soft";
    texture.width = kSize;
    texture.height = kSize;
    texture.format = kTexFormatAlpha8;
    texture.mipChain = true;
    texture.readable = false;
    // A cookie outside its cone reads the edge: clamped, the rim is transparent.
    texture.settings.m_WrapU = texture.settings.m_WrapV = texture.settings.m_WrapW = kTexWrapClamp;
    // Room for level 0 alone, 4096 bytes; MakeTexture2DBody recognises that size and generates the
    // smaller levels.
    texture.pixels.resize(size_t(kSize) * kSize);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            // Pixel centres are mapped into -1 to 1, evenly about the middle: x = 0 gives
            // -0.984375 and x = 63 gives 0.984375.
            const float dx = (float(x) + 0.5f) / float(kSize) * 2.0f - 1.0f;
            const float dy = (float(y) + 0.5f) / float(kSize) * 2.0f - 1.0f;
            // The corners lie about 1.39 from the centre; without the limit s would turn negative
            // and the alpha would rise again there.
            const float t = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            // Smoothstep from the rim inwards.
            const float s = 1.0f - t;
            // Halfway out, s = 0.5 gives a = 0.5, stored as 128; the four middle pixels round to
            // 255.
            const float a = s * s * (3.0f - 2.0f * s);
            texture.pixels[size_t(y) * kSize + size_t(x)] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return texture;
}

bool AddBuiltinSoftTexture(SerializedFileWriter& writer, std::string* error)
{
    return AddTexture2DObject(writer, kBuiltinSoftTextureLocalID, MakeSoftTexture(), error);
}
