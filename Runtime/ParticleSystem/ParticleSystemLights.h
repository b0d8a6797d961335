#pragma once
#include <cstdint>

class CullResults;
class VisibleLightSet;
struct LightCullingPlane;

// The culling passes' custom-light callback: the lights of every particle system whose lights module
// is enabled, for one light type. Registered with the class.
void GatherParticleLights(const LightCullingPlane* plane, const CullResults* results, VisibleLightSet* lights,
                          uint32_t* counter, int32_t type);
void RegisterParticleLightGathering();
void UnregisterParticleLightGathering();
