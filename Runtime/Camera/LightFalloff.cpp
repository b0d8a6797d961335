/*
 * Evaluates one distance falloff curve and bakes it into two tables. ComputeLightAttenuation is
 * the shared curve, and both the 16-entry GI table and the attenuation texture sample it, so a
 * change there alters both. The four-wide variant repeats only the unfaded formula and must be
 * kept in step by hand. No state is held between calls.
 */
#include "Runtime/Camera/LightFalloff.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/HalfConversion.h"

float ComputeLightAttenuation(float t)
{
    const float a = 1.0f / (t * 25.0f + 1.0f);
    // Below 0.64 the plain curve applies. The fade factor is 1 at that point, so the two branches
    // meet without a step.
    if (t < 0.64000005f)
        return a;
    if (t > 1.0f)
        return 0.0f;
    // For t = 0.82 the ramp is 0.18 / -0.36 + 1 = 0.5, so the plain 1 / 21.5 is halved to about
    // 0.023.
    return a * ((t + (-0.64000005f)) / (-0.35999995f) + 1.0f);
}

void ComputeLightAttenuation4(const float sqrDistances[4], const float sqrRanges[4], float out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = 1.0f / (1.0f + 25.0f * sqrDistances[i] / sqrRanges[i]);
}

float GetLightImportanceBias(int32_t renderMode)
{
    if (renderMode == 1)
        return 1000.0f;
    if (renderMode == 2)
        return -1000.0f;
    return 0.0f;
}

// Spot lights also need a minimum cone angle. Types other than spot and point pass unchecked.
bool IsLightEffective(const SharedLightState& light)
{
    if (light.m_Type == kLightSpot)
        return light.m_Range >= 0.001f && light.m_SpotAngle >= 0.001f;
    if (light.m_Type == kLightPoint)
        return light.m_Range >= 1e-8f;
    return true;
}

void BuildGIFalloffTable(float out[kGIFalloffTableSize])
{
    // Distances as fractions of the range, in descending order, so the table rises from 0 to 1.
    // They are squared below because the curve takes squared ratios. Even the largest squares to
    // about 0.46, short of the fade.
    static const float kDistances[13] = {0.68138516f, 0.5345225f,  0.44320264f, 0.37796447f, 0.32732683f,
                                         0.2857143f,  0.25f,        0.2182179f,  0.18898223f, 0.1611646f,
                                         0.13363062f, 0.10482848f, 0.071428575f};
    out[0] = 0.0f;
    out[1] = 0.0f;
    for (int i = 2; i <= 14; ++i)
        out[i] = ComputeLightAttenuation(kDistances[i - 2] * kDistances[i - 2]);
    out[15] = 1.0f;
}

int32_t ChooseAttenuationFormat(int32_t capsFormat, bool canSampleR16)
{
    if (capsFormat != 0)
        return capsFormat;
    return canSampleR16 ? 9 : 63;
}

int32_t BuildAttenuationTexels(int32_t format, dynamic_array<uint8_t>& out)
{
    if (format != 1 && format != 63 && format != 9 && format != 15 && format != 17)
    {
        char message[128];
        std::snprintf(message, sizeof(message),
                      "TextureFormat %d is not supported as attenuation texture, falling back to Alpha8", format);
        WarningString(message);
        format = 1;
    }
    const int32_t b = kAttenuationTextureWidth;
    const size_t texelSize = format == 9 || format == 15 ? 2 : format == 17 ? 8 : 1;
    // Leaving the bytes uninitialized is fine because the loop writes every texel in full.
    out.resize_uninitialized(texelSize * b);
    for (int32_t a = 0; a < b; ++a)
    {
        // The last texel is forced to zero. The curve at 1023/1024 is still about 0.0001, which
        // would round to 7 in 16 bits.
        const float v = a < b - 1 ? ComputeLightAttenuation(static_cast<float>(a) / static_cast<float>(b)) : 0.0f;
        uint8_t* texel = out.data() + texelSize * a;
        if (format == 9)
        {
            const uint16_t value = static_cast<uint16_t>(std::floor(v * 65535.0f + 0.5f));
            std::memcpy(texel, &value, 2);
        }
        else if (format == 15 || format == 17)
        {
            const uint16_t half = FloatToHalf(v);
            for (size_t c = 0; c < texelSize / 2; ++c)
                std::memcpy(texel + 2 * c, &half, 2);
        }
        else
            *texel = static_cast<uint8_t>(std::floor(v * 255.0f + 0.5f));
    }
    return format;
}
