#pragma once
#include <cstddef>
#include <cstdint>

class LightmapSettings;
class Renderer;
class VisibleLightSet;
struct ColorRGBAf;

// The realtime GI runtime as scene loading, culling, lights and material animation reach it.
// Main thread unless noted; HoldUpdates and PreloadSceneData come from the loading thread.
class IEnlighten
{
public:
    virtual bool UpdateRendererEmission(Renderer& renderer, const ColorRGBAf& colour) = 0;
    virtual bool RequestRendererAlbedoUpdate(int32_t rendererInstanceID) = 0;
    virtual void OnSceneLoaded(int32_t sceneHandle, int32_t loadMode) = 0;
    virtual void UpdateSystems(int32_t sceneHandle, bool additive, const char* sceneGIFolder) = 0;
    // Loading thread: loads the data the settings list; true, and the hold lifted, when all of it
    // loaded within the budget.
    virtual bool PreloadSceneData(uint32_t budgetMs, int32_t sceneHandle, LightmapSettings& settings,
                                  int32_t loadMode) = 0;
    virtual void RequestAllAlbedoUpdates() = 0;
    virtual void InvalidateEnvironment() = 0;
    // Loading thread: the per-frame update pauses until a preload finishes.
    virtual void HoldUpdates() = 0;
    virtual void Unused8() {}
    virtual bool IsRuntimeDataReady() = 0;
    virtual bool GetSynchronousMode() const = 0;
    virtual void SetSynchronousMode(bool synchronous) = 0;
    virtual int32_t GetEnvironmentResolution() const = 0;
    virtual bool SetEnvironmentData(const float* values, size_t count) = 0;
    virtual size_t GetPendingAlbedoRefreshCount() const = 0;
    virtual void UpdateLights(const VisibleLightSet& visibleLights) = 0;

protected:
    ~IEnlighten() = default;
};
