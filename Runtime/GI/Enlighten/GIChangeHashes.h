#pragma once
#include "Runtime/Utilities/Hash128.h"

class Material;
class RenderSettings;
class SharedLightState;
struct Vector3f;

// Positions and matrices are quantised to 1/1000 before hashing so float jitter does not count as
// a change.
Hash128 HashQuantizedMatrix(const float values[16]);
Hash128 HashQuantizedVector3(const float values[3]);
// a then b, chained from the seed.
Hash128 CombineHashes(const Hash128& seed, const Hash128& a, const Hash128& b);

// Everything of a light the GI solve sees; a directional light's position is left out. The two flags
// are the graphics settings' linear-intensity and colour-temperature switches.
Hash128 ComputeLightGIHash(const SharedLightState& light, bool linearIntensity, bool useColorTemperature);
// The saved properties, whatever their insertion order, then flags, keywords, colour space and the
// albedo boost. The zero hash without a material.
Hash128 ComputeMaterialGIHash(const Material* material, float albedoBoost);
Hash128 ComputeSkyboxHash(const Material* material, const Vector3f& sunDirection, float albedoBoost);
// The ambient source of the render settings; the skybox material is the caller's look-up.
Hash128 ComputeEnvironmentHash(const RenderSettings& settings, const Material* skybox, float albedoBoost);
