/*
 * Turns a light's shared state into the flat record that the GI runtime sends, and into the key by
 * which that record is known. Both depend on the colour mode, so a key and its record have to be
 * built with the same one.
 */
#include "Runtime/GI/Enlighten/GILightRecord.h"
#include <cmath>
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/GI/Enlighten/GIChangeHashes.h"
#include "Runtime/Utilities/SpookyHash.h"

GILightColorMode GetGILightColorMode()
{
    GILightColorMode mode;
    if (const GraphicsSettings* settings = GetGraphicsSettingsPtr())
    {
        mode.linearIntensity = settings->GetLightsUseLinearIntensity();
        mode.useColorTemperature = settings->GetLightsUseColorTemperature();
    }
    return mode;
}

Hash128 GetLightKey(const SharedLightState& light, const GILightColorMode& mode)
{
    const Hash128 settings = ComputeLightGIHash(light, mode.linearIntensity, mode.useColorTemperature);
    const LightmapBakeResult bake = GetLightmapBakeType(light);
    const int32_t values[2] = {bake.bakeType, bake.mixedLightingMode};
    Hash128 bakeHash;
    SpookyHash128(values, sizeof(values), bakeHash);
    // The settings hash is the starting value for the second hash, so the key depends on the
    // settings and the bake type together.
    Hash128 key = settings;
    SpookyHash128(&bakeHash, sizeof(bakeHash), key);
    return key;
}

void FillLightRecord(GILightRecord& record, const SharedLightState& light, const GILightColorMode& mode)
{
    const float* m = light.m_LocalToWorld.m_Data;
    record.type = light.m_Type;
    for (int i = 0; i < 3; ++i)
    {
        // Elements 12 to 14 of the column-major matrix are the translation, 8 to 10 its z axis.
        record.position[i] = m[12 + i];
        record.direction[i] = light.m_Type == kLightPoint ? 0.0f : m[8 + i];
    }
    const float bounce = light.m_BounceIntensity;
    if (mode.linearIntensity)
    {
        const float linear[4] = {light.m_FinalColor.r, light.m_FinalColor.g, light.m_FinalColor.b,
                                 light.m_FinalColor.a};
        for (int i = 0; i < 4; ++i)
            record.colour[i] = linear[i] * bounce;
    }
    else
    {
        // Intensity and bounce scale the gamma colour before the conversion, so they pass through
        // the curve as well; alpha is scaled but not converted. The linear branch applies only the
        // bounce to the final colour.
        const float scale = light.m_Intensity * bounce;
        record.colour[0] = LightGammaToLinear(light.m_Color.r * scale);
        record.colour[1] = LightGammaToLinear(light.m_Color.g * scale);
        record.colour[2] = LightGammaToLinear(light.m_Color.b * scale);
        record.colour[3] = light.m_Color.a * scale;
    }
    const bool area = light.m_Type == kLightRectangle || light.m_Type == kLightDisc;
    record.range = area ? light.m_AreaLightRange : light.m_Range;
    record.spotAngle = 0.0f;
    record.innerSpotAngle = 0.0f;
    if (light.m_Type == kLightSpot)
    {
        const double pi = 3.14159265358979323846;
        record.spotAngle = static_cast<float>(light.m_SpotAngle / 360.0 * 2.0 * pi);
        // Scales the tangent of the half angle, not the angle itself: 60 degrees has a half-angle
        // tangent of 0.577, times 0.71875 is 0.415, which gives an inner angle of about 0.787
        // radians, or 45 degrees.
        record.innerSpotAngle =
            static_cast<float>(2.0 * std::atan(std::tan(light.m_SpotAngle * 0.5 / 360.0 * 2.0 * pi) * 0.71875));
    }
    record.falloffTable = GetLightFalloffTableData(light.m_GILightData);
}
