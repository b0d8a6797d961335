#pragma once
#include <cstdint>
#include "Runtime/Camera/PerNodeLightCulling.h"

class Camera;
class Light;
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

// A copy of the reflection-probe manager's boxes and records, which the probe culling jobs read.
// Installed by the probe manager while it exists; null lists no probes.
struct ReflectionProbeSceneData;
typedef void (*ReflectionProbeCullingSource)(ReflectionProbeSceneData& out);
void SetReflectionProbeCullingSource(ReflectionProbeCullingSource source);

// The light and probe part of a camera's culling (its cullLightsAndProbes service): refreshes the
// lights whose transforms changed, culls the light manager's lights into results.visibleLights
// under lightCullingDoneFence, lists the manager's probes that share a layer with the camera in
// visibleReflectionProbes (under probeCullingDoneFence, each marked in view or not) when the results
// ask for probes, and updates the proxy volumes.
void CullLightsAndProbesForCamera(Camera& camera, const CullingSetup& setup, CullResults& results);

// Copies the culled lights and probes into the snapshot and builds the per-renderer lists of its
// main queue in jobs.
void ScheduleLightAndProbeAssignment(const CullResults& results, RendererSceneSnapshot& snapshot);

// The main directional light of the light manager's lights whose scene shares a bit with sceneMask, by
// the main-light rule; with onlyActive, only lights that pass the culling activity test on every layer.
// Null when there is none.
Light* FindBrightestDirectionalLight(bool onlyActive, uint64_t sceneMask);
