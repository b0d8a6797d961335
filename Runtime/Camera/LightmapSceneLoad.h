#pragma once
#include <cstdint>
#include "Runtime/Camera/EnlightenSceneMapping.h"

class AwakeQueue;
class BaseRenderer;
class LightmapSettings;

// What the lightmap scene-load handlers tell the realtime GI runtime; null entries: it is absent.
struct LightmapSceneLoadHooks
{
    // Scene h was loaded with the load mode.
    void (*sceneLoaded)(int32_t sceneHandle, int32_t loadMode);
    // Reload the systems and probe sets left in the active mapping after scene h went.
    void (*reloadRemainingSystems)(int32_t sceneHandle, bool additive, const char* name);
};
void SetLightmapSceneLoadHooks(const LightmapSceneLoadHooks& hooks);

// The first lightmap settings among a load's managers, or null.
LightmapSettings* FirstLoadedLightmapSettings(AwakeQueue& queue);

// Moves baked indices in [threshold, 65533] by the baked delta and realtime ones by theirs (16-bit);
// 65534 and 65535 (no lightmap) stay. Nothing when both deltas are 0.
void OffsetRendererLightmapIndices(BaseRenderer* const* renderers, size_t count, const LightmapIndexShift& baked,
                                   const LightmapIndexShift& realtime);

// Registers the three LightmapSettings handlers with the global callbacks (engine start-up), and
// removes them again (shutdown).
void RegisterLightmapSceneLoadCallbacks();
void UnregisterLightmapSceneLoadCallbacks();
