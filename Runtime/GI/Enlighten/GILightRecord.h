#pragma once
#include <cstdint>
#include "Runtime/Utilities/Hash128.h"

class SharedLightState;

// One light as the GI runtime holds and sends it.
struct GILightRecord
{
    Hash128 key;
    int32_t type;
    float position[3];
    // The forward axis; zero for point lights.
    float direction[3];
    float colour[4];
    float range;
    // Radians, spot lights only.
    float spotAngle;
    float innerSpotAngle;
    const float* falloffTable;
};

// What the graphics settings say about light intensities; both off without settings.
struct GILightColorMode
{
    bool linearIntensity = false;
    bool useColorTemperature = false;
};
GILightColorMode GetGILightColorMode();

// The GI hash of the light's settings, chained with its bake type: any change the solve would see
// gives a new key.
Hash128 GetLightKey(const SharedLightState& light, const GILightColorMode& mode);
// Everything but the key.
void FillLightRecord(GILightRecord& record, const SharedLightState& light, const GILightColorMode& mode);
