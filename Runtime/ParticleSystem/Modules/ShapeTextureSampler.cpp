/*
 * Looks up the texture colour for four particles at a time, multiplies it into their colours and
 * can end those that come out transparent. A sample goes from held coordinates to one texel or a
 * blend of four, and is then clipped. The sampler borrows the pixels, which must outlive it, and
 * sampling does not test for them, so HasTexture has to be asked first.
 */
#include "Runtime/ParticleSystem/Modules/ShapeTextureSampler.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

namespace
{
uint32_t Mix(uint32_t a, uint32_t b, uint32_t f)
{
    const uint32_t aRB = a & 0x00FF00FFu, bRB = b & 0x00FF00FFu;
    const uint32_t aGA = (a >> 8) & 0x00FF00FFu, bGA = (b >> 8) & 0x00FF00FFu;
    // Two channels share each word, 16 bits apart. A negative difference wraps and the mask drops
    // the excess: 200 towards 100 at f = 128 gives 150.
    const uint32_t rb = (aRB + (((bRB - aRB) * f) >> 8)) & 0x00FF00FFu;
    const uint32_t ga = ((aGA + (((bGA - aGA) * f) >> 8)) << 8) & 0xFF00FF00u;
    return rb | ga;
}

// The coordinate in texels: held inside [0, 0.9999] so that no input reads outside the copy.
float Texel(float u, int32_t size, bool bilinear)
{
    const float held = u > 0.0f ? std::min(u, 0.9999f) : 0.0f;
    const float x = held * static_cast<float>(size);
    // Half a texel back puts texel centres on whole numbers: u = 0.5 over 4 texels gives 1.5, a
    // nearly even blend of texels 1 and 2.
    return bilinear ? std::max(x - 0.5f, 0.0f) : x;
}
} // namespace

uint32_t MultiplyColors32(uint32_t a, uint32_t b)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Divides by 255 with rounding but no division: 255 * 128 gives 32768 here and 128 below,
        // so white leaves a colour unchanged.
        const uint32_t p = ((a >> shift) & 0xFFu) * ((b >> shift) & 0xFFu) + 128u;
        result |= (((p + (p >> 8)) >> 8) & 0xFFu) << shift;
    }
    return result;
}

namespace
{
int32_t TextureWidth(const ShapeModule& module)
{
    return module.m_CachedTexture != nullptr ? module.m_CachedTexture->GetDataWidth() : 0;
}

int32_t TextureHeight(const ShapeModule& module)
{
    return module.m_CachedTexture != nullptr ? module.m_CachedTexture->GetDataHeight() : 0;
}
} // namespace

ShapeTextureSampler::ShapeTextureSampler(const ShapeModule& module)
    : ShapeTextureSampler(module, module.m_TexturePixels.data(), module.m_TexturePixels.size(), TextureWidth(module),
                          TextureHeight(module))
{
}

// A threshold of 0.5 becomes 128; 0 clips nothing, and 1 becomes 256, above any byte, so it clips
// everything.
ShapeTextureSampler::ShapeTextureSampler(const ShapeModule& module, const uint32_t* pixels, size_t pixelCount,
                                         int32_t width, int32_t height)
    : m_Pixels(nullptr), m_Width(0), m_Height(0), m_ClipChannel(module.m_TextureClipChannel),
      m_Threshold(static_cast<int32_t>(module.m_TextureClipThreshold * 256.0f)),
      m_ColorAffects(module.m_TextureColorAffectsParticles), m_AlphaAffects(module.m_TextureAlphaAffectsParticles),
      m_Bilinear(module.m_TextureBilinearFiltering)
{
    // Refused pixels leave the pointer null, which is also how a module without a cached texture
    // ends, its sizes being 0.
    if (width <= 0 || height <= 0 || pixels == nullptr || pixelCount != size_t(width) * size_t(height))
        return;
    m_Pixels = pixels;
    m_Width = width;
    m_Height = height;
}

void ShapeTextureSampler::Clip(uint32_t& colour) const
{
    // Read before the channels are whitened, so a channel that may not affect particles can still
    // clip them.
    const int32_t value = static_cast<int32_t>((colour >> (8 * (m_ClipChannel & 3))) & 0xFFu);
    if (value < m_Threshold)
    {
        colour &= 0x00FFFFFFu;
        return;
    }
    if (!m_ColorAffects)
        colour |= 0x00FFFFFFu;
    if (!m_AlphaAffects)
        colour |= 0xFF000000u;
}

uint32_t ShapeTextureSampler::SampleOne(float u, float v) const
{
    const float x = Texel(u, m_Width, m_Bilinear), y = Texel(v, m_Height, m_Bilinear);
    const int32_t ix = std::min(static_cast<int32_t>(x), m_Width - 1);
    const int32_t iy = std::min(static_cast<int32_t>(y), m_Height - 1);
    uint32_t sample = m_Pixels[ix + m_Width * iy];
    if (m_Bilinear)
    {
        const uint32_t fx = static_cast<uint32_t>((x - std::floor(x)) * 255.0f);
        const uint32_t fy = static_cast<uint32_t>((y - std::floor(y)) * 255.0f);
        const int32_t ix1 = std::min(ix + 1, m_Width - 1), iy1 = std::min(iy + 1, m_Height - 1);
        const uint32_t top = Mix(sample, m_Pixels[ix1 + m_Width * iy], fx);
        const uint32_t bottom = Mix(m_Pixels[ix + m_Width * iy1], m_Pixels[ix1 + m_Width * iy1], fx);
        sample = Mix(top, bottom, fy);
    }
    Clip(sample);
    return sample;
}

void ShapeTextureSampler::Sample(const float u[4], const float v[4], uint32_t out[4]) const
{
    for (int i = 0; i < 4; ++i)
        out[i] = SampleOne(u[i], v[i]);
}

void ShapeTextureSampler::TintAndKill(ParticleStorage& particles, size_t first, const float u[4],
                                      const float v[4]) const
{
    uint32_t samples[4];
    Sample(u, v, samples);
    const size_t count = particles.count();
    // The last batch may reach beyond the particle count; its surplus samples are dropped.
    for (size_t i = 0; i < 4 && first + i < count; ++i)
    {
        ColorRGBA32& colour = particles.color[first + i];
        uint32_t word;
        std::memcpy(&word, &colour, sizeof(word));
        word = MultiplyColors32(word, samples[i]);
        std::memcpy(&colour, &word, sizeof(word));
        // Judges the product, not the sample: particle alpha 1 times sample alpha 100 rounds to 0
        // and ends the particle.
        if (m_Threshold > 0 && (word >> 24) == 0)
            particles.agePercent[first + i] = kParticleDeadAgePercent;
    }
}
