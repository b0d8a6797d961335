/*
 * Gives the sprite tests a common fixture with fixed graphics limits, textures built from an
 * opacity rule, and a polygon area helper whose sign tells the winding.
 */
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Fixtures/Graphics/GraphicsObjectTest.h"

class SpriteTest : public GraphicsObjectTest
{
protected:
    void SetUp() override
    {
        GraphicsObjectTest::SetUp();
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        caps.npotSupport = 2;
        caps.maxTextureSize = 16384;
    }

    // An RGBA32 texture whose alpha is 255 where opaque(x, y) holds, else 0.
    template <class F> static Texture2D& AlphaTexture(int32_t w, int32_t h, F opaque, bool readable = true)
    {
        Texture2D& texture = NewObject<Texture2D>();
        EXPECT_TRUE(texture.InitTexture(w, h, kTexFormatRGBA32, 0, 1, 1));
        std::vector<ColorRGBA32> pixels(size_t(w) * size_t(h));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                pixels[size_t(y) * w + x] = ColorRGBA32(255, 255, 255, opaque(x, y) ? 255 : 0);
        texture.SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        // Readability is set after the pixels are written, so an unreadable texture still gets its
        // content first.
        texture.SetIsReadable(readable);
        return texture;
    }
};

// Sums the cross products of neighbouring points, with the last joined to the first. The square
// (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; reversed it gives -1. An empty path gives 0,
// since the loop and its modulo never run.
inline float SignedArea(const std::vector<Vector2f>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const Vector2f& u = p[i];
        const Vector2f& v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return float(a * 0.5);
}
