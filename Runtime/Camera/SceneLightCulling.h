#pragma once
#include <cstdint>
#include "Runtime/Camera/PerNodeLightCulling.h"

class Camera;
class CullResults;
class RendererSceneSnapshot;
struct CullingSetup;

// Quality and device values light culling reads; the quality settings layer fills them.
struct SceneLightCullingSettings
{
    float shadowDistance = 150.0f;
    int32_t qualityShadows = 2;
    NodeLightCullingHooks nodeHooks = {8, nullptr};
};
void SetSceneLightCullingSettings(const SceneLightCullingSettings& settings);
const SceneLightCullingSettings& GetSceneLightCullingSettings();

// The reflection-probe manager's cube probes that the culling parameters see, appended with their
// manager indices. Installed by the probe manager while it exists; null lists no probes.
struct CullingParameters;
typedef void (*ReflectionProbeCullingSource)(const CullingParameters& parameters,
                                             dynamic_array<CulledReflectionProbe>& visible);
void SetReflectionProbeCullingSource(ReflectionProbeCullingSource source);

// The light and probe part of a camera's culling (its cullLightsAndProbes service): refreshes the
// lights whose transforms changed, culls the light manager's lights into results.visibleLights
// under lightCullingDoneFence, lists the visible reflection probes in visibleReflectionProbes when
// the results ask for probes, and updates the proxy volumes.
void CullLightsAndProbesForCamera(Camera& camera, const CullingSetup& setup, CullResults& results);

// Copies the culled lights and probes into the snapshot and builds the per-renderer lists of its
// main queue in jobs.
void ScheduleLightAndProbeAssignment(const CullResults& results, RendererSceneSnapshot& snapshot);
