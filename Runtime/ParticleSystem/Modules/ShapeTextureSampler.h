#pragma once
#include <cstddef>
#include <cstdint>

class ShapeModule;
class ParticleStorage;

// The texture look-up of one placement call: the module's pixel copy with its clip and switches.
// Colours are 32-bit words, red in the low byte, then green, blue, alpha.
class ShapeTextureSampler
{
public:
    explicit ShapeTextureSampler(const ShapeModule& module);
    // The module's clip and switches over the given pixels; none when they are not width x height.
    ShapeTextureSampler(const ShapeModule& module, const uint32_t* pixels, size_t pixelCount, int32_t width,
                        int32_t height);

    bool HasTexture() const { return m_Pixels != nullptr; }
    // Four samples, each clipped. Coordinates above 0.9999 are held there, below 0 or NaN at 0.
    void Sample(const float u[4], const float v[4], uint32_t out[4]) const;
    // A sample whose clip channel is below the threshold becomes transparent; one that passes is
    // white in the colour or alpha it is not allowed to affect.
    void Clip(uint32_t& colour) const;
    // Tints particles first to first + 3 by their samples and, with a threshold above 0, ends those
    // of them below the particle count that came out transparent.
    void TintAndKill(ParticleStorage& particles, size_t first, const float u[4], const float v[4]) const;

    int32_t GetThreshold() const { return m_Threshold; }

private:
    uint32_t SampleOne(float u, float v) const;

    const uint32_t* m_Pixels;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_ClipChannel;
    int32_t m_Threshold;
    bool m_ColorAffects;
    bool m_AlphaAffects;
    bool m_Bilinear;
};

// The rounded 8-bit product of two colours, channel by channel.
uint32_t MultiplyColors32(uint32_t a, uint32_t b);
