/*
 * Maps a usage mode to four shader decode constants, either fixed or scaled by an intensity. Both
 * functions switch over the same modes, and GammaToLinear serves the scaled one, where normal maps
 * and unlisted modes ignore the intensity.
 */
#include "Runtime/Graphics/Image/TextureDecodeValues.h"
#include <cmath>

namespace
{
float GammaToLinear(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    if (c == 1.0f)
        return 1.0f;
    // Above 1 a plain power takes over from the sRGB curve; both give 1 at c = 1, so the result
    // does not jump there.
    return std::pow(c, 2.2f);
}
} // namespace

Vector4f GetTextureDecodeValues(int usageMode, bool linearColorSpace)
{
    switch (usageMode)
    {
    case 2:
    case 5:
    case 9:
        // RGBM with range 5; 5^2.2 in linear space.
        return linearColorSpace ? Vector4f(34.493244f, 2.2f, 0.0f, 1.0f) : Vector4f(5.0f, 1.0f, 0.0f, 1.0f);
    case 1:
    case 7:
        // Double LDR; 2^2.2 in linear space.
        return linearColorSpace ? Vector4f(4.5947938f, 1.0f, 0.0f, 0.0f) : Vector4f(2.0f, 1.0f, 0.0f, 0.0f);
    case 4:
        return Vector4f(2.0f, 1.0f, -1.0f, 0.0f);
    default:
        return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    }
}

Vector4f GetTextureDecodeValuesWithIntensity(int usageMode, bool linearColorSpace, bool convertIntensityToLinear,
                                             float intensity)
{
    const float i = convertIntensityToLinear ? GammaToLinear(intensity) : intensity;
    switch (usageMode)
    {
    case 0:
        return Vector4f(i, 1.0f, 0.0f, 0.0f);
    case 1:
    case 7:
    {
        // Doubled before the conversion: intensity 1 becomes 2 and then 2^2.2 = 4.5948, which
        // matches the unscaled value for these modes.
        float x = 2.0f * intensity;
        if (linearColorSpace)
            x = GammaToLinear(x);
        return Vector4f(x, 1.0f, 0.0f, 0.0f);
    }
    case 2:
    case 5:
    case 9:
        if (linearColorSpace)
            return Vector4f(GammaToLinear(intensity) * 34.493244f, 2.2f, 0.0f, 1.0f);
        return Vector4f(i * 5.0f, 1.0f, 0.0f, 1.0f);
    case 4:
        return Vector4f(2.0f, 1.0f, -1.0f, 0.0f);
    default:
        return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    }
}
